// kx_UpdateManager: the one behaviour that takes the engine's frame hooks and calls the managed hooks.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/core/kx_Behaviour.h"

namespace Zarn::Internal {

// One per scene. Each managed hook has a list of the behaviours whose class overrides it, in
// registration order. A pass reads the list and its length afresh at every step, so a hook that
// registers or removes behaviours changes the rest of that pass; entries that are null or not
// active-and-enabled are skipped but stay until they are unregistered.
class kx_UpdateManager : public engine::Behaviour {
public:
    using ItemList = std::vector<engine::Ref<kx_Behaviour>>;

    // The minimum interval between two slow-update passes, in seconds of game time.
    float SlowUpdateTime = 0.5f;

    // The dispatcher of the current world: the cached one, else the first in the scene (kept), else null.
    static kx_UpdateManager* Instance();
    // Appends the behaviour to each list whose hook its class overrides; nothing without a dispatcher.
    // There is no duplicate test: the behaviour's registered flag prevents duplicates.
    static void AddItem(kx_Behaviour* behaviour);
    // Takes the behaviour out of every list that holds it; nothing without a dispatcher.
    static void RemoveSpecificItem(kx_Behaviour* behaviour);
    static void RemoveSpecificItemAndDestroyIt(kx_Behaviour* behaviour);

    const ItemList& updateItems() const { return updateItems_; }
    const ItemList& fixedUpdateItems() const { return fixedUpdateItems_; }
    const ItemList& lateUpdateItems() const { return lateUpdateItems_; }
    const ItemList& slowUpdateItems() const { return slowUpdateItems_; }
    int updateCount() const { return static_cast<int>(updateItems_.size()); }
    int fixedUpdateCount() const { return static_cast<int>(fixedUpdateItems_.size()); }
    int lateUpdateCount() const { return static_cast<int>(lateUpdateItems_.size()); }
    int slowUpdateCount() const { return static_cast<int>(slowUpdateItems_.size()); }
    bool initialized() const { return initialized_; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Add(kx_Behaviour* behaviour);
    void Remove(kx_Behaviour* behaviour);
    static void RunPass(const ItemList& list, void (kx_Behaviour::*hook)());

    ItemList updateItems_;
    ItemList fixedUpdateItems_;
    ItemList lateUpdateItems_;
    ItemList slowUpdateItems_;
    bool initialized_ = false;
    float lastSlowUpdateTime_ = 0;
};

}  // namespace Zarn::Internal
