// Scroll rect: a viewport over a larger content rectangle, moved by dragging, the wheel or scrollbars.
#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Scrollbar;

enum class MovementType { Unrestricted = 0, Clamped = 1 };

// The content must be a direct child of the viewport (the scroll rect's own rectangle by default).
// Normalised positions run from 0 (left / bottom edge of the content in view) to 1 (right / top);
// along an axis where the content is not larger than the viewport they read 0 and setting them
// does nothing. With Clamped movement the content never leaves the viewport's edges. There is no
// inertia: the content moves only while dragged or scrolled. onValueChanged runs in the UI pass of
// a frame in which the normalised position changed.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    UIEvent<Vec2> onValueChanged;

    RectTransform* content() const { return content_.Get(); }
    void SetContent(RectTransform* r) { content_.Reset(r); }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_.Reset(r); }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movement_; }
    void SetMovementType(MovementType m) { movement_ = m; }
    float scrollSensitivity() const { return sensitivity_; }
    void SetScrollSensitivity(float s) { sensitivity_ = s; }
    Scrollbar* horizontalScrollbar() const { return hbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const { return vbar_.Get(); }
    void SetVerticalScrollbar(Scrollbar* s);

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(const Vec2& v);
    float horizontalNormalizedPosition() const { return Normalized(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float verticalNormalizedPosition() const { return Normalized(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    Vec2 velocity() const { return Vec2::Zero(); }
    void StopMovement() {}

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // Reports a changed position and updates the scrollbars (the UI pass calls it).
    void UpdateScroll();

private:
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    // Content and view bounds in the viewport's local space.
    bool Bounds(Rect& content, Rect& view) const;
    void MoveContent(Vec2 delta);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Clamped;
    float sensitivity_ = 1;
    Ref<Scrollbar> hbar_;
    Ref<Scrollbar> vbar_;
    int hbarListener_ = 0;
    int vbarListener_ = 0;
    Vec2 lastPosition_;
    bool hasLast_ = false;
    Vec2 dragStartPointer_;
    Vec2 dragStartContent_;
    bool dragging_ = false;
    bool updatingBars_ = false;
};

}  // namespace engine::ui
