// kx_PlayerClassLoadout and kx_WeaponSlotRuler: which weapons a class carries and which weapon types
// each equipment slot accepts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "game/core/GameEnums.h"

// Weapon identifiers (indices into the configuration's weapon list) of one player class. The slot
// manager's slots take them in the order Primary, Secondary, Letal, Perks.
class kx_PlayerClassLoadout : public engine::Asset {
public:
    int Primary = 0;
    int Secondary = 1;
    int Perks = 2;
    int Letal = 3;

    // "Primary&Secondary&Perks&Letal".
    std::string ToString() const;
    static std::shared_ptr<kx_PlayerClassLoadout> FromJson(const nlohmann::json& content);
};

class kx_WeaponSlotRuler : public engine::Asset {
public:
    std::vector<GunType> primarySlots;
    std::vector<GunType> secondarySlots;
    std::vector<GunType> perksSlots;
    std::vector<GunType> letalSlots;

    // Slot 0 primary, 1 secondary, 2 lethal; every other slot number is tested as a perk slot.
    bool IsAllowed(GunType type, int slot) const;
    static std::shared_ptr<kx_WeaponSlotRuler> FromJson(const nlohmann::json& content);
    // The configuration's ruler; null (with a warning) when it names none that loads.
    static std::shared_ptr<kx_WeaponSlotRuler> Configured();
};
