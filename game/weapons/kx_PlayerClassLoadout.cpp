// kx_PlayerClassLoadout and kx_WeaponSlotRuler: content reading, the loadout text and the slot rule.
#include "game/weapons/kx_PlayerClassLoadout.h"

#include <algorithm>

#include "engine/World.h"
#include "game/core/LenientJsonFields.h"
#include "game/core/kx_GameData.h"

// Reads class loadouts and slot rules from JSON, and decides whether a weapon type fits an
// equipment slot. The loadout text puts Perks before Letal, so the default loadout gives 0&1&2&3,
// although the slots take Letal before Perks. Code that splits the text must keep to its own
// order.
std::string kx_PlayerClassLoadout::ToString() const {
    return engine::Str(Primary, "&", Secondary, "&", Perks, "&", Letal);
}

std::shared_ptr<kx_PlayerClassLoadout> kx_PlayerClassLoadout::FromJson(const nlohmann::json& content) {
    // Starts from the class defaults 0, 1, 2 and 3, which the reads then fill in by field name.
    auto loadout = std::make_shared<kx_PlayerClassLoadout>();
    Zarn::Internal::LenientJsonFields f(content, "kx_PlayerClassLoadout");
    f.Read("Primary", loadout->Primary);
    f.Read("Secondary", loadout->Secondary);
    f.Read("Perks", loadout->Perks);
    f.Read("Letal", loadout->Letal);
    return loadout;
}

bool kx_WeaponSlotRuler::IsAllowed(GunType type, int slot) const {
    // Slot 3 reaches the perk list, and so do -1 and 7, so a wrong slot number is not rejected
    // here. An empty list allows no type.
    const std::vector<GunType>& types = slot == 0   ? primarySlots
                                        : slot == 1 ? secondarySlots
                                        : slot == 2 ? letalSlots
                                                    : perksSlots;
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::shared_ptr<kx_WeaponSlotRuler> kx_WeaponSlotRuler::FromJson(const nlohmann::json& content) {
    auto ruler = std::make_shared<kx_WeaponSlotRuler>();
    Zarn::Internal::LenientJsonFields f(content, "kx_WeaponSlotRuler");
    f.Read("primarySlots", ruler->primarySlots);
    f.Read("secondarySlots", ruler->secondarySlots);
    f.Read("perksSlots", ruler->perksSlots);
    f.Read("letalSlots", ruler->letalSlots);
    return ruler;
}

std::shared_ptr<kx_WeaponSlotRuler> kx_WeaponSlotRuler::Configured() {
    kx_GameData* data = kx_GameData::Instance();
    // A null result means there is no rule to ask, so callers must test it before IsAllowed.
    if (!data || data->weaponSlotRuler.empty()) {
        engine::Log::Warning(
            "No weapon slot ruler is configured; picked-up weapons replace the current one.");
        return nullptr;
    }
    // World::Current is dereferenced without a test, so a world must exist by the time a ruler is
    // configured and requested.
    return engine::World::Current()->resources().Load<kx_WeaponSlotRuler>(data->weaponSlotRuler);
}
