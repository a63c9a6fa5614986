// kx_GameManager: registry upkeep, match state calls, room callbacks, mode forwarding and local spawning.
#include "game/core/kx_GameManager.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/core/GameContext.h"
#include "game/core/GameUtility.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_OverridePlayerPrefab.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_MatchInformationDisplayBase.h"
#include "game/hud/kx_NamePlateBase.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/lobby/kx_OfflineRoomBase.h"
#include "game/lobby/kx_RoomCameraBase.h"
#include "game/lobby/kx_RoomChatBase.h"
#include "game/match/IGameModeLogic.h"
#include "game/match/kx_KillCamBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_RescueHostagesBase.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/match/kx_SpawnPointManagerBase.h"
#include "game/player/kx_PlayerReferencesCommon.h"
#include "game/player/kx_PlayerSettingsBase.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

namespace {
constexpr float kWaitingRoomSpawnDelay = 2.0f;
constexpr std::string_view kWaitingRoomSpawnInvoke = "SpawnPlayerWithCurrentTeam";
constexpr int kWaitingTextSecondNumber = 2;  // the waiting line of CheckRequiredPlayers always shows 2
constexpr float kRespawnFadeSeconds = 1.0f;

// Held per world rather than in the manager, so the static accessors work without a manager
// instance and the values can outlast one. Awake therefore clears joined and suicideCount itself;
// localPlayerViewID is left as it was.
struct GameManagerStatics {
    int localPlayerViewID = -1;
    int suicideCount = 0;
    bool joined = false;
};
GameManagerStatics& Statics() {
    return engine::PerWorld<GameManagerStatics>::Get();
}

std::string_view TrueFalse(bool value) {
    return value ? "True" : "False";
}

// Fills the numbered placeholders {0} to {9}.
std::string Format(std::string_view format, std::initializer_list<std::string> args) {
    // One pass over the format, so text that was filled in is not searched for placeholders again.
    // With values "3" and "2", "{0} of {1}" becomes "3 of 2", while "{5}" has no value and is
    // copied out as it stands.
    const std::vector<std::string> values(args);
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' && format[i + 1] >= '0' &&
            format[i + 1] <= '9' && static_cast<std::size_t>(format[i + 1] - '0') < values.size()) {
            out += values[static_cast<std::size_t>(format[i + 1] - '0')];
            // Together with the loop's own increment this steps over all three characters of the
            // placeholder.
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

// Cast to int because callers compare it with signed required counts.
int RoomPlayerCount(const net::NetworkClient& client) {
    return static_cast<int>(client.PlayerList().size());
}

void SetRoomCameraActive(bool active) {
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(active);
}

void ShowCrosshair(bool show) {
    kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance();
    // A blocked crosshair is left exactly as it is, for hiding as well as for showing.
    if (crosshair && !crosshair->Block()) crosshair->Show(show);
}
}  // namespace

// The local player's record exists from construction on, even before any character does, so the
// methods below use localActor_ without a null check. It is kept apart from OthersActorsInScene,
// which is why look-ups have to test both.
kx_GameManager::kx_GameManager() : localActor_(std::make_shared<ZarnPlayer>()) {}

kx_GameManager* kx_GameManager::Instance() {
    return Zarn::Internal::SceneInstance<kx_GameManager>();
}

int kx_GameManager::LocalPlayerViewID() {
    return Statics().localPlayerViewID;
}
void kx_GameManager::SetLocalPlayerViewID(int viewId) {
    Statics().localPlayerViewID = viewId;
}
int kx_GameManager::SuicideCount() {
    return Statics().suicideCount;
}
void kx_GameManager::SetSuicideCount(int count) {
    Statics().suicideCount = count;
}
bool kx_GameManager::Joined() {
    return Statics().joined;
}
void kx_GameManager::SetJoined(bool joined) {
    Statics().joined = joined;
}

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_GameManager::Awake() {
    // The scene view: a fixed id, so every peer's copy answers the master's calls.
    net::NetworkView* view = GetComponent<net::NetworkView>();
    if (!view) view = gameObject()->AddComponent<net::NetworkView>();
    // Only an id of 0, meaning none assigned yet, is replaced; an id the view already carries is
    // kept.
    if (view->ViewID() == 0) view->SetViewID(kGameManagerViewID);
    // Both handlers must be registered before the message queue is set running below, or a match
    // state call could arrive with nothing to receive it.
    view->RegisterRpc(std::string(kRPCMatchState), this, &kx_GameManager::RPCMatchState);
    view->RegisterRpc(std::string(kRPCSyncGame), this, &kx_GameManager::RPCSyncGame);

    // Fills the active Player1 and Player2 templates that CharacterTemplateFor reads, so it has to
    // run before the first spawn.
    if (kx_GameData* data = kx_GameData::Instance()) data->ApplyVisualStyle();
    CheckViewAllocation();

    net::NetworkClient& client = Network();
    callbacks_.Join(this, client);
    // Turned on only once the RPC handlers and the callback target are in place. OnDisconnected is
    // the counterpart that turns it off before the scene changes.
    client.SetMessageQueueRunning(true);

    GameUtility::SetFlag(false);
    // RespawnSequence blocks name plates for its last third. Clearing the block here keeps one
    // that was stopped midway from leaving them hidden in the next match.
    kx_NamePlateBase::SetBlockDraw(false);
    SetJoined(false);
    SetSuicideCount(0);

    // A provisional start: AfterSpawnSetup moves it to the first spawn unless the player already
    // counts as joined.
    startTime_ = engine::Time::time();
    localActor_->isRealPlayer = true;
    // The registry is keyed by name, so this must be the nickname for GetZarnPlayer to find the
    // local player.
    localActor_->Name = client.NickName();
    ShowCrosshair(false);

    if (GameContext::Lobby::UsesWaitingRoom()) {
        const Team team = PlayerPropertyExtensions::GetPlayerTeam(client.LocalPlayer());
        // A player who comes from the waiting room with a team is spawned without being asked;
        // with Team::None nothing is scheduled here and no character appears on its own.
        if (team != Team::None) {
            Invoke(kWaitingRoomSpawnInvoke, kWaitingRoomSpawnDelay, [this] { SpawnPlayerWithCurrentTeam(); });
        }
    }

    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    // The timer is optional here; without one the log line shows the None state.
    const RoomTimeState timeState = timer ? timer->TimeState() : RoomTimeState::None;
    engine::Log::Info(Format(
        kGameStartedLogFormat,
        {std::string(TrueFalse(!client.OfflineMode())), std::string(TrueFalse(client.IsMasterClient())),
         std::string(EnumToString(GameMatchState)), std::string(EnumToString(timeState))}));
}

void kx_GameManager::Start() {
    // The mode objects register in their own Start, which may come after this one in the same
    // frame; only a mode still missing once every Start of the frame has run is a fault.
    StartCoroutine(CheckGameModeAtEndOfFrame());
}

engine::Coroutine kx_GameManager::CheckGameModeAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    if (!gameModeLogic_) engine::Log::Warning(kNoGameModeLog);
}

