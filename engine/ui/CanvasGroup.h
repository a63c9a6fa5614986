// Canvas group: alpha, interactable and blocks-raycasts for a whole subtree, and the walk that combines them.
#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// A disabled group has no effect. Groups combine from an object up to the root (alphas multiply,
// the switches must all be on) and stop after the first group that ignores its parents.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to [0, 1]
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// The combined state of the groups on `go` and above it.
GroupState CombinedGroups(const GameObject* go);

}  // namespace engine::ui
