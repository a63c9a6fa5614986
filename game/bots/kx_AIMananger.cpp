// kx_AIMananger: seats, spawning, respawning, statistics, their checked replication and the master hand-over.
#include "game/bots/kx_AIMananger.h"

#include <algorithm>
#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/kx_AIShooter.h"
#include "game/core/EventHub.h"
#include "game/core/GameModeSettings.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/SceneInstance.h"
#include "game/core/TextUtility.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/hud/UiTextKeys.h"
#include "game/match/SpawnPointsCreator.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/match/kx_SpawnPointBase.h"
#include "game/match/kx_SpawnPointManager.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerReferencesCommon.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

using Zarn::Runtime::AI::BotGameState;
using Zarn::Runtime::AI::ZarnBotProperties;

namespace {

constexpr float kSyncToOthersDelay = 2.0f;
constexpr std::string_view kSyncToOthersInvoke = "SyncBotsToOthers";
// Far above any room's seat count; a longer list from the master is refused as malformed.
constexpr std::size_t kMaxRecords = 256;
// Name, kills, deaths, score, team and view id, in that order. GetCompiledBotsData writes them and
// SyncAllBotsStats reads them by position, so all three change together.
constexpr std::size_t kStatisticsFields = 6;

// Checks a number from the network before it is cast to Team. Both ends count as valid, which
// relies on None and All being the lowest and highest values.
bool IsTeamValue(std::int32_t v) {
    return v >= static_cast<std::int32_t>(Team::None) && v <= static_cast<std::int32_t>(Team::All);
}

// Statistics records and instantiation data carry the full enum value, unlike the seat messages,
// which go through SeatTeam.
std::int32_t WireTeam(Team team) {
    return static_cast<std::int32_t>(team);
}

// Seat messages name team 2 as 2 and every other team as 1.
std::int32_t SeatTeam(Team team) {
    return team == Team::Team2 ? 2 : 1;
}

// Answers null for a null bot and nothing else. AllBotsTransforms stores this result, and
// RemoveDriven finds the entry again by calling it once more.
engine::Transform* AimOf(kx_AIShooter* bot) {
    if (!bot) return nullptr;
    if (engine::Transform* aim = bot->AimTarget()) return aim;
    return bot->transform();
}

// Looks at the name of the root object, since the transform passed in may be an aim point deep
// inside the bot.
bool NameMarksDeath(const engine::Transform* t) {
    return t && IsDeadName(t->root()->gameObject()->name());
}

net::NetworkView* ViewOf(kx_AIShooter* bot) {
    return bot ? kx_NetHelper::GetNetView(bot->gameObject()) : nullptr;
}

// 0 stands for a bot without a network view, as when it was spawned outside a room.
int ViewIdOf(kx_AIShooter* bot) {
    net::NetworkView* view = ViewOf(bot);
    return view ? view->ViewID() : 0;
}

// The property holds the team as text. A value of another type or an unknown name gives nullopt,
// which callers treat as no team change or no seat.
std::optional<Team> TeamFromProperty(const net::Value& value) {
    const std::string* text = value.TryGet<std::string>();
    if (!text) return std::nullopt;
    Team team = Team::None;
    if (!TryParseEnum(*text, team)) return std::nullopt;
    return team;
}

}  // namespace

