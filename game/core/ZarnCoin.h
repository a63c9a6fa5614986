// ZarnCoin: the definition of one virtual currency.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"

namespace Zarn::Internal::Scriptables {

// A data asset; the game configuration lists the currencies and other parts name one by its index.
class ZarnCoin : public engine::Asset {
public:
    std::string CoinName;  // part of the balance's storage key
    std::string Acronym;
    float CoinValue = 1;   // value of one coin in the game's base price unit
    int InitialCoins = 0;  // the balance of a player who has none stored
    std::string Description;
    std::string CoinIcon;  // name of the icon picture

    // The preference key of one player's balance: product name, ".coin.", CoinName, "." and the player
    // key (the nickname), as UTF-8 in standard Base64.
    std::string StorageKey(std::string_view playerKey) const;
    // The stored balance, or InitialCoins when none is stored.
    int GetCoins(std::string_view playerKey) const;
    // Writes balance + amount (a negative amount spends); the sum is held to the int range.
    ZarnCoin* Add(int amount, std::string_view playerKey);
    // floor(price / CoinValue); a CoinValue that is not above 0 counts as 1, with a warning.
    int GetPriceInCoins(int price) const;
    // The position of the currency in the configuration's coin list; -1 when absent.
    static int CoinIndex(const ZarnCoin* coin);
    // Makes the configuration's coin rewards pay into the preference store of the current world.
    static void InstallPayout();

    static std::shared_ptr<ZarnCoin> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Internal::Scriptables
