// BoxCollider: an oriented box of a given size around a local centre.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    const Vec3& size() const { return size_; }
    // Every component must be above 0; anything else is refused with a warning.
    void SetSize(const Vec3& s);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 LocalCenter() const override { return center_; }
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;
    bool ContainsLocal(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    Vec3 center_ = Vec3::Zero();
    Vec3 size_ = Vec3::One();
};

}  // namespace engine
