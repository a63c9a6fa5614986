// ZarnCoin: the definition of one virtual currency.
#pragma once

#include <memory>
#include <string>

#include "engine/Resources.h"
#include "game/core/JsonFields.h"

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

    static std::shared_ptr<ZarnCoin> FromJson(const nlohmann::json& content) {
        auto coin = std::make_shared<ZarnCoin>();
        JsonFields f(content, "ZarnCoin");
        f.Read("CoinName", coin->CoinName);
        f.Read("Acronym", coin->Acronym);
        f.Read("CoinValue", coin->CoinValue);
        f.Read("InitialCoins", coin->InitialCoins);
        f.Read("Description", coin->Description);
        f.Read("CoinIcon", coin->CoinIcon);
        return coin;
    }
};

}  // namespace Zarn::Internal::Scriptables
