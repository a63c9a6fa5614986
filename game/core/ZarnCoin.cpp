// ZarnCoin: balances in the preference store, prices in coins, and the coin rewards' pay-out.
#include "game/core/ZarnCoin.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "game/core/CoinPayout.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/LenientJsonFields.h"

namespace Zarn::Internal::Scriptables {

namespace {

// Keeps one balance per currency and player in the current world's preference store and converts
// prices to coins. GetCoins and Add both go through StorageKey, so they meet on the same entry,
// and the Base64 step below turns the raw bytes of that key into plain ASCII. InstallPayout fills
// the hook that kx_GameData::AddVirtualCoins calls, so it has to run before coin rewards can be
// paid.
std::string Base64(std::string_view bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The uint8_t step matters where char is signed: byte 0xC3 would otherwise widen to
        // 0xFFFFFFC3 and overwrite the bits of its neighbours.
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte left over still needs two symbols: 'A' is 65, which splits into 16 and 16 and comes
    // out as "QQ==".
    if (rest == 1) {
        const std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const std::uint32_t n =
            (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += '=';
    }
    return out;
}

int ClampToInt(long long v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// Renaming the coin or the product leads to new keys, so players start again from InitialCoins;
// two coins with the same CoinName share one balance per player.
std::string ZarnCoin::StorageKey(std::string_view playerKey) const {
    // Strings are UTF-8 throughout, so the bytes are the encoding.
    return Base64(engine::Str(engine::Application::productName(), ".coin.", CoinName, ".", playerKey));
}

int ZarnCoin::GetCoins(std::string_view playerKey) const {
    return engine::World::Require().prefs().GetInt(StorageKey(playerKey), InitialCoins);
}

ZarnCoin* ZarnCoin::Add(int amount, std::string_view playerKey) {
    // Widened before adding, so 2147483647 + 10 reaches ClampToInt as a true sum instead of
    // overflowing. A player's first Add builds on InitialCoins.
    const long long sum = static_cast<long long>(GetCoins(playerKey)) + amount;
    engine::World::Require().prefs().SetInt(StorageKey(playerKey), ClampToInt(sum));
    return this;
}

int ZarnCoin::GetPriceInCoins(int price) const {
    float value = CoinValue;
    // Written as !(value > 0) rather than value <= 0 so that NaN is caught too.
    if (!(value > 0) || !std::isfinite(value)) {
        engine::Log::Warning(engine::Str("ZarnCoin '", CoinName, "': CoinValue ", CoinValue,
                                         " is not a positive number; prices count one coin per unit."));
        value = 1;
    }
    const double coins = std::floor(static_cast<double>(price) / static_cast<double>(value));
    // Tested before the cast, because converting an out-of-range double to int is undefined:
    // 2000000000 at a CoinValue of 0.5 is 4000000000 and gives the int maximum.
    if (coins >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (coins <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(coins);
}

int ZarnCoin::CoinIndex(const ZarnCoin* coin) {
    return GameContext::Coins::GetCoinIndex(coin);
}

void ZarnCoin::InstallPayout() {
    CoinPayout::Get().Add = [](ZarnCoin& coin, int amount, std::string_view player) {
        coin.Add(amount, player);
        // Raised after the write, so a listener that calls GetCoins sees the new balance. Add
        // itself raises nothing.
        EventHub::RaiseCoinsChanged(&coin);
    };
}

std::shared_ptr<ZarnCoin> ZarnCoin::FromJson(const nlohmann::json& content) {
    auto coin = std::make_shared<ZarnCoin>();
    LenientJsonFields f(content, "ZarnCoin");
    f.Read("CoinName", coin->CoinName);
    f.Read("Acronym", coin->Acronym);
    f.Read("CoinValue", coin->CoinValue);
    f.Read("InitialCoins", coin->InitialCoins);
    f.Read("Description", coin->Description);
    f.Read("CoinIcon", coin->CoinIcon);
    return coin;
}

}  // namespace Zarn::Internal::Scriptables
