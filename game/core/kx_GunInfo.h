// kx_GunInfo: the definition of one weapon in the game configuration's weapon list.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/core/GameEnums.h"
#include "game/core/ZarnItemUnlockability.h"

// A weapon's identifier is its index in the configuration's AllWeapons list.
class kx_GunInfo {
public:
    std::string Name;
    GunType Type = GunType::Machinegun;
    bool Active = true;
    int Damage = 0;
    float FireRate = 0.1f;    // seconds between shots
    float ReloadTime = 2.5f;  // seconds
    int Range = 0;            // metres
    int Accuracy = 0;         // authored, not read by the weapon logic
    float Weight = 0;
    Zarn::Internal::Structures::ZarnItemUnlockability Unlockability;
    std::string PickUpPrefab;  // name of the pick-up template
    std::string GunIcon;       // name of the icon sprite

    static std::shared_ptr<kx_GunInfo> FromJson(const nlohmann::json& content);
};
