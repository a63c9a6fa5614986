// kx_AIShooterAgent decisions: what a bot on the master does per state and distance band, cover taking
// and switching, a target out of range, wandering and the reaction to a hit.
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/kx_AICoverPointBase.h"
#include "game/bots/kx_AIShooterAgent.h"
#include "game/player/kx_PlayerHealthManagerBase.h"

using namespace Zarn::Runtime::AI;

namespace {
// Turns a bot's state, health and distance to its target into movement, cover, look and fire on
// the master. UpdateEngagement and UpdateCovering are the two throttled passes: the first sorts
// the distance into bands and hands over to chasing, medium-range fighting or the out-of-range
// reaction, the second handles a bot already in cover. Both lead into TakeCover, HeadFor and
// TriggerFire. They share AgentState, cachedTargetDistance_, lastCoverTime and updateInterval, so
// a step that writes one of these can change the branch the next pass takes.
constexpr float kContactDistance = 1.0f;
constexpr float kHoldDistance = 15.0f;
constexpr float kHoldSeconds = 10.0f;
constexpr float kForcedFireDistance = 12.0f;
constexpr float kCoverRefreshPause = 5.0f;
constexpr float kMinCoverTargetDistance = 7.0f;
constexpr float kAgressiveCoverLimit = 20.0f;
constexpr float kCoverSearchRadius = 30.0f;
constexpr float kWanderCoverRadius = 20.0f;
constexpr float kObjectiveRange = 30.0f;
constexpr int kMaxCoverSwitches = 4;
constexpr int kOutOfRangeRepathFrames = 300;
constexpr int kUpperStateIdleOutOfRange = 4;
}  // namespace

// Works only on frames whose number divides by updateInterval, so the interval must stay above
// zero. Target is read directly, so call this only while there is one. With closeRange 10,
// mediumRange 25 and limitRange 100, a distance of 10 chases, 18 fights at medium range, 25 and 60
// use the far variant, and 100 is out of range.
void kx_AIShooterAgent::UpdateEngagement() {
    if (engine::Time::frameCount() % updateInterval != 0) return;
    if (!InObjectiveRange()) {
        Wander(true);
        return;
    }
    const kx_AISoldierSettings& soldier = Soldier();
    cachedTargetDistance_ = engine::Vec3::Distance(Target->position(), CachedTransform()->position());
    if (cachedTargetDistance_ >= soldier.limitRange) {
        OnTargetOutOfRange();
    } else if (cachedTargetDistance_ > soldier.closeRange && cachedTargetDistance_ < soldier.mediumRange) {
        // Set before the call, so that HoldOrRetreat can still lower it to 1.
        updateInterval = 4;
        SetDebugState(3, true);
        UpdateMediumRange(false);
    } else if (cachedTargetDistance_ <= soldier.closeRange) {
        updateInterval = 2;
        SetDebugState(4, true);
        ChaseTarget();
    } else {
        SetDebugState(5, true);
        UpdateMediumRange(true);
        updateInterval = 1;
    }
}

// The hostage objective (the nearest hostage still waiting) does not exist until the hostage mode
// does; without it every bot is in range.
bool kx_AIShooterAgent::InObjectiveRange() {
    return true;
}

// A health of 49 qualifies and 50 does not. UpdateMediumRange then treats the bot as if it were
// Following, whatever its state.
bool kx_AIShooterAgent::ForceFollowAtHalfHealth() {
    return Health() < 50 && Behavior().forceFollowAtHalfHealth;
}

// The far flag becomes the refresh argument of TakeCover: in the far band a new cover is looked up
// only after the bot has arrived, in the nearer band on each call.
void kx_AIShooterAgent::UpdateMediumRange(bool far) {
    if (AgentState == AIAgentState::Following || ForceFollowAtHalfHealth()) {
        const bool took = TakeCover(far, AIAgentCoverArea::ToPoint);
        if (!took || Behavior().maxCoverTime <= now_ - lastCoverTime || coverLimitReached) {
            if (TargetDistance() <= kContactDistance) {
                TakeCover(true, AIAgentCoverArea::ToRandomPoint);
                SetDebugState(35);
            } else {
                ChaseTarget();
                SetDebugState(18);
            }
        } else {
            // In kx_AIShooterAttack::Fire a forced shot keeps the gun's plain fire rate, while an
            // OnMove shot waits two to five times as long. A target at 11 units gets the first,
            // one at 12 the second.
            TriggerFire(TargetDistance() < kForcedFireDistance ? FireReason::Forced : FireReason::OnMove);
            SetCrouch(true);
            SetDebugState(19);
        }
    } else if (AgentState != AIAgentState::Covering) {
        // Reached in states other than Following and Covering, such as Looking or Searching.
        HoldOrRetreat();
    } else if (now_ - lastCoverTime >= kCoverRefreshPause && TargetDistance() >= kMinCoverTargetDistance) {
        TakeCover(true, AIAgentCoverArea::ToPoint);
        SetDebugState(21);
    } else {
        SetDebugState(22);
    }
}

