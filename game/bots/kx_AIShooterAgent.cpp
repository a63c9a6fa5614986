// kx_AIShooterAgent: the bot's life cycle, target choice, movement primitives, look and its messages.
#include "game/bots/kx_AIShooterAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "game/bots/kx_AIAnimationBase.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/bots/kx_AIShooterNetwork.h"
#include "game/bots/kx_AIShooterReferences.h"
#include "game/core/EventHub.h"
#include "game/core/GameModeSettings.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TagsAndLayersSettings.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/hud/kx_NamePlateBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_SpawnPointBase.h"
#include "game/match/kx_SpawnPointManager.h"
#include "game/player/CharacterParts.h"
#include "game/player/kx_Footstep.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

using namespace Zarn::Runtime::AI;

namespace {
constexpr std::string_view kLookAlongPathInvoke = "LookAlongPath";
constexpr std::string_view kResumeInvoke = "ResumeAfterRespawn";
constexpr std::string_view kWarnNotDestroyedInvoke = "WarnNotDestroyed";
constexpr float kLookRaise = 0.22f;
constexpr float kPathLookRaise = 0.2f;
constexpr float kNearLookDistance = 3.0f;
constexpr float kFrontHalfWidth = 2.0f;
constexpr float kCloserEnemyMargin = 5.0f;
constexpr float kCloserEnemyAngle = 55.0f;
constexpr float kCloserEnemyInterval = 3.0f;
constexpr float kNearestSearchLimit = 1000.0f;
constexpr float kDestinationThrottle = 2.0f;
constexpr float kCrouchInterval = 0.5f;
constexpr float kCrouchedSpeed = 2.0f;
constexpr float kRespawnPause = 2.0f;
constexpr float kPathLookDelay = 3.0f;
constexpr float kFootstepSpeed = 0.2f;

engine::Transform* RootOf(engine::Transform* t) {
    // Null passes through, so callers can hand in a transform they have not tested, such as the
    // one from a ray hit.
    return t ? t->root() : nullptr;
}
}  // namespace

// ---- life cycle ---------------------------------------------------------------------------------

void kx_AIShooterAgent::Awake() {
    kx_AIShooter::Awake();
    if (net::NetworkView* view = NetView())
        view->RegisterRpc(std::string(kRPCShooterBot), this, &kx_AIShooterAgent::RPCShooterBot);
    if (kx_AIShooterReferences* refs = References()) {
        // These parts are copied once so that the per-frame code need not go through References()
        // again. Without the references component they stay as they were, which is why later uses
        // test each one for null.
        agent_ = refs->Agent;
        aiHealth_ = refs->shooterHealth;
        aiWeapon_ = refs->shooterWeapon;
        animator_.Reset(refs->PlayerAnimator());
        if (kx_AIAnimationBase* animation = refs->aiAnimation.Get()) headBone_.Reset(animation->HeadBone());
    }
    ObstacleBetweenTarget = false;
    // UpdateLook turns the body itself. With the agent's own rotation left on, both would write
    // the same transform and the bot could not face a target while walking elsewhere.
    if (engine::NavMeshAgent* agent = Agent()) agent->SetUpdateRotation(false);
    if (kx_AIManangerBase* manager = kx_AIManangerBase::Instance())
        manager->SetBotGameState(this, BotGameState::Playing);
    // The returned handle is kept so that the handler can be removed later; 0 means nothing is
    // registered. The handler captures this object, so it must be gone before the bot is.
    playerEnteredHandler_ =
        kx_NetCallbacks::PlayerEnteredRoom().Add([this](const net::Player& p) { OnPlayerConnected(p); });
}

void kx_AIShooterAgent::OnEnable() {
    kx_AIShooter::OnEnable();
    // The flag keeps a repeated enable from adding the three handlers twice, which would run each
    // of them twice per event.
    if (hubSubscribed_) return;
    EventHub::LocalPlayerSpawned().Add(this, &kx_AIShooterAgent::OnLocalPlayerSpawned);
    EventHub::MatchTimeStarted().Add(this, &kx_AIShooterAgent::OnTimeStateChanged);
    EventHub::MatchStateChanged().Add(this, &kx_AIShooterAgent::OnMatchStateChanged);
    hubSubscribed_ = true;
}

void kx_AIShooterAgent::OnDisable() {
    if (hubSubscribed_) {
        EventHub::LocalPlayerSpawned().Remove(this, &kx_AIShooterAgent::OnLocalPlayerSpawned);
        EventHub::MatchTimeStarted().Remove(this, &kx_AIShooterAgent::OnTimeStateChanged);
        EventHub::MatchStateChanged().Remove(this, &kx_AIShooterAgent::OnMatchStateChanged);
        hubSubscribed_ = false;
    }
    if (playerEnteredHandler_) {
        kx_NetCallbacks::PlayerEnteredRoom().Remove(playerEnteredHandler_);
        playerEnteredHandler_ = 0;
    }
    kx_AIShooter::OnDisable();
}