void kx_GameManager::OnEnable() {
    EventHub::RemoteActorChanged().Add(this, &kx_GameManager::OnRemoteActorChange);
    // The ids are stored in this order and OnDisable removes them by index, so a handler added
    // here needs its matching Remove there and a new expected size.
    roomHandlers_ = {
        kx_NetCallbacks::PlayerEnteredRoom().Add(this, &kx_GameManager::OnPlayerEnteredRoom),
        kx_NetCallbacks::PlayerLeftRoom().Add(this, &kx_GameManager::OnPlayerLeftRoom),
        kx_NetCallbacks::PlayerPropertiesUpdate().Add(this, &kx_GameManager::OnPlayerPropertiesUpdate),
        kx_NetCallbacks::MasterClientSwitched().Add(this, &kx_GameManager::OnMasterClientSwitched),
    };
    // The logic is kept while the manager is disabled, only its subscriptions are dropped. An
    // entered id of 0 marks that state, so a mode that is still subscribed is not subscribed twice
    // and would not get every event double.
    if (gameModeLogic_ && modeHandlers_.entered == 0) SubscribeGameMode();
    // Disabling leaves the service's callback targets; coming back joins them again.
    if (IsAwake()) callbacks_.Join(this, Network());
}

void kx_GameManager::OnDisable() {
    EventHub::RemoteActorChanged().Remove(this, &kx_GameManager::OnRemoteActorChange);
    // The ids are only valid as a full set; an empty list means there is nothing to remove, as
    // when OnEnable has not run.
    if (roomHandlers_.size() == 4) {
        kx_NetCallbacks::PlayerEnteredRoom().Remove(roomHandlers_[0]);
        kx_NetCallbacks::PlayerLeftRoom().Remove(roomHandlers_[1]);
        kx_NetCallbacks::PlayerPropertiesUpdate().Remove(roomHandlers_[2]);
        kx_NetCallbacks::MasterClientSwitched().Remove(roomHandlers_[3]);
    }
    roomHandlers_.clear();
    callbacks_.Leave(this, world());
    if (gameModeLogic_) UnsubscribeGameMode();
}

void kx_GameManager::OnDestroy() {
    // A manager destroyed while disabled has left everything already; one that never woke enabled
    // may still be a callback target.
    callbacks_.Leave(this, world());
}

void kx_GameManager::OnApplicationQuit() {
    Network().Disconnect();
}

// ---- registry and look-ups ----------------------------------------------------------------------

void kx_GameManager::RegisterZarnPlayer(const std::shared_ptr<ZarnPlayer>& player, bool replace) {
    if (!player) return;
    // Names are unique in the registry. With `replace` false an existing record wins, so the
    // placeholder made in OnPlayerEnteredRoom cannot overwrite a record that already holds a live
    // character.
    for (auto& registered : OthersActorsInScene) {
        if (registered && registered->Name == player->Name) {
            if (replace) registered = player;
            return;
        }
    }
    OthersActorsInScene.push_back(player);
}

// Searches by record name, whether or not a character exists at the moment, and falls back to the
// local player. Returns null for an unknown name.
std::shared_ptr<ZarnPlayer> kx_GameManager::GetZarnPlayer(std::string_view name) const {
    for (const auto& registered : OthersActorsInScene) {
        if (registered && registered->Name == name) return registered;
    }
    if (name == localActor_->Name) return localActor_;
    return nullptr;
}

