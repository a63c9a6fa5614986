// BoxCollider: box shape, closest point and containment.
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// Turns size and scale into half extents, which the collision shape, closest point, containment
// test and bounds all share, so they agree on one box. Points come in relative to the box's
// centre. The absolute value keeps the extents non-negative under a mirrored scale, as std::clamp
// needs its low bound not above its high one.
Vec3 HalfSize(const Vec3& size, const Vec3& scale) {
    return Vec3(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)) * 0.5f;
}
}  // namespace

void BoxCollider::SetCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(s.x > 0 && s.y > 0 && s.z > 0) || !std::isfinite(s.x + s.y + s.z)) {
        Log::Warning(
            Str("A box collider size must be above 0 on every axis, not ", s, " (object '", Name(), "')."));
        return;
    }
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    Vec3 h = HalfSize(size_, scale);
    const float smallest = std::min({h.x, h.y, h.z});
    // A zero scale on one axis flattens the box, so no shape is built and the caller gets null.
    if (!(smallest > 0)) return nullptr;
    auto shape = std::make_unique<btBoxShape>(detail::ToBt(h));
    // Bullet rounds box corners by the margin; thin boxes need a thinner one.
    shape->setMargin(std::min(0.04f, smallest * 0.2f));
    return shape;
}

Vec3 BoxCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    Vec3 h = HalfSize(size_, scale);
    return Vec3(std::clamp(p.x, -h.x, h.x), std::clamp(p.y, -h.y, h.y), std::clamp(p.z, -h.z, h.z));
}

bool BoxCollider::ContainsLocal(const Vec3& p, const Vec3& scale) const {
    Vec3 h = HalfSize(size_, scale);
    return std::fabs(p.x) <= h.x && std::fabs(p.y) <= h.y && std::fabs(p.z) <= h.z;
}

Bounds BoxCollider::LocalBounds(const Vec3& scale) const {
    return Bounds{Vec3::Zero(), HalfSize(size_, scale)};
}

}  // namespace engine
