// kx_TerrainSurfaces: which surface tag lies under a point of a terrain, from its most painted layer,
// for surface-dependent effects on ground that has no per-spot tags.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/kx_Behaviour.h"

namespace engine {
class Terrain;
class Texture2D;
}  // namespace engine

inline constexpr std::string_view kGenericSurfaceTag = "Generic";

// Entry i answers for terrain layer i.
struct TerrainSurface {
    std::string Tag;
    std::shared_ptr<engine::Texture2D> MainTexture;
    int terrainLayer = -1;  // the index of the layer it describes
};

class kx_TerrainSurfaces : public Zarn::Internal::kx_Behaviour {
public:
    engine::Ref<engine::Terrain> terrain;  // found on the same object when not set
    std::vector<TerrainSurface> terrainSurfaces;

    void Awake() override;

    // The tag of the surface at the main layer under the point; empty when the list has no entry for
    // that layer or there is no terrain. A point off the terrain reads the nearest edge of its paint.
    std::string GetSurfaceTag(const engine::Vec3& worldPosition) const;
    // The index of the most painted layer (ties keep the lower index; 0 when nothing is painted or
    // without a terrain).
    static int GetMainTexture(const engine::Vec3& worldPosition, const engine::Terrain* terrain);
    static std::vector<float> GetTextureMix(const engine::Vec3& worldPosition,
                                            const engine::Terrain* terrain);

    // Appends a "Generic" entry for every layer of the terrain that no entry describes yet.
    void RefreshSurfaces();
};
