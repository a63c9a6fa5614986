// Navigation crowd: placing agents, planning their targets and stepping them once per frame.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"

namespace engine::detail {

namespace {

// Search extents handed to Nearest. Those for a goal are five times larger on each axis, so a
// target may lie farther off the mesh than an agent being placed.
const Vec3 kPlaceExtents(2.0f, 4.0f, 2.0f);
const Vec3 kGoalExtents(10.0f, 20.0f, 10.0f);
// Smallest arrival distance, so an agent with a stopping distance of 0 need not hit its goal
// exactly.
constexpr float kArrival = 0.05f;

// Path length still to go, from what the crowd knows: its next corners and, past them, a straight
// line to the end of the corridor.
float KnownRemaining(const dtCrowdAgent* ag) {
    Vec3 at = FromDt(ag->npos);
    float d = 0;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vec3 c = FromDt(&ag->cornerVerts[i * 3]);
        d += Vec3::Distance(at, c);
        at = c;
    }
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return d;
    return d + Vec3::Distance(at, FromDt(ag->corridor.getTarget()));
}

// The crowd slows agents down over the last two radii to the path's end corner (measured flat);
// this is the factor it will apply, so that a chosen speed can be kept through it.
float CrowdSlowDown(const dtCrowdAgent* ag) {
    // Returns 1, no slowing, until the path's end is among the known corners. With a radius of 0.5
    // the range is 1, so an agent 0.25 from the end gets 0.25.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) return 1.0f;
    const float* end = &ag->cornerVerts[(ag->ncorners - 1) * 3];
    const float dx = end[0] - ag->npos[0];
    const float dz = end[2] - ag->npos[2];
    const float range = ag->params.radius * 2.0f;
    return range > 0 ? std::clamp(std::sqrt(dx * dx + dz * dz) / range, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

const dtCrowdAgent* NavImpl::CrowdAgent(const NavMeshAgent* a) const {
    const AgentState& st = *a->state_;
    if (!crowd || st.index < 0) return nullptr;
    return const_cast<dtCrowd*>(crowd.get())->getAgent(st.index);
}

// Gives each distinct area mask one of the crowd's filter slots and reuses it for later agents
// with the same mask. Slots are not given back here, so the limit counts the different masks seen.
// Needs an existing crowd, since a new mask is written into its filter.
int NavImpl::FilterIndex(int mask) {
    for (int i = 0; i < filterCount; ++i) {
        if (filterMasks[i] == mask) return i;
    }
    if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        if (!warnedFilters) Log::Warning("Navigation: too many different agent area masks; using all areas.");
        warnedFilters = true;
        return 0;
    }
    filterMasks[filterCount] = mask;
    MakeFilter(*crowd->getEditableFilter(filterCount), mask);
    return filterCount++;
}

// Builds the complete parameter set from the agent's current properties. It can claim a filter
// slot through FilterIndex, so it must only be called while a crowd exists. `maxSpeed` is separate
// because Update passes a speed adjusted for braking.
dtCrowdAgentParams NavImpl::Params(NavMeshAgent* a, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = a->radius();
    p.height = a->height();
    p.maxAcceleration = a->acceleration();
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = a->radius() * 12.0f;
    p.pathOptimizationRange = a->radius() * 30.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a->obstacleAvoidanceType() != ObstacleAvoidanceType::NoObstacleAvoidance) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // The crowd numbers its avoidance presets from 0, so the agent's value 1 selects preset 0.
        p.obstacleAvoidanceType =
            static_cast<unsigned char>(static_cast<int>(a->obstacleAvoidanceType()) - 1);
    }
    p.separationWeight = 2.0f;
    p.queryFilterType = static_cast<unsigned char>(FilterIndex(a->areaMask()));
    p.userData = a;
    return p;
}

void NavImpl::UpdateParams(NavMeshAgent* a, float maxSpeed) {
    if (!crowd || a->state_->index < 0) return;
    const dtCrowdAgentParams p = Params(a, maxSpeed);
    crowd->updateAgentParameters(a->state_->index, &p);
}

