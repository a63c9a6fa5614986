// kx_AIShooterAgent: the brain of one bot: target choice, movement on the navigation mesh, look, cover
// and the decisions per state and distance band (decided on the master only).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/bots/kx_AIBehaviorSettings.h"
#include "game/bots/kx_AIShooter.h"
#include "game/bots/kx_AIShooterAttackBase.h"
#include "game/bots/kx_AISoldierSettings.h"
#include "net/Value.h"

namespace engine {
class Animator;
}
namespace net {
struct MessageInfo;
struct Player;
}  // namespace net
class kx_AICoverPointBase;
class kx_Footstep;
class kx_PlayerHealthManagerBase;
class ZarnPlayer;

// Remote call name and its keys (wire format).
inline constexpr std::string_view kRPCShooterBot = "RPCShooterBot";
namespace ShooterBotKeys {
inline constexpr std::string_view Type = "type";
inline constexpr std::string_view ViewID = "viewID";
inline constexpr std::string_view State = "state";
inline constexpr std::string_view Instant = "instant";
inline constexpr std::string_view Direction = "direction";
inline constexpr std::string_view Explosion = "explosion";
}  // namespace ShooterBotKeys
inline constexpr std::string_view kCrouchParameter = "Crouch";
inline constexpr std::string_view kUpperStateParameter = "UpperState";
inline constexpr std::string_view kNoTargetViewLog = "Couldn't find the network view: {0}";
inline constexpr std::string_view kTargetWithoutViewLog = "The target has no network view to sync: ";
inline constexpr std::string_view kLateDeathLog = "The death call get with too much delay.";
inline constexpr std::string_view kNotDestroyedLog = "For some reason this bot has not been destroyed yet.";
inline constexpr std::string_view kNotFromMasterLog =
    " was ignored: only the master client drives bots; sender ";
inline constexpr std::string_view kLowHealthCloseLog =
    "AIHealth.GetHealth() <= 30 && CachedTargetDistance < soldierSettings.closeRange";
inline constexpr std::string_view kRandomPatrolLog = "RandomPatrol";

// How many "RPCShooterBot" messages of one kind this bot received.
struct NetworkMessagesCount {
    Zarn::Runtime::AI::AIRemoteCallType CallType = Zarn::Runtime::AI::AIRemoteCallType::DestroyBot;
    int Count = 0;
};

// Only the master decides: there the navigation agent is enabled and the decision loop runs; on every
// other peer the bot is a puppet of its network component, and its target, crouch, respawn and death
// arrive as "RPCShooterBot", applied only when the current master sent it.
//
// "The path is complete" below means the agent has arrived: no plan is pending and the distance left
// is within the stopping distance. The engine drops the path on arrival, so hasPath() is false then;
// "without a path" therefore also holds for a bot that has just arrived.
class kx_AIShooterAgent : public kx_AIShooter {
public:
    using FireReason = kx_AIShooterAttackBase::FireReason;
    using AIAgentState = Zarn::Runtime::AI::AIAgentState;
    using AILookAt = Zarn::Runtime::AI::AILookAt;
    using AIAgentCoverArea = Zarn::Runtime::AI::AIAgentCoverArea;

    // ---- editor data ----
    std::shared_ptr<Zarn::Runtime::AI::kx_AIBehaviorSettings> behaviorSettings;
    std::shared_ptr<Zarn::Runtime::AI::kx_AISoldierSettings> soldierSettings;
    std::uint32_t ObstaclesLayer = 1;  // line-of-fire obstacles: the environment, never characters
    bool DebugStates = false;
    engine::Ref<engine::Transform> aimTarget;
    engine::Ref<kx_Footstep> footstep;
    bool isActivateWithGameStart = true;

    // ---- run-time state (read by the attack, the health and tests) ----
    bool IsCrouch = false;
    bool playerInFront = false;
    bool ObstacleBetweenTarget = false;
    std::string DebugLine;
    bool canAct = false;
    int updateInterval = 4;
    std::vector<engine::Ref<engine::Transform>> targets;
    engine::Vec3 destinationPoint = engine::Vec3::Zero();
    float nextWanderTime = 0;
    engine::Ref<kx_AICoverPointBase> currentCover;
    float lastCoverTime = 0;
    int coverSwitches = 0;
    bool coverLimitReached = false;
    bool hitWhileCovering = false;
    engine::Vec3 hitPoint = engine::Vec3::Zero();
    float lookTimer = 0;
    bool randomTargetPicked = false;
    float nextEnemyCheckTime = 0;
    float lastDestinationTime = 0;
    float lastCrouchChange = -1000.0f;
    bool lookDirty = false;
    engine::Vec3 targetEuler = engine::Vec3::Zero();
    bool lastObstacleState = false;
    bool isMaster = false;
    std::vector<NetworkMessagesCount> networkMessagesCounts;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnSlowUpdate() override;

