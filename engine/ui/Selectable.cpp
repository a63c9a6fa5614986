// Selectable and button: interactable gating, pointer and selection state, state colours, click callbacks.
#include "engine/ui/Selectable.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Reduces pointer, selection and interactable flags to one state and fades the target graphic to
// that state's colour. The event handlers change a flag and call UpdateState, which does nothing
// unless the state differs from appliedState_. Button adds a click callback behind the same
// interactable check. Enabling registers the control with the UI system, and disabling unregisters
// it and clears the flags.
void Selectable::Awake() {
    RequireRect(gameObject());
    if (!targetGraphic_) targetGraphic_.Reset(gameObject()->GetComponent<Graphic>());
}

void Selectable::OnEnable() {
    UiSystem::Of(world()).selectables().Add(this);
    // No state has the value -1, so the following call cannot return early and sets the colour
    // without a fade.
    appliedState_ = -1;
    UpdateState(true);
}

void Selectable::OnDisable() {
    UiSystem::Of(world()).selectables().Remove(this);
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    if (transition_ == Transition::ColorTint && targetGraphic_) {
        // Returns the graphic to its normal tint at once, since a disabled control no longer
        // follows its state.
        targetGraphic_->CrossFadeColor(colors_.normalColor * colors_.colorMultiplier, 0, true, true);
    }
    appliedState_ = -1;
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) {
        EventSystem& es = world().Service<EventSystem>();
        // Gives up the selection only if this object holds it, and not from inside a running
        // selection change.
        if (es.currentSelectedGameObject() == gameObject() && !es.alreadySelecting())
            es.SetSelectedGameObject(nullptr);
    }
    // A disabled control is left alone; OnEnable works out its state afresh.
    if (isActiveAndEnabled()) UpdateState(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && CombinedGroups(gameObject()).interactable;
}

// The order of the checks is the priority: a control both hovered and pressed reads Pressed.
// Disabled hides the flags without clearing them, so hovering shows again once the control is
// interactable.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateState(bool instant) {
    const SelectionState s = currentSelectionState();
    if (static_cast<int>(s) == appliedState_) return;
    // Recorded before the transition check, so the state counts as applied even when no colour is
    // drawn.
    appliedState_ = static_cast<int>(s);
    if (transition_ != Transition::ColorTint || !targetGraphic_) return;
    Color c = colors_.normalColor;
    switch (s) {
        case SelectionState::Normal:
            c = colors_.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
    }
    targetGraphic_->CrossFadeColor(c * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true,
                                   true);
}

void Selectable::Select() {
    EventSystem& es = world().Service<EventSystem>();
    // Selecting during a running selection change is dropped, not queued.
    if (es.alreadySelecting()) return;
    es.SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    UpdateState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    UpdateState(false);
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (IsInteractable()) Select();
    // Set even when the control is not interactable. The state still reads Disabled then, and
    // turns Pressed if the control becomes interactable while held.
    pointerDown_ = true;
    UpdateState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Releasing another button must not end a left press.
    if (e.button != InputButton::Left) return;
    pointerDown_ = false;
    UpdateState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    UpdateState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    UpdateState(false);
}

// Shared by click and submit; the result tells whether the callbacks ran.
bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
}

}  // namespace engine::ui
