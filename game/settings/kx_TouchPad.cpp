// kx_TouchPad: the pressed pointer, its per-frame drag and the pad's instance.
#include "game/settings/kx_TouchPad.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/core/SceneInstance.h"

// Looks in the scene first, so a pad placed there wins over a new one; the created object gets
// just this component.
kx_TouchPad* kx_TouchPad::Instance() {
    if (kx_TouchPad* pad = Zarn::Internal::SceneInstance<kx_TouchPad>()) return pad;
    engine::GameObject* go = engine::World::Require().CreateGameObject(std::string(kTouchPadObjectName));
    return go->AddComponent<kx_TouchPad>();
}

// The handler captures this, so its id is kept for OnDisable to remove it; left registered, it
// could write to a pad that is gone.
void kx_TouchPad::OnEnable() {
    frameEndHandler_ =
        world().AddPhaseHandler(engine::FramePhase::FrameEnd, [this] { delta_ = engine::Vec2::Zero(); });
}

// Clearing the press as well means a finger held across a disable must press again before its
// drags count.
void kx_TouchPad::OnDisable() {
    world().RemovePhaseHandler(frameEndHandler_);
    frameEndHandler_ = 0;
    isPressed_ = false;
    delta_ = engine::Vec2::Zero();
}

// A drag of (50, -20) pixels with multiplier 2 gives (1, -0.4).
engine::Vec2 kx_TouchPad::GetInput(float multiplier) const {
    if (!isPressed_) return engine::Vec2::Zero();
    return delta_ * multiplier * 0.01f;
}

// The latest press takes the pad over: its id replaces the former finger's, whose later drags and
// release are then ignored.
void kx_TouchPad::OnPointerDown(engine::ui::PointerEventData& e) {
    isPressed_ = true;
    pointerId_ = e.pointerId;
    delta_ = engine::Vec2::Zero();
}

void kx_TouchPad::OnPointerUp(engine::ui::PointerEventData& e) {
    // A second finger lifted elsewhere does not end the drag of the one that holds the pad.
    if (!isPressed_ || e.pointerId != pointerId_) return;
    isPressed_ = false;
    delta_ = engine::Vec2::Zero();
}

void kx_TouchPad::OnInitializePotentialDrag(engine::ui::PointerEventData& e) {
    e.useDragThreshold = false;
}

void kx_TouchPad::OnDrag(engine::ui::PointerEventData& e) {
    // Several drag events can arrive within one frame, so they are added up rather than
    // overwritten.
    if (isPressed_ && e.pointerId == pointerId_) delta_ += e.delta;
}
