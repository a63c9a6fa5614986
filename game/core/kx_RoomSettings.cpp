// kx_RoomSettings: the match scene's view of the room: counters reset, room setup, automatic team
// placement and the store of values that last until the next room reset.
#include "game/core/kx_RoomSettings.h"

#include <string>

#include "engine/Log.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/GameModeSettings.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/lobby/kx_RoomCameraBase.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "net/NetworkClient.h"

namespace {

// Prepares the match scene for the local player and keeps values for the length of a match. Awake
// resets the counters, reads the room's setup and lets CheckAutoSpawn decide whether the player is
// placed automatically. Automatic placement runs from StartAutoJoin through a delayed AutoJoin to
// JoinOrWait, which spawns the player or only assigns the team. The static persist functions work
// on the current instance's store, which ResetRoom empties.
bool ConfiguredOffline() {
    const kx_GameData* data = kx_GameData::Instance();
    return data && data->offlineMode;
}

}  // namespace

void kx_RoomSettings::Awake() {
    kx_Behaviour::Awake();
    matchPersistData_.clear();
    // Without a room or a configured offline mode nothing below runs, and roomInfoFetched_ is not
    // set here.
    if (!kx_NetSession::IsConnectedInRoom() && !ConfiguredOffline()) return;
    // Comes before CheckAutoSpawn, which reads the Team property that the reset may write.
    ResetRoom();
    if (const net::Room* room = kx_NetSession::CurrentRoom())
        currentRoomInfo_ = PlayerPropertyExtensions::GetRoomSetup(room);
    CheckAutoSpawn();
    // Set even when there was no room to read a setup from, as can happen in configured offline
    // mode.
    roomInfoFetched_ = true;
}

void kx_RoomSettings::Start() {
    StartCoroutine(ApplyRuntimeSettingsWhenReady());
}

// Checks once per frame, because the game data may not be cached yet when the scene starts.
engine::Coroutine kx_RoomSettings::ApplyRuntimeSettingsWhenReady() {
    while (!kx_GameData::isDataCached()) co_await engine::NextFrame();
    if (auto* profile = kx_GameData::RuntimeSettings())
        profile->ApplySettings(Zarn::Runtime::Settings::ApplyMode::NoApply, true);
}

void kx_RoomSettings::ResetRoom() {
    // The scores belong to the whole room, so one client writes them; otherwise each player
    // joining late would set a running match back to 0.
    if (kx_NetSession::IsMasterClient()) {
        kx_NetSession::SetRoomProperties(
            net::Table{{std::string(RoomPropertyKeys::Team1Score), net::Value(0)},
                       {std::string(RoomPropertyKeys::Team2Score), net::Value(0)}});
    }
    const kx_GameData* data = kx_GameData::Instance();
    net::Table local;
    // A team chosen in the waiting room must survive the scene change; offline there is no waiting
    // room to have chosen one in.
    const bool keepTeam = GameContext::Lobby::UsesWaitingRoom() && !kx_NetSession::OfflineMode();
    // When the team is to be kept, the key is left out of the table, and the update does not touch
    // the stored value.
    if (!keepTeam) local.Set(PlayerPropertyKeys::Team, net::Value(EnumToString(Team::None)));
    local.Set(PlayerPropertyKeys::Kills, net::Value(0));
    local.Set(PlayerPropertyKeys::Deaths, net::Value(0));
    local.Set(PlayerPropertyKeys::Score, net::Value(0));
    local.Set(PlayerPropertyKeys::UserRole, net::Value(data ? data->RolePrefix() : std::string()));
    local.Set(PlayerPropertyKeys::TotalScore, net::Value(GameContext::LocalPlayer::TotalScore()));
    // Awake can get here offline without a room; the table is then simply discarded.
    if (kx_NetSession::InRoom()) Network().SetLocalPlayerProperties(local);
    // Cleared before the event is raised, so values that a listener stores in response are not
    // wiped.
    matchPersistData_.clear();
    EventHub::RaiseMatchDataReset();
}

// Without a waiting room, automatic selection joins at once and manual selection is left to the
// HUD. With one, a player who already has a team is left alone, and a player without one is joined
// automatically unless offline with manual selection or spectating.
void kx_RoomSettings::CheckAutoSpawn() {
    const bool waitingRoom = GameContext::Lobby::UsesWaitingRoom();
    if (AutoTeamSelection() && !waitingRoom) {
        StartAutoJoin();
        return;
    }
    if (!waitingRoom || PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer()) != Team::None) {
        return;  // the player picks a team in the HUD, or already has one
    }
    // Offline, ResetRoom does not keep a team, so a waiting-room setup can still arrive here
    // without one; the join buttons let the player choose.
    if (kx_NetSession::OfflineMode() && !AutoTeamSelection()) {
        if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) {
            hud->SetUpUI();
            hud->SetUpJoinButtons(true);
        }
        return;
    }
    // The scene's spectator mode wakes after this: a spectator from the waiting room is still only the flag.
    if (kx_SpectatorModeBase::EnterAsSpectator() || kx_SpectatorModeBase::IsSpectating() ||
        kx_RoomCameraBase::InSpectatorMode()) {
        return;
    }
    StartAutoJoin();
}

