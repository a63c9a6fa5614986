// NavMeshAgent: a character that plans and walks paths on the navigation mesh as one of its crowd.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/nav/NavMeshTypes.h"

namespace engine {

namespace detail {
class NavImpl;
struct AgentState;
}  // namespace detail

// Agents are members of a Detour crowd, so they steer around each other. The crowd is stepped once
// per frame in FramePhase::Animation (order -100): after the Update hooks and sequences, so a
// destination set in Update is planned and walked the same frame, and before the animators and
// LateUpdate, which see the new position and velocity. The step uses the frame's scaled delta.
//
// Enabling the agent (or baking a mesh while it is enabled) snaps it onto the mesh: its feet
// (position minus baseOffset) go to the nearest mesh point within 2 m across and 4 m up or down,
// else it stays off the mesh with a warning. Disabling it removes it from the crowd and drops its
// path. Setting the transform of an agent that updates its position moves it there (snapped onto
// the mesh) and plans its path again from there.
//
// Path state, decided here because the bots lean on it:
// - SetDestination plans to the mesh point nearest to the target (within 10 m across and 20 m up
//   or down), so an off-mesh goal still gets a path. While the plan is being made pathPending() is
//   true and hasPath() false; plans finish in the frame's agent step unless they are long.
// - hasPath() is true from a finished plan until arrival, ResetPath, Warp or disabling.
// - Arrival is when the distance left along the path is at most max(stoppingDistance, 0.05 m). It
//   drops the path (hasPath() becomes false, no corners remain, the agent brakes to a stop) but keeps
//   pathStatus(): a path that was complete stays PathComplete after arrival, a partial one stays
//   PathPartial. remainingDistance() then reads the straight distance to the destination.
// - isStopped keeps the path and brakes the agent; clearing it walks on. Both are harmless (and
//   remembered) on a disabled agent, as is every setter.
// - With autoBraking the agent slows down to arrive at the stopping distance; without it the agent
//   runs at full speed until arrival and then brakes (so it overshoots a little).
class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    // Returns false (with a warning) when the agent is not on a mesh, or when no mesh point lies
    // near the target.
    bool SetDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    void ResetPath();
    // Moves the agent to the mesh point nearest `position`, dropping its path. False when no mesh
    // point lies near it (the agent stays where it was).
    bool Warp(const Vec3& position);

    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Length of the rest of the path; Infinity while a plan is pending or without a destination.
    float remainingDistance() const;
    Vec3 velocity() const;
    Vec3 desiredVelocity() const;
    // The next corner the agent is heading for (its own position when it has no path).
    Vec3 steeringTarget() const;
    // Where the simulation has the agent (with baseOffset), even when updatePosition is off.
    Vec3 nextPosition() const;
    // The corners of the rest of the path, from the agent's position.
    NavMeshPath path() const;

    float speed() const { return speed_; }
    void SetSpeed(float v);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float v);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float v);
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v);
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on) { autoBraking_ = on; }
    bool updatePosition() const { return updatePosition_; }
    void SetUpdatePosition(bool on) { updatePosition_ = on; }
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    float baseOffset() const { return baseOffset_; }
    void SetBaseOffset(float o);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void SetObstacleAvoidanceType(ObstacleAvoidanceType t);
    int areaMask() const { return areaMask_; }
    void SetAreaMask(int mask);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::NavImpl;
    void ParamsChanged();

    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    bool isStopped_ = false;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::HighQuality;
    int areaMask_ = NavAreas::AllAreas;
    Vec3 destination_;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
    std::unique_ptr<detail::AgentState> state_;
};

}  // namespace engine
