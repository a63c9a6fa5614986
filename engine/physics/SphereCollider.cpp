// SphereCollider: sphere shape, closest point and containment.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
float ScaledRadius(float r, const Vec3& s) {
    return r * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

void SphereCollider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    if (!(r > 0) || !std::isfinite(r)) {
        Log::Warning(Str("A sphere collider radius must be above 0, not ", r, " (object '", Name(), "')."));
        return;
    }
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    const float r = ScaledRadius(radius_, scale);
    // A scale of zero on every axis leaves no radius, so no shape is built.
    if (!(r > 0)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

Vec3 SphereCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    const float r = ScaledRadius(radius_, scale);
    const float d = p.Magnitude();
    // A point inside is its own closest point. This also keeps `d` = 0 out of the division.
    return d <= r ? p : p * (r / d);
}

bool SphereCollider::ContainsLocal(const Vec3& p, const Vec3& scale) const {
    const float r = ScaledRadius(radius_, scale);
    // Comparing squares avoids a square root; the surface counts as inside.
    return p.SqrMagnitude() <= r * r;
}

Bounds SphereCollider::LocalBounds(const Vec3& scale) const {
    const float r = ScaledRadius(radius_, scale);
    return Bounds{Vec3::Zero(), Vec3(r, r, r)};
}

}  // namespace engine
