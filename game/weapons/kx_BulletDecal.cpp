// kx_BulletDecal: placement on the hit, the random size and the return to the manager.
#include "game/weapons/kx_BulletDecal.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"

// Keeps one reusable bullet hole that waits inactive under its origin parent, is shown on a hit
// surface and is later taken back. The setup methods return the decal so that calls can be
// chained. When SetToHit defers the parenting, SetScaleVariation must follow, because it attaches
// the decal to the surface.
kx_BulletDecalBase* kx_BulletDecal::Init(engine::Transform* originParent) {
    originParent_.Reset(originParent);
    transform()->SetParent(originParent, false);
    gameObject()->SetActive(false);
    return this;
}

kx_BulletDecalBase* kx_BulletDecal::SetDecalMaterial(const std::shared_ptr<engine::Material>& material) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (engine::Renderer* renderer = meshRender.Get()) renderer->SetSharedMaterial(material);
    return this;
}

kx_BulletDecalBase* kx_BulletDecal::SetToHit(const engine::RaycastHit& hit, bool parentLater) {
    // The normal is negated so that the decal's forward axis points into the surface.
    transform()->SetPositionAndRotation(hit.point, engine::Quat::LookRotation(-hit.normal));
    if (parentLater) {
        pendingParent_.Reset(hit.transform());
    } else {
        transform()->SetParent(hit.transform(), true);
    }
    return this;
}

kx_BulletDecalBase* kx_BulletDecal::SetScaleVariation(const engine::Vec3& baseScale,
                                                      const engine::Vec2& sizeRange) {
    // Scaled free of any parent, so a scaled surface does not stretch the hole.
    const bool pending = static_cast<bool>(pendingParent_);
    if (pending) transform()->SetParent(nullptr, true);
    // One random factor scales all axes, keeping the proportions: base (1, 1, 1) with a draw of
    // 1.1 gives (1.1, 1.1, 1.1).
    transform()->SetLocalScale(baseScale * world().random().Range(sizeRange.x, sizeRange.y));
    if (pending) {
        transform()->SetParent(pendingParent_.Get(), true);
        pendingParent_.Reset(nullptr);
    }
    return this;
}

void kx_BulletDecal::BackToOrigin() {
    // Leaving the surface first keeps the decal from staying attached to an object that may be
    // destroyed.
    transform()->SetParent(originParent_.Get(), false);
    gameObject()->SetActive(false);
}