// Compares the view id stored in the record, so it can answer even when the view object itself is
// not attached; FindActor(int) needs the attached view.
std::shared_ptr<ZarnPlayer> kx_GameManager::GetZarnActor(int viewId) const {
    if (localActor_->ActorViewID() == viewId) return localActor_;
    for (const auto& registered : OthersActorsInScene) {
        if (registered && registered->ActorViewID() == viewId) return registered;
    }
    return nullptr;
}

// Matches through the attached network view and returns the character's transform. The result can
// be null even for a known id, for example for the local player between the destruction of one
// character and the spawn of the next.
engine::Transform* kx_GameManager::FindActor(int viewId) const {
    for (const auto& registered : OthersActorsInScene) {
        if (!registered) continue;
        const net::NetworkView* view = registered->ActorView();
        if (view && view->ViewID() == viewId) return registered->Actor.Get();
    }
    const net::NetworkView* local = localActor_->ActorView();
    if (local && local->ViewID() == viewId && localPlayer_) return localPlayer_->transform();
    return nullptr;
}

std::shared_ptr<ZarnPlayer> kx_GameManager::FindActor(std::string_view name) const {
    for (const auto& registered : OthersActorsInScene) {
        if (!registered || !registered->ActorView()) continue;
        const engine::Transform* actor = registered->Actor.Get();
        // Other players are matched by the name of their character's object, not by the record's
        // name, so a record without a living object is passed over.
        if (actor && actor->gameObject()->name() == name) return registered;
    }
    const net::NetworkView* local = localActor_->ActorView();
    const net::Player* owner = local ? local->Owner() : nullptr;
    // The local player is matched by the nickname of the view's owner instead of the object name,
    // and is found only while the record has a view.
    if (owner && owner->nickName == name) return localActor_;
    return nullptr;
}

engine::Transform* kx_GameManager::FindActor(const net::Player* player) const {
    // A null player matches nobody, so callers may pass the result of a failed look-up straight
    // in.
    if (!player) return nullptr;
    for (const auto& registered : OthersActorsInScene) {
        if (!registered) continue;
        const net::NetworkView* view = registered->ActorView();
        if (view && view->OwnerActor() == player->actorNumber) return registered->Actor.Get();
    }
    const net::NetworkView* local = localActor_->ActorView();
    if (local && local->OwnerActor() == player->actorNumber && localPlayer_) return localPlayer_->transform();
    return nullptr;
}

std::vector<std::shared_ptr<ZarnPlayer>> kx_GameManager::GetZarnPlayerInTeam(Team team, bool include) const {
    std::vector<std::shared_ptr<ZarnPlayer>> out;
    if (!include) return out;
    for (const auto& registered : OthersActorsInScene) {
        if (registered && registered->Team == team) out.push_back(registered);
    }
    // The local player is not part of OthersActorsInScene and has to be added separately; it comes
    // last in the list.
    if (localActor_->Team == team) out.push_back(localActor_);
    return out;
}

// Scans only the other actors, so the local player is never in the result. Real players of another
// team are listed in any case, bots only when asked for.
std::vector<std::shared_ptr<ZarnPlayer>> kx_GameManager::GetNonTeamMatePlayers(bool includeBots) const {
    std::vector<std::shared_ptr<ZarnPlayer>> out;
    for (const auto& registered : OthersActorsInScene) {
        if (!registered || registered->Team == localActor_->Team) continue;
        if (registered->isRealPlayer || includeBots) out.push_back(registered);
    }
    return out;
}

// Keeps the registry in step with characters appearing and disappearing. A known name is updated
// in place, an unknown one is added only when it is announced alive together with a record.
// Entries are not erased on death, just marked as not alive, so the next spawn under that name
// reuses the slot.
void kx_GameManager::OnRemoteActorChange(const RemoteActorChange& change) {
    auto found = std::find_if(OthersActorsInScene.begin(), OthersActorsInScene.end(),
                              [&](const auto& p) { return p && p->Name == change.actorName; });
    if (found != OthersActorsInScene.end()) {
        if (change.isAlive) {
            if (change.player) {
                *found = change.player;
            } else {
                (*found)->isAlive = true;
            }
            (*found)->SetActorViewID(change.actorView);
            // The id is stored even if this peer cannot find the view yet; the view pointer is
            // only touched when there is one, so a failed look-up does not wipe a view that the
            // incoming record brought along.
            if (net::NetworkView* view = Network().FindView(change.actorView)) (*found)->SetActorView(view);
        } else {
            // The announcement comes from the character's own destruction, while its object still
            // exists for the rest of the frame: an object on its way out counts as gone.
            const engine::Transform* actor = (*found)->Actor.Get();
            // A death notice is ignored while the record's object still stands, so a late notice
            // about an old character does not mark its replacement dead.
            if (!actor || actor->gameObject()->IsBeingDestroyed()) (*found)->isAlive = false;
        }
        return;
    }
    // The death of someone who was never registered leaves nothing to update.
    if (!change.isAlive) return;
    if (!change.player) {
        engine::Log::Warning(engine::Str(kActorNotBuiltLogStart, change.actorName, kActorNotBuiltLogEnd));
        return;
    }
    // Look-ups by view id or owner skip records without a view, so a new record gets the view from
    // its character's object before it is added. Without an object the view stays null.
    if (!change.player->ActorView()) {
        engine::Transform* actor = change.player->Actor.Get();
        change.player->SetActorView(actor ? actor->gameObject()->GetComponent<net::NetworkView>() : nullptr);
    }
    OthersActorsInScene.push_back(change.player);
}

