// Collider: the base of every collision shape on a game object, and its part in the physics world.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

namespace detail {
struct ColliderState;
struct QueryFilter;
class PhysicsImpl;
}  // namespace detail

// A collider takes part in the physics world of its game object's world while it is enabled and
// its object is active; otherwise nothing sees it (no query, contact, trigger or mover). Its layer is
// its object's layer, read at the time of each query or contact.
//
// A collider is attached to the nearest enabled Rigidbody on its object or an ancestor, found when
// the collider or that body is enabled. Solid colliders of a body move with it; trigger colliders
// always stay separate objects that follow their transforms, and still report the attached body.
//
// Disabling a collider, deactivating its object or destroying it ends its trigger and collision
// pairs silently: neither side receives an exit for them. Enabled again while still overlapping, it
// enters again.
class Collider : public Behaviour {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The rigid body this collider moves with (see above), or null.
    Rigidbody* attachedRigidbody() const;

    // World-space axis-aligned bounds of the shape (zero extents at the object's position while
    // the collider takes no part in physics).
    Bounds bounds() const;
    // The point on the collider nearest to `point`; `point` itself when it lies inside. Meshes
    // are surfaces: their nearest surface point is returned.
    Vec3 ClosestPoint(const Vec3& point) const;

    // Whether the collider currently takes part in the physics world.
    bool InPhysics() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    friend class PhysicsWorld;
    friend class detail::PhysicsImpl;
    friend struct detail::QueryFilter;

    // The Bullet shape for this lossy scale, or null when the dimensions are unusable (then the
    // collider takes no part and a warning is logged by the caller).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    // Offset of the shape's centre in the object's local (unscaled) frame.
    virtual Vec3 LocalCenter() const { return Vec3::Zero(); }
    // Pose of the shape's centre in world space and the scale its shape is built for. Colliders
    // take the transform's pose with LocalCenter scaled and rotated into it.
    virtual void ShapePose(Vec3& position, Quat& rotation, Vec3& scale) const;
    // Analytic tests in the shape's own frame (centre at the origin, scale applied).
    virtual Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const = 0;
    virtual bool ContainsLocal(const Vec3& p, const Vec3& scale) const = 0;
    virtual Bounds LocalBounds(const Vec3& scale) const = 0;
    // Whether a sphere in the shape's frame overlaps or touches the shape.
    virtual bool OverlapsSphereLocal(const Vec3& center, float radius, const Vec3& scale) const;

    // Called by setters of shape dimensions: rebuilds the shape in place (pairs are kept).
    void ShapeChanged();

    std::unique_ptr<detail::ColliderState> state_;

private:
    bool isTrigger_ = false;
};

}  // namespace engine
