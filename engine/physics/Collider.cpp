// Collider: enable/disable registration, attachment, bounds and closest point of the shapes.
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<detail::ColliderState>()) {}

Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    if (trigger && dynamic_cast<CharacterController*>(this)) {
        Log::Warning(Str("A character controller cannot be a trigger (object '", Name(), "')."));
        return;
    }
    // Solid and trigger colliders live in different Bullet objects, so the collider moves over.
    detail::PhysicsImpl* impl = state_->owner;
    if (impl) impl->Unregister(this);
    isTrigger_ = trigger;
    if (impl) impl->Register(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->owner ? state_->body : nullptr;
}

bool Collider::InPhysics() const {
    return state_->owner != nullptr;
}

void Collider::ShapePose(Vec3& position, Quat& rotation, Vec3& scale) const {
    Transform* t = transform();
    rotation = t->rotation();
    scale = t->lossyScale();
    position = t->position() + rotation * Vec3::Scale(scale, LocalCenter());
}

Bounds Collider::bounds() const {
    if (!InPhysics()) return Bounds{transform()->position(), Vec3::Zero()};
    Vec3 p;
    Quat q;
    Vec3 s;
    ShapePose(p, q, s);
    Bounds local = LocalBounds(s);
    // The box of a rotated box: each world extent sums the local extents along the rotated axes.
    Vec3 ax = q * Vec3::Right();
    Vec3 ay = q * Vec3::Up();
    Vec3 az = q * Vec3::Forward();
    const Vec3& e = local.extents;
    Vec3 ext(std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
             std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
             std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z);
    return Bounds{p + q * local.center, ext};
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    Vec3 p;
    Quat q;
    Vec3 s;
    ShapePose(p, q, s);
    Vec3 local = Quat::Inverse(q) * (point - p);
    return p + q * ClosestPointLocal(local, s);
}

bool Collider::OverlapsSphereLocal(const Vec3& center, float radius, const Vec3& scale) const {
    return (ClosestPointLocal(center, scale) - center).SqrMagnitude() <= radius * radius;
}

void Collider::ShapeChanged() {
    if (detail::PhysicsImpl* impl = state_->owner) {
        impl->Rebuild(this);
    } else if (isActiveAndEnabled()) {
        world().Service<PhysicsWorld>().impl().Register(this);  // a mesh that was empty until now
    }
}

void Collider::OnEnable() {
    world().Service<PhysicsWorld>().impl().Register(this);
}

void Collider::OnDisable() {
    if (detail::PhysicsImpl* impl = state_->owner) impl->Unregister(this);
}

void Collider::OnDestroy() {
    // A disable hook elsewhere on the dying object may have enabled this collider again.
    if (detail::PhysicsImpl* impl = state_->owner) impl->Unregister(this);
    if (PhysicsWorld* pw = world().FindService<PhysicsWorld>()) pw->impl().Forget(this);
}

}  // namespace engine
