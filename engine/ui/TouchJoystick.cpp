// Touch joystick: pointer positions over the stick's area turned into a dead-zoned 2-D direction.
#include "engine/ui/TouchJoystick.h"

#include <cmath>

namespace engine::ui {

// Turns a pointer position into a vector of length at most 1 and moves the handle to match.
// Presses and drags go through FromScreen to SetInput, which tests may also call directly. Release
// and disabling reset the state, and the dead zone is applied only when Direction is read.
void TouchJoystick::Awake() {
    RequireRect(gameObject());
}

void TouchJoystick::OnDisable() {
    Release();
}

void TouchJoystick::SetDeadZone(float d) {
    deadZone_ = std::isfinite(d) ? Mathf::Clamp01(d) : deadZone_;
}

Vec2 TouchJoystick::Direction() const {
    // input_ stays unfiltered, so the handle still moves inside the dead zone.
    if (!pressed_ || input_.Magnitude() < deadZone_) return Vec2::Zero();
    return input_;
}

void TouchJoystick::SetInput(const Vec2& raw) {
    Vec2 v = raw;
    if (!IsFinite(v)) v = Vec2::Zero();
    if (axes_ == JoystickAxes::HorizontalOnly) v.y = 0;
    if (axes_ == JoystickAxes::VerticalOnly) v.x = 0;
    // Clamping comes after the axis lock: horizontal only, (3, 4) becomes (3, 0) and then (1, 0);
    // clamping first would give 0.6.
    input_ = Vec2::ClampMagnitude(v, 1.0f);
    pressed_ = true;
    UpdateHandle();
}

void TouchJoystick::Release() {
    pressed_ = false;
    input_ = Vec2::Zero();
    UpdateHandle();
}

void TouchJoystick::FromScreen(const Vec2& screen) {
    auto* r = gameObject()->GetComponent<RectTransform>();
    if (!r) return;
    const Rect sr = r->ScreenRect();
    const float radius = Mathf::Min(sr.width, sr.height) * 0.5f;
    if (radius <= 0) return;
    SetInput((screen - sr.center()) / radius);
}

void TouchJoystick::UpdateHandle() {
    RectTransform* h = handle_.Get();
    auto* r = gameObject()->GetComponent<RectTransform>();
    if (!h || !r) return;
    const Vec2 s = r->size();
    h->SetAnchoredPosition(input_ * (Mathf::Min(s.x, s.y) * 0.5f * handleRange_));
}

void TouchJoystick::OnPointerDown(PointerEventData& e) {
    if (e.button == InputButton::Left) FromScreen(e.position);
}

void TouchJoystick::OnDrag(PointerEventData& e) {
    // A drag cannot restart a stick that was released meanwhile, for instance by being disabled.
    if (e.button == InputButton::Left && pressed_) FromScreen(e.position);
}

void TouchJoystick::OnPointerUp(PointerEventData& e) {
    if (e.button == InputButton::Left) Release();
}

}  // namespace engine::ui
