// ButtonDragging: forwarding to the look pad and moving the button with the finger.
#include "game/settings/ButtonDragging.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/settings/kx_TouchPad.h"

void ButtonDragging::Start() {
    FindCanvas();
}

void ButtonDragging::FindCanvas() {
    if (engine::Transform* parent = transform()->parent()) {
        canvas_.Reset(parent->gameObject()->GetComponentInParent<engine::ui::Canvas>(true));
    }
}

void ButtonDragging::OnPointerDown(engine::ui::PointerEventData& e) {
    kx_TouchPad::Instance()->OnPointerDown(e);
    if (!initPositionTaken_) {
        if (auto* rect = gameObject()->GetComponent<engine::ui::RectTransform>()) rect->SyncUp();
        const engine::Vec3 local = transform()->localPosition();
        initPosition = engine::Vec2(local.x, local.y);
        initPositionTaken_ = true;
    }
}

void ButtonDragging::OnInitializePotentialDrag(engine::ui::PointerEventData& e) {
    // The view turns and the button follows from the first pixel, as on the look pad itself.
    e.useDragThreshold = false;
}

void ButtonDragging::OnDrag(engine::ui::PointerEventData& e) {
    // The pad only hears down and up from this button; the movement it turns the view with comes
    // from here, since this button, not the pad, is the drag's target.
    kx_TouchPad::Instance()->OnDrag(e);
    if (!initPositionTaken_) return;
    // A drag may come before the first frame has started this component.
    if (!canvas_) FindCanvas();
    engine::ui::Canvas* canvas = canvas_.Get();
    engine::ui::RectTransform* canvasRect = canvas ? canvas->rectTransform() : nullptr;
    if (!canvasRect) return;
    engine::Vec2 local;
    if (!canvasRect->ScreenPointToLocal(e.position, local)) return;
    transform()->SetPosition(canvas->transform()->TransformPoint(engine::Vec3(local.x, local.y, 0)));
}

void ButtonDragging::OnPointerUp(engine::ui::PointerEventData& e) {
    kx_TouchPad::Instance()->OnPointerUp(e);
    FinishMoving();
}

void ButtonDragging::FinishMoving() {
    if (!initPositionTaken_) return;
    transform()->SetLocalPosition(engine::Vec3(initPosition.x, initPosition.y, 0));
}