void kx_AIShooterAgent::OnDestroy() {
    // OnDisable sets the handle to 0 when it removes the handler, so this branch does work just
    // when the handler is still registered at destruction.
    if (playerEnteredHandler_) {
        kx_NetCallbacks::PlayerEnteredRoom().Remove(playerEnteredHandler_);
        playerEnteredHandler_ = 0;
    }
    kx_AIShooter::OnDestroy();
}

void kx_AIShooterAgent::Init() {
    // A stored copy of the master role, which the decision code reads. It goes stale when the
    // master changes, so Init has to run again then.
    isMaster = Network().IsMasterClient();
    canAct = TimeStarted();
    isActive = isActivateWithGameStart;
    if (kx_AIShooterReferences* refs = References()) {
        if (kx_AIShooterNetwork* network = refs->shooterNetwork.Get()) network->CheckNamePlate();
    }
    // Steering belongs to the master. On other peers the agent is disabled, so SetDestination does
    // nothing there and both PathComplete and HasPath return false.
    if (engine::NavMeshAgent* agent = Agent()) agent->SetEnabled(isMaster);
}

bool kx_AIShooterAgent::TimeStarted() const {
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    // Without a time manager the match counts as not started, which leaves canAct false and the
    // bot idle.
    return timer && timer->TimeState() == RoomTimeState::Started;
}

bool kx_AIShooterAgent::MatchTimeUp() const {
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    return timer && timer->IsTimeUp();
}

kx_AISoldierSettings& kx_AIShooterAgent::Soldier() {
    if (soldierSettings) return *soldierSettings;
    // The fallback is built on first need and belongs to this bot alone, so a change to it does
    // not reach other bots, while an assigned settings object may be shared. Behavior() works the
    // same way.
    if (!defaultSoldier_) defaultSoldier_ = std::make_shared<kx_AISoldierSettings>();
    return *defaultSoldier_;
}

kx_AIBehaviorSettings& kx_AIShooterAgent::Behavior() {
    if (behaviorSettings) return *behaviorSettings;
    if (!defaultBehavior_) defaultBehavior_ = std::make_shared<kx_AIBehaviorSettings>();
    return *defaultBehavior_;
}

int kx_AIShooterAgent::Health() const {
    kx_PlayerHealthManagerBase* health = aiHealth_.Get();
    return health ? health->GetHealth() : 0;
}

// ---- the frame ----------------------------------------------------------------------------------

void kx_AIShooterAgent::OnUpdate() {
    // The clock is read before the early returns. The cooldowns compare against now_, so it must
    // stay current even while the bot is dead or may not act.
    now_ = engine::Time::time();
    frameTime_ = engine::Time::deltaTime();
    if (isDeath) return;
    if (!canAct || !isActive) return;
    // Exactly one of the three combat updates runs per frame, and on the master alone, so that
    // peers do not make competing decisions for one bot.
    if (HasATarget() && isMaster) {
        if (AgentState == AIAgentState::Covering)
            UpdateCovering();
        else if (AgentState == AIAgentState::HoldingPosition)
            UpdateHolding();
        else
            UpdateEngagement();
    }
    UpdateLook();
}

void kx_AIShooterAgent::OnSlowUpdate() {
    if (isDeath || MatchTimeUp() || !canAct || !isActive) return;
    engine::NavMeshAgent* agent = Agent();
    // A disabled or absent agent counts as standing still, which keeps FootStep below its
    // threshold.
    storedSpeed_ = agent && agent->enabled() ? agent->velocity().Magnitude() : 0.0f;
    if (isMaster) {
        if (HasATarget()) {
            // The order matters: a switch to a closer enemy comes first, so the line-of-fire test
            // that follows is made against the target just chosen and not the old one.
            CheckCloserEnemies();
            CheckLineOfFire();
        } else {
            SetDebugState(-1, true);
            SearchForTarget();
            Wander(!isOneTeamMode());
        }
    }
    FootStep();
}

void kx_AIShooterAgent::FootStep() {
    if (storedSpeed_ > kFootstepSpeed && footstep) footstep->UpdateStep(storedSpeed_);
}

// A call with `first` starts the line afresh and later calls append to it. A slow update without a
// target starts with -1 and SearchForTarget adds -2, which gives "-1&-2".
void kx_AIShooterAgent::SetDebugState(int code, bool first) {
    if (!DebugStates) return;
    if (first)
        DebugLine = std::to_string(code);
    else
        DebugLine.append("&").append(std::to_string(code));
}

// ---- targets ------------------------------------------------------------------------------------

engine::Transform* kx_AIShooterAgent::AimTarget() {
    // The bot's own aimTarget field wins over the reference stored through SetAimTarget, so that
    // setter has no visible effect while the field is filled.
    if (aimTarget) return aimTarget.Get();
    return kx_AIShooter::AimTarget();
}

