// GameContext: per-world context values and the look-ups into the configuration, preferences and client.
#include "game/core/GameContext.h"

#include "engine/Preferences.h"
#include "engine/World.h"
#include "game/core/PrefsKeys.h"
#include "game/core/ZarnCoin.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerReferencesCommon.h"
#include "net/NetworkClient.h"

using Zarn::Internal::Scriptables::ZarnCoin;

namespace {
// Backs the game's static short-cuts with three sources: a small per-world record for volume and
// team, the game configuration, and the match manager with its session. Accessors fetch their
// source on each call and keep no pointer, and most fall back to a neutral result when the
// configuration, manager or session is absent. The suicide path combines them, going from the room
// check through the local references to the health manager, then the counter and the configured
// limit.
struct ContextStatics {
    float musicVolume = 1.0f;
    Team localTeam = Team::None;
};
ContextStatics& Statics() {
    return engine::PerWorld<ContextStatics>::Get();
}

// Requires a current world with a network client service.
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

// The parameter needs the leading :: because inside LocalPlayer the plain name Team finds the
// member function, not the enumeration.
void GameContext::LocalPlayer::SetTeam(::Team team) {
    Statics().localTeam = team;
}

std::string GameContext::LocalPlayer::DisplayName() {
    kx_GameData* data = kx_GameData::Instance();
    // The blank is added even when the prefix is empty, so the nickname "Ann" without a prefix
    // gives " Ann".
    return (data ? data->RolePrefix() : std::string()) + " " + LocalNickName();
}

int GameContext::LocalPlayer::TotalScore() {
    return engine::World::Require().prefs().GetInt(PrefsKeys::UserKey(kTotalScorePrefsKey, LocalNickName()),
                                                   0);
}

ZarnCoin* GameContext::Coins::GetCoin(int index) {
    kx_GameData* data = kx_GameData::Instance();
    // The sign test must come before the conversion to an unsigned index below.
    if (!data || index < 0 || index >= static_cast<int>(data->gameCoins.size())) return nullptr;
    return data->gameCoins[static_cast<std::size_t>(index)].get();
}

int GameContext::Coins::GetCoinIndex(const ZarnCoin* coin) {
    kx_GameData* data = kx_GameData::Instance();
    if (!data || !coin) return -1;
    for (std::size_t i = 0; i < data->gameCoins.size(); ++i) {
        // Coins match by name, not by address, so a different object with the same CoinName still
        // finds its slot. Null slots are skipped but keep their index.
        if (data->gameCoins[i] && data->gameCoins[i]->CoinName == coin->CoinName) return static_cast<int>(i);
    }
    return -1;
}

bool GameContext::Lobby::UsesWaitingRoom() {
    kx_GameData* data = kx_GameData::Instance();
    return data && data->lobbyJoinMethod == LobbyJoinMethod::WaitingRoom;
}

kx_PlayerReferencesCommon* GameContext::LocalPlayerReferences() {
    kx_GameManager* manager = kx_GameManager::Instance();
    return manager ? manager->LocalPlayerReferences() : nullptr;
}

ZarnPlayer* GameContext::LocalPlayer::Actor() {
    kx_GameManager* manager = kx_GameManager::Instance();
    return manager ? manager->LocalActor().get() : nullptr;
}

bool GameContext::LocalPlayer::IsAlive() {
    ZarnPlayer* actor = Actor();
    return actor != nullptr && actor->isAlive;
}

void GameContext::LocalPlayer::SetAlive(bool alive) {
    if (ZarnPlayer* actor = Actor()) actor->isAlive = alive;
}

bool GameContext::LocalPlayer::Suicide(bool count) {
    if (!kx_NetSession::InRoom()) return false;
    kx_PlayerReferencesCommon* refs = LocalPlayerReferences();
    kx_PlayerHealthManagerBase* health = refs ? refs->HealthManager() : nullptr;
    // A kill the health manager refuses ends here, so it is not counted.
    if (!health || !health->Suicide()) return false;
    if (count) {
        kx_GameManager::SetSuicideCount(kx_GameManager::SuicideCount() + 1);
        const kx_GameData* data = kx_GameData::Instance();
        const int limit = data ? data->maxSuicideAttempts : 3;
        // The count is already raised, so with a limit of 3 the first three counted suicides pass
        // and the fourth leaves the room.
        if (kx_GameManager::SuicideCount() > limit) {
            SetAlive(false);
            if (kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance()) {
                // The menu handles the exit when there is one; otherwise the session is left
                // directly.
                menu->LeaveRoom(true);
            } else {
                kx_NetSession::LeaveRoom(true);
            }
        }
    }
    return true;
}

void GameContext::Network::SendEvent(std::uint8_t code, const net::Table& content) {
    if (kx_NetSession* session = kx_NetSession::Instance()) session->SendDataOverNetwork(code, content);
}