kx_PlayerReferencesCommon* kx_GameManager::LocalPlayerReferences() const {
    return localPlayerReferences_.Get();
}

void kx_GameManager::SetOverridePlayerPrefab(kx_OverridePlayerPrefab* prefab) {
    overridePlayerPrefab_.Reset(prefab);
}

// The reference follows the mode object's lifetime, so this must be asked anew for each use and
// checked for null rather than kept.
IGameModeLogic* kx_GameManager::GameModeLogic() const {
    return gameModeLogic_.Get();
}

// Seconds since the manager woke, or since the first spawn once that has restarted the clock.
float kx_GameManager::PlayedTime() const {
    return engine::Time::time() - startTime_;
}

engine::Camera* kx_GameManager::CameraRendered() const {
    if (engine::Camera* stored = cameraRendered_.Get()) return stored;
    // Outside a render no camera is current; the main camera is what the player sees then.
    if (engine::Camera* current = engine::Camera::current()) return current;
    return engine::Camera::main();
}

void kx_GameManager::SetCameraRendered(engine::Camera* camera) {
    engine::Camera* stored = cameraRendered_.Get();
    // A usable stored camera gives way only to one of greater depth: with depth 0 stored, a camera
    // of depth 1 takes over, while one of depth 0 does not. A missing or disabled stored camera is
    // replaced by whatever is passed, null included.
    if (!stored || !stored->isActiveAndEnabled() || (camera && stored->depth() < camera->depth())) {
        cameraRendered_.Reset(camera);
    }
}

// ---- room callbacks -----------------------------------------------------------------------------

void kx_GameManager::OnPlayerEnteredRoom(const net::Player& player) {
    engine::Log::Info(engine::Str(kPlayerConnectedLog, player.nickName));
    net::NetworkClient& client = Network();
    // Only the master sends the state, and only to the newcomer. RPCSyncGame refuses any other
    // sender, so a second peer sending it would achieve nothing but warnings.
    if (client.IsMasterClient()) {
        if (net::NetworkView* view = NetView()) view->RPC(kRPCSyncGame, &player, GameMatchState);
    }
    // A newcomer who already has a team gets a placeholder record that is not alive, so name and
    // team look-ups work before the character exists. OnRemoteActorChange later swaps in the real
    // record under the same name.
    const Team team = PlayerPropertyExtensions::GetPlayerTeam(&player);
    if (team != Team::None) {
        auto record = std::make_shared<ZarnPlayer>();
        record->Name = player.nickName;
        record->Team = team;
        record->isRealPlayer = true;
        record->isAlive = false;
        RegisterZarnPlayer(record, false);
    }
}

void kx_GameManager::OnPlayerLeftRoom(const net::Player& player) {
    // The registry follows the character's destruction (RemoteActorChanged), not the leave.
    engine::Log::Info(engine::Str(kPlayerDisconnectedLog, player.nickName));
}

void kx_GameManager::OnPlayerPropertiesUpdate(const net::Player& /*player*/, const net::Table& changed) {
    const net::Value* value = changed.Find(PlayerPropertyKeys::Team);
    // Other property changes, such as scores, do not affect whether the match can start.
    if (!value) return;
    const std::string* team = value->TryGet<std::string>();
    // Joining a team can complete the line-up, so the start conditions are checked again. A value
    // that is not a string takes this path too. Going back to None can only shrink a team, so
    // there the waiting text is merely refreshed.
    if (!team || *team != EnumToString(Team::None)) {
        CheckRequiredPlayers();
    } else if (GameMatchState == MatchState::Waiting) {
        ShowWaitingText(RoomPlayerCount(Network()), requiredPlayers_);
    }
}

void kx_GameManager::OnMasterClientSwitched(const net::Player& newMaster) {
    engine::Log::Info(engine::Str(kNewMasterClientLog, newMaster.nickName));
    if (kx_RoomChatBase* chat = kx_RoomChatBase::Instance()) {
        chat->SetChatLocally(engine::Str(kNewMasterClientChat, newMaster.nickName));
    }
}

void kx_GameManager::OnDisconnected(net::DisconnectCause cause) {
    engine::Log::Info(engine::Str(kDisconnectedLog, net::ToString(cause)));
    // Stopped before the scene change so no network message is dispatched into a scene on its way
    // out; the Awake of the next manager starts it again.
    Network().SetMessageQueueRunning(false);
    if (kx_GameData* data = kx_GameData::Instance()) GameUtility::LoadScene(data->OnDisconnectScene);
}

// ---- match state --------------------------------------------------------------------------------

void kx_GameManager::SetGameState(MatchState state) {
    net::NetworkClient& client = Network();
    // Other peers fall through silently. That lets shared paths such as StartAfterWaiting and
    // OnGameTimeFinish run on every peer while the state is announced once.
    if (!client.IsMasterClient()) return;
    CheckViewAllocation();
    net::NetworkView* view = NetView();
    if (!view) return;
    // GameMatchState is not set here. The call goes to all peers, the master included, and each
    // one changes its state in RPCMatchState.
    view->RPC(kRPCMatchState, net::RpcTarget::All, state);
}

