// kx_BulletDecalList: reading the surface entries and looking one up by tag.
#include "game/weapons/kx_BulletDecalList.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"

namespace Zarn::Internal::Scriptables {

namespace {
constexpr std::string_view kBadSurfaceLog =
    "BulletDecals: a surface entry needs a SurfaceTag; it is left out.";
}

// SetDecalMaterial receives whatever this returns, so the null of an empty entry travels on
// through the manager's chain.
std::shared_ptr<engine::Material> SurfaceDecal::PickMaterial(engine::Random& random) const {
    // Leaving before the draw matters: an empty vector has no index that could be read.
    if (DecalMaterials.empty()) return nullptr;
    return DecalMaterials[static_cast<std::size_t>(random.Range(0, static_cast<int>(DecalMaterials.size())))];
}

// The first entry with exactly this tag wins, so a later duplicate is never reached. The result
// points into surfaceDecals and must not be kept across changes to that vector.
const SurfaceDecal* kx_BulletDecalList::GetSurface(std::string_view tag) const {
    for (const SurfaceDecal& entry : surfaceDecals)
        if (entry.SurfaceTag == tag) return &entry;
    // The index comes from content, so both ends are tested: with three entries, 0 to 2 are
    // usable, while -1 or 3 yields null.
    if (genericSurfaceId >= 0 && genericSurfaceId < static_cast<int>(surfaceDecals.size()))
        return &surfaceDecals[static_cast<std::size_t>(genericSurfaceId)];
    return nullptr;
}

const SurfaceDecal* kx_BulletDecalList::GetSurface(const engine::Transform* hit) const {
    // A null transform still runs through the lookup, so it can end at the generic entry.
    return GetSurface(hit ? std::string_view(hit->gameObject()->tag()) : std::string_view{});
}

std::shared_ptr<kx_BulletDecalList> kx_BulletDecalList::FromJson(const nlohmann::json& content) {
    // Only content that is not an object gives null; missing or mistyped parts further down keep
    // their defaults or are skipped.
    if (!content.is_object()) return nullptr;
    auto list = std::make_shared<kx_BulletDecalList>();
    if (auto it = content.find("genericSurfaceId"); it != content.end() && it->is_number_integer())
        list->genericSurfaceId = it->get<int>();
    const auto entries = content.find("surfaceDecals");
    if (entries == content.end() || !entries->is_array()) return list;
    for (const nlohmann::json& entry : *entries) {
        const auto tag = entry.is_object() ? entry.find("SurfaceTag") : entry.end();
        // The tests run left to right, so tag is dereferenced only once it is known to point at a
        // member.
        if (!entry.is_object() || tag == entry.end() || !tag->is_string()) {
            engine::Log::Warning(kBadSurfaceLog);
            // genericSurfaceId counts kept entries only: if the first of three is skipped, id 1
            // means the third one in the content.
            continue;
        }
        SurfaceDecal surface;
        surface.SurfaceTag = tag->get<std::string>();
        // The pair is taken whole or not at all: [0.8, "1"] leaves the default 0.9 to 1.2.
        if (auto range = entry.find("SizeRange"); range != entry.end() && range->is_array() &&
                                                  range->size() == 2 && (*range)[0].is_number() &&
                                                  (*range)[1].is_number())
            surface.SizeRange = {(*range)[0].get<float>(), (*range)[1].get<float>()};
        if (auto materials = entry.find("DecalMaterials");
            materials != entry.end() && materials->is_array()) {
            // A material that cannot be read is dropped here, so PickMaterial never draws a null
            // from a list read this way.
            for (const nlohmann::json& m : *materials)
                if (auto material = engine::Material::FromJson(m))
                    surface.DecalMaterials.push_back(std::move(material));
        }
        list->surfaceDecals.push_back(std::move(surface));
    }
    return list;
}

}  // namespace Zarn::Internal::Scriptables