// Sets the target here and, on the master, tells the other peers. A transform cannot be sent, so
// the message carries the network view id found on the target's root object, with -1 for "no
// target".
void kx_AIShooterAgent::SetTarget(engine::Transform* target) {
    Target.Reset(target);
    if (!isMaster) return;
    net::NetworkView* own = NetView();
    if (!own) return;
    int viewId = -1;
    if (target) {
        net::NetworkView* view = GetNetView(RootOf(target)->gameObject());
        if (!view) {
            engine::Log::Info(engine::Str(kTargetWithoutViewLog, target->gameObject()->name()));
            // The target is already set at this point, so the master goes on using it; the other
            // peers are not told and keep their previous one.
            return;
        }
        viewId = view->ViewID();
    }
    net::Table data;
    data.Set(ShooterBotKeys::Type, net::Value(static_cast<std::uint8_t>(AIRemoteCallType::SyncTarget)));
    data.Set(ShooterBotKeys::ViewID, net::Value(static_cast<std::int32_t>(viewId)));
    SendToOthers(data);
}

void kx_AIShooterAgent::KillTheTarget() {
    Target.Reset(nullptr);
    net::Table data;
    data.Set(ShooterBotKeys::Type, net::Value(static_cast<std::uint8_t>(AIRemoteCallType::SyncTarget)));
    data.Set(ShooterBotKeys::ViewID, net::Value(static_cast<std::int32_t>(-1)));
    SendToOthers(data);
}

void kx_AIShooterAgent::SendToOthers(const net::Table& data) {
    // Messages from a peer that is not the master are dropped here without a log line.
    // RPCShooterBot would refuse them on arrival anyway.
    if (net::NetworkView* view = NetView(); view && isMaster)
        view->RPC(kRPCShooterBot, net::RpcTarget::Others, net::Value(data));
}

engine::Transform* kx_AIShooterAgent::GetTargetOnRange() {
    std::vector<engine::Transform*> inRange;
    const engine::Vec3 position = CachedTransform()->position();
    for (const auto& candidate : targets) {
        engine::Transform* t = candidate.Get();
        // A list entry may have been destroyed since the list was filled, and a dead character
        // stays in it under its marked name, so both are skipped.
        if (!t || IsDeadName(t->gameObject()->name())) continue;
        if (engine::Vec3::Distance(t->position(), position) < Soldier().mediumRange) inRange.push_back(t);
    }
    // This must come before the random pick: with an empty list there is no valid index to draw.
    if (inRange.empty()) return nullptr;
    return inRange[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(inRange.size())))];
}

engine::Transform* kx_AIShooterAgent::GetNearestPlayer() {
    engine::Transform* nearest = nullptr;
    // Also the outer limit of the search: an enemy 1000 or more units away is not found. The
    // comparison is strict, so of two equally near enemies the earlier one in the list is kept.
    float best = kNearestSearchLimit;
    const engine::Vec3 position = CachedTransform()->position();
    for (const auto& candidate : targets) {
        engine::Transform* t = candidate.Get();
        if (!t || IsDeadName(t->gameObject()->name())) continue;
        const float d = engine::Vec3::Distance(t->position(), position);
        if (d < best) {
            best = d;
            nearest = t;
        }
    }
    return nearest;
}

void kx_AIShooterAgent::SearchForTarget() {
    SetDebugState(-2);
    // An aggressive bot takes the nearest living enemy up to the search limit, while the others
    // draw one at random from those within mediumRange and may find none.
    engine::Transform* found = IsAgressive() ? GetNearestPlayer() : GetTargetOnRange();
    if (found) SetTarget(found);
    if (!randomTargetPicked && Behavior().GetRandomTargetOnStart && !targets.empty()) {
        // The flag is set before the entry is tested, so an empty entry uses up the pick as well.
        // A successful pick replaces whatever the search above has just found.
        randomTargetPicked = true;
        const int pick = world().random().Range(0, static_cast<int>(targets.size()));
        if (engine::Transform* t = targets[static_cast<std::size_t>(pick)].Get()) SetTarget(t);
    }
    // Looking and Following make no sense without someone to look at or follow, so these two
    // states fall back to Searching; other states are left alone.
    if (!HasATarget() && (AgentState == AIAgentState::Looking || AgentState == AIAgentState::Following))
        SetState(AIAgentState::Searching);
}