// Checks the sender against the master known at the moment the message is handled. With no known
// master the call is refused, and the state stays as it was.
bool kx_GameManager::SentByMaster(const net::MessageInfo& info, std::string_view call) const {
    const net::Player* master = Network().MasterClient();
    if (master && master->actorNumber == info.senderActor) return true;
    engine::Log::Warning(engine::Str(call, kMatchStateNotFromMasterLog, info.senderActor, "."));
    return false;
}

void kx_GameManager::RPCMatchState(MatchState state, const net::MessageInfo& info) {
    if (!SentByMaster(info, kRPCMatchState)) return;
    // Set before the event and the check below, since listeners and CheckRequiredPlayers both read
    // it. On Waiting that check may start the match at once, if enough players are already there.
    GameMatchState = state;
    EventHub::RaiseMatchStateChanged(state);
    CheckRequiredPlayers();
}

void kx_GameManager::RPCSyncGame(MatchState state, const net::MessageInfo& info) {
    if (!SentByMaster(info, kRPCSyncGame)) return;
    engine::Log::Info(engine::Str(kGameSyncLog, EnumToString(state)));
    // Brings a late joiner up to date. Unlike RPCMatchState it raises no state event and does not
    // check the start conditions.
    GameMatchState = state;
    // The master already runs the match clock; the other peers initialise theirs after the state
    // is known.
    if (!Network().IsMasterClient()) {
        if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance()) timer->Init();
    }
}

// Returns true when the match has to wait, and then asks for the Waiting state. In a mode with two
// teams, numbers alone are not enough: with 4 required and 5 in the room it still waits while
// Team2 is empty.
bool kx_GameManager::WaitForPlayers(int required) {
    net::NetworkClient& client = Network();
    const bool teamMode = !isOneTeamMode();
    bool teamMissing = false;
    if (teamMode) {
        teamMissing = PlayerPropertyExtensions::GetPlayersInTeam(Team::Team1).empty() ||
                      PlayerPropertyExtensions::GetPlayersInTeam(Team::Team2).empty();
    }
    // A requirement below 2 also goes through Waiting. The check that follows in RPCMatchState can
    // then start it directly: with 1 required and one player on Team1, CheckRequiredPlayers
    // reaches its last branch.
    if (required < 2 || RoomPlayerCount(client) < required || teamMissing) {
        // Stored before the state goes out, because handling Waiting leads to
        // CheckRequiredPlayers, which compares against it.
        requiredPlayers_ = required;
        SetGameState(MatchState::Waiting);
        return true;
    }
    if (teamMode && onAllPlayersRequiredIn) onAllPlayersRequiredIn();
    return false;
}

// Decides whether the waiting phase can end, and otherwise updates the waiting text. It runs on
// every state call and on team changes, so it must do no harm when repeated: once the clock is
// initialised or the state has moved on, it only clears the text.
void kx_GameManager::CheckRequiredPlayers() {
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    if ((timer && timer->IsInitialized()) || GameMatchState != MatchState::Waiting) {
        ClearWaitingText();
        return;
    }
    const int roomPlayers = RoomPlayerCount(Network());
    if (isOneTeamMode()) {
        // Only people in the room count here; bots are added to the total in the two-team branch
        // below.
        if (requiredPlayers_ > roomPlayers) {
            ShowWaitingText(roomPlayers, kWaitingTextSecondNumber);
            return;
        }
        StartAfterWaiting();
        return;
    }
    int team1 = static_cast<int>(PlayerPropertyExtensions::GetPlayersInTeam(Team::Team1).size());
    int team2 = static_cast<int>(PlayerPropertyExtensions::GetPlayersInTeam(Team::Team2).size());
    // Bots fill both the total and the teams. With 4 required, one player on each team and 2
    // active bots, the total is 4 and the match starts, although the room holds only 2 players.
    int total = roomPlayers;
    if (const kx_AIManangerBase* bots = kx_AIManangerBase::Instance(); bots && bots->BotsActive()) {
        total += bots->BotsStatisticsCount();
        team1 += bots->BotsInTeam(Team::Team1);
        team2 += bots->BotsInTeam(Team::Team2);
    }
    if (total < requiredPlayers_) {
        // The first number shown is the people in the room, without the bots that were counted for
        // the decision.
        ShowWaitingText(roomPlayers, kWaitingTextSecondNumber);
        return;
    }
    if (team1 > 0 && team2 > 0) {
        // Reaching the total is not enough on its own; each team needs at least one member, human
        // or bot.
        StartAfterWaiting();
    } else if (requiredPlayers_ >= 2) {
        // Enough players but an empty team: with 2 required and both on Team1, the match keeps
        // waiting and asks for balance until a team change triggers the check again.
        if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) {
            hud->SetWaitingPlayersText(PlayerPropertyExtensions::Localize(UiTextKeys::WaitingForTeamBalance),
                                       true);
        }
    } else {
        // With fewer than 2 required, a lone player may start against an empty team.
        StartAfterWaiting();
    }
}

// Ends the waiting phase on each peer that sees the conditions met. The master prepares the clock
// before it announces Starting; the time state, the callback and the text are then handled locally
// by every peer.
void kx_GameManager::StartAfterWaiting() {
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    if (timer && Network().IsMasterClient()) timer->InitAfterWaiting();
    SetGameState(MatchState::Starting);
    if (timer) timer->SetTimeState(RoomTimeState::Started, true);
    if (onAllPlayersRequiredIn) onAllPlayersRequiredIn();
    ClearWaitingText();
}

