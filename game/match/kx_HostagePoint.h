// kx_HostagePoint: one hostage of the rescue mode: its team, its state, the touch that rescues it and
// its run to the rescue zone on the navigation mesh.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_NetHelper.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine

enum class HostageState { Alive = 0, Rescued = 1 };

inline constexpr std::string_view kHostageTemplateName = "Hostage";
// Placement and run-target rays count only ground with this tag.
inline constexpr std::string_view kHostageGroundTag = "Ground";
inline constexpr std::string_view kHostageRunTargetName = "HostageSpawnedTargetPoint";
inline constexpr std::string_view kHostageRunAnimatorBool = "run";
inline constexpr std::string_view kHostageRunLog = "RunTrue";
inline constexpr std::string_view kHostageNoRunTargetLog =
    "Hostage: no reachable ground was found in the rescue zone; the hostage stays where it is.";

// Hostages are local objects: each peer places its own, so only their index ties a hostage on one
// peer to the same hostage on another. Only the local character (tagged "Player") can rescue a
// hostage by touch; a rescue made on another peer reaches this one through the mode's event.
class kx_HostagePoint : public kx_NetHelper {
public:
    Team hostageTeam = Team::Team2;  // its members cannot rescue it
    HostageState State = HostageState::Alive;
    engine::Vec2 IconSize{7, 7};
    float ReturnTime = 0;
    std::uint32_t _layerMask = 1;  // layers the run-target ray hits
    // The position in the mode's list, the same on every peer.
    int HostageIndex = -1;
    // Where the rescued hostage runs to: random points are drawn in this box (world space).
    engine::Vec3 runAreaMin{-100, 0, -100};
    engine::Vec3 runAreaMax{100, 11, 100};
    float vanishDistance = 5.0f;     // the run ends this close to the target
    int runTargetRaysPerFrame = 32;  // bounds the search so one frame never stalls
    int runTargetMaxRays = 2048;     // after this many misses the hostage gives up running

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // Rescued by the local player: tells every peer (through the mode) and runs away.
    void ChangeHostageState(HostageState state);
    // The rescue was made on another peer: runs away without telling anyone.
    void MarkRescued();
    void SetHostageToOrigin();
    bool CanBeRescuedBy(Team playerTeam) const;
    bool CanReachTarget(const engine::Vec3& point);
    bool IsPointOnNavMesh(const engine::Vec3& point) const;
    // The nav mesh has a point within `tolerance` of `point` (every area).
    static bool IsOnNavMesh(const engine::Vec3& point, float tolerance);
    bool IsRunning() const { return running_; }
    const engine::Vec3& RunTarget() const { return runTarget_; }

private:
    engine::Coroutine RunAway();
    bool FindRunTarget(engine::Vec3& target);

    engine::Vec3 homePosition_;
    engine::Vec3 homeEuler_;
    engine::Vec3 homeScale_{1, 1, 1};
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Vec3 runTarget_;
    bool running_ = false;
};
