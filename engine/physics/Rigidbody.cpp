// Rigidbody: body settings, velocities, forces and moves, forwarded to its Bullet body.
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

// Keeps a body's settings in members and mirrors them to Bullet while the body is registered.
// Setters store the value first and then pass it on only if `state_->owner` is set, so values
// chosen outside physics survive until registration. Forces are not stored: without a registered
// dynamic body they are dropped. Moves made in physics are queued in `state_`, while OnEnable and
// OnDisable register and unregister the body.
Rigidbody::Rigidbody() : state_(std::make_unique<detail::BodyState>()) {}

Rigidbody::~Rigidbody() = default;

// The owner pointer doubles as the registration flag. Other methods dereference `state_->body`
// right after this check, so the body must exist whenever the owner is set.
bool Rigidbody::InPhysics() const {
    return state_->owner != nullptr;
}

void Rigidbody::PropertiesChanged() {
    if (detail::PhysicsImpl* impl = state_->owner) impl->ApplyBodySettings(this);
}

void Rigidbody::SetMass(float m) {
    // Written as `!(m > 0)` so that NaN is refused too; `m <= 0` would let it through. A refused
    // value leaves the old mass in place.
    if (!(m > 0) || !std::isfinite(m)) {
        Log::Warning(Str("A rigid body mass must be above 0, not ", m, " (object '", Name(), "')."));
        return;
    }
    mass_ = m;
    if (detail::PhysicsImpl* impl = state_->owner) impl->UpdateMass(this);
}

void Rigidbody::SetDrag(float d) {
    if (!(d >= 0) || !std::isfinite(d)) {
        Log::Warning(Str("A rigid body drag must be 0 or more, not ", d, " (object '", Name(), "')."));
        return;
    }
    drag_ = d;
    PropertiesChanged();
}

void Rigidbody::SetAngularDrag(float d) {
    if (!(d >= 0) || !std::isfinite(d)) {
        Log::Warning(
            Str("A rigid body angular drag must be 0 or more, not ", d, " (object '", Name(), "')."));
        return;
    }
    angularDrag_ = d;
    PropertiesChanged();
}

void Rigidbody::SetUseGravity(bool on) {
    useGravity_ = on;
    PropertiesChanged();
}

void Rigidbody::SetIsKinematic(bool on) {
    // Changing the kind of body rebuilds it, so setting the same value again returns early.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (detail::PhysicsImpl* impl = state_->owner) impl->RebuildBody(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    PropertiesChanged();
}

Vec3 Rigidbody::velocity() const {
    return InPhysics() ? FromBt(state_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
    if (!IsFinite(v)) return;
    // Stored before the checks, so a velocity given to an unregistered or kinematic body is
    // remembered even though Bullet does not get it now.
    velocity_ = v;
    if (!InPhysics() || isKinematic_) return;
    // The linear factor is a per-axis multiplier. An axis with factor 0 gets no velocity, and
    // Bullet's setter does not apply it itself.
    state_->body->setLinearVelocity(ToBt(v) * state_->body->getLinearFactor());
    // Bullet does not move a sleeping body, and setting its velocity does not wake it.
    state_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return InPhysics() ? FromBt(state_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    if (!IsFinite(w)) return;
    angularVelocity_ = w;
    if (!InPhysics() || isKinematic_) return;
    state_->body->setAngularVelocity(ToBt(w) * state_->body->getAngularFactor());
    state_->body->activate(true);
}

Vec3 Rigidbody::position() const {
    return InPhysics() ? FromBt(state_->body->getWorldTransform().getOrigin()) : transform()->position();
}

Quat Rigidbody::rotation() const {
    return InPhysics() ? FromBt(state_->body->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!InPhysics() || isKinematic_ || !IsFinite(force)) return;
    btRigidBody& b = *state_->body;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: 10 on a mass of 2
            // applies 20 and accelerates by 10.
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (!InPhysics() || isKinematic_ || !IsFinite(force) || !IsFinite(worldPoint)) return;
    btRigidBody& b = *state_->body;
    // Bullet wants the offset from the centre of mass, not a world point. An offset of (1, 0, 0)
    // with force (0, 5, 0) gives torque (0, 0, 5).
    const btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass makes the linear change independent of it; the spin still depends on
            // the inertia.
            b.applyImpulse(f * mass_, rel);
            break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!InPhysics() || isKinematic_ || !IsFinite(torque)) return;
    btRigidBody& b = *state_->body;
    const btVector3 t = ToBt(torque);
    btVector3 inertiaScaled = t;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Convert an angular acceleration (or velocity change) to a torque through the inertia.
        const btMatrix3x3& invI = b.getInvInertiaTensorWorld();
        // A zero determinant means the tensor has no inverse, so the torque becomes zero instead
        // of a non-finite value.
        inertiaScaled = invI.determinant() != 0 ? invI.inverse() * t : btVector3(0, 0, 0);
    }
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b.applyTorque(inertiaScaled);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // `t` is already a change in angular velocity, so it is added directly, with the
            // angular factor masking locked axes.
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!InPhysics() || isKinematic_ || !std::isfinite(force) || !IsFinite(center)) return;
    const Vec3 pos = position();
    const float dist = Vec3::Distance(pos, center);
    float scale = 1.0f;
    if (radius > 0) {
        // Past the radius the scale would turn negative and pull the body inwards. Inside, radius
        // 10 and distance 2.5 give 0.75.
        if (dist >= radius) return;
        scale = 1.0f - dist / radius;
    }
    // With the body at (3, 0, 0), the centre at the origin and a modifier of 4, this is (3, 4, 0),
    // normalized to (0.6, 0.8, 0).
    Vec3 dir = pos - (center - Vec3(0, upwardsModifier, 0));
    dir = dir.SqrMagnitude() < 1e-12f ? Vec3::Up() : dir.Normalized();
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!IsFinite(p)) return;
    if (!InPhysics()) {
        transform()->SetPosition(p);
        return;
    }
    // Only recorded here, so a second call before the step replaces the first. Position and
    // rotation have separate flags and can be queued alone.
    state_->hasMovePosition = true;
    state_->movePosition = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!InPhysics()) {
        transform()->SetRotation(q);
        return;
    }
    state_->hasMoveRotation = true;
    state_->moveRotation = q.Normalized();
}

void Rigidbody::Sleep() {
    if (InPhysics() && !isKinematic_) state_->body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (InPhysics() && !isKinematic_) state_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return InPhysics() && !isKinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::OnEnable() {
    world().Service<PhysicsWorld>().impl().RegisterBody(this);
}

void Rigidbody::OnDisable() {
    // Goes through the owner, so disabling an unregistered body does nothing.
    if (detail::PhysicsImpl* impl = state_->owner) impl->UnregisterBody(this);
}

}  // namespace engine