void kx_GameManager::ShowWaitingText(int roomPlayers, int required) {
    kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance();
    if (!hud) return;
    const std::string format = PlayerPropertyExtensions::Localize(UiTextKeys::WaitingForPlayers);
    // The localized text carries the {0} and {1} placeholders, so a translation may put the two
    // numbers in either order.
    hud->SetWaitingPlayersText(Format(format, {std::to_string(roomPlayers), std::to_string(required)}), true);
}

void kx_GameManager::ClearWaitingText() {
    if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) hud->SetWaitingPlayersText("", false);
}

void kx_GameManager::OnGameTimeFinish(bool gameOver) {
    // Set before the mode logic runs: from here on SpawnPlayer creates no new character, even if
    // the logic or a pending respawn asks for one.
    gameFinish_ = true;
    if (IGameModeLogic* logic = GameModeLogic()) logic->OnFinishTime(gameOver);
    SetGameState(MatchState::Finishing);
}

// ---- game mode ----------------------------------------------------------------------------------

bool kx_GameManager::IsGameMode(GameMode mode, IGameModeLogic* logic) {
    // Each mode object in the scene offers itself here; one that is not the room's mode gets false
    // and should stay idle.
    if (GetGameMode() != mode) return false;
    if (gameModeLogic_) {
        // The first logic to register keeps the match; a second one for the same mode is turned
        // away.
        engine::Log::Error(kSecondGameModeLog);
        return false;
    }
    gameModeLogic_.Reset(logic);
    if (!gameModeLogic_) {
        // Only a scene object's lifetime can be followed, so the handlers never call a freed logic.
        engine::Log::Warning(kModeNotSceneObjectLog);
        return false;
    }
    SubscribeGameMode();
    engine::Log::Info(engine::Str(kGameModeLog, PlayerPropertyExtensions::GetGameModeName(mode)));
    return true;
}

// The handlers look the logic up at each call, so a mode destroyed before the manager is skipped.
void kx_GameManager::SubscribeGameMode() {
    // The returned ids are the only way to remove these lambdas, which capture the manager, so
    // they are all kept in modeHandlers_.
    modeHandlers_.entered = kx_NetCallbacks::PlayerEnteredRoom().Add([this](const net::Player& player) {
        if (IGameModeLogic* logic = GameModeLogic()) logic->OnOtherPlayerEnter(player);
    });
    modeHandlers_.roomProperties =
        kx_NetCallbacks::RoomPropertiesUpdate().Add([this](const net::Table& changed) {
            if (IGameModeLogic* logic = GameModeLogic()) logic->OnRoomPropertiesUpdate(changed);
        });
    modeHandlers_.left = kx_NetCallbacks::PlayerLeftRoom().Add([this](const net::Player& player) {
        if (IGameModeLogic* logic = GameModeLogic()) logic->OnOtherPlayerLeave(player);
    });
    modeHandlers_.localDeath = EventHub::LocalPlayerDied().Add([this] {
        if (IGameModeLogic* logic = GameModeLogic()) logic->OnLocalPlayerDeath();
    });
}

void kx_GameManager::UnsubscribeGameMode() {
    kx_NetCallbacks::PlayerEnteredRoom().Remove(modeHandlers_.entered);
    kx_NetCallbacks::RoomPropertiesUpdate().Remove(modeHandlers_.roomProperties);
    kx_NetCallbacks::PlayerLeftRoom().Remove(modeHandlers_.left);
    EventHub::LocalPlayerDied().Remove(modeHandlers_.localDeath);
    // Back to zero ids, which OnEnable reads as not subscribed.
    modeHandlers_ = {};
}

void kx_GameManager::SetPoint(int points, GameMode mode, Team team) {
    IGameModeLogic* logic = GameModeLogic();
    // Points meant for another mode are dropped, so objects of several modes can share a map and
    // report without checking the mode themselves.
    if (!logic || GetGameMode() != mode) return;
    logic->OnLocalPoint(points, team);
}

void kx_GameManager::SetPointFromLocalPlayer(int points, GameMode mode) {
    SetPoint(points, mode, PlayerPropertyExtensions::GetPlayerTeam(Network().LocalPlayer()));
}

void kx_GameManager::OnLocalPlayerKill() {
    if (IGameModeLogic* logic = GameModeLogic()) logic->OnLocalPlayerKill();
}

bool kx_GameManager::isLocalPlayerWinner() const {
    const IGameModeLogic* logic = GameModeLogic();
    // Without a mode logic nobody has won.
    return logic && logic->isLocalPlayerWinner();
}

// ---- local spawning -----------------------------------------------------------------------------

Team kx_GameManager::CurrentTeamProperty() const {
    return PlayerPropertyExtensions::GetPlayerTeam(Network().LocalPlayer());
}

bool kx_GameManager::SpawnPlayer(Team team) {
    // A spawn is already under way; a second request would end in two characters.
    if (isLocalWaitingForSpawn_) return false;
    if (engine::GameObject* old = localPlayer_.Get()) {
        // The old character goes before the finished-match check, so after the match a request
        // still removes it but gives no new one.
        Network().Destroy(old);
        // Gone for the rest of this frame too: a second request must not destroy it again.
        localPlayer_.Reset();
        localPlayerReferences_.Reset();
    }
    if (gameFinish_) {
        SetRoomCameraActive(false);
        return false;
    }
    // The network property tells the other peers and the game context holds the local copy; both
    // are set before the sequence so that they agree by the time the character appears.
    PlayerPropertyExtensions::SetTeam(Network().LocalPlayer(), team);
    GameContext::LocalPlayer::SetTeam(team);
    StartCoroutine(SpawnSequence(team));
    // True means the sequence was started, not that a character exists: it may still wait for
    // spawn points, lack a template or be refused by a filter.
    return true;
}