void kx_AIShooterAgent::ChaseTarget() {
    // A covering bot ignores about half of these calls, so it leaves its cover after a random
    // number of passes. In other states the random value is not drawn.
    if (AgentState == AIAgentState::Covering && world().random().Value() > 0.5f) return;
    SetLookAtState(AILookAt::Target);
    SetCrouch(false);
    HeadFor(TargetPosition(), kContactDistance);
    if (TargetDistance() <= kContactDistance) {
        // Zeroing the time of the last cover lets the cool-down test in TakeCover pass once now_
        // is above coverColdDown.
        lastCoverTime = 0;
        SetSpeed(Soldier().walkSpeed);
        if (TakeCover(true, AIAgentCoverArea::ToTarget) && world().random().Value() >= 0.5f) {
            SetDebugState(29);
        } else if (TakeCover(true, AIAgentCoverArea::ToRandomPoint)) {
            SetDebugState(30);
        } else {
            engine::Transform* self = CachedTransform();
            // No cover was taken, so the bot backs off by one unit: at (3, 0, 5) and facing +z it
            // heads for (3, 0, 4).
            SetDestination(self->position() - self->forward(), 0.1f);
            SetDebugState(34);
        }
        // Covering has to be set before StandAndShoot, which would otherwise run its look timer
        // and change the state. StandAndShoot may also crouch the bot, so standing up comes after
        // it.
        SetState(AIAgentState::Covering);
        StandAndShoot();
        SetCrouch(false);
    } else {
        SetSpeedByDistance();
        SetDebugState(33);
    }
    TriggerFire(FireReason::Normal);
}

void kx_AIShooterAgent::HoldOrRetreat() {
    // The next engagement pass runs on the very next frame.
    updateInterval = 1;
    if (TargetDistance() <= kHoldDistance) {
        SetCrouch(false);
        // Within 15 units, a health of 25 runs for cover and 26 stays to fight.
        if (Health() < 26) {
            SetState(AIAgentState::Covering);
            TakeCover(false, AIAgentCoverArea::ToRandomPoint);
            SetSpeed(Soldier().runSpeed);
            StandAndShoot();
            SetDebugState(36);
            return;
        }
        SetState(AIAgentState::HoldingPosition);
        lastDestinationTime = now_ + kHoldSeconds;
        SetDebugState(23);
    } else {
        SetDebugState(35);
    }
    SetSpeedByDistance();
    StandAndShoot();
}

// Ends a hold: with a target the bot goes back to Following, which opens the cover branch of
// UpdateMediumRange, and without one it searches.
void kx_AIShooterAgent::UpdateHolding() {
    SetState(HasATarget() ? AIAgentState::Following : AIAgentState::Searching);
    SetDebugState(37, true);
}

// Outside cover the bot stands in Looking until lookTimer reaches 5, then returns to Following
// without firing on that call, which gives UpdateMediumRange a chance to try for cover. A covering
// bot keeps its state and leaves the timer alone.
void kx_AIShooterAgent::StandAndShoot() {
    if (AgentState != AIAgentState::Covering) {
        if (lookTimer >= 5.0f) {
            SetState(AIAgentState::Following);
            lookTimer = 0;
            return;
        }
        lookTimer += frameTime_;
        SetState(AIAgentState::Looking);
    }
    TriggerFire(FireReason::Normal);
    // Crouches only with a clear view of a target in front; in the other cases the bot stands up.
    SetCrouch(playerInFront && !ObstacleBetweenTarget);
}

