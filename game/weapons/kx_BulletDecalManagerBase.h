// kx_BulletDecalManagerBase: the contract of the scene's bullet-hole decals that bullets call on impact.
#pragma once

#include "engine/physics/PhysicsTypes.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_BulletDecalManagerBase : public Zarn::Internal::kx_Behaviour {
public:
    static kx_BulletDecalManagerBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_BulletDecalManagerBase>();
    }

    // Does nothing when the scene has no decal manager.
    static void InstantiateDecal(const engine::RaycastHit& hit) {
        if (kx_BulletDecalManagerBase* manager = Instance()) manager->InstanceDecal(hit);
    }

    virtual void InstanceDecal(const engine::RaycastHit& hit) = 0;
};
