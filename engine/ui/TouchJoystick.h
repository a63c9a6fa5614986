// Touch joystick: a 2-D direction from an on-screen stick with a dead zone, driven by pointers or directly.
#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

enum class JoystickAxes { Both = 0, HorizontalOnly = 1, VerticalOnly = 2 };

// The stick's area is its rect; its radius is half the smaller side. A pointer pressed on the area
// and dragged gives (pointer - centre) / radius, limited to length 1 and to the chosen axes; a
// direction shorter than the dead zone reads zero, and a longer one is not rescaled (pushing 80 %
// of the way reads 0.8). Releasing the pointer returns to zero. The handle (optional) follows at
// direction x radius x handleRange. Tests and the headless run may set the direction directly.
class TouchJoystick : public Behaviour,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    void Awake() override;
    void OnDisable() override;

    float deadZone() const { return deadZone_; }
    void SetDeadZone(float d);
    float handleRange() const { return handleRange_; }
    void SetHandleRange(float r) { handleRange_ = r < 0 ? 0 : r; }
    JoystickAxes axes() const { return axes_; }
    void SetAxes(JoystickAxes a) { axes_ = a; }
    RectTransform* handle() const { return handle_.Get(); }
    void SetHandle(RectTransform* h) { handle_.Reset(h); }

    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    bool isPressed() const { return pressed_; }

    // Drives the stick as a held finger at this raw direction; Release lets go.
    void SetInput(const Vec2& raw);
    void Release();

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    void FromScreen(const Vec2& screen);
    void UpdateHandle();

    float deadZone_ = 0.1f;
    float handleRange_ = 1.0f;
    JoystickAxes axes_ = JoystickAxes::Both;
    Ref<RectTransform> handle_;
    Vec2 input_;
    bool pressed_ = false;
};

}  // namespace engine::ui
