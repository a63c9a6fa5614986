// ZarnItemUnlockability: how an item (a weapon, a skin...) becomes available to a player.
#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/GameEnums.h"

namespace Zarn::Internal::Structures {

// Describes by which route an item becomes available, what kind of item it is, and the price,
// level and coin limits that go with it. Both enums get a name table before the record that uses
// them, and FromJson builds a record from authored content on top of the defaults given here.
enum class UnlockabilityMethod {
    UnlockedByDefault = 0,
    PurchasedOnly = 1,
    LevelUpOnly = 2,
    PurchasedOrLevelUp = 3,
    Hidden = 4
};

// The numbers are explicit, so adding or moving an enumerator does not shift the others; None sits
// apart at 99.
enum class ItemTypeEnum {
    Weapon = 0,
    WeaponCamo = 1,
    PlayerSkin = 2,
    PlayerAccesory = 3,
    Emblem = 4,
    CallingCard = 5,
    Emote = 6,
    SeasonPass = 7,
    LootBox = 8,
    Bundle = 9,
    CoinPack = 10,
    None = 99,
};

}  // namespace Zarn::Internal::Structures

// The tables stand outside the namespace, hence the full qualification. A new enumerator needs its
// own pair here to have a name.
ZARN_ENUM_NAMES(Zarn::Internal::Structures::UnlockabilityMethod,
                {Zarn::Internal::Structures::UnlockabilityMethod::UnlockedByDefault, "UnlockedByDefault"},
                {Zarn::Internal::Structures::UnlockabilityMethod::PurchasedOnly, "PurchasedOnly"},
                {Zarn::Internal::Structures::UnlockabilityMethod::LevelUpOnly, "LevelUpOnly"},
                {Zarn::Internal::Structures::UnlockabilityMethod::PurchasedOrLevelUp, "PurchasedOrLevelUp"},
                {Zarn::Internal::Structures::UnlockabilityMethod::Hidden, "Hidden"});
// The strings repeat the enumerators letter for letter, PlayerAccesory included, so text that
// names a type has to use the same spelling.
ZARN_ENUM_NAMES(Zarn::Internal::Structures::ItemTypeEnum,
                {Zarn::Internal::Structures::ItemTypeEnum::Weapon, "Weapon"},
                {Zarn::Internal::Structures::ItemTypeEnum::WeaponCamo, "WeaponCamo"},
                {Zarn::Internal::Structures::ItemTypeEnum::PlayerSkin, "PlayerSkin"},
                {Zarn::Internal::Structures::ItemTypeEnum::PlayerAccesory, "PlayerAccesory"},
                {Zarn::Internal::Structures::ItemTypeEnum::Emblem, "Emblem"},
                {Zarn::Internal::Structures::ItemTypeEnum::CallingCard, "CallingCard"},
                {Zarn::Internal::Structures::ItemTypeEnum::Emote, "Emote"},
                {Zarn::Internal::Structures::ItemTypeEnum::SeasonPass, "SeasonPass"},
                {Zarn::Internal::Structures::ItemTypeEnum::LootBox, "LootBox"},
                {Zarn::Internal::Structures::ItemTypeEnum::Bundle, "Bundle"},
                {Zarn::Internal::Structures::ItemTypeEnum::CoinPack, "CoinPack"},
                {Zarn::Internal::Structures::ItemTypeEnum::None, "None"});

namespace Zarn::Internal::Structures {

// A plain record carried by item definitions.
struct ZarnItemUnlockability {
    UnlockabilityMethod UnlockMethod = UnlockabilityMethod::UnlockedByDefault;
    // A record without an ItemType counts as a Weapon, not as None.
    ItemTypeEnum ItemType = ItemTypeEnum::Weapon;
    int Price = 0;
    int UnlockAtLevel = 0;
    // Positions in the configuration's coin list, so reordering that list changes which coins are
    // refused. Empty refuses none.
    std::vector<int> NoAllowedCoins;  // indices of the coins that may not pay for the item

    static std::shared_ptr<ZarnItemUnlockability> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Internal::Structures