kx_AIMananger* kx_AIMananger::Instance() {
    return Zarn::Internal::SceneInstance<kx_AIMananger>();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_AIMananger::Awake() {
    kx_AIManangerBase::Awake();
    // The pool repeats a name; each name is drawn once.
    availableBotNames.clear();
    std::unordered_set<std::string_view> seen;
    for (std::string_view name : UiTextKeys::BotNames) {
        if (seen.insert(name).second) availableBotNames.emplace_back(name);
    }
    // The calls are registered before the connection test, so a manager that wakes up offline
    // still has its handlers in place.
    if (net::NetworkView* view = NetView()) {
        view->RegisterRpc(std::string(kSyncBotStatRpc), this, &kx_AIMananger::SyncBotStat);
        view->RegisterRpc(std::string(kSyncAllBotsStatsRpc), this, &kx_AIMananger::SyncAllBotsStats);
    }
    if (!isConnected()) return;
    CheckViewAllocation();
    if (const net::Room* room = Network().CurrentRoom()) {
        // A room without the property counts as one without bots, which also turns off the seat
        // hand-over in OnPlayerPropertiesChanged and OnPlayerLeft.
        botsActive_ = room->customProperties.Get<bool>(RoomPropertyKeys::WithBots, false);
        // A room without a limit keeps the default seat count.
        if (room->maxPlayers > 0) maxSlots = room->maxPlayers;
    }
}

void kx_AIMananger::OnEnable() {
    kx_AIManangerBase::OnEnable();
    // Keeps a repeated enable from adding every handler twice.
    if (subscribed_) return;
    subscribed_ = true;
    // OnDisable removes these by index, so the order here must match the order of its Remove
    // calls.
    roomHandlers_ = {
        kx_NetCallbacks::PlayerPropertiesUpdate().Add(this, &kx_AIMananger::OnPlayerPropertiesChanged),
        kx_NetCallbacks::PlayerEnteredRoom().Add(this, &kx_AIMananger::OnPlayerEnter),
        kx_NetCallbacks::MasterClientSwitched().Add(this, &kx_AIMananger::OnMasterClientSwitched),
        kx_NetCallbacks::PlayerLeftRoom().Add(this, &kx_AIMananger::OnPlayerLeft),
    };
    EventHub::RemoteActorChanged().Add(this, &kx_AIMananger::RefreshTargetsOnActor);
    EventHub::LocalPlayerDied().Add(this, &kx_AIMananger::RefreshTargetsOnEvent);
    EventHub::LocalPlayerSpawned().Add(this, &kx_AIMananger::RefreshTargetsOnEvent);
}

void kx_AIMananger::OnDisable() {
    if (subscribed_) {
        subscribed_ = false;
        kx_NetCallbacks::PlayerPropertiesUpdate().Remove(roomHandlers_[0]);
        kx_NetCallbacks::PlayerEnteredRoom().Remove(roomHandlers_[1]);
        kx_NetCallbacks::MasterClientSwitched().Remove(roomHandlers_[2]);
        kx_NetCallbacks::PlayerLeftRoom().Remove(roomHandlers_[3]);
        // Drops the used handles, so the next OnEnable starts from a fresh list.
        roomHandlers_.clear();
        EventHub::RemoteActorChanged().Remove(this, &kx_AIMananger::RefreshTargetsOnActor);
        EventHub::LocalPlayerDied().Remove(this, &kx_AIMananger::RefreshTargetsOnEvent);
        EventHub::LocalPlayerSpawned().Remove(this, &kx_AIMananger::RefreshTargetsOnEvent);
    }
    kx_AIManangerBase::OnDisable();
}

void kx_AIMananger::Start() {
    StartCoroutine(SpawnInitialBots());
    const kx_GameData* data = kx_GameData::Instance();
    // With the waiting room join method the master sends its records and seats once more, two
    // seconds after the start.
    if (data && data->lobbyJoinMethod == LobbyJoinMethod::WaitingRoom && isConnected() &&
        Network().IsMasterClient()) {
        Invoke(kSyncToOthersInvoke, kSyncToOthersDelay, [this] { SyncBotsToOthers(); });
    }
}

// A scene without a creator counts as ready, so the coroutines that wait on this do not hang
// there.
bool kx_AIMananger::SpawnPointsReady() const {
    const SpawnPointsCreator* creator = SpawnPointsCreator::Instance();
    return !creator || creator->_spawnStatus == SpawnPointsCreator::SpawnStatus::Done;
}

engine::Coroutine kx_AIMananger::SpawnInitialBots() {
    co_await engine::WaitUntil([this] { return SpawnPointsReady(); });
    // Tested after the wait, because the connection or the master role can change while the spawn
    // points are being made.
    if (!isConnected() || !Network().IsMasterClient()) co_return;
    // Seats are laid out before the test for bots, so the master has its seat lists in a match
    // without bots too.
    BuildSlots(true);
    if (!botsActive_) co_return;
    if (isOneTeamMode()) {
        // Counted once before spawning. With 10 seats and 3 seated players, 7 bots are spawned.
        const int count = EmptySlotsCount(Team::All);
        for (int i = 0; i < count; ++i) SpawnBot(nullptr, Team::All);
    } else {
        // Each team is filled on its own: 10 seats make 5 per team, so with 2 players in the first
        // and 1 in the second, 3 and 4 bots are spawned.
        const int team1 = EmptySlotsCount(Team::Team1);
        for (int i = 0; i < team1; ++i) SpawnBot(nullptr, Team::Team1);
        const int team2 = EmptySlotsCount(Team::Team2);
        for (int i = 0; i < team2; ++i) SpawnBot(nullptr, Team::Team2);
    }
}

// ---- queries ------------------------------------------------------------------------------------

int kx_AIMananger::BotsInTeam(Team team) const {
    return static_cast<int>(std::count_if(BotsStatistics.begin(), BotsStatistics.end(),
                                          [team](const ZarnBotProperties& r) { return r.Team == team; }));
}

// The pointer leads into BotsStatistics, so adding or removing a record can invalidate it. Look
// the name up again after such a change. Null means the name has no record.
ZarnBotProperties* kx_AIMananger::GetBotStatistics(std::string_view name) {
    for (ZarnBotProperties& record : BotsStatistics) {
        if (record.Name == name) return &record;
    }
    return nullptr;
}

// Reads the game manager's actor list and not BotsStatistics, so it answers player entries,
// including those SyncAllBotsStats adds for bots that have no body here yet.
std::vector<std::shared_ptr<ZarnPlayer>> kx_AIMananger::GetAllBotsInTeam(Team team) const {
    std::vector<std::shared_ptr<ZarnPlayer>> out;
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return out;
    for (const auto& actor : manager->OthersActorsInScene) {
        if (actor && !actor->isRealPlayer && actor->Team == team) out.push_back(actor);
    }
    return out;
}

// Searches the driven bots, so one waiting in botsToRespawn_ is not found. An id of 0 would match
// the first bot without a view.
kx_AIShooter* kx_AIMananger::GetBot(int viewId) const {
    for (const HeldBot& held : activeBots_) {
        if (kx_AIShooter* bot = held.bot.Get(); bot && ViewIdOf(bot) == viewId) return bot;
    }
    return nullptr;
}

// Answers a separate list of the bots that still exist, so a caller may loop over it while
// activeBots_ changes.
std::vector<kx_AIShooter*> kx_AIMananger::ActiveBots() const {
    std::vector<kx_AIShooter*> out;
    for (const HeldBot& held : activeBots_) {
        if (kx_AIShooter* bot = held.bot.Get()) out.push_back(bot);
    }
    return out;
}

std::vector<kx_AIShooter*> kx_AIMananger::BotsToRespawn() const {
    std::vector<kx_AIShooter*> out;
    for (const HeldBot& held : botsToRespawn_) {
        if (kx_AIShooter* bot = held.bot.Get()) out.push_back(bot);
    }
    return out;
}

void kx_AIMananger::GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& targets) {
    targets.clear();
    if (!bot) return;
    const bool oneTeam = isOneTeamMode();
    const std::string& botName = bot->gameObject()->name();
    for (const auto& candidateRef : targetCandidates) {
        kx_PlayerReferencesCommon* candidate = candidateRef.Get();
        // A bot is told apart from its candidates by object name, so it never targets itself.
        if (!candidate || candidate->gameObject()->name() == botName) continue;
        const Team team = candidate->PlayerTeam();
        // In a team mode a candidate on team None is a target for everyone; otherwise the teams
        // must differ. In a one-team mode every other candidate qualifies.
        if (oneTeam || team == Team::None || team != bot->AITeam)
            targets.emplace_back(candidate->BotAimTarget());
    }
}

std::vector<engine::Transform*> kx_AIMananger::GetOtherBots(engine::Transform* asker, Team team) {
    std::vector<engine::Transform*> out;
    // Roots are compared because the stored transforms are aim points, which may sit below the
    // bot's root. A null asker excludes nobody.
    const engine::Transform* askerRoot = asker ? asker->root() : nullptr;
    if (isOneTeamMode()) {
        for (const auto& ref : AllBotsTransforms) {
            engine::Transform* t = ref.Get();
            if (!t || NameMarksDeath(t) || t->root() == askerRoot) continue;
            out.push_back(t);
        }
    } else {
        for (const HeldBot& held : activeBots_) {
            kx_AIShooter* bot = held.bot.Get();
            // Bots on team None are left out here, while GetTargetsFor accepts candidates of that
            // team.
            if (!bot || bot->isDeath || bot->AITeam == Team::None || bot->AITeam == team) continue;
            engine::Transform* t = AimOf(bot);
            if (NameMarksDeath(t) || t->root() == askerRoot) continue;
            out.push_back(t);
        }
    }
    std::erase(out, asker);
    return out;
}

// Counts the seats without a player, so a seat held by a bot is still empty in this sense. Any
// team other than Team2 reads the first list.
int kx_AIMananger::EmptySlotsCount(Team team) const {
    const auto& slots = team == Team::Team2 ? team2Slots : team1Slots;
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [](const PlayersSlots& s) { return s.Player.empty(); }));
}

// ---- kills, deaths and records ------------------------------------------------------------------

void kx_AIMananger::SendBotStat(net::RpcTarget target, net::Value data, std::int32_t value,
                                BotStatOperation operation) {
    if (!isRoomReady()) {
        // Outside a room (tests, a lost connection) the change stays local.
        if (target == net::RpcTarget::All || target == net::RpcTarget::MasterClient) {
            // Applied here if the target would have included this peer. A message meant for Others
            // is dropped, which is why SpawnBotAs sets the view id on its own record itself.
            if (const std::string* name = data.TryGet<std::string>()) ApplyBotStat(*name, operation, value);
        }
        return;
    }
    // The operation travels as a byte, and SyncBotStat checks its range before casting it back.
    if (net::NetworkView* view = NetView())
        view->RPC(kSyncBotStatRpc, target, std::move(data), value, static_cast<std::uint8_t>(operation));
}

