// kx_WaitingRoom: joining the pre-match room, ready flags over events 102 and 103, teams, the start
// through "WaitingState" and the load of the room's map.
#include "game/match/kx_WaitingRoom.h"

#include <algorithm>
#include <charconv>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/core/GameContext.h"
#include "game/core/GameUtility.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/lobby/kx_Lobby.h"
#include "game/lobby/kx_LobbyUIBase.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/match/kx_WaitingRoomUIBase.h"
#include "net/NetworkClient.h"

using engine::Log;
using engine::Str;

namespace {

kx_WaitingRoomUIBase* Panel() {
    return kx_WaitingRoomUIBase::Instance();
}

void FadeLobby(bool toBlack, float seconds) {
    if (kx_LobbyUIBase* ui = kx_LobbyUIBase::Instance()) ui->FadeBlackScreen(toBlack, seconds);
}

// Both callers pass 0, the value of Waiting, so a room or an update without the property counts as
// not started.
int WaitingStateOf(const net::Table& properties, int fallback) {
    return properties.Get<std::int32_t>(RoomPropertyKeys::WaitingState, fallback);
}

}  // namespace

kx_WaitingRoom* kx_WaitingRoom::Instance() {
    return Zarn::Internal::SceneInstance<kx_WaitingRoom>();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_WaitingRoom::Awake() {
    readyPlayers_.clear();
}

// The tokens are stored in the order written here, and OnDisable removes each one by its index. A
// handler added or moved in this list needs the same change there, including the count of 7.
void kx_WaitingRoom::OnEnable() {
    kx_NetSession::AddNetworkCallback(NetEventCodes::WaitingState, this, &kx_WaitingRoom::OnReadyEvent);
    kx_NetSession::AddNetworkCallback(NetEventCodes::WaitingList, this, &kx_WaitingRoom::OnReadyListEvent);
    roomHandlers_ = {
        kx_NetCallbacks::JoinRoom().Add(this, &kx_WaitingRoom::OnJoinedRoom),
        kx_NetCallbacks::LeftRoom().Add(this, &kx_WaitingRoom::OnLeftRoom),
        kx_NetCallbacks::PlayerEnteredRoom().Add(this, &kx_WaitingRoom::OnPlayerEntered),
        kx_NetCallbacks::PlayerLeftRoom().Add(this, &kx_WaitingRoom::OnPlayerLeft),
        kx_NetCallbacks::PlayerPropertiesUpdate().Add(this, &kx_WaitingRoom::OnPlayerPropertiesUpdate),
        kx_NetCallbacks::RoomPropertiesUpdate().Add(this, &kx_WaitingRoom::OnRoomPropertiesUpdate),
        kx_NetCallbacks::MasterClientSwitched().Add(this, &kx_WaitingRoom::OnMasterSwitched),
    };
}

void kx_WaitingRoom::OnDisable() {
    kx_NetSession::RemoveNetworkCallback(this, &kx_WaitingRoom::OnReadyEvent);
    kx_NetSession::RemoveNetworkCallback(this, &kx_WaitingRoom::OnReadyListEvent);
    // Without a preceding OnEnable the list is empty, and indexing it would read out of range.
    // Clearing it below keeps a second OnDisable from removing the same tokens twice.
    if (roomHandlers_.size() == 7) {
        kx_NetCallbacks::JoinRoom().Remove(roomHandlers_[0]);
        kx_NetCallbacks::LeftRoom().Remove(roomHandlers_[1]);
        kx_NetCallbacks::PlayerEnteredRoom().Remove(roomHandlers_[2]);
        kx_NetCallbacks::PlayerLeftRoom().Remove(roomHandlers_[3]);
        kx_NetCallbacks::PlayerPropertiesUpdate().Remove(roomHandlers_[4]);
        kx_NetCallbacks::RoomPropertiesUpdate().Remove(roomHandlers_[5]);
        kx_NetCallbacks::MasterClientSwitched().Remove(roomHandlers_[6]);
    }
    roomHandlers_.clear();
}

// ---- joining ------------------------------------------------------------------------------------

void kx_WaitingRoom::OnJoinedRoom() {
    // The handlers are registered whatever the lobby's join method is, so this check keeps the
    // waiting room out of joins that don't use it. The flags are reset before the coroutine
    // starts, so nothing from an earlier room carries over.
    if (!GameContext::Lobby::UsesWaitingRoom()) return;
    readyPlayers_.clear();
    localReady_ = false;
    loadingMap_ = false;
    StartCoroutine(JoinSequence());
}

// Runs once per join. The master publishes Waiting; a peer that finds Started goes to the map and
// gets no team or panel here; everyone else publishes role and score, picks a team and then sees
// the panel.
engine::Coroutine kx_WaitingRoom::JoinSequence() {
    net::NetworkClient& client = Network();
    // The steps below read the current room, so they wait, one frame at a time, until the client
    // is in it. A lost connection ends the sequence instead of polling forever.
    while (!client.InRoom()) {
        if (!client.IsConnected()) co_return;
        co_await engine::NextFrame();
    }
    if (client.IsMasterClient()) {
        SetWaitingState(WaitingState::Waiting);
    } else if (WaitingStateOf(client.CurrentRoom()->customProperties, 0) ==
               static_cast<int>(WaitingState::Started)) {
        // The match is on already: straight to the map.
        client.SetMessageQueueRunning(false);
        // Called directly and not through MapLoading, so a late joiner skips the loading screen,
        // its two seconds and the fade.
        LoadMap();
        co_return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    // Without game data the role is sent as an empty string, so the key is present either way.
    client.SetLocalPlayerProperties(net::Table{
        {std::string(PlayerPropertyKeys::UserRole), net::Value(data ? data->RolePrefix() : std::string())},
        {std::string(PlayerPropertyKeys::TotalScore), net::Value(GameContext::LocalPlayer::TotalScore())}});
    AutoJoinToTeam();
    // The panel builds its rows from player properties when it is activated, so it opens half a
    // second after the role, score and team were set.
    co_await engine::WaitForSeconds(0.5f);
    if (kx_WaitingRoomUIBase* panel = Panel()) panel->SetActive(true);
    FadeLobby(false, 0.4f);
}

// A conditional write: the value this client last saw goes along as the expected one. Starting a
// waiting room sends new value 1 with expected 0. If the room has no such property yet, the
// expected table stays empty and the write carries no condition.
void kx_WaitingRoom::SetWaitingState(WaitingState state) {
    const net::Room* room = Network().CurrentRoom();
    if (!room) return;
    net::Table expected;
    // A write that meets a value changed since this client read it is refused by the server.
    if (const net::Value* current = room->customProperties.Find(RoomPropertyKeys::WaitingState))
        expected.Set(RoomPropertyKeys::WaitingState, *current);
    kx_NetSession::SetRoomProperties(
        net::Table{{std::string(RoomPropertyKeys::WaitingState), net::Value(static_cast<int>(state))}},
        expected);
}

// A tie goes to Team1: counts of 3 and 2 give Team2, while 2 and 2, or 0 and 0, give Team1.
Team kx_WaitingRoom::ChooseTeam(bool oneTeamMode, int team1Players, int team2Players) {
    if (oneTeamMode) return Team::All;
    return team2Players < team1Players ? Team::Team2 : Team::Team1;
}

void kx_WaitingRoom::AutoJoinToTeam() {
    const net::Player* local = LocalPlayer();
    int team1 = 0, team2 = 0;
    // Only Team1 and Team2 are counted, so spectators (None) and players still on All don't tilt
    // the balance.
    for (const net::Player* p : Network().PlayerList()) {
        if (p == local) continue;  // the newcomer is not counted on the side it may leave
        const Team team = PlayerPropertyExtensions::GetPlayerTeam(p);
        team1 += team == Team::Team1 ? 1 : 0;
        team2 += team == Team::Team2 ? 1 : 0;
    }
    JoinToTeam(ChooseTeam(isOneTeamModeUpdate(), team1, team2));
}

// Clears the spectator choice whatever the team is, even None. A caller that wants to spectate
// must therefore set that flag after this call, as the panel's EnterAsSpectator does.
void kx_WaitingRoom::JoinToTeam(Team team) {
    PlayerPropertyExtensions::SetTeam(LocalPlayer(), team);
    kx_SpectatorModeBase::SetEnterAsSpectator(false);
}

// ---- ready flags --------------------------------------------------------------------------------

void kx_WaitingRoom::SetLocalPlayerReady() {
    localReady_ = !localReady_;
    GameContext::Network::SendEvent(
        NetEventCodes::WaitingState,
        net::Table{{std::string(kWaitingStateKey), net::Value(localReady_ ? 1 : 0)},
                   {std::string(kWaitingPlayerIdKey), net::Value(Network().LocalActor())}});
}

// A null player counts as not ready.
bool kx_WaitingRoom::IsPlayerReady(const net::Player* player) const {
    return player &&
           std::find(readyPlayers_.begin(), readyPlayers_.end(), player->actorNumber) != readyPlayers_.end();
}

// Keeps each actor number in the list at most once. Repeating a flag changes nothing, so the same
// state may arrive through both event 102 and event 103.
void kx_WaitingRoom::SetReady(int actor, bool ready) {
    const auto it = std::find(readyPlayers_.begin(), readyPlayers_.end(), actor);
    if (ready && it == readyPlayers_.end()) readyPlayers_.push_back(actor);
    if (!ready && it != readyPlayers_.end()) readyPlayers_.erase(it);
}

// Checks run from the payload's shape to the sender's presence, and the list changes only after
// all of them pass. An event without the state key is dropped silently; the other malformed ones
// are logged.
void kx_WaitingRoom::OnReadyEvent(const net::Table& data, int senderActor) {
    if (!data.Find(kWaitingStateKey)) return;
    // The flag is the sender's own: the server stamps who sent it, the payload's player is only
    // checked against that.
    int named = senderActor;
    // The player key is optional: without it, the sender is taken. If it is present it must be
    // readable as a number and equal the sender, so actor 4 naming actor 5 is refused.
    if (data.Find(kWaitingPlayerIdKey) &&
        (!data.TryGet(kWaitingPlayerIdKey, named) || named != senderActor)) {
        Log::Warning(Str(kWaitingReadyNotOwnLog, senderActor, "."));
        return;
    }
    // Starts outside the accepted values, so only a number really read from the payload can pass
    // as 0 or 1.
    int flag = -1;
    if (!data.TryGet(kWaitingStateKey, flag) || (flag != 0 && flag != 1)) {
        Log::Warning(kWaitingReadyBadLog);
        return;
    }
    // A sender who is no longer in the room gets no entry; OnPlayerLeft has no second chance to
    // remove it.
    if (!Network().GetPlayer(senderActor)) return;
    SetReady(senderActor, flag == 1);
    if (kx_WaitingRoomUIBase* panel = Panel()) panel->UpdateAllPlayersStates();
}

// Brings a newcomer up to date with flags set before it joined. The list only adds players: one
// who is missing from it keeps the flag already held here.
void kx_WaitingRoom::OnReadyListEvent(const net::Table& data, int senderActor) {
    const net::Player* master = Network().MasterClient();
    if (!master || master->actorNumber != senderActor) {
        Log::Warning(Str(kWaitingListNotFromMasterLog, senderActor, "."));
        return;
    }
    std::string list;
    if (!data.TryGet(kWaitingPlayerIdKey, list) || list.size() > kWaitingListMaxLength) {
        Log::Warning(kWaitingListBadLog);
        return;
    }
    std::string_view rest = list;
    // Takes one item per pass and always shortens the rest, so the loop ends. "3,7" yields 3 and
    // 7; in "3,,7x" the empty item fails to parse and "7x" stops before its end, so only 3 is
    // kept.
    while (!rest.empty()) {
        const std::size_t cut = rest.find(kWaitingListSeparator);
        const std::string_view item = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        int actor = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), actor);
        // Only players of this room count; anything else in the list is dropped.
        if (error == std::errc() && end == item.data() + item.size() && Network().GetPlayer(actor))
            SetReady(actor, true);
    }
    if (kx_WaitingRoomUIBase* panel = Panel()) panel->UpdateAllPlayersStates();
}

