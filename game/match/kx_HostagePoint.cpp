// kx_HostagePoint: the touch that rescues a hostage and its run to the rescue zone.
#include "game/match/kx_HostagePoint.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/match/kx_RescueHostages.h"
#include "game/player/kx_PlayerSettings.h"

namespace {
constexpr float kRayLength = 10000.0f;
// The largest distance between a ray's ground hit and the navigation mesh for the hit to serve as
// a run target.
constexpr float kNavTolerance = 0.5f;
constexpr float kAgentRadius = 0.05f;
}  // namespace

// The pose at wake-up becomes the home that SetHostageToOrigin restores. Moving the hostage later
// does not change it.
void kx_HostagePoint::Awake() {
    kx_NetHelper::Awake();
    engine::Transform* t = transform();
    homePosition_ = t->position();
    homeEuler_ = t->eulerAngles();
    homeScale_ = t->localScale();
}

void kx_HostagePoint::OnTriggerEnter(engine::Collider* other) {
    if (!other || State != HostageState::Alive) return;
    if (!other->gameObject()->CompareTag(Zarn::PlayerController::kLocalPlayerTag)) return;
    if (!CanBeRescuedBy(PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer()))) return;
    ChangeHostageState(HostageState::Rescued);
}

void kx_HostagePoint::ChangeHostageState(HostageState state) {
    if (state == State) return;
    // The state is set before the mode is told, so a MarkRescued call for this hostage from then
    // on returns early and starts no second run.
    State = state;
    if (state != HostageState::Rescued) return;
    if (kx_RescueHostages* mode = kx_RescueHostages::Instance()) mode->RaiseRescue(*this);
    StartCoroutine(RunAway());
}

// Does the same as a local rescue but never calls RaiseRescue, since the rescue was already
// announced by the peer that made it.
void kx_HostagePoint::MarkRescued() {
    if (State == HostageState::Rescued) return;
    State = HostageState::Rescued;
    StartCoroutine(RunAway());
}

// Restores pose and state only; the active flag that RunAway clears at its end is not touched
// here.
void kx_HostagePoint::SetHostageToOrigin() {
    engine::Transform* t = transform();
    t->SetPosition(homePosition_);
    t->SetEulerAngles(homeEuler_);
    t->SetLocalScale(homeScale_);
    State = HostageState::Alive;
}

bool kx_HostagePoint::CanBeRescuedBy(Team playerTeam) const {
    return State == HostageState::Alive && playerTeam != hostageTeam;
}

bool kx_HostagePoint::IsOnNavMesh(const engine::Vec3& point, float tolerance) {
    engine::NavMeshHit hit;
    // The hit is read only when sampling succeeded, and its distance is then checked against the
    // tolerance again.
    return engine::NavMesh::SamplePosition(point, hit, tolerance, engine::NavAreas::AllAreas) &&
           engine::Vec3::Distance(hit.position, point) <= tolerance;
}

bool kx_HostagePoint::IsPointOnNavMesh(const engine::Vec3& point) const {
    return IsOnNavMesh(point, kNavTolerance);
}

// A path that stops short of the point does not count: the status must be complete, not merely
// calculated.
bool kx_HostagePoint::CanReachTarget(const engine::Vec3& point) {
    engine::NavMeshPath path;
    return engine::NavMesh::CalculatePath(transform()->position(), point, engine::NavAreas::AllAreas, path) &&
           path.status == engine::NavMeshPathStatus::PathComplete;
}

// Tries one frame's share of random rays. The target is written only on success, so the caller
// must not use it after false.
bool kx_HostagePoint::FindRunTarget(engine::Vec3& target) {
    engine::Random& random = engine::World::Require().random();
    // The rays follow the hostage's own down direction, so a tilted hostage casts tilted rays.
    const engine::Vec3 down = engine::Vec3::Zero() - transform()->up().Normalized();
    for (int i = 0; i < runTargetRaysPerFrame; ++i) {
        const engine::Vec3 origin(random.Range(runAreaMin.x, runAreaMax.x),
                                  random.Range(runAreaMin.y, runAreaMax.y),
                                  random.Range(runAreaMin.z, runAreaMax.z));
        engine::RaycastHit hit;
        // Trigger volumes are ignored, or a zone's trigger could stop the ray above the ground.
        if (!engine::Physics::Raycast(origin, down, hit, kRayLength, _layerMask,
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        const engine::GameObject* ground = hit.gameObject();
        if (!ground || !ground->CompareTag(kHostageGroundTag) || !IsPointOnNavMesh(hit.point)) continue;
        target = hit.point;
        return true;
    }
    return false;
}

engine::Coroutine kx_HostagePoint::RunAway() {
    running_ = true;
    engine::NavMeshAgent* agent = gameObject()->GetComponent<engine::NavMeshAgent>();
    // The agent is added on the first run and found again on later ones, so a hostage rescued
    // twice does not collect agents.
    if (!agent) agent = gameObject()->AddComponent<engine::NavMeshAgent>();
    agent->SetRadius(kAgentRadius);
    agent->SetBaseOffset(0);
    agent->SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::LowQuality);
    agent_.Reset(agent);

    engine::Vec3 target;
    int rays = 0;
    while (!FindRunTarget(target)) {
        rays += runTargetRaysPerFrame;
        // With the defaults of 32 rays a frame and 2048 in all, the search gives up after its 64th
        // failed batch. The state stays Rescued, so another touch does not start a new search.
        if (rays >= runTargetMaxRays) {
            engine::Log::Warning(kHostageNoRunTargetLog);
            running_ = false;
            co_return;
        }
        co_await engine::NextFrame();
    }
    runTarget_ = target;
    agent->SetDestination(target);
    for (engine::Animator* animator : gameObject()->GetComponentsInChildren<engine::Animator>(true)) {
        animator->SetBool(kHostageRunAnimatorBool, true);
        engine::Log::Info(kHostageRunLog);
    }
    engine::World::Require()
        .CreateGameObject(std::string(kHostageRunTargetName))
        ->transform()
        ->SetPosition(target);

    // This is the straight-line distance, not the length of the path left, and it is checked once
    // a frame.
    while (engine::Vec3::Distance(transform()->position(), target) >= vanishDistance)
        co_await engine::NextFrame();
    // Cleared before the object is switched off, so IsRunning() is already false for anything that
    // reacts to the deactivation.
    running_ = false;
    gameObject()->SetActive(false);
}
