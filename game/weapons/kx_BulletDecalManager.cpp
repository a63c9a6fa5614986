// kx_BulletDecalManager: building the ring once and placing the next decal of it on each hit.
#include "game/weapons/kx_BulletDecalManager.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/kx_GameData.h"
#include "game/weapons/kx_BulletDecalList.h"

void kx_BulletDecalManager::Start() {
    SetupRing();
}

kx_BulletDecalBase* kx_BulletDecalManager::MakeDecal() {
    engine::GameObject* object = world().resources().Instantiate(decalPrefab);
    auto* decal = object ? object->GetComponent<kx_BulletDecalBase>() : nullptr;
    if (!decal) {
        engine::Log::Warning(engine::Str("The decal template \"", decalPrefab, "\" gives no decal."));
        if (object) world().Destroy(object);
        return nullptr;
    }
    decal->Init(transform());
    return decal;
}

void kx_BulletDecalManager::SetupRing() {
    if (ringBuilt_) return;
    const kx_GameData* data = kx_GameData::Instance();
    enabled_ = !data || data->bulletDecals;
    if (!enabled_ || maxDecalInstances <= 0) return;
    ringBuilt_ = true;
    ring_.assign(static_cast<std::size_t>(maxDecalInstances), {});
    for (auto& slot : ring_) {
        kx_BulletDecalBase* decal = MakeDecal();
        if (!decal) return;  // a broken template warns once, not once per slot
        // The template's own scale is the base every hole varies around.
        baseScale_ = decal->transform()->localScale();
        slot.Reset(decal);
    }
}

kx_BulletDecalBase* kx_BulletDecalManager::Slot(int index) const {
    if (index < 0 || index >= static_cast<int>(ring_.size())) return nullptr;
    return ring_[static_cast<std::size_t>(index)].Get();
}

void kx_BulletDecalManager::InstanceDecal(const engine::RaycastHit& hit) {
    if (!hit.transform() || !enabled_) return;
    SetupRing();
    if (!enabled_ || ring_.empty()) return;
    cursor_ = (cursor_ + 1) % static_cast<int>(ring_.size());
    auto& slot = ring_[static_cast<std::size_t>(cursor_)];
    // A decal goes with the object it was laid on; its slot gets a new one.
    if (!slot) slot.Reset(MakeDecal());
    kx_BulletDecalBase* decal = slot.Get();
    if (!decal) return;
    const auto* surface = decalList ? decalList->GetSurface(hit.transform()) : nullptr;
    decal->SetDecalMaterial(surface ? surface->PickMaterial(world().random()) : nullptr)
        ->SetToHit(hit, true)
        ->SetScaleVariation(baseScale_, surface ? surface->SizeRange : engine::Vec2(1, 1));
}
