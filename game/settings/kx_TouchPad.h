// kx_TouchPad: the touch look pad: whether a finger holds it and how far that finger moved this frame.
#pragma once

#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

inline constexpr std::string_view kTouchPadObjectName = "kx_TouchPad";

// Receives the pointer events of its own screen area; ButtonDragging forwards those of its button,
// so a drag that starts on that button turns the view too. The pointer's movement is summed from its
// drag events and starts over at the end of every frame, so the look reads the movement of the frame
// it runs in (drags between two frames, as the UI test driver makes them, count for the next frame).
class kx_TouchPad : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler,
                    public engine::ui::IInitializePotentialDragHandler,
                    public engine::ui::IDragHandler {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The pad of the current world's scene; when there is none, a new object "kx_TouchPad" with a pad.
    static kx_TouchPad* Instance();

    bool isPressed() const { return isPressed_; }
    // The drag of this frame in pixels, times multiplier x 0.01; (0, 0) while no finger holds the pad.
    engine::Vec2 GetInput(float multiplier) const;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    // The view turns from the first pixel of movement, not after the UI's drag threshold.
    void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;

private:
    bool isPressed_ = false;
    int pointerId_ = 0;
    engine::Vec2 delta_;
    int frameEndHandler_ = 0;
};