void kx_AIMananger::SetBotKill(const std::string& name) {
    const ZarnBotProperties* record = GetBotStatistics(name);
    if (!record) return;
    // Copied before sending, because outside a room SendBotStat applies the change at once and its
    // listeners may alter BotsStatistics, which record points into.
    const Team team = record->Team;
    // The victim's peer reports to the master, which passes the kill on to everyone.
    const bool master = !isRoomReady() || Network().IsMasterClient();
    SendBotStat(master ? net::RpcTarget::All : net::RpcTarget::MasterClient, net::Value(name), 0,
                BotStatOperation::Kill);
    // The mode's point is the master's to score: another peer's report scores it once the master has
    // checked it.
    if (master) ScoreBotKill(team);
}

// Reached from SetBotKill on the master or outside a room, and from SyncBotStat once a victim's
// report was accepted, so one kill is scored by one peer.
void kx_AIMananger::ScoreBotKill(Team team) {
    if (kx_GameManager* manager = kx_GameManager::Instance()) {
        manager->SetPoint(1, GameMode::FFA, Team::All);
        manager->SetPoint(1, GameMode::TDM, team);
    }
}

void kx_AIMananger::SetBotDeath(const std::string& name) {
    // A bot already taken off the records can still be listed as an actor. Its death then clears
    // that entry and counts for nothing.
    if (auto removed = std::find(removedBotNames.begin(), removedBotNames.end(), name);
        removed != removedBotNames.end()) {
        kx_GameManager* manager = kx_GameManager::Instance();
        if (manager && manager->GetZarnPlayer(name)) {
            RemoveBotRecord(name);
            // RemoveBotRecord keeps the name in removedBotNames, so it is erased afterwards. From
            // here on the name no longer counts as removed.
            std::erase(removedBotNames, name);
            return;
        }
    }
    if (!GetBotStatistics(name)) return;
    // Raised on each peer that gets here, while the death count below is sent by the master alone
    // and reaches the others through SyncBotStat.
    EventHub::RaiseBotDied(name);
    if (!isRoomReady() || Network().IsMasterClient())
        SendBotStat(net::RpcTarget::All, net::Value(name), 0, BotStatOperation::Death);
}

void kx_AIMananger::OnBotDeath(kx_AIShooter* bot, kx_AIShooter* /*killer*/) {
    if (!bot || (isRoomReady() && !Network().IsMasterClient())) return;
    // The bot leaves the driven lists first, so the loop below does not ask it to check its
    // targets and GetOtherBots no longer offers it.
    RemoveDriven(bot);
    for (kx_AIShooter* other : ActiveBots()) other->CheckTargets();
    // Runs while the bot still exists, since its name and team are copied from it for the later
    // respawn.
    AddBotToRespawn(bot);
    RefreshTargets();
}

// Changes the record of this peer and sends nothing. Other peers see the new score when the master
// next sends its full statistics.
void kx_AIMananger::SetBotScore(const std::string& name, int amount) {
    if (ZarnBotProperties* record = GetBotStatistics(name)) record->Score += amount;
}

// The state stays local: it is not among the fields that GetCompiledBotsData sends.
void kx_AIMananger::SetBotGameState(kx_AIShooter* bot, BotGameState state) {
    if (!bot) return;
    if (ZarnBotProperties* record = GetBotStatistics(bot->AIName())) record->GameState = state;
}

void kx_AIMananger::UpdateBotView(kx_AIShooter* bot, int viewId) {
    if (!bot) return;
    if (ZarnBotProperties* record = GetBotStatistics(bot->AIName())) record->ViewID = viewId;
}

void kx_AIMananger::RemoveBotRecord(const std::string& name) {
    std::erase_if(BotsStatistics, [&](const ZarnBotProperties& r) { return r.Name == name; });
    RaiseBotStatisticsChanged();
    if (kx_GameManager* manager = kx_GameManager::Instance()) {
        // The actor entry goes along with the record; otherwise GetZarnPlayer could go on finding
        // a bot that has left.
        std::erase_if(manager->OthersActorsInScene,
                      [&](const std::shared_ptr<ZarnPlayer>& p) { return p && p->Name == name; });
    }
    // Kept so that NextBotName does not give the name to a new bot. The test avoids a second entry
    // when the removal is repeated.
    if (std::find(removedBotNames.begin(), removedBotNames.end(), name) == removedBotNames.end())
        removedBotNames.push_back(name);
}

void kx_AIMananger::RequestBotRemoval(const std::string& name) {
    // Every peer runs the seat hand-over; only the master's removal would be accepted.
    if (!GetBotStatistics(name)) return;
    if (!isRoomReady() || Network().IsMasterClient())
        SendBotStat(net::RpcTarget::All, net::Value(name), 0, BotStatOperation::Remove);
}

// ---- seats and spawning -------------------------------------------------------------------------

void kx_AIMananger::BuildSlots(bool seatPlayers) {
    team1Slots.clear();
    team2Slots.clear();
    // Players take the first seats in the order GetPlayersInTeam gives them. With 5 seats and 3
    // players, seats 0 to 2 are named and 3 and 4 stay empty; players beyond the count get no
    // seat.
    const auto fill = [&](std::vector<PlayersSlots>& slots, Team team, int count, bool logSeat) {
        std::vector<const net::Player*> players = PlayerPropertyExtensions::GetPlayersInTeam(team);
        std::size_t next = 0;
        for (int i = 0; i < count; ++i) {
            PlayersSlots seat;
            if (seatPlayers && next < players.size()) {
                seat.Player = players[next++]->nickName;
                if (logSeat) engine::Log::Info(engine::Str(kDefaultPlayerInSlotLog, seat.Player));
            }
            slots.push_back(std::move(seat));
        }
    };
    // A one-team mode uses the first list alone and leaves team2Slots empty. Otherwise each team
    // gets half the seats, rounded down: 10 makes 5 and 5.
    if (isOneTeamMode()) {
        fill(team1Slots, Team::All, maxSlots, true);
    } else {
        fill(team1Slots, Team::Team1, maxSlots / 2, false);
        fill(team2Slots, Team::Team2, maxSlots / 2, false);
    }
}

bool kx_AIMananger::AssignBotSlot(kx_AIShooter* bot, Team team) {
    return bot && AssignBotSlot(bot->AIName(), team);
}

bool kx_AIMananger::AssignBotSlot(const std::string& botName, Team team) {
    std::vector<PlayersSlots>& slots = SlotsOf(team);
    // An existing seat is looked for before a free one, so a respawning bot keeps its place and
    // does not end up holding two.
    for (const PlayersSlots& seat : slots) {
        if (seat.Bot == botName) return true;
    }
    for (PlayersSlots& seat : slots) {
        if (seat.IsFree()) {
            seat.Bot = botName;
            return true;
        }
    }
    // No seat left for this bot. SpawnBotAs takes this as the sign that a returning bot has lost
    // its place.
    return false;
}