// ---- the room -----------------------------------------------------------------------------------

void kx_WaitingRoom::OnPlayerEntered(const net::Player& player) {
    // Only the count is refreshed here. The rows are rebuilt by OnPlayerPropertiesUpdate, once the
    // newcomer's properties, its team among them, arrive.
    if (kx_WaitingRoomUIBase* panel = Panel()) panel->UpdatePlayerCount();
    if (!Network().IsMasterClient()) return;
    std::string list;
    // Joins the actor numbers with commas and no trailing one: 3 and 7 become "3,7", the form
    // OnReadyListEvent parses.
    for (int actor : readyPlayers_) {
        if (!list.empty()) list += kWaitingListSeparator;
        list += std::to_string(actor);
    }
    if (kx_NetSession* session = kx_NetSession::Instance())
        session->SendDataOverNetworkToPlayer(NetEventCodes::WaitingList,
                                             net::Table{{std::string(kWaitingPlayerIdKey), net::Value(list)}},
                                             &player);
}

void kx_WaitingRoom::OnPlayerLeft(const net::Player& player) {
    // Drops the flag before the rows are rebuilt, so the list holds no one who has left.
    SetReady(player.actorNumber, false);
    if (kx_WaitingRoomUIBase* panel = Panel()) panel->InstancePlayerList();
}