void kx_AIShooterAgent::CheckCloserEnemies() {
    if (!Behavior().checkEnemysWhenHaveATarget || targets.empty() || now_ < nextEnemyCheckTime) return;
    // Refreshed here because the margin test below and SetSpeedByDistance read the stored distance
    // instead of measuring it.
    cachedTargetDistance_ = TargetDistance();
    engine::Transform* self = CachedTransform();
    const engine::Vec3 position = self->position();
    for (const auto& candidate : targets) {
        engine::Transform* t = candidate.Get();
        if (!t || t == Target.Get() || IsDeadName(t->gameObject()->name())) continue;
        const float d = engine::Vec3::Distance(t->position(), position);
        // The margin stops the bot from flipping between enemies at similar distances. With the
        // current target at 20, one at 14 passes and one at 15 does not, since 20 - 5 = 15 is
        // already excluded.
        if (d >= Soldier().limitRange || d >= cachedTargetDistance_ - kCloserEnemyMargin) continue;
        const float angle =
            engine::Vec3::SignedAngle(self->forward(), t->position() - position, engine::Vec3::Up());
        // The angle is signed around the up axis, so both sides need a test: an enemy 50 degrees
        // to the left passes, one at 55 or more on either side is skipped.
        if (angle <= -kCloserEnemyAngle || angle >= kCloserEnemyAngle) continue;
        SetTarget(t);
        // The pause starts with a switch. A scan that changes nothing leaves the time alone, so
        // the next slow update scans again.
        nextEnemyCheckTime = now_ + kCloserEnemyInterval;
    }
}

void kx_AIShooterAgent::CheckLineOfFire() {
    if (!isMaster || !HasATarget()) {
        ObstacleBetweenTarget = false;
        return;
    }
    engine::Transform* self = CachedTransform();
    const engine::Vec3 targetPosition = TargetPosition();
    // In the bot's local space x is the sideways offset, whichever way the bot faces. An offset of
    // 1.5 sets playerInFront, while 2.0 lies just outside the open range.
    const float x = self->InverseTransformPoint(targetPosition).x;
    playerInFront = x > -kFrontHalfWidth && x < kFrontHalfWidth;
    const engine::Vec3 from = aiWeapon_ ? aiWeapon_->GetFirePosition() : self->position();
    // Characters never block the line: neither hit-box nor character-root layers are obstacles, so a
    // bot on the master sees remote players and other bots as well as the master's own character.
    std::uint32_t mask = ObstaclesLayer & ~(1u << Zarn::Content::kPlayerLayer);
    if (const kx_GameData* data = kx_GameData::Instance(); data && data->tagsAndLayersSettings) {
        // The two settings are bit masks already and are cleared as they are, whereas kPlayerLayer
        // above is a layer number and has to be shifted into a bit first.
        mask &= ~data->tagsAndLayersSettings->LocalPlayerRootLayer;
        mask &= ~data->tagsAndLayersSettings->RemotePlayerRootLayer;
    }
    engine::RaycastHit hit;
    bool blocked = false;
    if (engine::Physics::Linecast(from, targetPosition, hit, mask, engine::QueryTriggerInteraction::Ignore)) {
        engine::Transform* root = RootOf(hit.transform());
        // Something was hit, but it does not count as an obstacle if its root object carries the
        // "Player" tag. If the ray hits nothing, `blocked` keeps its initial false.
        blocked = !root || root->gameObject()->tag() != "Player";
    }
    ObstacleBetweenTarget = blocked;
    if (blocked != lastObstacleState) {
        const bool previous = lastObstacleState;
        // The stored state is updated before the call, so the handler runs once per change and not
        // on each slow update with the same result.
        lastObstacleState = blocked;
        OnLineOfFireChanged(previous);
    }
}

// `previous` is the blocked state before the change, so true means the line has just become free
// and false that it has just been blocked.
void kx_AIShooterAgent::OnLineOfFireChanged(bool previous) {
    if (previous) {
        if (HasATarget() && TargetDistance() > 5.0f)
            Invoke(kLookAlongPathInvoke, kPathLookDelay, [this] { LookAlongPath(); });
    } else if (AgentState == AIAgentState::Following) {
        CancelInvoke(kLookAlongPathInvoke);
    }
}

void kx_AIShooterAgent::LookAlongPath() {
    if (LookingAt == AILookAt::PathToTarget) return;
    LookingAt = AILookAt::PathToTarget;
    lookDirty = true;
}

void kx_AIShooterAgent::CheckTargets() {
    // Clears the reference on this peer without sending anything; KillTheTarget is the variant
    // that also tells the others.
    if (Target && IsDeadName(Target->gameObject()->name())) Target.Reset(nullptr);
}

void kx_AIShooterAgent::UpdateTargetList() {
    // The list is left alone while the bot has a target. CheckTargets or KillTheTarget has to
    // clear a dead one first, or the call does nothing.
    if (HasATarget()) return;
    if (kx_AIManangerBase* manager = kx_AIManangerBase::Instance()) manager->GetTargetsFor(this, targets);
    // Target searches read the name of the aim object to tell the dead from the living, so a
    // living bot's aim object gets its plain name back here. The bot's own transform is left out
    // because SetAIName already names that object.
    if (engine::Transform* aim = AimTarget(); aim && aim != CachedTransform())
        aim->gameObject()->SetName(AIName().empty() ? gameObject()->name() : AIName());
}

