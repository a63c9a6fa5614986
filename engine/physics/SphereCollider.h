// SphereCollider: a sphere around a local centre.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The radius scales with the largest component of the object's lossy scale.
class SphereCollider final : public Collider {
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    float radius() const { return radius_; }
    // Must be above 0; anything else is refused with a warning.
    void SetRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 LocalCenter() const override { return center_; }
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;
    bool ContainsLocal(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    Vec3 center_ = Vec3::Zero();
    float radius_ = 0.5f;
};

}  // namespace engine