void kx_GameManager::SpawnPlayerWithCurrentTeam() {
    // The room menu is told only when the request was accepted.
    if (!SpawnPlayer(CurrentTeamProperty())) return;
    if (kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance()) menu->OnAutoTeam();
}

void kx_GameManager::SpawnPlayerIfAlreadyInstanced() {
    // Without a living character nothing happens, so someone waiting to respawn is not brought
    // back early.
    if (localPlayer_) SpawnPlayer(CurrentTeamProperty());
}

// Joins a team without spawning. Because the player then counts as joined, a later first spawn
// does not restart the played time.
void kx_GameManager::SetLocalPlayerToTeam(Team team) {
    PlayerPropertyExtensions::SetTeam(Network().LocalPlayer(), team);
    GameContext::LocalPlayer::SetTeam(team);
    SetJoined(true);
}

std::string kx_GameManager::CharacterTemplateFor(Team team) const {
    if (const kx_OverridePlayerPrefab* prefab = overridePlayerPrefab_.Get())
        return prefab->GetPlayerForTeam(team);
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return {};
    // Every team other than Team2 takes the Player1 template, including values that name no real
    // team. An empty result, also given without a configuration, makes SpawnSequence stop with a
    // warning.
    return team == Team::Team2 ? data->Player2 : data->Player1;
}

engine::Coroutine kx_GameManager::SpawnSequence(Team team) {
    // Clears the waiting flag however the sequence ends: finished, or stopped with its owner.
    struct WaitingForSpawn {
        // A reference instead of a plain pointer, because the coroutine can be torn down along
        // with its manager and the destructor must not write to a destroyed object.
        engine::Ref<kx_GameManager> manager;
        explicit WaitingForSpawn(kx_GameManager* m) : manager(m) { m->isLocalWaitingForSpawn_ = true; }
        ~WaitingForSpawn() {
            if (kx_GameManager* m = manager.Get()) m->isLocalWaitingForSpawn_ = false;
        }
        // A copy would clear the flag when it is destroyed, while the sequence still waits.
        WaitingForSpawn(const WaitingForSpawn&) = delete;
        WaitingForSpawn& operator=(const WaitingForSpawn&) = delete;
    } waiting(this);

    // Polls once per frame until the spawn points are ready. The manager is looked up anew each
    // time, as it can appear or vanish between frames; with none there is nothing to wait for.
    while (true) {
        kx_SpawnPointManagerBase* spawns = kx_SpawnPointManagerBase::Instance();
        if (!spawns || spawns->SpawnPointsReady()) break;
        co_await engine::NextFrame();
    }

    // The character is placed here, at the origin and unrotated, if the scene has no spawn point
    // manager.
    engine::Vec3 position = engine::Vec3::Zero();
    engine::Quat rotation = engine::Quat::Identity();
    if (kx_SpawnPointManagerBase* spawns = kx_SpawnPointManagerBase::Instance()) {
        spawns->GetPlayerSpawnPosition(team, position, rotation);
    } else {
        engine::Log::Warning(kNoSpawnPointManagerLog);
    }

    // A map's override registers itself when it wakes; one that woke after a spawn asked is found here.
    if (!overridePlayerPrefab_)
        overridePlayerPrefab_.Reset(world().FindObjectOfType<kx_OverridePlayerPrefab>(true));
    const std::string characterTemplate = CharacterTemplateFor(team);
    if (characterTemplate.empty()) {
        engine::Log::Warning(engine::Str(kNoCharacterTemplateLog, EnumToString(team), "."));
        co_return;
    }
    if (InstancePlayer(characterTemplate, position, rotation, team)) OnPostSpawn(false);
}