// Falls back in steps when there is no target: the world origin in a one-team mode or with an
// empty list, then the nearest living enemy, and at last a point 3 units ahead. A bot at the
// origin facing +z would get (0, 0, 3).
engine::Vec3 kx_AIShooterAgent::TargetPosition() {
    if (Target) return Target->position();
    if (isOneTeamMode() || targets.empty()) return engine::Vec3::Zero();
    if (engine::Transform* nearest = GetNearestPlayer()) return nearest->position();
    engine::Transform* self = CachedTransform();
    return self->position() + self->forward() * 3.0f;
}

float kx_AIShooterAgent::TargetDistance() {
    // Without a target this measures to the fallback point of TargetPosition, possibly the world
    // origin, so the value means an enemy's distance only while HasATarget() holds.
    return engine::Vec3::Distance(CachedTransform()->position(), TargetPosition());
}

std::shared_ptr<ZarnPlayer> kx_AIShooterAgent::BotZarnActor() {
    // Found by name and then kept. A failed lookup is repeated on the next call, but once an actor
    // is found, a later change of AIName does not lead to a new lookup.
    if (!botZarnActor_) {
        if (kx_GameManager* manager = kx_GameManager::Instance())
            botZarnActor_ = manager->GetZarnPlayer(AIName());
    }
    return botZarnActor_;
}

// ---- movement -----------------------------------------------------------------------------------

bool kx_AIShooterAgent::PathComplete() const {
    engine::NavMeshAgent* agent = Agent();
    if (!agent || !agent->enabled()) return false;
    // While a path is still being computed its remaining distance says nothing about arrival, so
    // the pending test comes first.
    return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance();
}

bool kx_AIShooterAgent::HasPath() const {
    engine::NavMeshAgent* agent = Agent();
    // A pending path counts too, so that a caller does not take a destination it has just set for
    // a missing path.
    return agent && agent->enabled() && (agent->hasPath() || agent->pathPending());
}

bool kx_AIShooterAgent::Throttled() const {
    return now_ - lastDestinationTime < kDestinationThrottle;
}

void kx_AIShooterAgent::SetDestination(const engine::Vec3& point, float stoppingDistance, bool throttled) {
    // Throttled callers may repeat their wish each frame; an order gets through once two seconds
    // have passed since the last one. HeadFor passes false and skips this wait.
    if (throttled && Throttled()) return;
    engine::NavMeshAgent* agent = Agent();
    if (!agent || !agent->enabled()) return;
    agent->SetStoppingDistance(stoppingDistance);
    agent->SetDestination(point);
    // Recorded after the early returns, so a refused order does not restart the wait.
    lastDestinationTime = now_;
}

void kx_AIShooterAgent::HeadFor(const engine::Vec3& point, float stoppingDistance) {
    SetDestination(point, stoppingDistance, false);
}

void kx_AIShooterAgent::HoldPosition(float seconds) {
    SetState(AIAgentState::HoldingPosition);
    // The hold works by moving the last order into the future. HoldPosition(5) at time 10 stores
    // 15, and Throttled() stays true until 17, the hold plus the usual two seconds. An unthrottled
    // order sets the time back to now and so ends the hold.
    lastDestinationTime = now_ + seconds;
}

void kx_AIShooterAgent::SetSpeed(float speed) {
    engine::NavMeshAgent* agent = Agent();
    if (!agent) return;
    // The posture comes from the animator parameter, not from IsCrouch. While it is set, the
    // requested speed is ignored, so a walk or run order cannot make a crouched bot slide along at
    // full pace.
    const bool crouched = animator_ && animator_->GetBool(kCrouchParameter);
    agent->SetSpeed(crouched ? kCrouchedSpeed : speed);
}

void kx_AIShooterAgent::SetSpeedByDistance() {
    // Uses the stored distance, so the choice between running and walking is as fresh as its last
    // refresh.
    if (HasATarget() && cachedTargetDistance_ > Soldier().mediumRange)
        SetSpeed(Soldier().runSpeed);
    else
        SetSpeed(Soldier().walkSpeed);
}

void kx_AIShooterAgent::SetCrouch(bool crouch) {
    // A change is accepted at most once per half second, which stops the pose from flickering and
    // limits the number of messages.
    if (crouch == IsCrouch || now_ - lastCrouchChange < kCrouchInterval) return;
    lastCrouchChange = now_;
    // A crouch request is turned into standing while the bot looks around or follows. It still
    // counts as a change for the half-second limit.
    const bool value = crouch && AgentState != AIAgentState::Looking && AgentState != AIAgentState::Following;
    // The parameter has to be written before SetSpeed, which reads it back. In the other order a
    // bot standing up would still be held to the crouched speed.
    if (animator_) animator_->SetBool(kCrouchParameter, value);
    SetSpeed(value ? Soldier().crounchSpeed : Soldier().walkSpeed);
    // A refused crouch ends here: for a standing bot in Following, `value` is false and so is
    // IsCrouch, and no message goes out.
    if (value == IsCrouch) return;
    net::Table data;
    data.Set(ShooterBotKeys::Type, net::Value(static_cast<std::uint8_t>(AIRemoteCallType::CrouchState)));
    data.Set(ShooterBotKeys::State, net::Value(value));
    SendToOthers(data);
    IsCrouch = value;
}