// The first half handles a target in front within mediumRange, where the behaviour setting decides
// between staying in cover and advancing. In the second half the target is farther away or not in
// front, and the first matching test wins, so the order of the tests is their priority.
void kx_AIShooterAgent::UpdateCovering() {
    if (engine::Time::frameCount() % updateInterval != 0) return;
    const kx_AISoldierSettings& soldier = Soldier();
    cachedTargetDistance_ = TargetDistance();
    if (cachedTargetDistance_ <= soldier.mediumRange && playerInFront) {
        if (!IsAgressive()) {
            SetState(AIAgentState::Covering);
            if (!HasPath()) {
                TakeCover(false, AIAgentCoverArea::ToPoint);
                SetDebugState(7, true);
            }
        } else if (!HasPath()) {
            SetState(AIAgentState::Following);
            HeadFor(TargetPosition(), kContactDistance);
            SetDebugState(38, true);
        } else {
            // The three checks below are independent and can all act in one pass; this flag only
            // selects the debug code for the case that none did.
            bool applied = false;
            if (!ObstacleBetweenTarget) {
                TriggerFire(FireReason::Forced);
                applied = true;
            }
            if (cachedTargetDistance_ < soldier.mediumRange) {
                SetCrouch(false);
                applied = true;
            }
            if (Health() <= 30 && cachedTargetDistance_ < soldier.closeRange) {
                SetState(AIAgentState::Following);
                // The height of the random offset is dropped, so the destination stays level with
                // the target and moves by at most 0.1 sideways.
                const engine::Vec3 jitter = world().random().InsideUnitSphere() * 0.1f;
                SetDestination(TargetPosition() + engine::Vec3(jitter.x, 0.0f, jitter.z), 5.0f);
                engine::Log::Info(kLowHealthCloseLog);
                SetDebugState(6, true);
                applied = true;
            }
            if (!applied) SetDebugState(39, true);
        }
        TriggerFire(FireReason::OnMove);
    } else {
        const float sinceCover = now_ - lastCoverTime;
        if (cachedTargetDistance_ > soldier.limitRange && sinceCover >= kMinCoverTargetDistance) {
            SetState(AIAgentState::Searching);
            SetCrouch(false);
            TriggerFire(FireReason::OnMove);
            SetDebugState(8, true);
        } else if (hitWhileCovering && !ObstacleBetweenTarget) {
            SetLookAtState(AILookAt::Target);
            TriggerFire(FireReason::Forced);
            const bool coverTimeOver = Behavior().maxCoverTime <= sinceCover;
            // A protective bot changes cover on time alone. Others also need the target beyond
            // mediumRange, so they stay and return fire at a nearer one.
            if (IsProtective() ? coverTimeOver
                               : coverTimeOver && cachedTargetDistance_ > soldier.mediumRange) {
                SwitchCover();
                SetDebugState(9, true);
            }
        } else if (Behavior().maxCoverTime <= sinceCover &&
                   cachedTargetDistance_ >= kMinCoverTargetDistance) {
            SwitchCover();
            TriggerFire(FireReason::OnMove);
            SetDebugState(10, true);
        } else if (playerInFront) {
            SetSpeed(soldier.walkSpeed);
            TriggerFire(FireReason::Forced);
            SetDebugState(11, true);
        } else {
            SetSpeed(soldier.runSpeed);
            StandAndShoot();
            SetLookAtState(AILookAt::Target);
            TriggerFire(FireReason::OnMove);
            SetCrouch(false);
            SetDebugState(12, true);
        }
    }
    // Comes last because the branches above may have stood the bot up: on arrival at a low cover,
    // crouching has to win.
    if (PathComplete() && currentCover && currentCover->Crouch) SetCrouch(true);
}

