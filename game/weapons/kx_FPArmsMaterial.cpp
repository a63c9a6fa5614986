// kx_FPArmsMaterial: the settings asset that gives the first-person arms the local player's team look.
#include "game/weapons/kx_FPArmsMaterial.h"

#include <nlohmann/json.hpp>

#include "game/core/LenientJsonFields.h"

namespace {
constexpr std::string_view kArmsOwner = "kx_FPArmsMaterial";
constexpr std::string_view kEntryOwner = "TeamMaterial";
}  // namespace

std::shared_ptr<TeamMaterial> TeamMaterial::FromJson(const nlohmann::json& content) {
    std::string material, team1, team2;
    Zarn::Internal::LenientJsonFields f(content, std::string(kEntryOwner));
    f.Read("Material", material);
    f.Read("Team1Texture", team1);
    f.Read("Team2Texture", team2);
    auto entry = std::make_shared<TeamMaterial>();
    if (!material.empty()) entry->Material = engine::Material::Load(material);
    if (!team1.empty()) entry->Team1Texture = engine::Texture2D::Load(team1);
    if (!team2.empty()) entry->Team2Texture = engine::Texture2D::Load(team2);
    return entry;
}

std::shared_ptr<kx_FPArmsMaterial> kx_FPArmsMaterial::FromJson(const nlohmann::json& content) {
    auto arms = std::make_shared<kx_FPArmsMaterial>();
    Zarn::Internal::LenientJsonFields f(content, std::string(kArmsOwner));
    f.Read("materialColorPropertyName", arms->materialColorPropertyName);
    f.Read("ArmsMaterials", arms->ArmsMaterials);
    return arms;
}

void kx_FPArmsMaterial::ApplyTeam(Team team) {
    for (const TeamMaterial& entry : ArmsMaterials) {
        if (!entry.Material) continue;
        entry.Material->SetMainTexture(team == Team::Team1 ? entry.Team1Texture : entry.Team2Texture);
    }
}
