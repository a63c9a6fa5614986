// kx_AIMananger: the match scene's bot manager: team seats, bot spawning and respawning, the bots'
// statistics on every peer and their hand-over when the master client changes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "game/bots/ZarnBotProperties.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/core/GameEnums.h"
#include "net/Value.h"

namespace engine {
class Transform;
}
namespace net {
struct MessageInfo;
struct Player;
}  // namespace net
class kx_AIShooter;
class ZarnPlayer;
struct RemoteActorChange;
class kx_PlayerHealthManager;
class kx_PlayerReferencesCommon;

// Remote call names (wire format).
inline constexpr std::string_view kSyncBotStatRpc = "SyncBotStat";
inline constexpr std::string_view kSyncAllBotsStatsRpc = "SyncAllBotsStats";
// The manager's scene view: the same id on every peer, so calls reach it before any allocation.
inline constexpr int kAIManangerViewID = 992;

inline constexpr std::string_view kSlotsNotSetupLog = "Team slots has not been setup yet.";
inline constexpr std::string_view kDefaultPlayerInSlotLog = "Set default player in slot: ";
inline constexpr std::string_view kBotHasNoTeamLogStart = "bot ";
inline constexpr std::string_view kBotHasNoTeamLogEnd = " has not team";
inline constexpr std::string_view kBotReplacedLogStart = "<color=yellow>Bot ";
inline constexpr std::string_view kBotReplacedLogMiddle = " was replaced by ";
inline constexpr std::string_view kBotReplacedLogEnd = "</color>";
inline constexpr std::string_view kBotJoinedFeedMiddle = " has joined to ";
inline constexpr std::string_view kBotTookSeatLogStart = "<color=blue>Bot ";
inline constexpr std::string_view kBotTookSeatLogMiddle = " has replace the player ";
inline constexpr std::string_view kBotTookSeatLogEnd = ".</color>";
inline constexpr std::string_view kFallbackBotNameFormat = "BOT {0}";
inline constexpr std::string_view kNoBotTemplateLog = "There's no bot template for the team ";
inline constexpr std::string_view kNoBotSpawnPointLog =
    "There's no spawn point in this scene for a bot; the bot is not spawned: ";
inline constexpr std::string_view kBotWithoutAgentLog = "The bot template has no bot agent: ";
inline constexpr std::string_view kBotCallNotFromMasterLog =
    " was ignored: only the master client sends it; sender ";
inline constexpr std::string_view kBotKillNotFromVictimLog =
    " kill report was ignored: the sender owns no character that this bot has just killed; sender ";
inline constexpr std::string_view kBadBotCallLog = " was ignored: malformed ";
inline constexpr std::string_view kBadBotRecordLog = " skipped a malformed bot record at ";

// Only the master client spawns, respawns and drives bots; every peer keeps the seats and the
// statistics as the master's replicas. What a peer receives is checked: the statistics calls are
// applied only from the current master, except the kill report of a human killed by a bot, which
// the victim's own peer sends to the master; the master checks it against its copy of the victim
// and passes it on, so every other peer hears of every statistic from the master alone. Seats and
// records travel as lists, never as joined text, so nicknames may hold any character.
class kx_AIMananger : public kx_AIManangerBase {
public:
    struct PlayersSlots {
        std::string Player;  // nickname of the human in the seat
        std::string Bot;     // name of the bot in the seat
        bool IsFree() const { return Player.empty() && Bot.empty(); }
        bool operator==(const PlayersSlots&) const = default;
    };
    // "SyncBotStat" operations (one byte on the wire).
    enum class BotStatOperation : std::uint8_t {
        Kill = 0,
        Death = 1,
        Remove = 2,
        NewView = 3,
        SeatTakenByPlayer = 4,
        BotTookPlayerSeat = 5
    };
    // "SyncAllBotsStats" kinds.
    enum class SyncKind : std::int32_t { Statistics = 0, Seats = 1 };

    static kx_AIMananger* Instance();

    // ---- fields ----
    int updateBotsLookAtEach = 50;
    std::vector<engine::Ref<engine::Transform>> AllBotsTransforms;
    std::vector<Zarn::Runtime::AI::ZarnBotProperties> BotsStatistics;
    std::vector<PlayersSlots> team1Slots;
    std::vector<PlayersSlots> team2Slots;
    std::vector<std::string> availableBotNames;
    std::vector<std::string> removedBotNames;
    int maxSlots = 5;
    std::vector<engine::Ref<kx_PlayerReferencesCommon>> targetCandidates;
    bool ownBotRemoved = false;

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // ---- the base contract ----
    bool BotsActive() const override { return botsActive_; }
    void SetBotsActive(bool active) { botsActive_ = active; }
    bool HasMasterInfo() const { return hasMasterInfo_; }
    int BotsStatisticsCount() const override { return static_cast<int>(BotsStatistics.size()); }
    int BotsInTeam(Team team) const override;
    void RespawnAllBots(bool forcedRespawn) override;
    void SetBotKill(const std::string& name) override;
    // The modes' point of a bot's kill, scored on the master only.
    void ScoreBotKill(Team team);
    int UpdateBotsLookAtEach() const override { return updateBotsLookAtEach; }

