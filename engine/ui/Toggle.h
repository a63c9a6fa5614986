// Toggle and toggle group: an on/off control, and the group that keeps at most one of its toggles on.
#pragma once

#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ToggleGroup;

enum class ToggleTransition { None = 0, Fade = 1 };

// The graphic (a check mark) is shown while the toggle is on: with the fade transition it
// cross-fades its alpha over 0.1 s, ignoring time scale; without, it switches at once.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the value changes. In a group that does not allow switching off,
    // the last toggle on stays on.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* g);
    ToggleTransition toggleTransition() const { return transition_; }
    void SetToggleTransition(ToggleTransition t) { transition_ = t; }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void PlayEffect(bool instant);
    void InternalToggle();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
    ToggleTransition transition_ = ToggleTransition::Fade;
};

class ToggleGroup : public Behaviour {
public:
    void Start() override;

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool on) { allowSwitchOff_ = on; }

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns the other toggles off (with their callbacks).
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    Toggle* GetFirstActiveToggle() const;
    // Allowed even when switching off is not.
    void SetAllTogglesOff(bool notify = true);
    // Without switching off, a group with toggles but none on turns its first toggle on.
    void EnsureValidState();
    std::vector<Toggle*> toggles() const;

private:
    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
