// Toggle and toggle group: on/off state with its check mark, and the one-on rule of a group.
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

// Keeps a toggle's on/off state, its check mark and its group in step. Clicks, submits and the
// setters all end in Toggle::Set, which settles the value with the group before it plays the
// effect and runs the callback. A toggle is listed in its group while it is enabled, and the group
// switches the others off by calling Set on them in turn. Group rules apply in Set only while both
// the group and the toggle are active.
void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // A toggle that comes up already on silently switches off the others in an active group.
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_.Reset(g);
    // An inactive toggle only stores the group here and registers later in OnEnable. Assigning the
    // same group again moves the toggle to the end of the list, which can change which toggle
    // counts as first.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_.Reset(g);
    PlayEffect(true);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    const bool before = isOn_;
    if (before == on) return;
    isOn_ = on;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // isOn_ already holds the new value, so AnyTogglesOn sees the state as it would become.
        // Switching off the only one on finds none left and turns it back on; when another takes
        // over, that one already reads as on and this one may go off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    // A refused switch-off ends here, with neither fade nor callback.
    if (isOn_ == before) return;
    PlayEffect(transition_ == ToggleTransition::None);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic_.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

void ToggleGroup::Start() {
    EnsureValidState();
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Entries whose toggle no longer exists are swept out too.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_) {
        if (r) out.push_back(r.Get());
    }
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    // toggles() returns a copy, so a callback that registers or unregisters toggles does not
    // disturb this loop. The toggle t itself is not turned on here.
    for (Toggle* other : toggles()) {
        if (other != t) other->Set(false, notify);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles()) {
        if (t->isOn()) return true;
    }
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff_;
    // Without lifting the rule for the loop, Set would turn the last toggle back on.
    allowSwitchOff_ = true;
    for (Toggle* t : toggles()) t->Set(false, notify);
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    auto all = toggles();
    if (!allowSwitchOff_ && !AnyTogglesOn() && !all.empty()) {
        all.front()->SetIsOn(true);
        NotifyToggleOn(all.front());
    }
    auto on = ActiveToggles();
    // If several are on, the earliest registered one wins.
    if (on.size() > 1) NotifyToggleOn(GetFirstActiveToggle());
}

}  // namespace engine::ui
