// kx_BulletDecalBase: the contract of one bullet-hole decal object that the decal manager reuses.
#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/kx_Behaviour.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

// Every operation but the last returns the decal itself, so a placement reads as one chain.
class kx_BulletDecalBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual kx_BulletDecalBase* Init(engine::Transform* originParent) = 0;
    virtual kx_BulletDecalBase* SetDecalMaterial(const std::shared_ptr<engine::Material>& material) = 0;
    virtual kx_BulletDecalBase* SetToHit(const engine::RaycastHit& hit, bool parentLater) = 0;
    virtual kx_BulletDecalBase* SetScaleVariation(const engine::Vec3& baseScale,
                                                  const engine::Vec2& sizeRange) = 0;
    virtual void BackToOrigin() = 0;
};