std::string kx_AIMananger::NextBotName() {
    const kx_GameData* data = kx_GameData::Instance();
    const std::string format = data ? data->botsNameFormat : std::string(kFallbackBotNameFormat);
    // Names are compared in their formatted form, which is how records hold them. The identity
    // stored in activeBots_ is used, so the name of a bot whose object is gone stays taken while
    // its entry is there.
    const auto taken = [&](const std::string& name) {
        if (GetBotStatistics(name)) return true;
        if (std::find(removedBotNames.begin(), removedBotNames.end(), name) != removedBotNames.end())
            return true;
        return std::any_of(activeBots_.begin(), activeBots_.end(),
                           [&](const HeldBot& held) { return held.identity.name == name; });
    };
    // Holds indices into availableBotNames, so the chosen name can be erased from the pool by
    // position.
    std::vector<std::size_t> free;
    for (std::size_t i = 0; i < availableBotNames.size(); ++i) {
        if (!taken(TextUtility::Format(format, availableBotNames[i]))) free.push_back(i);
    }
    if (!free.empty()) {
        const std::size_t pick =
            free[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(free.size())))];
        std::string name = TextUtility::Format(format, availableBotNames[pick]);
        // A drawn name leaves the pool for good; nothing here puts it back.
        availableBotNames.erase(availableBotNames.begin() + static_cast<std::ptrdiff_t>(pick));
        return name;
    }
    // With the pool used up, names are numbered from 1 and the first free one is taken: if 1 and 2
    // are in use the result carries 3. The loop ends because a finite number of names is taken.
    for (int n = 1;; ++n) {
        std::string name = TextUtility::Format(kFallbackBotNameFormat, std::to_string(n));
        if (!taken(name)) return name;
    }
}

kx_AIShooter* kx_AIMananger::SpawnBot(kx_AIShooter* oldBot, Team team) {
    if (!oldBot) return SpawnBotAs(std::nullopt, team);
    // Copies the name and team out of the old bot, so SpawnBotAs does not depend on that object.
    // The old bot's team decides the new one's, and the parameter is used for the spawn point.
    return SpawnBotAs(BotIdentity{oldBot->AIName(), oldBot->AITeam}, team);
}

kx_AIShooter* kx_AIMananger::SpawnBotAs(const std::optional<BotIdentity>& old, Team team) {
    // One peer creates bots: the master in a room, or this peer when there is no room.
    if (isRoomReady() && !Network().IsMasterClient()) return nullptr;
    // A returning bot keeps its own team. RespawnNextBot and RespawnAllBotsSequence pass
    // Team::None, which then affects nothing but the choice of spawn point.
    const Team botTeam = old ? old->team : team;
    if (old) {
        if (old->team == Team::None)
            engine::Log::Error(engine::Str(kBotHasNoTeamLogStart, old->name, kBotHasNoTeamLogEnd));
        if (!AssignBotSlot(old->name, old->team)) {
            // Its seat went to a player: the bot leaves the match.
            std::erase_if(BotsStatistics, [&](const ZarnBotProperties& r) { return r.Name == old->name; });
            return nullptr;
        }
    }
    const kx_GameData* data = kx_GameData::Instance();
    // Team2 has its own prefab; every other team, All included, uses the one of the first team.
    // Missing game data leaves the name empty and ends the spawn below.
    const std::string prefab =
        data ? (botTeam == Team::Team2 ? data->BotTeam2 : data->BotTeam1) : std::string();
    if (prefab.empty()) {
        engine::Log::Warning(engine::Str(kNoBotTemplateLog, EnumToString(botTeam)));
        return nullptr;
    }

    // A used-up team falls back to any point of the scene, and a scene whose points are all used
    // up to the last place given; never to the world origin.
    engine::Vec3 position = engine::Vec3::Zero();
    engine::Quat rotation = engine::Quat::Identity();
    kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance();
    kx_SpawnPointBase* point = spawns ? spawns->GetSpawnPointForTeam(team, SpawnMode::Random) : nullptr;
    if (point) {
        point->GetSpawnPosition(position, rotation);
    } else if (!spawns || !spawns->GetPlayerSpawnPosition(team, position, rotation)) {
        engine::Log::Warning(engine::Str(kNoBotSpawnPointLog, old ? old->name : std::string()));
        return nullptr;
    }

    // Chosen after the prefab and spawn point are known, so a spawn that fails on those does not
    // use up a name from the pool.
    const std::string name = old ? old->name : NextBotName();
    // Name and team go out with the room object as its instantiation data, name first.
    net::List instantiation{net::Value(name), net::Value(WireTeam(botTeam))};
    engine::GameObject* object = nullptr;
    if (isRoomReady()) {
        object = Network().InstantiateRoomObject(prefab, position, rotation, 0, std::move(instantiation));
    } else {
        object = world().resources().Instantiate(prefab, position, rotation);
    }
    if (!object) return nullptr;
    kx_AIShooter* bot = object->GetComponentInChildren<kx_AIShooter>(true);
    if (!bot) {
        engine::Log::Warning(engine::Str(kBotWithoutAgentLog, prefab));
        return nullptr;
    }
    // Name and team are set before Init and before the record is made, because the manager's
    // lookups go by AIName.
    bot->SetAIName(name);
    bot->AITeam = botTeam;
    const int viewId = ViewIdOf(bot);
    if (old) {
        // The record survives a respawn and the new body has a new view id. Others are told by
        // message, and this peer sets its own copy below because that target leaves out the
        // sender.
        SendBotStat(net::RpcTarget::Others, net::Value(name), viewId, BotStatOperation::NewView);
        if (ZarnBotProperties* record = GetBotStatistics(name)) record->ViewID = viewId;
    } else {
        // A new bot gets its record and seat on this peer alone. Others learn of them from
        // OnPlayerLeft's seat message or from the full statistics.
        ZarnBotProperties record;
        record.Team = botTeam;
        record.Name = name;
        record.ViewID = viewId;
        BotsStatistics.push_back(record);
        AssignBotSlot(name, botTeam);
    }
    bot->Init();

    // The entry that stands for the bot among the scene's actors. It is complete before the event,
    // since listeners receive the same shared object.
    auto player = std::make_shared<ZarnPlayer>();
    player->Name = name;
    player->Team = botTeam;
    player->Actor.Reset(bot->transform());
    player->AimPosition.Reset(AimOf(bot));
    player->isRealPlayer = false;
    player->isAlive = true;
    if (net::NetworkView* view = ViewOf(bot)) player->SetActorView(view);
    // While the manager is enabled this also reaches its own RefreshTargetsOnActor.
    EventHub::RaiseRemoteActorChanged({name, player, true, viewId});

    // The identity is stored beside the reference, so the bot can be brought back even if its
    // object has been destroyed. The aim transform is added in step, and RemoveDriven takes both
    // out.
    activeBots_.push_back({engine::Ref<kx_AIShooter>(bot), {name, botTeam}});
    AllBotsTransforms.emplace_back(AimOf(bot));
    return bot;
}