void kx_WaitingRoom::OnPlayerPropertiesUpdate(const net::Player&, const net::Table&) {
    if (kx_WaitingRoomUIBase* panel = Panel()) {
        panel->UpdatePlayerCount();
        panel->InstancePlayerList();
    }
}

void kx_WaitingRoom::OnMasterSwitched(const net::Player&) {
    if (kx_WaitingRoomUIBase* panel = Panel()) {
        panel->UpdateRoomInfoUI();
        // The rows carry the host mark and, on the host, the kick buttons.
        panel->InstancePlayerList();
    }
}

// A change to Started takes over completely: it begins the map load and skips the panel refresh.
// Any other change updates the room texts, and the rows only when a key they depend on is in it.
void kx_WaitingRoom::OnRoomPropertiesUpdate(const net::Table& changed) {
    if (!GameContext::Lobby::UsesWaitingRoom()) return;
    if (changed.Find(RoomPropertyKeys::WaitingState) &&
        WaitingStateOf(changed, 0) == static_cast<int>(WaitingState::Started)) {
        // A repeated Started update would otherwise run a second MapLoading beside the first. The
        // flag is cleared on joining, on leaving and when LoadMap refuses the map.
        if (loadingMap_) return;
        loadingMap_ = true;
        Network().SetMessageQueueRunning(false);
        StartCoroutine(MapLoading());
        return;
    }
    kx_WaitingRoomUIBase* panel = Panel();
    if (panel) panel->UpdateRoomInfoUI();
    if (changed.Find(RoomPropertyKeys::GameMode) || changed.Find(PlayerPropertyKeys::Team)) {
        // After a switch from a one-team mode to a team mode, a player still on All needs a side.
        // Spectators, on None, are left alone. The opposite switch is handled in the panel's
        // InstancePlayerList.
        if (PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer()) == Team::All && !isOneTeamModeUpdate())
            AutoJoinToTeam();
        if (panel) panel->InstancePlayerList();
    }
    if ((changed.Find(PlayerPropertyKeys::TotalScore) || changed.Find(PlayerPropertyKeys::UserRole)) && panel)
        panel->InstancePlayerList();
}

