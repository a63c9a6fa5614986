// CoinPayout: the entry through which the configuration's coin rewards reach the coin store.
#pragma once

#include <functional>
#include <string_view>

#include "engine/World.h"

namespace Zarn::Internal::Scriptables {
class ZarnCoin;
}

// The coin store installs `Add` in each world; until it does, pay-outs are refused with a warning.
struct CoinPayout {
    std::function<void(Zarn::Internal::Scriptables::ZarnCoin& coin, int amount, std::string_view player)> Add;

    static CoinPayout& Get() { return engine::PerWorld<CoinPayout>::Get(); }
};
