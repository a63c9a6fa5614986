// GameContext: per-world context values and the look-ups into the configuration, preferences and client.
#include "game/core/GameContext.h"

#include "engine/Preferences.h"
#include "engine/World.h"
#include "game/core/PrefsKeys.h"
#include "game/core/kx_GameData.h"
#include "game/lobby/ZarnCoin.h"
#include "net/NetworkClient.h"

using Zarn::Internal::Scriptables::ZarnCoin;

namespace {
struct ContextStatics {
    float musicVolume = 1.0f;
    Team localTeam = Team::None;
};
ContextStatics& Statics() {
    return engine::PerWorld<ContextStatics>::Get();
}

const std::string& LocalNickName() {
    return engine::World::Require().Service<net::NetworkClient>().NickName();
}
}  // namespace

float GameContext::MusicVolume() {
    return Statics().musicVolume;
}

void GameContext::SetMusicVolume(float volume) {
    Statics().musicVolume = volume;
}

Team GameContext::LocalPlayer::Team() {
    return Statics().localTeam;
}

void GameContext::LocalPlayer::SetTeam(::Team team) {
    Statics().localTeam = team;
}

std::string GameContext::LocalPlayer::DisplayName() {
    kx_GameData* data = kx_GameData::Instance();
    return (data ? data->RolePrefix() : std::string()) + " " + LocalNickName();
}

int GameContext::LocalPlayer::TotalScore() {
    return engine::World::Require().prefs().GetInt(PrefsKeys::UserKey(kTotalScorePrefsKey, LocalNickName()),
                                                   0);
}

ZarnCoin* GameContext::Coins::GetCoin(int index) {
    kx_GameData* data = kx_GameData::Instance();
    if (!data || index < 0 || index >= static_cast<int>(data->gameCoins.size())) return nullptr;
    return data->gameCoins[static_cast<std::size_t>(index)].get();
}

int GameContext::Coins::GetCoinIndex(const ZarnCoin* coin) {
    kx_GameData* data = kx_GameData::Instance();
    if (!data || !coin) return -1;
    for (std::size_t i = 0; i < data->gameCoins.size(); ++i) {
        if (data->gameCoins[i] && data->gameCoins[i]->CoinName == coin->CoinName) return static_cast<int>(i);
    }
    return -1;
}

bool GameContext::Lobby::UsesWaitingRoom() {
    kx_GameData* data = kx_GameData::Instance();
    return data && data->lobbyJoinMethod == LobbyJoinMethod::WaitingRoom;
}
