// Drone flight stand-in: the body's flight model, the orbit rig and their steps in the frame.
#include "engine/platform/DroneFlight.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine::platform {

namespace {
// Flies drone bodies and places orbit cameras from inputs that are held between steps. Bodies and
// rigs register themselves with the world's DroneFlight service on Awake, which then steps bodies
// at the fixed rate and rigs once per frame. Inputs pass through Unit, which turns NaN and
// infinity into 0 so that they can't reach a transform. The service holds Refs, skips disabled
// components and drops destroyed ones after each pass.
float Unit(float v) {
    return std::isfinite(v) ? Mathf::Clamp(v, -1.0f, 1.0f) : 0.0f;
}
}  // namespace

void DroneBody::Awake() {
    // A second entry in the service's list would step this body twice per fixed step.
    if (registered_) return;
    registered_ = true;
    world().Service<DroneFlight>().Register(this);
}

void DroneBody::OnDisable() {
    velocity_ = Vec3::Zero();
}

void DroneBody::SetInput(const Vec2& move, float lift, float yaw) {
    // Clamping the length as well keeps diagonals from being faster: (1, 1) becomes about (0.71,
    // 0.71), still 8 m/s in total at the default maxSpeed.
    move_ = Vec2::ClampMagnitude(Vec2(Unit(move.x), Unit(move.y)), 1.0f);
    lift_ = Unit(lift);
    yaw_ = Unit(yaw);
}

void DroneBody::FlightStep(float dt) {
    if (!(dt > 0.0f)) return;
    Transform* t = transform();
    const float heading = t->eulerAngles().y;
    // Only the heading is used, so a pitched or rolled body still moves level and its height is
    // left to lift.
    const Vec3 across = Quat::Euler(0.0f, heading, 0.0f) * Vec3(move_.x, 0.0f, move_.y) * maxSpeed;
    const Vec3 wanted(across.x, lift_ * liftSpeed, across.z);
    // With the defaults and a 0.02 s step, velocity changes by at most 0.24 m/s, so reaching 8 m/s
    // from rest takes 34 steps.
    velocity_ = Vec3::MoveTowards(velocity_, wanted, acceleration * dt);
    t->SetPosition(t->position() + velocity_ * dt);
    if (yaw_ != 0.0f) t->Rotate({0.0f, yaw_ * yawSpeed * dt, 0.0f}, false);
}

void DroneOrbitCamera::Awake() {
    if (registered_) return;
    registered_ = true;
    world().Service<DroneFlight>().Register(this);
}

void DroneOrbitCamera::SetOrbitInput(const Vec2& input) {
    orbit_ = {Unit(input.x), Unit(input.y)};
}

bool DroneOrbitCamera::Desired(Vec3& position, Quat& rotation) const {
    const Transform* t = target_.Get();
    if (!t) return false;
    const Vec3 lookAt = t->position() + Vec3::Up() * height;
    rotation = Quat::Euler(pitch_, t->eulerAngles().y + yawOffset_, 0.0f);
    position = lookAt - rotation * Vec3::Forward() * distance;
    return true;
}

void DroneOrbitCamera::Snap() {
    Vec3 p;
    Quat q;
    if (Desired(p, q)) transform()->SetPositionAndRotation(p, q);
}

void DroneOrbitCamera::RigStep(float dt) {
    yawOffset_ = std::fmod(yawOffset_ + orbit_.x * orbitSpeed * dt, 360.0f);
    pitch_ = Mathf::Clamp(pitch_ - orbit_.y * orbitSpeed * dt, minPitch, maxPitch);
    Vec3 p;
    Quat q;
    if (!Desired(p, q)) return;
    Transform* self = transform();
    if (followSharpness > 0.0f) {
        // Exponential smoothing covers the same share over a given time at any frame rate: at
        // sharpness 10, a 1/60 s frame closes about 15% of the gap.
        const float k = 1.0f - std::exp(-followSharpness * dt);
        p = Vec3::Lerp(self->position(), p, k);
    }
    const Vec3 lookAt = target_->position() + Vec3::Up() * height;
    // The smoothed position lags behind the desired one, so the view is aimed again from where the
    // rig really is. Almost on the look point there is no usable direction, and the desired
    // rotation stands in.
    self->SetPositionAndRotation(p, (lookAt - p).SqrMagnitude() > 1e-8f ? Quat::LookRotation(lookAt - p) : q);
}

DroneFlight::DroneFlight(World& world) : world_(world) {
    fixedId_ = world_.AddPhaseHandler(FramePhase::FixedStep, [this] { FixedStep(); });
    frameId_ = world_.AddPhaseHandler(
        FramePhase::Animation, [this] { FrameStep(); }, 200);
}

DroneFlight::~DroneFlight() {
    world_.RemovePhaseHandler(fixedId_);
    world_.RemovePhaseHandler(frameId_);
}

void DroneFlight::Register(DroneBody* body) {
    if (body) bodies_.emplace_back(body);
}

void DroneFlight::Register(DroneOrbitCamera* rig) {
    if (rig) rigs_.emplace_back(rig);
}

void DroneFlight::FixedStep() {
    const float dt = world_.time().fixedDeltaTime;
    // The count is taken first and access is by index, so a body registered during the pass can't
    // invalidate the loop and waits for the next step.
    const std::size_t n = bodies_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DroneBody* b = bodies_[i].Get();
        if (b && b->isActiveAndEnabled()) b->FlightStep(dt);
    }
    std::erase_if(bodies_, [](const Ref<DroneBody>& r) { return !r; });
}

void DroneFlight::FrameStep() {
    const float dt = world_.time().deltaTime;
    const std::size_t n = rigs_.size();
    for (std::size_t i = 0; i < n; ++i) {
        DroneOrbitCamera* r = rigs_[i].Get();
        if (r && r->isActiveAndEnabled()) r->RigStep(dt);
    }
    std::erase_if(rigs_, [](const Ref<DroneOrbitCamera>& r) { return !r; });
}

}  // namespace engine::platform
