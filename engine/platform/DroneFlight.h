// Drone flight stand-in: a drone body flown by a 2-D move input, lift and yaw, and an orbit camera rig.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace engine::platform {

// A kinematic flying body: it moves its own transform (no collisions). Each fixed step its velocity
// moves towards the wanted one by at most `acceleration` x step: horizontally the move input (x right,
// y forward, in the drone's heading) times maxSpeed, vertically lift times liftSpeed; yaw input turns it
// about world up at yawSpeed. Inputs are clamped to [-1, 1] and held until changed. Disabling the body
// (or its object) stops it dead.
class DroneBody final : public Behaviour {
public:
    void Awake() override;
    void OnDisable() override;

    void SetInput(const Vec2& move, float lift, float yaw);
    void ClearInput() { SetInput(Vec2::Zero(), 0.0f, 0.0f); }
    const Vec2& moveInput() const { return move_; }
    float liftInput() const { return lift_; }
    float yawInput() const { return yaw_; }
    const Vec3& velocity() const { return velocity_; }

    float maxSpeed = 8.0f;       // m/s across the ground
    float liftSpeed = 4.0f;      // m/s up or down
    float yawSpeed = 90.0f;      // degrees/s
    float acceleration = 12.0f;  // m/s^2

    // Called by the flight system once per fixed step.
    void FlightStep(float dt);

private:
    Vec2 move_;
    float lift_ = 0.0f;
    float yaw_ = 0.0f;
    Vec3 velocity_;
    bool registered_ = false;
};

// Places its own transform behind and above a target each frame while enabled, looking at it; the
// orbit input turns it around the target (x yaw, y pitch) relative to the target's heading. Switching it
// off leaves the transform where it is, free for something else (a tween to another view) to move.
class DroneOrbitCamera final : public Behaviour {
public:
    void Awake() override;

    Transform* target() const { return target_.Get(); }
    void SetTarget(Transform* t) { target_.Reset(t); }
    void SetOrbitInput(const Vec2& input);
    float yawOffset() const { return yawOffset_; }
    float pitch() const { return pitch_; }

    float distance = 4.0f;      // metres from the look point
    float height = 1.0f;        // look point above the target
    float orbitSpeed = 120.0f;  // degrees/s at full input
    float minPitch = -20.0f;
    float maxPitch = 70.0f;
    float followSharpness = 10.0f;  // 1/s; 0 or less snaps

    // Where the rig wants to be (position, rotation) for the current target and angles.
    bool Desired(Vec3& position, Quat& rotation) const;
    // Places the rig at its desired pose at once.
    void Snap();
    // Called by the flight system once per frame.
    void RigStep(float dt);

private:
    Ref<Transform> target_;
    Vec2 orbit_;
    float yawOffset_ = 0.0f;
    float pitch_ = 15.0f;
    bool registered_ = false;
};

// Steps drone bodies in FramePhase::FixedStep and orbit rigs in FramePhase::Animation (after the tweens
// and animators), each in waking order.
class DroneFlight {
public:
    explicit DroneFlight(World& world);
    ~DroneFlight();
    DroneFlight(const DroneFlight&) = delete;
    DroneFlight& operator=(const DroneFlight&) = delete;

    void Register(DroneBody* body);
    void Register(DroneOrbitCamera* rig);

private:
    void FixedStep();
    void FrameStep();

    World& world_;
    int fixedId_ = 0;
    int frameId_ = 0;
    std::vector<Ref<DroneBody>> bodies_;
    std::vector<Ref<DroneOrbitCamera>> rigs_;
};

}  // namespace engine::platform
