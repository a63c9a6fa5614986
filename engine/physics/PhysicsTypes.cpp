// Physics value types: the accessors that read through a hit's collider.
#include "engine/physics/PhysicsTypes.h"

#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Finds the game object, transform and rigid body behind a hit or collision by going through its
// collider. RaycastHit holds a Ref, so the pointer is fetched once, tested and then used;
// Collision and ControllerColliderHit hold plain pointers and test them directly. Nothing is
// cached here: each call asks the collider again, and a null collider gives null.
Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

GameObject* ControllerColliderHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* ControllerColliderHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
Rigidbody* ControllerColliderHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace engine
