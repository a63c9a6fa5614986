// Rigidbody: a simulated (dynamic) or animated (kinematic) body made of the colliders attached to it.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct BodyState;
struct QueryFilter;
class PhysicsImpl;
}  // namespace detail

// A dynamic body drives its transform: after each physics step its pose is written to the
// transform. A kinematic body follows its transform (moved by the game, or by MovePosition /
// MoveRotation at the next step) and pushes dynamic bodies without being pushed. Setting the
// transform of a dynamic body teleports it, keeping its velocity.
//
// The body's centre of mass is its transform's origin, and its inertia comes from the bounds of
// its colliders. A body without colliders still falls and takes forces, but touches nothing.
// Velocities are in metres per second; angular velocity is in radians per second about world
// axes. Values set while the body takes no part in physics are kept and used once it does.
class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float m);  // above 0, else refused with a warning
    // Linear damping per second: each step scales the velocity by 1 / (1 + drag * step).
    float drag() const { return drag_; }
    void SetDrag(float d);  // 0 or more
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);  // 0 or more
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    Vec3 position() const;
    Quat rotation() const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `center` with `force` scaled linearly from full at the centre to 0
    // at `radius`; a body at or beyond the radius gets nothing, and a radius of 0 or less means no
    // falloff at any distance. The direction is from the centre lowered by `upwardsModifier` to
    // the body's position (the falloff is measured from the centre itself); a body exactly at the
    // centre is pushed straight up.
    void AddExplosionForce(float force, const Vec3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic: moves there during the next physics step (so it pushes what is in the way).
    // Dynamic: teleports there at the next physics step, keeping the velocity.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    bool InPhysics() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsImpl;
    friend struct detail::QueryFilter;
    void PropertiesChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vec3 velocity_;         // used while not in physics
    Vec3 angularVelocity_;  // used while not in physics
    std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