    // ---- the bot base ----
    void Init() override;
    void Respawn() override;
    void CheckTargets() override;
    void UpdateTargetList() override;
    void SetCachedTargetDistance(float distance) override { cachedTargetDistance_ = distance; }
    float CachedTargetDistance() const override { return cachedTargetDistance_; }
    void OnGetHit(const engine::Vec3& point) override;
    void OnDeath() override;
    engine::Vec3 TargetPosition() override;
    engine::Transform* AimTarget() override;

    // ---- targets ----
    void SetTarget(engine::Transform* target);
    void KillTheTarget();
    engine::Transform* GetNearestPlayer();
    engine::Transform* GetTargetOnRange();
    bool HasATarget() const { return static_cast<bool>(Target); }
    float TargetDistance();
    void SearchForTarget();
    void CheckCloserEnemies();
    void CheckLineOfFire();

    // ---- movement and look ----
    void SetState(AIAgentState state) { AgentState = state; }
    void SetLookAtState(AILookAt mode);
    void HoldPosition(float seconds);
    void SetDestination(const engine::Vec3& point, float stoppingDistance, bool throttled = false);
    void SetSpeed(float speed);
    void SetSpeedByDistance();
    void SetCrouch(bool crouch);
    void TriggerFire(FireReason reason);
    // True when p is at least a uniform random value in [0, 1].
    bool Probability(float p);
    void UpdateLook();
    void FootStep();
    void SetDebugState(int code, bool first = false);
    // The agent has arrived where it was sent (see the class comment).
    bool PathComplete() const;
    // The agent is walking a planned path, or planning one.
    bool HasPath() const;

    // ---- decisions (master) ----
    void UpdateEngagement();
    void UpdateMediumRange(bool far);
    void ChaseTarget();
    void HoldOrRetreat();
    void UpdateHolding();
    void StandAndShoot();
    void UpdateCovering();
    bool TakeCover(bool refresh, AIAgentCoverArea area);
    void SwitchCover();
    void OnTargetOutOfRange();
    void Wander(bool engaged);
    bool InObjectiveRange();
    bool ForceFollowAtHalfHealth();

    // ---- network ----
    void ApplyRespawn();
    void ResumeAfterRespawn();
    void DestroyBot(const net::Table& data, const net::MessageInfo& info);
    void RPCShooterBot(net::Value data, const net::MessageInfo& info);
    void OnPlayerConnected(const net::Player& player);
    int MessagesReceived(Zarn::Runtime::AI::AIRemoteCallType type) const;

    // The bot's record in the match manager, looked up by name on first use.
    std::shared_ptr<ZarnPlayer> BotZarnActor();
    kx_PlayerHealthManagerBase* AIHealth() const { return aiHealth_.Get(); }
    kx_AIShooterAttackBase* AIWeapon() const { return aiWeapon_.Get(); }
    int Health() const;

private:
    Zarn::Runtime::AI::kx_AISoldierSettings& Soldier();
    Zarn::Runtime::AI::kx_AIBehaviorSettings& Behavior();
    bool IsAgressive() { return Behavior().agentBehave == Zarn::Runtime::AI::AIAgentBehave::Agressive; }
    bool IsProtective() { return Behavior().agentBehave == Zarn::Runtime::AI::AIAgentBehave::Protective; }
    bool TimeStarted() const;
    bool MatchTimeUp() const;
    void HeadFor(const engine::Vec3& point, float stoppingDistance);
    void SendToOthers(const net::Table& data);
    bool Throttled() const;
    void LookAlongPath();
    void OnLineOfFireChanged(bool previous);
    void CountMessage(Zarn::Runtime::AI::AIRemoteCallType type);
    void SyncTargetReceived(const net::Table& data);
    void OnLocalPlayerSpawned();
    void OnTimeStateChanged();
    void OnMatchStateChanged(MatchState state);

    float cachedTargetDistance_ = 0;
    float now_ = 0;
    float frameTime_ = 0;
    float storedSpeed_ = 0;
    engine::Ref<kx_PlayerHealthManagerBase> aiHealth_;
    engine::Ref<kx_AIShooterAttackBase> aiWeapon_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Transform> headBone_;
    std::shared_ptr<ZarnPlayer> botZarnActor_;
    std::shared_ptr<Zarn::Runtime::AI::kx_AISoldierSettings> defaultSoldier_;
    std::shared_ptr<Zarn::Runtime::AI::kx_AIBehaviorSettings> defaultBehavior_;
    std::uint64_t playerEnteredHandler_ = 0;
    bool hubSubscribed_ = false;
};
