// CapsuleCollider: a capsule (a segment swept by a sphere) along one local axis.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// `height` is the full length tip to tip; a height below twice the radius is a sphere. The axis
// (direction 0 = x, 1 = y, 2 = z) scales the height; the radius scales with the larger of the two
// other scale components.
class CapsuleCollider final : public Collider {
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);  // above 0, else refused with a warning
    float height() const { return height_; }
    void SetHeight(float h);  // 0 or more, else refused with a warning
    int direction() const { return direction_; }
    void SetDirection(int axis);  // 0, 1 or 2, else refused with a warning

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 LocalCenter() const override { return center_; }
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;
    bool ContainsLocal(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    void Dimensions(const Vec3& scale, float& radius, float& halfSegment) const;

    Vec3 center_ = Vec3::Zero();
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
