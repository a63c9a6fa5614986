// Slider and scrollbar: clamped values, their fill and handle anchors, and values from a dragging pointer.
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/Log.h"

namespace engine::ui {

namespace {
// Keeps a slider's or scrollbar's value and shows it purely through the anchors of its fill and
// handle. Both controls funnel changes through Set, which limits the value, stops if it is
// unchanged, updates the anchors and then optionally notifies. Pointer input takes the same route:
// PointerFraction turns the screen point into a fraction of the track, and UpdateDrag maps that to
// a value. This helper changes one axis and keeps the anchors of the other; a null rect is
// skipped.
void SetAxisAnchors(RectTransform* r, int axis, float min, float max) {
    if (!r) return;
    Vec2 amin = r->anchorMin();
    Vec2 amax = r->anchorMax();
    amin[axis] = min;
    amax[axis] = max;
    r->SetAnchors(amin, amax);
}

// Where the pointer lies along the axis of `area`, in [0, 1].
bool PointerFraction(RectTransform* area, const PointerEventData& e, int axis, float& out) {
    Vec2 local;
    if (!area || !area->ScreenPointToLocal(e.position, local)) return false;
    const Rect r = area->rect();
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return false;
    // Local coordinates start at the pivot, so the rect's low edge is subtracted first: with x
    // -50, width 200 and a local x of 0, the result is 50 / 200 = 0.25.
    out = Mathf::Clamp01(((axis == 0 ? local.x : local.y) - (axis == 0 ? r.x : r.y)) / size);
    return true;
}
}  // namespace

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::ClampValue(float v) const {
    // Non-finite input yields the current value, which Set then treats as unchanged.
    if (!std::isfinite(v)) return value_;
    // Ordering the limits here lets min_ lie above max_, which can happen while they are set one
    // after the other.
    float c = Mathf::Clamp(v, Mathf::Min(min_, max_), Mathf::Max(min_, max_));
    if (whole_) c = Mathf::Round(c);
    return c;
}

void Slider::Set(float v, bool notify) {
    const float c = ClampValue(v);
    if (c == value_) return;
    value_ = c;
    // The anchors are updated before the callback, so listeners see the handle in its new place.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits leave no range to divide by, so the position reads 0.
    return min_ == max_ ? 0.0f : Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(Mathf::Lerp(min_, max_, v));
}

void Slider::SetMinValue(float v) {
    if (!std::isfinite(v)) return;
    min_ = v;
    // Pulls the value into the new range and notifies if that moved it.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (!std::isfinite(v)) return;
    max_ = v;
    Set(value_, true);
    // Needed even when Set returns early: a value of 5 stays 5 when the maximum goes from 10 to
    // 20, but its fraction drops from 0.5 to 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fill_.Reset(r);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_.Reset(r);
    UpdateVisuals();
}

Axis Slider::axis() const {
    return (direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft)
               ? Axis::Horizontal
               : Axis::Vertical;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int a = static_cast<int>(axis());
    const float n = normalizedValue();
    if (reversed()) {
        // Reversed, the fill grows from the high end: at n = 0.25 it spans 0.75 to 1 and the
        // handle sits at 0.75.
        SetAxisAnchors(fill_.Get(), a, 1 - n, 1);
        SetAxisAnchors(handle_.Get(), a, 1 - n, 1 - n);
    } else {
        SetAxisAnchors(fill_.Get(), a, 0, n);
        SetAxisAnchors(handle_.Get(), a, n, n);
    }
}

// Measures over the handle's parent, then the fill's parent, then the slider's own rect, taking
// the first that exists. A rect without size leaves the value as it is.
void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (handle_) area = handle_->parentRect();
    if (!area && fill_) area = fill_->parentRect();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    float f = 0;
    if (!PointerFraction(area, e, static_cast<int>(axis()), f)) return;
    SetNormalizedValue(reversed() ? 1 - f : f);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base has already handled selection and the pressed state; the value then jumps to the
    // pointer without waiting for a drag.
    if (e.button == InputButton::Left && IsInteractable()) UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == InputButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

// ---- scrollbar -----------------------------------------------------------------------------------

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    float c = Mathf::Clamp01(v);
    // The steps include both ends, so n steps lie 1 / (n - 1) apart. With 5 steps, 0.6 becomes
    // round(2.4) / 4 = 0.5. Counts of 0 and 1 leave the value continuous, and 1 would divide by
    // zero.
    if (steps_ > 1) c = Mathf::Round(c * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

// Changes only the handle's extent; the value stays and no callback runs.
void Scrollbar::SetSize(float s) {
    if (!std::isfinite(s)) return;
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = n < 0 ? 0 : n;
    // Snaps the current value to the new steps and notifies if it moved.
    Set(value_, true);
}

void Scrollbar::SetDirection(ScrollbarDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handle_.Reset(r);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    const bool horizontal =
        direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft;
    const bool rev =
        direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
    // The handle's low edge travels only over the track it does not cover, so it never passes the
    // end. Size 0.2 and value 0.5 give 0.4 to 0.6; value 1 gives 0.8 to 1.
    const float start = value_ * (1 - size_);
    if (rev) {
        // Mirrors the span: size 0.2 and value 0.25 give start 0.2, hence 0.6 to 0.8.
        SetAxisAnchors(handle_.Get(), horizontal ? 0 : 1, 1 - start - size_, 1 - start);
    } else {
        SetAxisAnchors(handle_.Get(), horizontal ? 0 : 1, start, start + size_);
    }
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
    const bool horizontal =
        direction_ == ScrollbarDirection::LeftToRight || direction_ == ScrollbarDirection::RightToLeft;
    const bool rev =
        direction_ == ScrollbarDirection::RightToLeft || direction_ == ScrollbarDirection::TopToBottom;
    RectTransform* area = handle_ ? handle_->parentRect() : nullptr;
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    float f = 0;
    if (!PointerFraction(area, e, horizontal ? 0 : 1, f)) return;
    // The pointer holds the handle by its middle, so the track it travels is (1 - size) long.
    const float travel = 1 - size_;
    // Inverts UpdateVisuals for the handle's middle: f = 0.5 with size 0.2 gives 0.4 / 0.8 = 0.5.
    // Near the ends the result leaves the range, as f = 0.05 gives -0.0625, and Set clamps it. A
    // handle filling the track has no travel, so v is 0.
    float v = travel > 0 ? (f - size_ * 0.5f) / travel : 0.0f;
    SetValue(rev ? 1 - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // A press on the track brings the handle's middle to the pointer, as far as the ends allow.
    if (e.button == InputButton::Left && IsInteractable()) UpdateDrag(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button == InputButton::Left && isActiveAndEnabled() && IsInteractable()) UpdateDrag(e);
}

}  // namespace engine::ui