void kx_AIMananger::RemoveDriven(kx_AIShooter* bot) {
    // Read while the bot is still usable. The erase below matches on this transform and drops
    // references that no longer resolve in the same pass.
    engine::Transform* aim = AimOf(bot);
    ForgetHeld(activeBots_, bot);
    std::erase_if(AllBotsTransforms,
                  [&](const engine::Ref<engine::Transform>& t) { return !t || t.Get() == aim; });
}

// A null bot matches every entry whose object is gone, because Get answers null for those.
// RespawnAllBotsSequence relies on this.
void kx_AIMananger::ForgetHeld(std::vector<HeldBot>& list, kx_AIShooter* bot) {
    std::erase_if(list, [&](const HeldBot& held) { return held.bot.Get() == bot; });
}

void kx_AIMananger::AddBotToRespawn(kx_AIShooter* bot) {
    if (!bot) return;
    // Name and team are copied now, so the respawn does not have to read them from the dead body.
    botsToRespawn_.push_back({engine::Ref<kx_AIShooter>(bot), {bot->AIName(), bot->AITeam}});
    const GameModeSettings* mode = PlayerPropertyExtensions::GetGameModeSettings(GetGameMode());
    // Other modes start no timer. Their dead bots stay in the queue until RespawnAllBots empties
    // it.
    if (mode && mode->onPlayerDie == OnPlayerDie::SpawnAfterDelay) {
        const kx_GameData* data = kx_GameData::Instance();
        StartCoroutine(RespawnNextBot(data ? data->PlayerRespawnTime : 5.0f));
    }
}

// One run is started per death and takes whichever bot is then at the front, so bots return in the
// order they died. With two deaths a second apart, the first run takes the first bot.
engine::Coroutine kx_AIMananger::RespawnNextBot(float seconds) {
    co_await engine::WaitUntil([this] { return SpawnPointsReady(); });
    co_await engine::WaitForSeconds(seconds);
    // A bot destroyed meanwhile (its seat went to the master itself) is not brought back, and must
    // not hold up the ones behind it.
    std::erase_if(botsToRespawn_, [](const HeldBot& held) { return !held.bot; });
    // RespawnAllBotsSequence may have emptied the queue while this was waiting.
    if (botsToRespawn_.empty()) co_return;
    // Copied before the erase, which would otherwise destroy the entry being read.
    const HeldBot first = botsToRespawn_.front();
    botsToRespawn_.erase(botsToRespawn_.begin());
    SpawnBotAs(first.identity, Team::None);
    // The old body goes after the new one is spawned, and also when SpawnBotAs refused because the
    // seat was lost.
    if (kx_AIShooter* old = first.bot.Get()) {
        if (isRoomReady()) {
            Network().Destroy(old->gameObject());
        } else {
            engine::Destroy(old->gameObject());
        }
    }
}

void kx_AIMananger::RespawnAllBots(bool forcedRespawn) {
    StartCoroutine(RespawnAllBotsSequence(forcedRespawn));
}

engine::Coroutine kx_AIMananger::RespawnAllBotsSequence(bool forcedRespawn) {
    co_await engine::WaitUntil([this] { return SpawnPointsReady(); });
    // Checked after the wait, since another peer may have become master meanwhile.
    if (isRoomReady() && !Network().IsMasterClient()) co_return;
    // A copy, because ForgetHeld and SpawnBotAs below change activeBots_ during the loop.
    const std::vector<HeldBot> living = activeBots_;
    for (auto it = living.rbegin(); it != living.rend(); ++it) {
        kx_AIShooter* bot = it->bot.Get();
        if (!bot) {
            // Clears every entry without an object in one go. The other lost bots are still
            // respawned, because the loop reads their identities from the copy.
            ForgetHeld(activeBots_, nullptr);
            SpawnBotAs(it->identity, Team::None);
            continue;
        }
        // The round's end stopped every agent; living bots walk on in the new round.
        if (engine::NavMeshAgent* agent = bot->Agent()) agent->SetIsStopped(false);
        if (forcedRespawn) bot->Respawn();
    }
    const std::vector<HeldBot> dead = botsToRespawn_;
    // Emptied before the spawns, so a delayed RespawnNextBot that wakes up later does not bring
    // the same bot back a second time.
    botsToRespawn_.clear();
    for (auto it = dead.rbegin(); it != dead.rend(); ++it) {
        kx_AIShooter* bot = it->bot.Get();
        // A queued bot whose body is gone is not respawned, unlike a driven bot in the loop above.
        if (!bot) continue;
        SpawnBotAs(it->identity, Team::None);
        // A body with a health component is removed through that component; the network destroy is
        // for a body without one.
        if (auto* health = bot->GetComponent<kx_PlayerHealthManagerBase>()) {
            health->DestroyEntity();
        } else if (isRoomReady()) {
            Network().Destroy(bot->gameObject());
        }
    }
}

void kx_AIMananger::RefreshTargetsOnEvent() {
    RefreshTargets();
}

void kx_AIMananger::RefreshTargetsOnActor(const RemoteActorChange& /*change*/) {
    RefreshTargets();
}

