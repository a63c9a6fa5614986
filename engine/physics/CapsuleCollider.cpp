// CapsuleCollider: capsule shape along a chosen axis, closest point and containment.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

// Models the capsule as a core segment along one local axis with a radius around it. Dimensions
// derives both from the fields and the scale, and the shape, closest point, containment test and
// bounds all start from it, so they describe the same capsule. Points come in relative to the
// capsule's centre.
void CapsuleCollider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (!(r > 0) || !std::isfinite(r)) {
        Log::Warning(Str("A capsule collider radius must be above 0, not ", r, " (object '", Name(), "')."));
        return;
    }
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!(h >= 0) || !std::isfinite(h)) {
        Log::Warning(
            Str("A capsule collider height must be 0 or more, not ", h, " (object '", Name(), "')."));
        return;
    }
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning(
            Str("A capsule collider direction must be 0, 1 or 2, not ", axis, " (object '", Name(), "')."));
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Dimensions(const Vec3& scale, float& radius, float& halfSegment) const {
    const float s[3] = {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // The remainder wraps round to the two other axes: direction 2 picks 0 and 1.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    radius = radius_ * across;
    // Half the height less the radius leaves the half segment: height 2 and radius 0.5 at scale 1
    // give 0.5, while height 0.8 gives -0.1, raised to 0 for a sphere.
    halfSegment = std::max(height_ * s[direction_] * 0.5f - radius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    float r = 0;
    float hs = 0;
    Dimensions(scale, r, hs);
    if (!(r > 0)) return nullptr;
    switch (direction_) {
        case 0:
            // Bullet takes the length between the cap centres, not tip to tip, hence twice the
            // half segment.
            return std::make_unique<btCapsuleShapeX>(r, 2 * hs);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, 2 * hs);
        default:
            return std::make_unique<btCapsuleShape>(r, 2 * hs);
    }
}

Vec3 CapsuleCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    float r = 0;
    float hs = 0;
    Dimensions(scale, r, hs);
    Vec3 q;
    q[direction_] = std::clamp(p[direction_], -hs, hs);
    Vec3 d = p - q;
    const float len = d.Magnitude();
    // A point inside comes back unchanged, which also keeps a point on the segment, with length 0,
    // out of the division.
    return len <= r ? p : q + d * (r / len);
}

bool CapsuleCollider::ContainsLocal(const Vec3& p, const Vec3& scale) const {
    float r = 0;
    float hs = 0;
    Dimensions(scale, r, hs);
    Vec3 q;
    q[direction_] = std::clamp(p[direction_], -hs, hs);
    return (p - q).SqrMagnitude() <= r * r;
}

Bounds CapsuleCollider::LocalBounds(const Vec3& scale) const {
    float r = 0;
    float hs = 0;
    Dimensions(scale, r, hs);
    Vec3 e(r, r, r);
    e[direction_] += hs;
    return Bounds{Vec3::Zero(), e};
}

}  // namespace engine
