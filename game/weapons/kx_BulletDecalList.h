// kx_BulletDecalList: which hole materials and sizes each surface tag gets, read from content.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {
class Material;
class Random;
class Transform;
}  // namespace engine

namespace Zarn::Internal::Scriptables {

struct SurfaceDecal {
    std::string SurfaceTag;
    std::vector<std::shared_ptr<engine::Material>> DecalMaterials;
    engine::Vec2 SizeRange{0.9f, 1.2f};

    // A uniformly drawn material; null when the entry has none.
    std::shared_ptr<engine::Material> PickMaterial(engine::Random& random) const;
};

// Content form: {"genericSurfaceId": 0, "surfaceDecals": [{"SurfaceTag": "Metal", "SizeRange": [0.8, 1],
//   "DecalMaterials": [<material>, ...]}]}, each material in the engine's material form.
class kx_BulletDecalList : public engine::Asset {
public:
    int genericSurfaceId = 0;
    std::vector<SurfaceDecal> surfaceDecals;

    // The entry of the transform's tag, else the generic entry; null when neither exists.
    const SurfaceDecal* GetSurface(const engine::Transform* hit) const;
    const SurfaceDecal* GetSurface(std::string_view tag) const;

    static std::shared_ptr<kx_BulletDecalList> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Internal::Scriptables
