// kx_BulletDecal: a flat hole laid on a hit surface, parented to what it marks, handed back on demand.
#pragma once

#include "engine/Object.h"
#include "game/weapons/kx_BulletDecalBase.h"

namespace engine {
class Renderer;
}

class kx_BulletDecal : public kx_BulletDecalBase {
public:
    engine::Ref<engine::Renderer> meshRender;

    kx_BulletDecalBase* Init(engine::Transform* originParent) override;
    kx_BulletDecalBase* SetDecalMaterial(const std::shared_ptr<engine::Material>& material) override;
    kx_BulletDecalBase* SetToHit(const engine::RaycastHit& hit, bool parentLater) override;
    kx_BulletDecalBase* SetScaleVariation(const engine::Vec3& baseScale,
                                          const engine::Vec2& sizeRange) override;
    void BackToOrigin() override;

private:
    engine::Ref<engine::Transform> originParent_;
    engine::Ref<engine::Transform> pendingParent_;
};
