// Physics value types: query hits, contacts, collisions, mover hits, and the enumerations the API takes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;
class GameObject;
class Transform;

// Whether a query reports trigger colliders. UseGlobal follows Physics::QueriesHitTriggers(), which
// is true by default: unless told otherwise, queries hit triggers.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How Rigidbody::AddForce reads its vector. Force and Acceleration act over the next physics step
// (Acceleration ignores the mass); Impulse and VelocityChange change the velocity at once
// (VelocityChange ignores the mass).
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

// What a character move touched: Sides 1, Above 2, Below 4, combined as bits.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    a = a | b;
    return a;
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags bit) {
    return (static_cast<int>(set) & static_cast<int>(bit)) != 0;
}

// One hit of a ray, line or sphere cast. The collider is held by reference, so a hit kept across
// frames reads a null collider once that collider is destroyed.
struct RaycastHit {
    Vec3 point;          // where the surface was hit (for sphere casts: the contact point on the surface)
    Vec3 normal;         // surface normal at the hit, facing the caster
    float distance = 0;  // along the cast direction from its origin (sphere casts: the centre's travel)
    Ref<Collider> collider;

    Transform* transform() const;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;  // the collider's attached rigid body, or null
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;           // points from the other collider towards this one
    float separation = 0;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter/Stay/Exit of the behaviours on each side. Pointers are valid for the
// length of the callback only. An exit carries no contacts.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's attached rigid body, if any
    // Velocity of the other side minus this side at the contact, as it was before the step (so an
    // enter carries the speed of the impact, not what is left after it).
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

// Handed to OnControllerColliderHit of the behaviours on a moving character's object.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;           // surface normal at the contact, facing the character
    Vec3 moveDirection;    // unit direction of the sweep that made the contact
    float moveLength = 0;  // how far that sweep went before the contact

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