bool kx_GameManager::InstancePlayer(const std::string& characterTemplate, const engine::Vec3& position,
                                    const engine::Quat& rotation, Team team) {
    net::NetworkClient& client = Network();
    // The sequence may have waited for several frames, and the room can be gone by now.
    if (!client.InRoom()) return false;
    if (spawnFilters_) {
        // Each filter serves one spawn attempt and is used up even if it agrees. A refusal ends
        // the attempt and leaves the rest queued: of three filters where the second refuses, only
        // the third is left for the next attempt.
        while (!spawnFilters_->empty()) {
            SpawnFilter filter = std::move(spawnFilters_->front());
            // Removed before it is called, so a filter may itself add another one without
            // disturbing the queue; the new one is run in this same loop.
            spawnFilters_->pop_front();
            if (filter && !filter(characterTemplate, position, rotation, team)) return false;
        }
    }
    lastInstancedPlayerPrefabName_ = characterTemplate;
    // Item 1: the network time at which the character's spawn protection ends, the same on every peer.
    const kx_GameData* data = kx_GameData::Instance();
    // With a network time of 120.0 and the default of 5 seconds, protection ends at 125.0. Sending
    // the end rather than the duration means a peer that receives it late does not extend it.
    const double protectionEnd = client.Time() + (data ? data->SpawnProtectedTime : 0);
    engine::GameObject* character =
        client.Instantiate(characterTemplate, position, rotation, 0,
                           net::List{net::Value(EnumToString(team)), net::Value(protectionEnd)});
    if (!character) return false;
    // From here to the end of the record update the order matters in one respect: everything must
    // be filled before RaiseLocalPlayerSpawned, whose listeners may ask for the local player.
    localPlayer_.Reset(character);

    kx_PlayerReferencesCommon* references = character->GetComponent<kx_PlayerReferencesCommon>();
    localPlayerReferences_.Reset(references);
    // The same record is refilled on every spawn, so anyone holding localActor_ sees the new
    // character without asking again.
    localActor_->Actor.Reset(character->transform());
    localActor_->SetActorView(kx_NetHelper::GetNetView(character));
    localActor_->Team = team;
    const kx_PlayerSettingsBase* settings = references ? references->Settings() : nullptr;
    const engine::GameObject* aim = settings ? settings->AimPositionReference.Get() : nullptr;
    // Cleared when any link of the chain is missing, so the record does not keep the aim point of
    // the previous character.
    localActor_->AimPosition.Reset(aim ? aim->transform() : nullptr);

    if (const kx_OfflineRoomBase* offline = kx_OfflineRoomBase::Instance();
        offline && offline->gameMode == GameMode::RH) {
        if (kx_RescueHostagesBase* rescue = kx_RescueHostagesBase::Instance())
            rescue->_player.Reset(character);
    }
    // Joined is set later, in AfterSpawnSetup, so this is logged for the first spawn but not for
    // respawns.
    if (!Joined()) engine::Log::Info(engine::Str(kSpawnedWithPrefabLog, characterTemplate));
    EventHub::RaiseLocalPlayerSpawned();
    return true;
}

void kx_GameManager::AddSpawnFilter(SpawnFilter filter) {
    kx_GameManager* manager = Instance();
    // Without a manager in the scene the filter is dropped, not kept for a later one.
    if (!manager) return;
    // The queue is created on first use; InstancePlayer takes a missing queue as no filters.
    if (!manager->spawnFilters_) manager->spawnFilters_ = std::make_unique<std::deque<SpawnFilter>>();
    manager->spawnFilters_->push_back(std::move(filter));
}

void kx_GameManager::OnPostSpawn(bool skipFade) {
    kx_GameManager* manager = Instance();
    if (!manager) return;
    manager->AfterSpawnSetup(skipFade);
    // The match information appears after the first spawn only, not after each respawn.
    if (!manager->firstSpawnDone_) {
        if (kx_MatchInformationDisplayBase* display = kx_MatchInformationDisplayBase::Instance()) {
            display->DisplayInfo();
        }
    }
    manager->firstSpawnDone_ = true;
    // Undoes the hiding done in Awake, now that there is a character to aim with.
    ShowCrosshair(true);
}

void kx_GameManager::AfterSpawnSetup(bool skipFade) {
    SetRoomCameraActive(false);
    if (!skipFade) {
        if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance())
            StartCoroutine(hud->FinalFade(false, false, 0.0f));
    }
    // Must come before SetJoined, otherwise the clock would never be restarted at the first spawn.
    if (!Joined()) startTime_ = engine::Time::time();
    SetJoined(true);
}

void kx_GameManager::RespawnLocalPlayerAfter(float respawnTime, bool doFadeIn) {
    // A negative time asks for the configured one: -1 becomes 5.0 seconds with the default
    // settings. Zero is taken literally.
    if (respawnTime < 0) {
        const kx_GameData* data = kx_GameData::Instance();
        respawnTime = data ? data->PlayerRespawnTime : 0.0f;
    }
    StartCoroutine(RespawnSequence(respawnTime, doFadeIn));
}

engine::Coroutine kx_GameManager::RespawnSequence(float respawnTime, bool doFadeIn) {
    // The wait is split so the fade and the name plate block cover only its last third. For 6
    // seconds that is 4 seconds of waiting, then 2 seconds before the spawn.
    const float third = respawnTime / 3.0f;
    co_await engine::WaitForSeconds(2.0f * third);
    // Once the match is over no spawn will follow, so the screen is not faded for one.
    if (doFadeIn && !gameFinish_) {
        if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) {
            StartCoroutine(hud->FinalFade(true, false, kRespawnFadeSeconds));
        }
    }
    kx_NamePlateBase::SetBlockDraw(true);
    co_await engine::WaitForSeconds(third);
    // The kill camera is switched off only if the spawn was accepted; after the match has ended it
    // stays as it is.
    if (SpawnPlayer(CurrentTeamProperty())) {
        if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) killCam->SetActive(false);
    }
    // Outside the condition, so name plates come back even when the spawn was refused.
    kx_NamePlateBase::SetBlockDraw(false);
}

void kx_GameManager::DestroyPlayer(bool activateRoomCamera) {
    if (engine::GameObject* character = localPlayer_.Get()) {
        Network().Destroy(character);
        // Cleared at once, as in SpawnPlayer, because the object can still exist for the rest of
        // the frame and must not be destroyed twice.
        localPlayer_.Reset();
        localPlayerReferences_.Reset();
    }
    // Applied even when there was no character, so this can also be used just to switch the room
    // camera.
    SetRoomCameraActive(activateRoomCamera);
}
