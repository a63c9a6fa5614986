// ButtonDragging: a touch button that also turns the view: it follows the dragging finger and snaps back.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

class ButtonDragging : public engine::Behaviour,
                       public engine::ui::IPointerDownHandler,
                       public engine::ui::IPointerUpHandler,
                       public engine::ui::IInitializePotentialDragHandler,
                       public engine::ui::IDragHandler {
public:
    void Start() override;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;

    // Puts the button back where it was first pressed.
    void FinishMoving();

private:
    void FindCanvas();

    engine::Ref<engine::ui::Canvas> canvas_;
    engine::Vec2 initPosition;
    bool initPositionTaken_ = false;
};