// `owner` makes a second call do nothing and keeps an agent in one navigation at a time. Without a
// crowd the agent is only listed. The crowd works with feet positions, hence the base offset taken
// off the transform's height.
void NavImpl::Add(NavMeshAgent* a) {
    AgentState& st = *a->state_;
    if (st.owner) return;
    st.owner = this;
    agents.push_back(a);
    if (crowd) Place(a, a->transform()->position() - Vec3(0, a->baseOffset(), 0), true);
}

void NavImpl::Remove(NavMeshAgent* a) {
    AgentState& st = *a->state_;
    if (st.owner != this) return;
    Unplace(a);
    st.owner = nullptr;
    st.hasTarget = false;
    st.hasDestination = false;
    agents.erase(std::remove(agents.begin(), agents.end(), a), agents.end());
}

// Index -1 means "not in the crowd", so calling this again has no further effect.
void NavImpl::Unplace(NavMeshAgent* a) {
    AgentState& st = *a->state_;
    if (crowd && st.index >= 0) crowd->removeAgent(st.index);
    st.index = -1;
}

bool NavImpl::Place(NavMeshAgent* a, const Vec3& feet, bool warn) {
    AgentState& st = *a->state_;
    if (!crowd) return false;
    Vec3 nearest;
    // This test comes before Unplace, so when no mesh is near, an agent already in the crowd keeps
    // its old slot.
    if (!Nearest(feet, kPlaceExtents, a->areaMask(), nearest)) {
        if (warn) {
            Log::Warning(Str("Navigation agent '", a->Name(),
                             "' is not close enough to the navigation mesh to be placed (at ", feet, ")."));
        }
        return false;
    }
    // The old slot is freed before a new one is asked for, so a full crowd can still take the
    // agent back. If adding fails, the index stays negative and Update skips the agent.
    Unplace(a);
    const dtCrowdAgentParams p = Params(a, a->isStopped() ? 0.0f : a->speed());
    st.index = crowd->addAgent(ToDt(nearest), &p);
    if (st.index < 0) {
        Log::Warning(Str("Navigation agent '", a->Name(), "' could not join the crowd (at most ", kMaxAgents,
                         " agents)."));
        return false;
    }
    st.feet = nearest;
    if (a->updatePosition()) a->transform()->SetPosition(nearest + Vec3(0, a->baseOffset(), 0));
    // Read back from the transform instead of reusing `nearest`: Update compares this value with
    // the transform, and any difference would look like a move from outside.
    st.feet = a->transform()->position() - Vec3(0, a->baseOffset(), 0);
    return true;
}

// The agent must be in the crowd, since its index is used unchecked. `destination_` receives the
// point found on the mesh, not the one asked for. The fields change only after both steps succeed,
// so a failure leaves them as they were.
bool NavImpl::RequestTarget(NavMeshAgent* a, const Vec3& target) {
    AgentState& st = *a->state_;
    Vec3 goal;
    const dtPolyRef ref = Nearest(target, kGoalExtents, a->areaMask(), goal);
    if (!ref) return false;
    if (!crowd->requestMoveTarget(st.index, ref, ToDt(goal))) return false;
    a->destination_ = goal;
    st.hasTarget = true;
    st.hasDestination = true;
    return true;
}

std::vector<Vec3> NavImpl::Corners(const NavMeshAgent* a) const {
    std::vector<Vec3> out;
    const dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID || !a->state_->hasTarget) return out;
    // Three floats per corner. `n` starts at 0 and is capped at kMaxStraight, so longer paths are
    // cut there.
    std::vector<float> verts(kMaxStraight * 3);
    int n = 0;
    query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                            ag->corridor.getPathCount(), verts.data(), nullptr, nullptr, &n, kMaxStraight);
    for (int i = 0; i < n; ++i) out.push_back(FromDt(&verts[i * 3]));
    return out;
}