void kx_AIMananger::RefreshTargets() {
    // Outside the master's peer the candidate list is left as it is, and no bot is asked to
    // update.
    if (isRoomReady() && !Network().IsMasterClient()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    // Rebuilt from nothing each time, so actors that died or left drop out without being tracked.
    targetCandidates.clear();
    for (const auto& actor : manager->OthersActorsInScene) {
        engine::Transform* t = actor ? actor->Actor.Get() : nullptr;
        // Skips entries without a body, such as the ones SyncAllBotsStats creates from a record.
        if (!t) continue;
        if (auto* references = t->gameObject()->GetComponent<kx_PlayerReferencesCommon>())
            targetCandidates.emplace_back(references);
    }
    // The local player is added separately, after the manager's list of other actors.
    if (engine::GameObject* local = manager->LocalPlayer()) {
        if (auto* references = local->GetComponent<kx_PlayerReferencesCommon>())
            targetCandidates.emplace_back(references);
    }
    // Comes last, so targetCandidates is complete when a bot asks for its targets through
    // GetTargetsFor.
    for (kx_AIShooter* bot : ActiveBots()) bot->UpdateTargetList();
}

// ---- full synchronisation -----------------------------------------------------------------------

net::Value kx_AIMananger::GetCompiledBotsData() const {
    net::List records;
    for (const ZarnBotProperties& r : BotsStatistics) {
        // A bot with 3 kills and 1 death goes out as its name, 3, 1, score, team and view id. The
        // numbers are cast to 32 bits because the receiver reads them as that type.
        records.emplace_back(net::List{
            net::Value(r.Name), net::Value(static_cast<std::int32_t>(r.Kills)),
            net::Value(static_cast<std::int32_t>(r.Deaths)), net::Value(static_cast<std::int32_t>(r.Score)),
            net::Value(WireTeam(r.Team)), net::Value(static_cast<std::int32_t>(r.ViewID))});
    }
    return net::Value(std::move(records));
}

net::Value kx_AIMananger::GetCompiledSlotsData() {
    const auto seats = [](const std::vector<PlayersSlots>& slots) {
        net::List out;
        // Player first and bot second, the order in which SyncAllBotsStats fills a seat again. An
        // empty string marks that half of the seat as unused.
        for (const PlayersSlots& s : slots) out.emplace_back(net::StringArray{s.Player, s.Bot});
        return net::Value(std::move(out));
    };
    const bool oneTeam = isOneTeamMode();
    // Two lists are sent even in a one-team mode, where the second is empty, because the receiver
    // refuses any other count.
    return net::Value(net::List{seats(team1Slots), oneTeam ? net::Value(net::List{}) : seats(team2Slots)});
}

// A null player means everyone else in the room. Statistics go before seats, and the receiver
// announces the bots as synced once it has handled the seats.
void kx_AIMananger::SendAllStats(const net::Player* to) {
    net::NetworkView* view = NetView();
    if (!view || !isRoomReady()) return;
    const auto kindValue = [](SyncKind kind) { return static_cast<std::int32_t>(kind); };
    if (to) {
        view->RPC(kSyncAllBotsStatsRpc, to, GetCompiledBotsData(), kindValue(SyncKind::Statistics));
        view->RPC(kSyncAllBotsStatsRpc, to, GetCompiledSlotsData(), kindValue(SyncKind::Seats));
    } else {
        view->RPC(kSyncAllBotsStatsRpc, net::RpcTarget::Others, GetCompiledBotsData(),
                  kindValue(SyncKind::Statistics));
        view->RPC(kSyncAllBotsStatsRpc, net::RpcTarget::Others, GetCompiledSlotsData(),
                  kindValue(SyncKind::Seats));
    }
}

void kx_AIMananger::SyncBotsToOthers() {
    if (!isRoomReady() || !Network().IsMasterClient()) return;
    SendAllStats(nullptr);
    // Raised by hand because Others leaves out the sender; the receivers raise it in
    // SyncAllBotsStats.
    EventHub::RaiseBotStatsSynced();
}

// ---- network callbacks --------------------------------------------------------------------------

void kx_AIMananger::OnPlayerPropertiesChanged(const net::Player& player, const net::Table& changed) {
    if (!botsActive_) return;
    const net::Value* value = changed.Find(PlayerPropertyKeys::Team);
    // Other property changes, such as a score, do not concern the seats.
    if (!value) return;
    const std::optional<Team> team = TeamFromProperty(*value);
    if (!team || *team == Team::None) return;
    // Passes the actor number and not the player, who may leave before the coroutine gets past its
    // wait. Any real team other than Team2 is seated as Team1.
    StartCoroutine(
        ReplaceBotWithPlayer(player.actorNumber, *team == Team::Team2 ? Team::Team2 : Team::Team1));
}

engine::Coroutine kx_AIMananger::ReplaceBotWithPlayer(int actor, Team team) {
    co_await engine::WaitUntil([this] { return SpawnPointsReady(); });
    if (!botsActive_ || !isRoomReady()) co_return;
    // Looked up after the wait; a player who has left by then takes no seat.
    const net::Player* player = Network().GetPlayer(actor);
    if (!player) co_return;
    const std::string nickname = player->nickName;
    const bool joinerIsMaster = player->isMasterClient;
    std::vector<PlayersSlots>& slots = SlotsOf(team);
    for (const PlayersSlots& seat : slots) {
        // Already seated, for example by the master's SeatTakenByPlayer message arriving first or
        // by a repeated team change. Going on would cost a second bot its place.
        if (seat.Player == nickname) co_return;
    }
    std::string botName;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // The first seat without a player is taken, whether or not a bot sits there. With Ann in
        // seat 0 and bots in 1 and 2, the joiner gets seat 1 and the bot there goes.
        if (!slots[i].Player.empty()) continue;
        botName = slots[i].Bot;
        // Asked for before the seat is overwritten. An empty name has no record, so nothing is
        // sent for a seat that had no bot.
        RequestBotRemoval(botName);
        slots[i].Player = nickname;
        slots[i].Bot.clear();
        if (Network().IsMasterClient()) {
            // The seat index is sent along, so other peers fill the same seat and do not depend on
            // their own search.
            SendBotStat(net::RpcTarget::Others,
                        net::Value(net::List{net::Value(SeatTeam(team)), net::Value(nickname)}),
                        static_cast<std::int32_t>(i), BotStatOperation::SeatTakenByPlayer);
        }
        engine::Log::Info(
            engine::Str(kBotReplacedLogStart, botName, kBotReplacedLogMiddle, nickname, kBotReplacedLogEnd));
        break;
    }
    // Applies when the master itself took the seat, and ownBotRemoved limits it to once. For other
    // joiners this coroutine leaves the bot's body alone.
    if (joinerIsMaster && Network().IsMasterClient() && !ownBotRemoved && !botName.empty()) {
        for (kx_AIShooter* bot : ActiveBots()) {
            if (bot->AIName() != botName) continue;
            if (auto* health = bot->GetComponent<kx_PlayerHealthManagerBase>()) health->DestroyEntity();
            // Must come before the destroy, because RemoveDriven reads the aim transform from the
            // bot.
            RemoveDriven(bot);
            Network().Destroy(bot->gameObject());
            break;
        }
        ownBotRemoved = true;
    }
}

void kx_AIMananger::OnPlayerLeft(const net::Player& player) {
    if (!botsActive_) return;
    // After the match has ended a leaving player is not replaced.
    if (const kx_GameManager* manager = kx_GameManager::Instance(); manager && manager->GameFinish()) return;
    const net::Value* value = player.customProperties.Find(PlayerPropertyKeys::Team);
    const std::optional<Team> team = value ? TeamFromProperty(*value) : std::nullopt;
    // Only a seated player of a real team gives a seat back.
    if (!team || *team == Team::None) return;
    std::vector<PlayersSlots>& slots = SlotsOf(*team);
    // Seats are matched by nickname, the same text that ReplaceBotWithPlayer and BuildSlots store.
    auto seat = std::find_if(slots.begin(), slots.end(),
                             [&](const PlayersSlots& s) { return s.Player == player.nickName; });
    if (seat == slots.end()) return;
    // Each peer frees the seat in its own list; the master alone goes on to put a bot in the
    // match.
    seat->Player.clear();
    if (!Network().IsMasterClient()) return;
    kx_AIShooter* bot = SpawnBot(nullptr, *team);
    if (!bot) return;
    const std::string botName = bot->AIName();
    // The bot's seat is searched for because AssignBotSlot takes the first free one, which need
    // not be the seat just given back.
    const auto botSeat =
        std::find_if(slots.begin(), slots.end(), [&](const PlayersSlots& s) { return s.Bot == botName; });
    if (botSeat != slots.end()) {
        // Team, bot name and view id, with the seat index as the value. ApplySeatMessage also
        // makes the missing record from these.
        SendBotStat(net::RpcTarget::Others,
                    net::Value(net::List{net::Value(SeatTeam(*team)), net::Value(botName),
                                         net::Value(ViewIdOf(bot))}),
                    static_cast<std::int32_t>(botSeat - slots.begin()), BotStatOperation::BotTookPlayerSeat);
    }
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance()) {
        feed->SendMessageEvent(
            engine::Str(botName, kBotJoinedFeedMiddle, PlayerPropertyExtensions::GetTeamName(*team)), false);
    }
    engine::Log::Info(engine::Str(kBotTookSeatLogStart, botName, kBotTookSeatLogMiddle, player.nickName,
                                  kBotTookSeatLogEnd));
}