// Returns true only when the bot has been sent to a cover. Otherwise it is left Following or
// Searching, or, without a target, in its old state. Without refresh the area matters only through
// the origin, and just ToTarget changes that; with refresh, ToRandomPoint also selects the search
// by radius.
bool kx_AIShooterAgent::TakeCover(bool refresh, AIAgentCoverArea area) {
    if (IsAgressive() && cachedTargetDistance_ > kAgressiveCoverLimit) {
        SetState(AIAgentState::Following);
        return false;
    }
    engine::Transform* origin =
        area == AIAgentCoverArea::ToTarget && Target ? Target.Get() : CachedTransform();
    kx_AICovertPointManagerBase* covers = kx_AICovertPointManagerBase::Instance();
    if (refresh) {
        // A bot still on its way keeps its current cover, so repeated refreshes do not make it
        // turn round halfway.
        if (PathComplete() && covers) {
            kx_AICoverPointBase* next = area == AIAgentCoverArea::ToRandomPoint
                                            ? covers->GetCoverOnRadius(origin, kCoverSearchRadius)
                                            : covers->GetCloseCover(origin, currentCover.Get());
            currentCover.Reset(next);
            SetDebugState(13);
        }
    } else {
        currentCover.Reset(covers ? covers->GetCloseCover(origin) : nullptr);
        SetDebugState(14);
    }
    // The cool-down must be exceeded, not just reached: with coverColdDown 5 and the last cover at
    // 100, a call at 105 is refused and one at 105.1 goes through.
    if (currentCover && now_ - lastCoverTime > Behavior().coverColdDown) {
        SetSpeed(playerInFront ? Soldier().walkSpeed : Soldier().runSpeed);
        SetDestination(currentCover->Position(), 0.1f);
        SetState(AIAgentState::Covering);
        lastCoverTime = now_;
        TriggerFire(IsAgressive() ? FireReason::Normal : FireReason::OnMove);
        SetDebugState(15);
        return true;
    }
    // No cover to run to, so the bot closes in on the target. FocusOnSingleTarget later makes
    // OnTargetOutOfRange keep this target instead of dropping it.
    if (HasATarget()) {
        HeadFor(TargetPosition(), kContactDistance);
        SetSpeedByDistance();
        FocusOnSingleTarget = true;
        SetState(AIAgentState::Searching);
        SetDebugState(16);
    } else {
        kx_AICoverPointBase* forced = covers ? covers->GetCloseCoverForced(CachedTransform()) : nullptr;
        if (forced) SetDestination(forced->Position(), 0.1f);
        SetSpeed(world().random().Value() > 0.5f ? Soldier().walkSpeed : Soldier().runSpeed);
        SetDebugState(17);
    }
    return false;
}

// Acts only after arrival, so a run to one cover counts as one switch. Four calls take
// coverSwitches from 0 to 4; the fifth heads for the target, restarts the count and sets
// coverLimitReached, which makes UpdateMediumRange prefer the chase.
void kx_AIShooterAgent::SwitchCover() {
    if (!PathComplete()) return;
    if (coverSwitches < kMaxCoverSwitches) {
        TakeCover(true, AIAgentCoverArea::ToTarget);
        ++coverSwitches;
        return;
    }
    SetState(AIAgentState::Following);
    HeadFor(TargetPosition(), kContactDistance);
    coverSwitches = 0;
    coverLimitReached = true;
}

void kx_AIShooterAgent::OnTargetOutOfRange() {
    // This behaviour returns early, so updateInterval, speed and animation stay as they were.
    if (Behavior().targetOutRangeBehave == AITargetOutRangeBehave::SearchNewNearestTarget) {
        engine::Transform* nearest = GetNearestPlayer();
        if (nearest && nearest != Target.Get()) SetTarget(nearest);
        return;
    }
    updateInterval = 8;
    if (AgentState == AIAgentState::Following || FocusOnSingleTarget) {
        SetDebugState(0, true);
        if (isOneTeamMode()) {
            Wander(true);
        } else {
            engine::NavMeshAgent* agent = Agent();
            // While UpdateEngagement calls this at interval 8, only frames divisible by both 8 and
            // 300 pass the second test, that is every 600th frame. A bot without a path is handled
            // on each call.
            if (!HasPath() || engine::Time::frameCount() % kOutOfRangeRepathFrames == 0) {
                const engine::Vec3 target = TargetPosition();
                // A destination still within one unit of the target is kept, which saves planning
                // the same path again.
                if (!agent || engine::Vec3::Distance(agent->destination(), target) > kContactDistance)
                    HeadFor(target, kContactDistance);
            }
        }
    } else if (AgentState == AIAgentState::Searching) {
        SetDebugState(1, true);
        Wander(true);
    } else {
        SetDebugState(2, true);
        // Dropped before Wander, because an aggressive bot picks the nearest player there only
        // when it has no target.
        Target.Reset(nullptr);
        Wander(false);
        SetState(AIAgentState::Patroling);
    }
    SetSpeed(IsAgressive() ? Soldier().runSpeed : Soldier().walkSpeed);
    // The idle pose is set only between shots, so it does not cut off a firing animation.
    if (aiWeapon_ && !aiWeapon_->IsFiring() && animator_)
        animator_->SetInteger(kUpperStateParameter, kUpperStateIdleOutOfRange);
}

