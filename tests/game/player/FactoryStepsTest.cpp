// The shipped character's mover against the Factory map's crates and covers: all are higher than its
// step offset, so walking into them at any pace never lifts the character onto them.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/physics/CharacterController.h"
#include "game/content/HumanCharacter.h"
#include "game/content/MatchScene.h"
#include "game/content/ZarnContent.h"
#include "game/core/MapLayout.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

class FactoryStepsTest : public OfflineRoomTest {};

TEST_F(FactoryStepsTest, TheShippedCharacterDoesNotClimbTheFactoryCratesOrCovers) {
    EnterRoom();
    Zarn::Content::RegisterAll(world());
    std::shared_ptr<MapLayout> map = world().resources().Load<MapLayout>("maps/Factory");
    ASSERT_NE(map, nullptr);
    Zarn::Content::BuildMatchScene(world(), *map);
    engine::GameObject* character =
        Client().Instantiate(Zarn::Content::kHumanCharacterTemplates[0], {0, 0, -16},
                             engine::Quat::Identity(), 0, net::List{net::Value("Team1")});
    ASSERT_NE(character, nullptr);
    auto* mover = character->GetComponent<engine::CharacterController>();
    ASSERT_NE(mover, nullptr);

    int obstacles = 0;
    for (const MapLayout::Block& block : map->blocks) {
        if (block.kind != "Obstacle" && block.kind != "Cover") continue;
        const Vec3 center = MapLayout::ToVec3(block.center);
        const Vec3 size = MapLayout::ToVec3(block.size);
        if (size.y > 2.0f) continue;  // halls and pillars: walls, not something to step on
        ASSERT_GT(size.y, mover->stepOffset()) << block.name << " would be a step";
        ++obstacles;
        for (float speed : {1.0f, 2.6f, 8.0f}) {
            SCOPED_TRACE(block.name + " at " + std::to_string(speed) + " m/s");
            // From 3 m out on the side facing the map's centre line, straight at the block.
            const Vec3 start(center.x, 0.05f, center.z + (center.z > 0 ? -3.0f : 3.0f));
            const Vec3 toward = Vec3(center.x - start.x, 0, center.z - start.z).Normalized();
            mover->transform()->SetPosition(start);
            mover->Move({0, -0.5f, 0});
            for (int frame = 0; frame < 180; ++frame) mover->Move((toward * speed + Vec3(0, -10, 0)) / 60.0f);
            const Vec3 feet = mover->transform()->position();
            EXPECT_LT(feet.y, mover->stepOffset()) << "lifted onto it";
            EXPECT_TRUE(mover->isGrounded());
            // It stopped at the block or slid along a turned face, still on the floor.
            EXPECT_NEAR(feet.y, mover->skinWidth(), 0.02f);
        }
    }
    EXPECT_GE(obstacles, 8);  // the four crates and the four covers
}

}  // namespace
}  // namespace zarn::test
