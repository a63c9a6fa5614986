// kx_FPArmsMaterial: the settings asset that gives the first-person arms the local player's team look.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/weapons/kx_FPArmsMaterialBase.h"

// One arms material and the main texture it takes for each side.
struct TeamMaterial {
    std::shared_ptr<engine::Material> Material;
    std::shared_ptr<engine::Texture> Team1Texture;
    std::shared_ptr<engine::Texture> Team2Texture;

    // Content form: {"Material": "Materials/FPArms", "Team1Texture": "Textures/ArmsTeam1",
    // "Team2Texture": "Textures/ArmsTeam2"}, each a resource name; a name that does not load leaves
    // that entry empty (with the resources' warning).
    static std::shared_ptr<TeamMaterial> FromJson(const nlohmann::json& content);
};

class kx_FPArmsMaterial : public kx_FPArmsMaterialBase {
public:
    std::string materialColorPropertyName = "_Color";
    std::vector<TeamMaterial> ArmsMaterials;

    // Content form: {"materialColorPropertyName": "_Color", "ArmsMaterials": [TeamMaterial, ...]}.
    static std::shared_ptr<kx_FPArmsMaterial> FromJson(const nlohmann::json& content);

    // Team1 takes Team1Texture; Team2, None and anything else take Team2Texture. Entries without a
    // material are skipped.
    void ApplyTeam(Team team) override;
};