    // ---- queries ----
    Zarn::Runtime::AI::ZarnBotProperties* GetBotStatistics(std::string_view name);
    std::vector<Zarn::Runtime::AI::ZarnBotProperties> GetBotsStatistics() const override {
        return BotsStatistics;
    }
    std::vector<std::shared_ptr<ZarnPlayer>> GetAllBotsInTeam(Team team) const;
    kx_AIShooter* GetBot(int viewId) const;
    // The living bots this peer drives (the master's), oldest first.
    std::vector<kx_AIShooter*> ActiveBots() const;
    // Dead bots waiting for their respawn, oldest first.
    std::vector<kx_AIShooter*> BotsToRespawn() const;
    void GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& targets) override;
    std::vector<engine::Transform*> GetOtherBots(engine::Transform* asker, Team team);
    // Seats of the team without a human (a seat held by a bot counts).
    int EmptySlotsCount(Team team) const;
    std::vector<PlayersSlots>& SlotsOf(Team team) { return team == Team::Team2 ? team2Slots : team1Slots; }

    // ---- kills, deaths, records ----
    void SetBotDeath(const std::string& name) override;
    void OnBotDeath(kx_AIShooter* bot, kx_AIShooter* killer) override;
    // This peer only.
    void SetBotScore(const std::string& name, int amount);
    void SetBotGameState(kx_AIShooter* bot, Zarn::Runtime::AI::BotGameState state) override;
    void UpdateBotView(kx_AIShooter* bot, int viewId) override;
    void RemoveBotRecord(const std::string& name);
    void RequestBotRemoval(const std::string& name);

    // ---- seats and spawning ----
    void BuildSlots(bool seatPlayers);
    bool AssignBotSlot(kx_AIShooter* bot, Team team);
    void AddBotToRespawn(kx_AIShooter* bot);
    // Master only. A respawn (old bot given) keeps the old bot's name and team; null when nothing
    // spawned (no seat left for a respawn, no template or no place).
    kx_AIShooter* SpawnBot(kx_AIShooter* oldBot, Team team);
    void RefreshTargets();
    void SyncBotsToOthers();
    // The next name for a new bot: a pool name in the configured format that no bot of the match
    // carries, else the first free fallback name.
    std::string NextBotName();

    // ---- wire form of the two full-sync calls ----
    net::Value GetCompiledBotsData() const;
    net::Value GetCompiledSlotsData();

    // ---- network callbacks ----
    void OnPlayerPropertiesChanged(const net::Player& player, const net::Table& changed);
    void OnPlayerEnter(const net::Player& player);
    void OnMasterClientSwitched(const net::Player& newMaster);
    void OnPlayerLeft(const net::Player& player);

    // ---- remote calls ----
    void SyncBotStat(net::Value data, std::int32_t value, std::uint8_t operation,
                     const net::MessageInfo& info);
    void SyncAllBotsStats(net::Value data, std::int32_t kind, const net::MessageInfo& info);

private:
    struct BotIdentity {
        std::string name;
        Team team = Team::None;
    };
    // A bot this peer holds, with its identity kept beside it: its object may be gone when it is
    // looked at again.
    struct HeldBot {
        engine::Ref<kx_AIShooter> bot;
        BotIdentity identity;
    };

    void RefreshTargetsOnEvent();
    void RefreshTargetsOnActor(const RemoteActorChange& change);
    bool SpawnPointsReady() const;
    kx_AIShooter* SpawnBotAs(const std::optional<BotIdentity>& old, Team team);
    bool AssignBotSlot(const std::string& botName, Team team);
    void RemoveDriven(kx_AIShooter* bot);
    void ForgetHeld(std::vector<HeldBot>& list, kx_AIShooter* bot);
    bool SentByMaster(const net::MessageInfo& info, std::string_view call) const;
    bool KilledBy(int senderActor, const std::string& botName);
    void ApplyBotStat(const std::string& name, BotStatOperation operation, std::int32_t value);
    void ApplySeatMessage(const net::Value& data, std::int32_t seat, BotStatOperation operation);
    void SendBotStat(net::RpcTarget target, net::Value data, std::int32_t value, BotStatOperation operation);
    void SendAllStats(const net::Player* to);
    engine::Coroutine SpawnInitialBots();
    engine::Coroutine RespawnNextBot(float seconds);
    engine::Coroutine RespawnAllBotsSequence(bool forcedRespawn);
    engine::Coroutine ReplaceBotWithPlayer(int actor, Team team);

    bool botsActive_ = false;
    bool hasMasterInfo_ = false;
    std::vector<HeldBot> activeBots_;
    std::vector<HeldBot> botsToRespawn_;
    // Victims whose death by a bot has been credited, so a repeated report counts once.
    std::vector<engine::Ref<kx_PlayerHealthManager>> creditedVictims_;
    std::vector<std::uint64_t> roomHandlers_;
    bool subscribed_ = false;
};