void kx_AIMananger::OnPlayerEnter(const net::Player& player) {
    // The newcomer needs one full copy of the state, so the master answers and the other peers
    // stay silent.
    if (player.isLocal || !Network().IsMasterClient()) return;
    SendAllStats(&player);
}

void kx_AIMananger::OnMasterClientSwitched(const net::Player& /*newMaster*/) {
    if (!Network().IsMasterClient()) return;
    // Empty lists mean no seats were built or received on this peer. The seats are made without
    // players, which gives later seat changes lists to work on.
    if (team1Slots.empty()) BuildSlots(false);
    // The old master drove the bots, so this peer's lists may lack them. Existing bots are found
    // in the world and taken over.
    for (kx_AIShooter* bot : world().FindObjectsOfType<kx_AIShooter>(true)) {
        if (bot->IsBeingDestroyed() || bot->gameObject()->IsBeingDestroyed()) continue;
        // Both lists are searched, so a bot already driven or already queued is not added twice.
        const bool held = std::any_of(activeBots_.begin(), activeBots_.end(),
                                      [&](const HeldBot& h) { return h.bot.Get() == bot; }) ||
                          std::any_of(botsToRespawn_.begin(), botsToRespawn_.end(),
                                      [&](const HeldBot& h) { return h.bot.Get() == bot; });
        if (held) continue;
        if (bot->isDeath) {
            // Queues the dead bot and, in a mode with delayed respawn, starts its timer on this
            // peer.
            AddBotToRespawn(bot);
            continue;
        }
        activeBots_.push_back({engine::Ref<kx_AIShooter>(bot), {bot->AIName(), bot->AITeam}});
        AllBotsTransforms.emplace_back(AimOf(bot));
        // Called once the bot is in the driven lists, as this peer now runs it.
        bot->Init();
    }
    RefreshTargets();
}

// ---- remote calls -------------------------------------------------------------------------------

bool kx_AIMananger::SentByMaster(const net::MessageInfo& info, std::string_view call) const {
    const net::Player* master = Network().MasterClient();
    if (master && master->actorNumber == info.senderActor) return true;
    engine::Log::Warning(engine::Str(call, kBotCallNotFromMasterLog, info.senderActor, "."));
    return false;
}

// Backs a reported kill with this peer's own view of the world: a dead player owned by the sender
// whose last attacker was that bot.
bool kx_AIMananger::KilledBy(int senderActor, const std::string& botName) {
    std::erase_if(creditedVictims_, [](const engine::Ref<kx_PlayerHealthManager>& v) { return !v; });
    for (kx_PlayerHealthManager* victim : world().FindObjectsOfType<kx_PlayerHealthManager>(true)) {
        net::NetworkView* view = victim->NetView();
        if (!view || view->OwnerActor() != senderActor || !victim->IsDeath()) continue;
        if (victim->LastAttackerName() != botName) continue;
        // Each victim object is credited once. If the same death is reported twice, the second
        // call passes it by and answers false.
        if (std::find(creditedVictims_.begin(), creditedVictims_.end(), victim) != creditedVictims_.end())
            continue;
        creditedVictims_.emplace_back(victim);
        return true;
    }
    return false;
}

void kx_AIMananger::SyncBotStat(net::Value data, std::int32_t value, std::uint8_t operation,
                                const net::MessageInfo& info) {
    // Checked before the cast, so later code sees known operations. It relies on BotTookPlayerSeat
    // being the highest value.
    if (operation > static_cast<std::uint8_t>(BotStatOperation::BotTookPlayerSeat)) return;
    const auto op = static_cast<BotStatOperation>(operation);
    // Seat operations carry a list and the others a plain name, so they are split off before the
    // data is read as text.
    if (op == BotStatOperation::SeatTakenByPlayer || op == BotStatOperation::BotTookPlayerSeat) {
        if (!SentByMaster(info, kSyncBotStatRpc)) return;
        ApplySeatMessage(data, value, op);
        return;
    }
    const std::string* name = data.TryGet<std::string>();
    if (!name) {
        engine::Log::Warning(engine::Str(kSyncBotStatRpc, kBadBotCallLog, "bot name."));
        return;
    }
    const net::Player* master = Network().MasterClient();
    const bool fromMaster = master && master->actorNumber == info.senderActor;
    // The one operation accepted from a peer other than the master. The rest fall through to the
    // master check below.
    if (op == BotStatOperation::Kill && !fromMaster) {
        // A human's peer reporting its own death by a bot: only the master takes it, once per death.
        if (!Network().IsMasterClient()) {
            SentByMaster(info, kSyncBotStatRpc);
            return;
        }
        if (!GetBotStatistics(*name)) return;
        if (!KilledBy(info.senderActor, *name)) {
            engine::Log::Warning(
                engine::Str(kSyncBotStatRpc, kBotKillNotFromVictimLog, info.senderActor, "."));
            return;
        }
        ApplyBotStat(*name, op, value);
        // Sent to Others and not All, because the line above has already counted the kill here.
        SendBotStat(net::RpcTarget::Others, net::Value(*name), 0, BotStatOperation::Kill);
        // Looked up again, since ApplyBotStat raises an event whose listeners may have changed the
        // records.
        if (const ZarnBotProperties* record = GetBotStatistics(*name)) ScoreBotKill(record->Team);
        return;
    }
    if (!fromMaster) {
        SentByMaster(info, kSyncBotStatRpc);
        return;
    }
    ApplyBotStat(*name, op, value);
}

void kx_AIMananger::ApplyBotStat(const std::string& name, BotStatOperation operation, std::int32_t value) {
    ZarnBotProperties* record = GetBotStatistics(name);
    // A name without a record is ignored, and no change event is raised.
    if (!record) return;
    switch (operation) {
        case BotStatOperation::Kill: {
            const kx_GameData* data = kx_GameData::Instance();
            record->Kills += 1;
            // Without game data the kill still counts but brings no points.
            record->Score += data ? data->ScoreReward.ScorePerKill : 0;
            break;
        }
        case BotStatOperation::Death:
            record->GameState = BotGameState::Death;
            record->Deaths += 1;
            // The same penalty a human pays, but a bot's score never goes below 0.
            record->Score = std::max(0, record->Score + kDeathScorePenalty);
            break;
        case BotStatOperation::Remove:
            // This erases the element that record points to, so record must not be used after it.
            RemoveBotRecord(name);
            break;
        case BotStatOperation::NewView:
            record->ViewID = value;
            // The view change has an event of its own that carries the record, besides the general
            // one below.
            OnBotStatUpdate().Raise(*record);
            break;
        default:
            break;
    }
    RaiseBotStatisticsChanged();
}

