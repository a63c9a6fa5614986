// kx_UpdateManager: the per-world dispatcher reference, the hook lists and the frame passes.
#include "game/core/kx_UpdateManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace Zarn::Internal {

namespace {
// Passes the engine's frame callbacks on to registered behaviours, through one dispatcher per
// world. The static calls look up the dispatcher held here and hand the behaviour to it, which
// files it by hook mask into up to four lists. The frame methods walk those lists once Start has
// run. The reference is dropped again when the dispatcher it names is destroyed.
struct UpdateManagerStatics {
    engine::Ref<kx_UpdateManager> instance;
};

// Erases one entry at most and keeps the order of the rest. Callers have ruled out a null
// behaviour, so an entry whose object is gone cannot match.
void RemoveFirst(kx_UpdateManager::ItemList& list, const kx_Behaviour* behaviour) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == behaviour; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

kx_UpdateManager* kx_UpdateManager::Instance() {
    auto& statics = engine::PerWorld<UpdateManagerStatics>::Get();
    kx_UpdateManager* cached = statics.instance.Get();
    // A dispatcher already being destroyed counts as absent, so the scene is searched again.
    if (cached && !cached->IsBeingDestroyed()) return cached;
    statics.instance = engine::FindObjectOfType<kx_UpdateManager>(false);
    return statics.instance.Get();
}

void kx_UpdateManager::AddItem(kx_Behaviour* behaviour) {
    if (!behaviour) return;
    if (kx_UpdateManager* manager = Instance()) manager->Add(behaviour);
}

void kx_UpdateManager::RemoveSpecificItem(kx_Behaviour* behaviour) {
    if (!behaviour) return;
    if (kx_UpdateManager* manager = Instance()) manager->Remove(behaviour);
}

// Destroys the whole game object, not just the behaviour, after unregistering it.
void kx_UpdateManager::RemoveSpecificItemAndDestroyIt(kx_Behaviour* behaviour) {
    if (!behaviour) return;
    RemoveSpecificItem(behaviour);
    engine::Destroy(behaviour->gameObject());
}

void kx_UpdateManager::Add(kx_Behaviour* behaviour) {
    const std::uint8_t hooks = behaviour->ManagedHooks();
    if (hooks & kManagedUpdate) updateItems_.emplace_back(behaviour);
    if (hooks & kManagedFixedUpdate) fixedUpdateItems_.emplace_back(behaviour);
    if (hooks & kManagedSlowUpdate) slowUpdateItems_.emplace_back(behaviour);
    if (hooks & kManagedLateUpdate) lateUpdateItems_.emplace_back(behaviour);
}

void kx_UpdateManager::Remove(kx_Behaviour* behaviour) {
    RemoveFirst(updateItems_, behaviour);
    RemoveFirst(fixedUpdateItems_, behaviour);
    RemoveFirst(slowUpdateItems_, behaviour);
    RemoveFirst(lateUpdateItems_, behaviour);
}

void kx_UpdateManager::RunPass(const ItemList& list, void (kx_Behaviour::*hook)()) {
    // Index and length are re-read at every step: hooks may add to or remove from this list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        kx_Behaviour* b = list[i].Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        (b->*hook)();
    }
}

// Passes do nothing before this, but registration works, so early behaviours wait in the lists.
void kx_UpdateManager::Start() {
    initialized_ = true;
}

void kx_UpdateManager::Update() {
    if (!initialized_) return;
    const float now = engine::Time::time();
    // With 0.5 and a last pass at 0.6, the next comes at the first frame from 1.1 on. An empty
    // list leaves the time stamp alone, so a first entry added late is called without delay.
    if (!slowUpdateItems_.empty() && now - lastSlowUpdateTime_ >= SlowUpdateTime) {
        lastSlowUpdateTime_ = now;
        RunPass(slowUpdateItems_, &kx_Behaviour::OnSlowUpdate);
    }
    RunPass(updateItems_, &kx_Behaviour::OnUpdate);
}

void kx_UpdateManager::FixedUpdate() {
    if (!initialized_) return;
    RunPass(fixedUpdateItems_, &kx_Behaviour::OnFixedUpdate);
}

void kx_UpdateManager::LateUpdate() {
    if (!initialized_) return;
    RunPass(lateUpdateItems_, &kx_Behaviour::OnLateUpdate);
}

void kx_UpdateManager::OnDestroy() {
    updateItems_.clear();
    fixedUpdateItems_.clear();
    lateUpdateItems_.clear();
    slowUpdateItems_.clear();
    auto& statics = engine::PerWorld<UpdateManagerStatics>::Get();
    // Another dispatcher may already have been cached; its reference must survive.
    if (statics.instance.Get() == this) statics.instance = nullptr;
}

}  // namespace Zarn::Internal