void NavImpl::Update(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!crowd || agents.empty() || !(dt > 0)) return;
    World::Scope scope(world);
    // Walks a copy, so that a change to `agents` during the loop does not invalidate the
    // iteration.
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents)) {
        AgentState& st = *a->state_;
        if (st.index < 0) continue;
        // A transform set from outside moves the agent there, and its plan starts again from there.
        const Vec3 feet = a->transform()->position() - Vec3(0, a->baseOffset(), 0);
        // The limit is a squared length: moves up to 0.0001 count as rounding.
        if (a->updatePosition() && (feet - st.feet).SqrMagnitude() > 1e-8f) {
            // Saved before Place, because the agent rejoins the crowd as a new member without a
            // target.
            const bool replan = st.hasTarget;
            const Vec3 goal = a->destination_;
            if (Place(a, feet, true) && replan) RequestTarget(a, goal);
            if (st.index < 0) continue;
        }
        // Fetched after the possible re-placing, which can change the index.
        const dtCrowdAgent* ag = crowd->getAgent(st.index);
        float speed = a->isStopped() ? 0.0f : a->speed();
        bool finalApproach = false;
        if (speed > 0 && st.hasTarget && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            const float remaining = KnownRemaining(ag);
            if (a->autoBraking()) {
                const float left = std::max(remaining - a->stoppingDistance(), 0.0f);
                // The highest speed from which the agent can still stop in the distance left, v =
                // sqrt(2 * a * s): acceleration 8 and 1 left give 4, plus 0.1. The extra 0.1 keeps
                // it creeping forward when nothing is left.
                speed = std::min(speed, std::sqrt(2.0f * a->acceleration() * left) + 0.1f);
            }
            // Cancels the crowd's own slowing: for a wanted speed of 1 and a factor of 0.25 it
            // passes 4, which the crowd scales back to 1. The floor of 0.05 limits the increase to
            // 20 times.
            speed /= std::max(CrowdSlowDown(ag), 0.05f);
            finalApproach = remaining < a->radius() * 4.0f;
        }
        dtCrowdAgentParams p = Params(a, speed);
        // Avoidance keeps a radius off the mesh border, which would stall an agent whose goal lies on
        // it; the last stretch goes straight (agents still push each other apart).
        if (finalApproach) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
        crowd->updateAgentParameters(st.index, &p);
    }
    // Steps all agents together, so every agent's parameters have to be set before this call.
    crowd->update(dt, nullptr);
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents)) {
        AgentState& st = *a->state_;
        if (st.index < 0) continue;
        const dtCrowdAgent* ag = crowd->getAgent(st.index);
        if (st.hasTarget) {
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                a->pathStatus_ =
                    ag->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
                // Measured to the end of the corridor, so an agent on a partial path also arrives,
                // at the point where that path ends. `hasDestination` stays set after arrival.
                if (KnownRemaining(ag) <= std::max(a->stoppingDistance(), kArrival)) {
                    crowd->resetMoveTarget(st.index);
                    st.hasTarget = false;
                }
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a->pathStatus_ = NavMeshPathStatus::PathInvalid;
                st.hasTarget = false;
            }
        }
        const Vec3 pos = FromDt(ag->npos);
        if (a->updatePosition()) {
            a->transform()->SetPosition(pos + Vec3(0, a->baseOffset(), 0));
            // Records the crowd's own move, so the next Update does not take it for one made from
            // outside and plan again.
            st.feet = a->transform()->position() - Vec3(0, a->baseOffset(), 0);
        }
        const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
        // Below a flat speed of 0.1 (0.01 squared) the agent keeps its facing, as so small a
        // velocity gives no steady direction.
        if (a->updateRotation() && flat.SqrMagnitude() > 0.01f) {
            const Quat want = Quat::LookRotation(flat.Normalized());
            // Turns by at most angularSpeed * dt per step: 120 and a step of 0.02 allow 2.4.
            a->transform()->SetRotation(
                Quat::RotateTowards(a->transform()->rotation(), want, a->angularSpeed() * dt));
        }
    }
}

}  // namespace engine::detail