void kx_AIMananger::ApplySeatMessage(const net::Value& data, std::int32_t seat, BotStatOperation operation) {
    const net::List* parts = data.TryGet<net::List>();
    // A seat taken by a player has team and nickname; a seat taken by a bot adds the view id.
    const std::size_t expected = operation == BotStatOperation::SeatTakenByPlayer ? 2 : 3;
    std::int32_t teamNumber = 0;
    const std::string* text = nullptr;
    std::int32_t viewId = 0;
    // The order matters: the null and size tests come before any element is read, and the third
    // element is touched only when three are expected.
    const bool wellFormed = parts && parts->size() == expected && (*parts)[0].TryGet(teamNumber) &&
                            (teamNumber == 1 || teamNumber == 2) &&
                            (text = (*parts)[1].TryGet<std::string>()) &&
                            (expected == 2 || (*parts)[2].TryGet(viewId));
    if (!wellFormed) {
        engine::Log::Warning(engine::Str(kSyncBotStatRpc, kBadBotCallLog, "seat record."));
        return;
    }
    const Team team = teamNumber == 2 ? Team::Team2 : Team::Team1;
    std::vector<PlayersSlots>& slots = SlotsOf(team);
    if (slots.empty()) {
        engine::Log::Warning(kSlotsNotSetupLog);
        return;
    }
    // The negative test comes first, because a cast of -1 to an unsigned size would give a huge
    // index.
    if (seat < 0 || static_cast<std::size_t>(seat) >= slots.size()) {
        engine::Log::Warning(engine::Str(kSyncBotStatRpc, kBadBotCallLog, "seat index ", seat, "."));
        return;
    }
    PlayersSlots& target = slots[static_cast<std::size_t>(seat)];
    if (operation == BotStatOperation::SeatTakenByPlayer) {
        target.Player = *text;
        // A seat has one holder, so naming the player clears the bot, and the lines below do the
        // reverse.
        target.Bot.clear();
        return;
    }
    target.Player.clear();
    target.Bot = *text;
    // A bot already known keeps its record with its kills and deaths; the message then changes
    // nothing but the seat.
    if (GetBotStatistics(*text)) return;
    ZarnBotProperties record;
    // A one-team mode seats its bots in the first list, as team All.
    record.Team = isOneTeamMode() ? Team::All : team;
    record.Name = *text;
    record.ViewID = viewId;
    BotsStatistics.push_back(record);
    RaiseBotStatisticsChanged();
}

void kx_AIMananger::SyncAllBotsStats(net::Value data, std::int32_t kind, const net::MessageInfo& info) {
    if (!SentByMaster(info, kSyncAllBotsStatsRpc)) return;
    const net::List* list = data.TryGet<net::List>();
    // The size limit is tested before the loop and before BotsStatistics is cleared, so a refused
    // list leaves the present records alone.
    if (!list || list->size() > kMaxRecords) {
        engine::Log::Warning(engine::Str(kSyncAllBotsStatsRpc, kBadBotCallLog, "list."));
        return;
    }
    if (kind == static_cast<std::int32_t>(SyncKind::Statistics)) {
        // The master's list replaces the local one entirely. A malformed record is skipped with a
        // warning and the others still count.
        BotsStatistics.clear();
        kx_GameManager* manager = kx_GameManager::Instance();
        for (std::size_t i = 0; i < list->size(); ++i) {
            const net::List* fields = (*list)[i].TryGet<net::List>();
            ZarnBotProperties r;
            std::int32_t team = 0;
            const std::string* name = nullptr;
            // Each test guards the next: the size comes before the indices, and the team's range
            // before the cast to Team further down.
            const bool ok = fields && fields->size() == kStatisticsFields &&
                            (name = (*fields)[0].TryGet<std::string>()) && !name->empty() &&
                            (*fields)[1].TryGet(r.Kills) && (*fields)[2].TryGet(r.Deaths) &&
                            (*fields)[3].TryGet(r.Score) && (*fields)[4].TryGet(team) && IsTeamValue(team) &&
                            (*fields)[5].TryGet(r.ViewID);
            if (!ok) {
                engine::Log::Warning(engine::Str(kSyncAllBotsStatsRpc, kBadBotRecordLog, i, "."));
                continue;
            }
            r.Name = *name;
            r.Team = static_cast<Team>(team);
            BotsStatistics.push_back(r);
            // Gives the bot an actor entry before its body is known here. It has a name and team
            // but no transform, so RefreshTargets passes over it.
            if (manager && !manager->GetZarnPlayer(r.Name)) {
                auto player = std::make_shared<ZarnPlayer>();
                player->Name = r.Name;
                player->Team = r.Team;
                player->isRealPlayer = false;
                manager->OthersActorsInScene.push_back(player);
            }
        }
        // Raised after the loop, so listeners see the full list and not one that is still being
        // filled.
        OnMaterStatsReceived().Raise(BotsStatistics);
        RaiseBotStatisticsChanged();
        hasMasterInfo_ = true;
        return;
    }
    if (kind != static_cast<std::int32_t>(SyncKind::Seats)) return;
    if (list->size() != 2) {
        engine::Log::Warning(engine::Str(kSyncAllBotsStatsRpc, kBadBotCallLog, "seat lists."));
        return;
    }
    // Makes empty seats from this peer's own seat count and mode, which the received pairs then
    // overwrite. Seats the message does not cover stay empty.
    BuildSlots(false);
    const auto apply = [&](const net::Value& part, std::vector<PlayersSlots>& slots) {
        const net::List* seats = part.TryGet<net::List>();
        if (!seats) {
            engine::Log::Warning(engine::Str(kSyncAllBotsStatsRpc, kBadBotCallLog, "seat list."));
            return;
        }
        for (std::size_t i = 0; i < seats->size(); ++i) {
            const net::StringArray* seat = (*seats)[i].TryGet<net::StringArray>();
            // A pair beyond this peer's seat count is dropped with a warning: with 5 seats, index
            // 5 is refused.
            if (!seat || seat->size() != 2 || i >= slots.size()) {
                engine::Log::Warning(engine::Str(kSyncAllBotsStatsRpc, kBadBotRecordLog, i, "."));
                continue;
            }
            slots[i] = {(*seat)[0], (*seat)[1]};
        }
    };
    apply((*list)[0], team1Slots);
    // In a one-team mode the second list is not read.
    if (!isOneTeamMode()) apply((*list)[1], team2Slots);
    EventHub::RaiseBotStatsSynced();
}