// Picks a random point round the target position, or sometimes a cover, and walks there with the
// gun down. The radius, 5 or 8 while engaged and farRange otherwise, both spreads the point and
// bounds the search for walkable ground.
void kx_AIShooterAgent::Wander(bool engaged) {
    if (!isMaster || isDeath) return;
    const kx_AISoldierSettings& soldier = Soldier();
    float radius = soldier.farRange;
    if (engaged) {
        if (TargetDistance() < soldier.mediumRange) {
            if (!HasATarget()) {
                if (engine::Transform* nearest = GetNearestPlayer()) SetTarget(nearest);
            }
            SetState(IsProtective() ? AIAgentState::Covering : AIAgentState::Looking);
            radius = 5.0f;
            SetDebugState(24);
        } else {
            SetState(IsAgressive() ? AIAgentState::Following : AIAgentState::Searching);
            radius = 8.0f;
            SetDebugState(25);
        }
    } else {
        SetState(AIAgentState::Patroling);
        if (IsAgressive() && !HasATarget()) {
            if (engine::Transform* nearest = GetNearestPlayer()) SetTarget(nearest);
            SetCrouch(false);
        }
        hitWhileCovering = false;
        SetDebugState(26);
    }
    if (LookingAt != AILookAt::Path) {
        LookingAt = AILookAt::Path;
        lookDirty = true;
    }
    if (aiWeapon_) aiWeapon_->SetIsFiring(false);

    // A bot still walking gets a new point only after a while: chosen at 100 with a draw of 3,
    // nextWanderTime is 103 and the path is replaced once now_ passes 108.
    if (!HasPath() || now_ - nextWanderTime > 5.0f) {
        SetDebugState(27);
        engine::Log::Info(kRandomPatrolLog);
        engine::Random& random = world().random();
        engine::Vec3 base = TargetPosition() + random.InsideUnitSphere() * radius;
        if (random.Value() <= Behavior().randomCoverProbability) {
            kx_AICovertPointManagerBase* covers = kx_AICovertPointManagerBase::Instance();
            if (kx_AICoverPointBase* cover =
                    covers ? covers->GetCoverOnRadius(CachedTransform(), kWanderCoverRadius) : nullptr) {
                base = cover->Position();
            }
        }
        if (isOneTeamMode() && !HasATarget()) base += CachedTransform()->position();
        engine::NavMeshHit hit;
        // When no walkable ground is found, the previous destinationPoint stays in force.
        if (engine::NavMesh::SamplePosition(base, hit, radius, 1) && hit.hit) destinationPoint = hit.position;
        nextWanderTime = now_ + static_cast<float>(random.Range(1, 5));
        SetSpeedByDistance();
        SetCrouch(false);
    } else {
        SetDebugState(HasPath() ? 28 : 32);
    }
    SetDestination(destinationPoint, 1.0f, true);
}

// In cover, a hit from a target in front makes the bot stay and sets hitWhileCovering, which
// UpdateCovering answers with forced fire; otherwise it looks for another cover. A bot Following a
// visible target within mediumRange only turns to it, and the rest go for cover.
void kx_AIShooterAgent::OnGetHit(const engine::Vec3& point) {
    hitPoint = point;
    if (AgentState == AIAgentState::Covering) {
        if (playerInFront) {
            hitWhileCovering = true;
            SetLookAtState(AILookAt::HitDirection);
        } else {
            SetLookAtState(AILookAt::Target);
            TakeCover(true, AIAgentCoverArea::ToPoint);
        }
        if (Health() <= 50 && PathComplete()) TakeCover(true, AIAgentCoverArea::ToPoint);
    } else if (AgentState == AIAgentState::Following && TargetDistance() < Soldier().mediumRange &&
               !ObstacleBetweenTarget) {
        SetLookAtState(AILookAt::Target);
    } else {
        TakeCover(false, AIAgentCoverArea::ToPoint);
    }
}