bool kx_AIShooterAgent::Probability(float p) {
    // With a draw of 0.25, a probability of 0.3 succeeds and one of 0.2 fails.
    return p >= world().random().Value();
}

void kx_AIShooterAgent::TriggerFire(FireReason reason) {
    // A bot that shoots while looking along its path has to turn to the target. The dirty flag
    // makes UpdateLook take up the new mode on its next run instead of waiting for the interval.
    if (LookingAt == AILookAt::Path) {
        LookingAt = AILookAt::Target;
        lookDirty = true;
    }
    if (aiWeapon_) aiWeapon_->Fire(reason);
}

// ---- look ---------------------------------------------------------------------------------------

void kx_AIShooterAgent::SetLookAtState(AILookAt mode) {
    if (mode == LookingAt) return;
    // While an obstacle hides the target, a bot looking along the path to it keeps doing so
    // instead of staring at the wall.
    if (mode == AILookAt::Target && LookingAt == AILookAt::PathToTarget && ObstacleBetweenTarget) return;
    LookingAt = mode;
    lookDirty = true;
}

// Works at two rates: the look point and the wanted yaw are recomputed every few frames or when
// marked dirty, while the turn towards them is smoothed on each call. It runs on the master alone.
void kx_AIShooterAgent::UpdateLook() {
    if (!isMaster) return;
    engine::Transform* self = CachedTransform();
    kx_AIManangerBase* manager = kx_AIManangerBase::Instance();
    // The lower bound of 1 guards the modulo below against division by zero, should the manager
    // return 0.
    const int every = std::max(1, manager ? manager->UpdateBotsLookAtEach() : 50);
    if (lookDirty || engine::Time::frameCount() % every == 0) {
        const engine::Vec3 position = self->position();
        // Target, HitDirection and PathToTarget last only as long as there is a target; without
        // one, the next recomputation returns to Path.
        if (!HasATarget()) LookingAt = AILookAt::Path;
        engine::Vec3 point = lookAtPosition_;
        switch (LookingAt) {
            case AILookAt::Target:
                point = TargetPosition() + engine::Vec3(0.0f, kLookRaise, 0.0f);
                lookAtDirection_ = point - position;
                break;
            case AILookAt::Path:
            case AILookAt::PathToTarget: {
                // Without corners (no path, or just arrived) the previous look point stays.
                engine::NavMeshAgent* agent = Agent();
                const engine::NavMeshPath path =
                    agent && agent->enabled() ? agent->path() : engine::NavMeshPath{};
                if (!path.corners.empty()) {
                    // The first corner is where the path starts, so the second is the next point
                    // to walk to. The first is used when it is the only one.
                    const engine::Vec3 corner = path.corners.size() > 1 ? path.corners[1] : path.corners[0];
                    // The corner's own height is ignored to keep the gaze level: a bot at height 1
                    // with its next corner at (4, 0, 6) looks at (4, 1.2, 6).
                    point = engine::Vec3(corner.x, position.y + kPathLookRaise, corner.z);
                }
                lookAtDirection_ = point - position;
                break;
            }
            case AILookAt::HitDirection:
                point = hitPoint;
                lookAtDirection_ = point - position;
                if (lookAtDirection_.SqrMagnitude() == 0.0f)
                    lookAtDirection_ = position + self->forward() * 10.0f;
                break;
        }
        // For a point closer than 3 units the head bone's height replaces the point's own, and the
        // direction is rebuilt so that both values still agree. Without a head bone the height
        // stays.
        if (engine::Vec3::Distance(point, position) < kNearLookDistance) {
            point.y = headBone_ ? headBone_->position().y : point.y;
            lookAtDirection_ = point - position;
        }
        lookAtPosition_ = point;
        targetEuler = self->localEulerAngles();
        engine::Vec3 flat = lookAtDirection_;
        // Only the yaw is replaced, so a high or low look point does not tip the whole body. A
        // zero direction has no rotation, and the current yaw is kept for it.
        if (flat.SqrMagnitude() > 0.0f) targetEuler.y = engine::Quat::LookRotation(flat).EulerAngles().y;
        lookDirty = false;
    }
    // The factor is a share of the remaining turn: a frame of 0.02 s with a smoothing of 10 covers
    // a fifth of it, so the bot turns fast at first and then eases in.
    self->SetLocalRotation(engine::Quat::Slerp(self->localRotation(), engine::Quat::Euler(targetEuler),
                                               frameTime_ * Soldier().rotationSmoothing));
}

// ---- messages -----------------------------------------------------------------------------------

