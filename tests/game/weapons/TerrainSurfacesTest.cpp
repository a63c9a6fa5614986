// Surface tags under points of a painted terrain: the most painted layer names the surface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Terrain.h"
#include "game/weapons/kx_TerrainSurfaces.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

class TerrainSurfacesTest : public EngineTest {
protected:
    // A 10 x 10 m patch of 2 x 2 cells and three layers: cell (0,0) all grass, (1,0) half grass and
    // half rock, (0,1) sand, (1,1) unpainted.
    kx_TerrainSurfaces* Build(bool authored) {
        auto data = std::make_shared<engine::TerrainData>();
        data->SetSize({10, 5, 10});
        data->SetLayers({{"Grass", nullptr}, {"Rock", nullptr}, {"Sand", nullptr}});
        data->SetAlphamapResolution(2, 2);
        data->SetWeight(1, 0, 0, 0.5f);
        data->SetWeight(1, 0, 1, 0.5f);
        data->SetWeight(0, 1, 0, 0.0f);
        data->SetWeight(0, 1, 2, 1.0f);
        data->SetWeight(1, 1, 0, 0.0f);
        engine::GameObject* ground = world().CreateGameObject("Terrain");
        ground->SetActive(false);
        ground->AddComponent<engine::Terrain>()->SetTerrainData(data);
        auto* surfaces = ground->AddComponent<kx_TerrainSurfaces>();
        if (authored) surfaces->terrainSurfaces = {{"Dirt", nullptr, 0}, {"Concrete", nullptr, 1}};
        ground->SetActive(true);
        return surfaces;
    }
};

TEST_F(TerrainSurfacesTest, TheMostPaintedLayerNamesTheSurfaceAndALayerWithoutEntryNamesNone) {
    kx_TerrainSurfaces* authored = Build(true);
    // A layer with no entry yet is completed as generic when the component wakes.
    ASSERT_EQ(authored->terrainSurfaces.size(), 3u);
    EXPECT_EQ(authored->terrainSurfaces[2].Tag, kGenericSurfaceTag);
    authored->terrainSurfaces.pop_back();  // as an author who left the sand out would

    struct Case {
        Vec3 at;
        int layer;
        std::string tag;
    };
    const Case cases[] = {
        {{2, 0, 2}, 0, "Dirt"},    // grass
        {{7, 0, 2}, 0, "Dirt"},    // half and half: the lower layer wins
        {{2, 0, 7}, 2, ""},        // sand: no entry
        {{7, 0, 7}, 0, "Dirt"},    // unpainted
        {{-30, 0, 2}, 0, "Dirt"},  // off the patch: its nearest edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x * 100 + c.at.z);
        EXPECT_EQ(kx_TerrainSurfaces::GetMainTexture(c.at, authored->terrain.Get()), c.layer);
        EXPECT_EQ(authored->GetSurfaceTag(c.at), c.tag);
    }
    EXPECT_EQ(kx_TerrainSurfaces::GetTextureMix({7, 0, 2}, authored->terrain.Get()),
              (std::vector<float>{0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(kx_TerrainSurfaces::GetMainTexture({1, 0, 1}, nullptr), 0);
}

}  // namespace
}  // namespace zarn::test
