// kx_BulletDecalManager: the scene's fixed ring of bullet-hole decals, the oldest reused for each new
// hole, with the look of the hole taken from the surface's tag.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/weapons/kx_BulletDecalBase.h"
#include "game/weapons/kx_BulletDecalManagerBase.h"

namespace Zarn::Internal::Scriptables {
class kx_BulletDecalList;
}

class kx_BulletDecalManager : public kx_BulletDecalManagerBase {
public:
    int maxDecalInstances = 100;
    std::string decalPrefab;  // template of a kx_BulletDecalBase object
    std::shared_ptr<Zarn::Internal::Scriptables::kx_BulletDecalList> decalList;

    void Start() override;
    void InstanceDecal(const engine::RaycastHit& hit) override;

    // The decal in a ring slot; null before the ring exists or when the slot's decal was destroyed.
    kx_BulletDecalBase* Slot(int index) const;
    int Cursor() const { return cursor_; }
    bool DecalsEnabled() const { return enabled_; }

private:
    void SetupRing();
    kx_BulletDecalBase* MakeDecal();

    std::vector<engine::Ref<kx_BulletDecalBase>> ring_;
    bool ringBuilt_ = false;
    int cursor_ = -1;
    engine::Vec3 baseScale_ = engine::Vec3::One();
    bool enabled_ = true;
};
