// kx_TerrainSurfaces: the layer look-up under a point and the upkeep of the surface list.
#include "game/weapons/kx_TerrainSurfaces.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/Terrain.h"

// Answers which surface tag lies under a world point by asking the terrain for its dominant layer
// there and reading the tag from terrainSurfaces. Awake runs RefreshSurfaces to fill in layers the
// list does not describe, so GetSurfaceTag finds tags for them afterwards. The two static look-ups
// take the terrain as an argument and use no state of the component.
void kx_TerrainSurfaces::Awake() {
    kx_Behaviour::Awake();
    // With no editing tool to validate the settings, the list is completed once on waking.
    RefreshSurfaces();
}

int kx_TerrainSurfaces::GetMainTexture(const engine::Vec3& worldPosition, const engine::Terrain* terrain) {
    if (!terrain) return 0;
    return std::max(0, terrain->DominantLayerAt(worldPosition));
}

std::vector<float> kx_TerrainSurfaces::GetTextureMix(const engine::Vec3& worldPosition,
                                                     const engine::Terrain* terrain) {
    return terrain ? terrain->SurfaceWeightsAt(worldPosition) : std::vector<float>{};
}

std::string kx_TerrainSurfaces::GetSurfaceTag(const engine::Vec3& worldPosition) const {
    const engine::Terrain* t = terrain.Get();
    if (!t) return {};
    const int index = GetMainTexture(worldPosition, t);
    // GetMainTexture never returns a negative index, so only the upper bound needs checking.
    if (index >= static_cast<int>(terrainSurfaces.size())) return {};
    return terrainSurfaces[static_cast<std::size_t>(index)].Tag;
}

void kx_TerrainSurfaces::RefreshSurfaces() {
    if (!terrain) terrain.Reset(GetComponent<engine::Terrain>());
    const engine::Terrain* t = terrain.Get();
    if (!t || !t->terrainData()) return;
    const auto& layers = t->terrainData()->layers();
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        // Entries are matched by terrainLayer, so configured tags are kept and a second run adds
        // nothing. An empty list on a three-layer terrain gains entries for layers 0, 1 and 2 in
        // that order.
        const bool described = std::any_of(terrainSurfaces.begin(), terrainSurfaces.end(),
                                           [i](const TerrainSurface& s) { return s.terrainLayer == i; });
        if (described) continue;
        terrainSurfaces.push_back(
            {std::string(kGenericSurfaceTag), layers[static_cast<std::size_t>(i)].diffuseTexture, i});
    }
}