engine::Coroutine kx_WaitingRoom::MapLoading() {
    if (kx_WaitingRoomUIBase* panel = Panel()) panel->ShowLoadingScreen(true);
    co_await engine::WaitForSeconds(2.0f);
    FadeLobby(true, 0.3f);
    // Matches the length of the fade, so the load begins about 2.3 seconds after the update, when
    // the screen has gone black.
    co_await engine::WaitForSeconds(0.3f);
    LoadMap();
}

// Only writes the property. The master's own map load also goes through OnRoomPropertiesUpdate, so
// every peer follows the same path.
void kx_WaitingRoom::StartGame() {
    if (!Network().IsMasterClient()) return;
    SetWaitingState(WaitingState::Started);
}

void kx_WaitingRoom::LoadMap() {
    net::NetworkClient& client = Network();
    const net::Room* room = client.CurrentRoom();
    if (!room) return;
    const std::string scene = room->customProperties.Get<std::string>(RoomPropertyKeys::SceneName, "");
    // The name comes from whoever made the room: it is only ever compared with the configured maps.
    if (!kx_Lobby::FindPlayableMap(scene)) {
        Log::Warning(
            Str(kWaitingUnknownMapLog, scene, "', which this game does not have; leaving the room."));
        // Both callers stopped the message queue before coming here. As no scene is loaded on this
        // path, the queue is switched on again before the room is left.
        loadingMap_ = false;
        client.SetMessageQueueRunning(true);
        client.LeaveRoom();
        return;
    }
    GameUtility::LoadScene(scene);
}

void kx_WaitingRoom::OnLeftRoom() {
    // Must come first: a pending JoinSequence could still open the panel, and a pending MapLoading
    // could still fade the lobby, after the room is gone.
    StopAllCoroutines();
    loadingMap_ = false;
    readyPlayers_.clear();
    localReady_ = false;
    if (kx_WaitingRoomUIBase* panel = Panel()) panel->SetActive(false);
    net::NetworkClient& client = Network();
    // Without a connection there is nothing to rejoin. A connected client outside the lobby asks
    // to join it, and one already in the lobby only needs the screen faded back in.
    if (!client.IsConnected()) {
        Log::Info(kDisconnectedFromPreMatchLog);
    } else if (!client.InLobby()) {
        client.JoinLobby();
    } else {
        Log::Info(kLeftPreMatchInLobbyLog);
        FadeLobby(false, 0.5f);
    }
}