void kx_RoomSettings::StartAutoJoin() {
    if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) {
        hud->AutoTeam(true);
        hud->ShowMenu(false);
    }
    // A repeated call restarts the delay instead of queuing a second join.
    CancelInvoke(kAutoJoinInvokeName);
    Invoke(kAutoJoinInvokeName, kAutoJoinDelay, [this] { AutoJoin(); });
}

Team kx_RoomSettings::ChooseAutoJoinTeam(int playersInTeam1, int playersInTeam2) {
    // Team2 is chosen only when Team1 is strictly larger: 3 against 2 gives Team2, while 2 against
    // 2 or an empty room gives Team1.
    return playersInTeam1 > playersInTeam2 ? Team::Team2 : Team::Team1;
}

void kx_RoomSettings::AutoJoin() {
    kx_GameManager* manager = kx_GameManager::Instance();
    // Checked before the notice goes out, so no join is announced that could not be carried out.
    if (!manager) {
        engine::Log::Warning(kAutoJoinNoManagerLog);
        return;
    }
    const bool oneTeam = isOneTeamMode();
    const std::string nickName = PlayerPropertyExtensions::GetNickName(kx_NetSession::LocalPlayer());
    // Stays All in a one-team mode, where there are no sides to balance.
    Team team = Team::All;
    if (!oneTeam) {
        team = ChooseAutoJoinTeam(
            static_cast<int>(PlayerPropertyExtensions::GetPlayersInTeam(Team::Team1).size()),
            static_cast<int>(PlayerPropertyExtensions::GetPlayersInTeam(Team::Team2).size()));
    }
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance())
        feed->SendJoinedTeamNotice(nickName, team, oneTeam);
    if (kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance()) menu->OnAutoTeam();
    if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) hud->AutoTeam(false);
    JoinOrWait(team);
}

void kx_RoomSettings::JoinOrWait(Team team) {
    kx_GameManager* manager = kx_GameManager::Instance();
    // Checked again because this function is static and can be called without going through
    // AutoJoin.
    if (!manager) {
        engine::Log::Warning(kAutoJoinNoManagerLog);
        return;
    }
    kx_RoomSettings* settings = Instance();
    // Without a settings instance the mode is read from the room itself.
    const GameModeSettings* mode = PlayerPropertyExtensions::GetGameModeSettings(
        settings ? settings->CurrentGameMode()
                 : PlayerPropertyExtensions::GetGameModeOfRoom(kx_NetSession::CurrentRoom()));
    // All three conditions must hold. A mode without settings, or a match that is not in the
    // Playing state, leads to an immediate spawn.
    const bool waitForRound = mode &&
                              mode->onRoundStartedSpawn == OnRoundStartedSpawn::WaitUntilRoundFinish &&
                              manager->GameMatchState == MatchState::Playing;
    if (waitForRound) {
        kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance();
        if (menu && menu->onWaitUntilRoundFinish) menu->onWaitUntilRoundFinish(team);
        // Assigns the team without spawning; the menu's callback, if set, has been told first.
        manager->SetLocalPlayerToTeam(team);
    } else {
        manager->SpawnPlayer(team);
    }
}

void kx_RoomSettings::AddMatchPersistData(const std::string& key, net::Value value) {
    // Without a settings instance the value is dropped silently.
    if (kx_RoomSettings* settings = Instance()) settings->matchPersistData_[key] = std::move(value);
}

bool kx_RoomSettings::TryGetMatchPersistData(const std::string& key, net::Value& value) {
    // Cleared first, so after a false result the caller holds a null value and not its earlier
    // content.
    value = net::Value();
    kx_RoomSettings* settings = Instance();
    if (!settings) return false;
    auto it = settings->matchPersistData_.find(key);
    if (it == settings->matchPersistData_.end()) return false;
    value = it->second;
    return true;
}

float kx_RoomSettings::IncreaseMatchPersistData(const std::string& key, float amount) {
    kx_RoomSettings* settings = Instance();
    if (!settings) return 0;
    // Inserts only when the key is new, in which case the amount itself is the total.
    auto [it, added] = settings->matchPersistData_.try_emplace(key, net::Value(amount));
    if (added) return amount;
    float stored = 0;
    int whole = 0;
    // Whole numbers stored through AddMatchPersistData are accepted too: a stored 3 raised by 0.5
    // becomes 3.5 and is a float from then on.
    if (it->second.TryGet(whole)) {
        stored = static_cast<float>(whole);
    } else if (!it->second.TryGet(stored)) {
        engine::Log::Warning(engine::Str(kPersistNotNumberLogStart, key, kPersistNotNumberLogEnd));
        // The stored value is left as it was. A return of 0 can also be a genuine total, so only
        // the log tells the two apart.
        return 0;
    }
    it->second = net::Value(stored + amount);
    return stored + amount;
}