void kx_AIShooterAgent::Respawn() {
    // Changes nothing itself. The message goes to all peers including this one, and ApplyRespawn
    // does the work on arrival. Receivers accept it from the master alone, so a call on another
    // peer has no effect.
    net::NetworkView* view = NetView();
    if (!view) return;
    net::Table data;
    data.Set(ShooterBotKeys::Type, net::Value(static_cast<std::uint8_t>(AIRemoteCallType::Respawn)));
    view->RPC(kRPCShooterBot, net::RpcTarget::All, net::Value(data));
}

void kx_AIShooterAgent::ApplyRespawn() {
    if (engine::NavMeshAgent* agent = Agent()) agent->SetIsStopped(false);
    if (aiHealth_) aiHealth_->SetHealth(100, true);
    // The bot stays idle for the pause on each peer that gets the message, until
    // ResumeAfterRespawn sets the flag again.
    canAct = false;
    Target.Reset(nullptr);
    Invoke(kResumeInvoke, kRespawnPause, [this] { ResumeAfterRespawn(); });
    // From here on the bot is moved, which is the master's task. The health and the pause above
    // apply to all peers.
    if (!isMaster) return;
    kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance();
    kx_SpawnPointBase* point = spawns ? spawns->GetSequentialSpawnPoint(AITeam) : nullptr;
    // Without a spawn point the bot comes back to life where it stands.
    if (!point) return;
    engine::Vec3 position;
    engine::Quat rotation;
    point->GetSpawnPosition(position, rotation);
    // The agent keeps its own position on the mesh, so it has to be warped; moving the transform
    // alone could let it pull the bot back. The transform is then set as well, which also applies
    // the rotation.
    if (engine::NavMeshAgent* agent = Agent(); agent && agent->enabled()) agent->Warp(position);
    CachedTransform()->SetPositionAndRotation(position, rotation);
}

void kx_AIShooterAgent::ResumeAfterRespawn() {
    // The timer is asked again instead of just setting true, because the match time may have
    // stopped during the pause.
    canAct = TimeStarted();
}

void kx_AIShooterAgent::CountMessage(AIRemoteCallType type) {
    for (NetworkMessagesCount& entry : networkMessagesCounts) {
        if (entry.CallType == type) {
            ++entry.Count;
            return;
        }
    }
    // RPCShooterBot checks the type's range before counting, so the list stays as short as the
    // enum and a linear search is enough.
    networkMessagesCounts.push_back({type, 1});
}

int kx_AIShooterAgent::MessagesReceived(AIRemoteCallType type) const {
    for (const NetworkMessagesCount& entry : networkMessagesCounts) {
        if (entry.CallType == type) return entry.Count;
    }
    return 0;
}

void kx_AIShooterAgent::RPCShooterBot(net::Value data, const net::MessageInfo& info) {
    // Every legitimate sender is the master: a destroy or a respawn from anyone else would reach every
    // bot on every peer.
    const net::Player* master = Network().MasterClient();
    // The sender is compared with the current master as the session reports it, not with the
    // isMaster copy, which only tells whether this peer is the master. With no known master the
    // message is refused.
    if (!master || master->actorNumber != info.senderActor) {
        engine::Log::Warning(engine::Str(kRPCShooterBot, kNotFromMasterLog, info.senderActor, "."));
        return;
    }
    const net::Table* table = data.TryGet<net::Table>();
    std::uint8_t type = 0;
    // The range check has to precede the cast: 3 is the highest known kind, and a 4 is refused
    // here. A kind added after Respawn in the enum needs this bound raised too, or its messages
    // are dropped.
    if (!table || !table->TryGet(ShooterBotKeys::Type, type) ||
        type > static_cast<std::uint8_t>(AIRemoteCallType::Respawn)) {
        engine::Log::Warning(engine::Str(kRPCShooterBot, " was ignored: no known \"type\"."));
        return;
    }
    const auto kind = static_cast<AIRemoteCallType>(type);
    // Counted before the kind's own fields are read, so a message with a missing field still shows
    // up in MessagesReceived.
    CountMessage(kind);
    switch (kind) {
        case AIRemoteCallType::SyncTarget:
            SyncTargetReceived(*table);
            break;
        case AIRemoteCallType::CrouchState: {
            bool state = false;
            if (!table->TryGet(ShooterBotKeys::State, state)) {
                engine::Log::Warning(engine::Str(kRPCShooterBot, " was ignored: no crouch \"state\"."));
                return;
            }
            if (animator_) animator_->SetBool(kCrouchParameter, state);
            break;
        }
        case AIRemoteCallType::Respawn:
            ApplyRespawn();
            break;
        case AIRemoteCallType::DestroyBot:
            DestroyBot(*table, info);
            break;
    }
}

