// NavMeshAgent: the agent component's settings, path requests and read-outs over its crowd slot.
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// Holds an agent's settings and gives access to its slot in the navigation crowd. Enabling
// registers the agent with the world's NavImpl, and the shared AgentState then links the two
// through its owner and slot index. Read-outs fetch the Detour agent through that link and fall
// back to a neutral value when there is none. Setters check and store a value, and those that
// concern the crowd pass it on through ParamsChanged. The crowd works with feet positions, so
// baseOffset_ is added or taken away wherever a position crosses over.
NavMeshAgent::NavMeshAgent() : state_(std::make_unique<detail::AgentState>()) {}

// Defaulted here because deleting state_ needs the full AgentState type from NavInternal.h.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    world().Service<NavigationWorld>().impl().Add(this);
}

void NavMeshAgent::OnDisable() {
    // The owner is null once the navigation world is gone, and there is then nothing to leave.
    if (detail::NavImpl* impl = state_->owner) impl->Remove(this);
}

// An enabled agent without a mesh has an owner but index -1, so both are checked.
bool NavMeshAgent::isOnNavMesh() const {
    return state_->owner && state_->index >= 0;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!isOnNavMesh()) {
        Log::Warning(
            Str("SetDestination can only be called on an active agent that has been placed on a navigation "
                "mesh ('",
                Name(), "')."));
        return false;
    }
    if (!IsFinite(target) || !state_->owner->RequestTarget(this, target)) {
        Log::Warning(
            Str("SetDestination: no navigation mesh point near ", target, " for agent '", Name(), "'."));
        return false;
    }
    return true;
}

// The flags are cleared even off the mesh; otherwise the next bake could plan the old target
// again.
void NavMeshAgent::ResetPath() {
    state_->hasTarget = false;
    state_->hasDestination = false;
    if (isOnNavMesh()) state_->owner->crowd->resetMoveTarget(state_->index);
}

// Needs a crowd but not a slot, so it can also bring an agent onto the mesh. The old destination
// is dropped before placing, so it is lost even when the warp fails.
bool NavMeshAgent::Warp(const Vec3& position) {
    detail::NavImpl* impl = state_->owner;
    if (!impl || !impl->crowd || !IsFinite(position)) return false;
    state_->hasTarget = false;
    state_->hasDestination = false;
    return impl->Place(this, position - Vec3(0, baseOffset_, 0), false);
}

bool NavMeshAgent::pathPending() const {
    const dtCrowdAgent* ag = state_->owner ? state_->owner->CrowdAgent(this) : nullptr;
    if (!ag || !state_->hasTarget) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// False both while the plan is pending and after it has failed; only a valid corridor counts.
bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = state_->owner ? state_->owner->CrowdAgent(this) : nullptr;
    return ag && state_->hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
    // Infinity keeps a test such as "remaining <= stopping distance" false until a path is known.
    if (pathPending() || !state_->hasDestination || !isOnNavMesh()) return Mathf::Infinity;
    // With a destination but no live path, this is the straight line from the feet.
    if (!hasPath()) return Vec3::Distance(nextPosition() - Vec3(0, baseOffset_, 0), destination_);
    NavMeshPath p;
    p.corners = state_->owner->Corners(this);
    return p.Length();
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = state_->owner ? state_->owner->CrowdAgent(this) : nullptr;
    return ag ? detail::FromDt(ag->vel) : Vec3::Zero();
}

Vec3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = state_->owner ? state_->owner->CrowdAgent(this) : nullptr;
    // nvel is the velocity picked by obstacle avoidance, before the acceleration limit turns it
    // into vel.
    return ag ? detail::FromDt(ag->nvel) : Vec3::Zero();
}

Vec3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = state_->owner ? state_->owner->CrowdAgent(this) : nullptr;
    if (!ag) return transform()->position();
    // With nowhere to steer, the agent's own feet position is returned.
    if (!hasPath() || ag->ncorners == 0) return detail::FromDt(ag->npos);
    return detail::FromDt(ag->cornerVerts);
}

Vec3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = state_->owner ? state_->owner->CrowdAgent(this) : nullptr;
    return ag ? detail::FromDt(ag->npos) + Vec3(0, baseOffset_, 0) : transform()->position();
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath p;
    if (!hasPath()) return p;
    p.corners = state_->owner->Corners(this);
    p.status = pathStatus_;
    return p;
}

void NavMeshAgent::ParamsChanged() {
    // Stopping sends a top speed of 0 and leaves speed_ alone, so resuming restores it and the
    // path is kept.
    if (isOnNavMesh()) state_->owner->UpdateParams(this, isStopped_ ? 0.0f : speed_);
}

void NavMeshAgent::SetSpeed(float v) {
    // The negated comparison also refuses NaN. Bad values are ignored and the old speed stays.
    if (!(v >= 0) || !std::isfinite(v)) return;
    speed_ = v;
    ParamsChanged();
}

void NavMeshAgent::SetAngularSpeed(float v) {
    if (!(v >= 0) || !std::isfinite(v)) return;
    // Not passed on, as Detour's agent parameters have no turning speed; the same goes for the
    // stopping distance.
    angularSpeed_ = v;
}

void NavMeshAgent::SetAcceleration(float v) {
    if (!(v >= 0) || !std::isfinite(v)) return;
    acceleration_ = v;
    ParamsChanged();
}

void NavMeshAgent::SetStoppingDistance(float v) {
    if (!(v >= 0) || !std::isfinite(v)) return;
    stoppingDistance_ = v;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    ParamsChanged();
}

void NavMeshAgent::SetRadius(float r) {
    if (!(r > 0) || !std::isfinite(r)) {
        Log::Warning(Str("A navigation agent radius must be above 0, not ", r, " ('", Name(), "')."));
        return;
    }
    radius_ = r;
    ParamsChanged();
}

void NavMeshAgent::SetHeight(float h) {
    if (!(h > 0) || !std::isfinite(h)) {
        Log::Warning(Str("A navigation agent height must be above 0, not ", h, " ('", Name(), "')."));
        return;
    }
    height_ = h;
    ParamsChanged();
}

void NavMeshAgent::SetBaseOffset(float o) {
    if (!std::isfinite(o)) return;
    baseOffset_ = o;
    // The transform stays put and the recorded feet move: at y = 5, an offset of 1 puts them at 4.
    if (isOnNavMesh()) state_->feet = transform()->position() - Vec3(0, baseOffset_, 0);
}

void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType t) {
    avoidance_ = t;
    ParamsChanged();
}

void NavMeshAgent::SetAreaMask(int mask) {
    areaMask_ = mask;
    ParamsChanged();
}

}  // namespace engine