void kx_AIShooterAgent::SyncTargetReceived(const net::Table& data) {
    std::int32_t viewId = -1;
    // A missing id is an error and leaves the target alone, although viewId starts at -1. Clearing
    // the target takes an explicit -1 in the message.
    if (!data.TryGet(ShooterBotKeys::ViewID, viewId)) {
        engine::Log::Warning(engine::Str(kRPCShooterBot, " was ignored: no target \"viewID\"."));
        return;
    }
    if (viewId == -1) {
        Target.Reset(nullptr);
        return;
    }
    net::NetworkView* view = Network().FindView(viewId);
    if (!view) {
        engine::Log::Info(TextUtility::Format(kNoTargetViewLog, std::to_string(viewId)));
        // The id may belong to an object that does not exist on this peer. The previous target is
        // then kept, not cleared.
        return;
    }
    // The id names a network view, so this peer's Target becomes the root transform, while on the
    // master it can be an aim point further down in the same character. Positions read from it can
    // therefore differ in height.
    Target.Reset(RootOf(view->transform()));
}

void kx_AIShooterAgent::DestroyBot(const net::Table& data, const net::MessageInfo& info) {
    // The presence of the key decides and its value is not read. In this case the master removes
    // the object through the session and the other peers just wait for that.
    if (data.Has(ShooterBotKeys::Instant)) {
        if (Network().IsMasterClient()) kx_NetSession::Destroy(gameObject());
        return;
    }
    engine::Vec3 direction = engine::Vec3::Zero();
    // The direction is optional: if the key is missing, the zero vector stays and the ragdoll
    // falls without a push direction.
    data.TryGet(ShooterBotKeys::Direction, direction);
    // A single NaN or infinite component would spread through the physics of the ragdoll, so (1,
    // NaN, 0) is replaced as a whole by (0, 0, 0).
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z))
        direction = engine::Vec3::Zero();
    const bool explosion = data.Has(ShooterBotKeys::Explosion);
    if (kx_AIShooterReferences* refs = References()) {
        if (kx_AIAnimationBase* animation = refs->aiAnimation.Get()) animation->Ragdoll(direction, explosion);
    }
    const kx_GameData* config = kx_GameData::Instance();
    const float respawnTime = config ? config->PlayerRespawnTime : 5.0f;
    // With a respawn time of 5 seconds, a death message more than 6 seconds old is reported. The
    // ragdoll has been started all the same.
    if (Network().Time() - info.timestamp > respawnTime + 1.0f) engine::Log::Warning(kLateDeathLog);
    // Two seconds after the respawn time the dead bot should have been removed. If this still
    // runs, a warning is logged, except in modes where the dead wait for the end of the round and
    // a body may stay that long.
    Invoke(kWarnNotDestroyedInvoke, respawnTime + 2.0f, [this] {
        const GameModeSettings* mode = PlayerPropertyExtensions::GetGameModeSettings(GetGameMode());
        if (!mode || mode->onRoundStartedSpawn != OnRoundStartedSpawn::WaitUntilRoundFinish)
            engine::Log::Warning(kNotDestroyedLog);
    });
}

void kx_AIShooterAgent::OnPlayerConnected(const net::Player& player) {
    // Asks the session directly instead of using isMaster, so the answer is right even before Init
    // has run after a change of master.
    if (!Network().IsMasterClient()) return;
    const net::Player* local = LocalPlayer();
    if (local && local->actorNumber == player.actorNumber) return;
    if (net::NetworkView* view = NetView())
        view->RPC(kRpcSyncHealthRpc, &player, static_cast<std::int32_t>(Health()));
}

void kx_AIShooterAgent::OnDeath() {
    // Otherwise a look change scheduled while the bot lived could still take effect after its
    // death.
    CancelInvoke(kLookAlongPathInvoke);
}

// ---- hub events ---------------------------------------------------------------------------------

void kx_AIShooterAgent::OnLocalPlayerSpawned() {
    if (isOneTeamMode()) return;
    // The name plate is switched on for team-mates alone; an enemy's plate is left as it is.
    if (AITeam != GetTeamEnum(LocalPlayer())) return;
    if (kx_AIShooterReferences* refs = References()) {
        if (kx_NamePlateBase* plate = refs->namePlateDrawer.Get()) plate->SetEnabled(true);
    }
}

void kx_AIShooterAgent::OnTimeStateChanged() {
    kx_GameManager* manager = kx_GameManager::Instance();
    // Without a game manager the match counts as not waiting, and the timer alone decides.
    const bool waiting = manager && manager->GameMatchState == MatchState::Waiting;
    canAct = !waiting && TimeStarted();
    // The list is asked for again when the match time starts, since the enemies may have changed
    // while the bot was waiting.
    UpdateTargetList();
}

void kx_AIShooterAgent::OnMatchStateChanged(MatchState state) {
    // These two states allow the bot to act but do not force it: the match time must be running as
    // well. Any other state stops the bot at once.
    if (state == MatchState::Playing || state == MatchState::Finishing)
        canAct = TimeStarted();
    else
        canAct = false;
}
