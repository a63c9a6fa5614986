// Scroll rect: content bounds against the viewport, normalised positions, drag, wheel and scrollbars.
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Transform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Scrolls by changing the content's anchoredPosition. Bounds puts content and viewport in one
// space; Normalized turns the gap between their low edges into a 0 to 1 position and SetNormalized
// inverts it. Dragging and the wheel go through MoveContent, which applies the axis switches and
// the clamping, while scrollbar callbacks go to SetNormalized. UpdateScroll closes the loop: it
// writes the resulting position and sizes back to the bars and reports changes, so it must run
// after the content has moved.
void ScrollRect::Awake() {
    RequireRect(gameObject());
}

void ScrollRect::OnEnable() {
    UiSystem::Of(world()).scrollRects().Add(this);
}

// Ending the drag here keeps later drag events from moving the content until a new OnBeginDrag.
void ScrollRect::OnDisable() {
    UiSystem::Of(world()).scrollRects().Remove(this);
    dragging_ = false;
}

RectTransform* ScrollRect::viewport() const {
    return viewport_ ? viewport_.Get() : gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* s) {
    // The stored id belongs to the old bar, so it is removed before being overwritten below.
    // Setting the same bar again therefore leaves one listener, and null just detaches.
    if (Scrollbar* old = hbar_.Get()) old->onValueChanged.RemoveListener(hbarListener_);
    hbar_.Reset(s);
    if (s)
        hbarListener_ = s->onValueChanged.AddListener([this](float v) {
            // Ignores values that arrive while UpdateScroll is writing the bars.
            if (!updatingBars_) SetNormalized(0, v);
        });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* s) {
    if (Scrollbar* old = vbar_.Get()) old->onValueChanged.RemoveListener(vbarListener_);
    vbar_.Reset(s);
    if (s)
        vbarListener_ = s->onValueChanged.AddListener([this](float v) {
            if (!updatingBars_) SetNormalized(1, v);
        });
}

bool ScrollRect::Bounds(Rect& content, Rect& view) const {
    RectTransform* c = content_.Get();
    RectTransform* v = viewport();
    if (!c || !v) return false;
    view = v->rect();
    // The content is a child of the viewport: its rect in the viewport's space is its own rect
    // scaled and moved by its local pose.
    c->SyncUp();
    const Rect r = c->rect();
    const Vec3 p = c->transform()->localPosition();
    const Vec3 s = c->transform()->localScale();
    // Only scale and position are applied, not rotation. With r from -150 to 150, scale 1 and p.x
    // 50, the content spans -100 to 200.
    content = Rect::MinMaxRect(p.x + r.xMin() * s.x, p.y + r.yMin() * s.y, p.x + r.xMax() * s.x,
                               p.y + r.yMax() * s.y);
    return true;
}

float ScrollRect::Normalized(int axis) const {
    Rect c, v;
    if (!Bounds(c, v)) return 0;
    const float cs = axis == 0 ? c.width : c.height;
    const float vs = axis == 0 ? v.width : v.height;
    const float cmin = axis == 0 ? c.xMin() : c.yMin();
    const float vmin = axis == 0 ? v.xMin() : v.yMin();
    // Content that fits has no travel; returning here also keeps the division below from a zero
    // divisor.
    if (cs <= vs) return 0;
    // A view from 0 to 100 over content from -50 to 250 gives 50 / 200 = 0.25.
    return (vmin - cmin) / (cs - vs);
}

void ScrollRect::SetNormalized(int axis, float value) {
    Rect c, v;
    // A NaN or infinity would otherwise end up in the anchored position.
    if (!std::isfinite(value) || !Bounds(c, v)) return;
    const float cs = axis == 0 ? c.width : c.height;
    const float vs = axis == 0 ? v.width : v.height;
    if (cs <= vs) return;
    if (movement_ == MovementType::Clamped) value = Mathf::Clamp01(value);
    const float cmin = axis == 0 ? c.xMin() : c.yMin();
    const float vmin = axis == 0 ? v.xMin() : v.yMin();
    // Solves Normalized for the content's low edge: with the view at 0, travel 200 and value 0.25,
    // the edge belongs at -50.
    const float wanted = vmin - value * (cs - vs);
    Vec2 ap = content_->anchoredPosition();
    // Applied as a difference, so the content's anchors and pivot need not be known.
    ap[axis] += wanted - cmin;
    content_->SetAnchoredPosition(ap);
}

void ScrollRect::SetNormalizedPosition(const Vec2& v) {
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}

// Moves first, then measures and corrects, so clamping sees the real bounds after the move.
void ScrollRect::MoveContent(Vec2 delta) {
    if (!content_) return;
    if (!horizontal_) delta.x = 0;
    if (!vertical_) delta.y = 0;
    Vec2 ap = content_->anchoredPosition();
    content_->SetAnchoredPosition(ap + delta);
    if (movement_ != MovementType::Clamped) return;
    Rect c, v;
    if (!Bounds(c, v)) return;
    // Pull back inside: content larger than the view may not show a gap, smaller content stays put
    // at its low edge.
    Vec2 fix;
    for (int a = 0; a < 2; ++a) {
        const float cmin = a == 0 ? c.xMin() : c.yMin();
        const float cmax = a == 0 ? c.xMax() : c.yMax();
        const float vmin = a == 0 ? v.xMin() : v.yMin();
        const float vmax = a == 0 ? v.xMax() : v.yMax();
        if (cmax - cmin <= vmax - vmin) {
            // Takes back just this move on the axis.
            fix[a] = -delta[a];
        } else if (cmin > vmin) {
            // A view starting at 0 and content starting at 10 give a fix of -10, closing the gap
            // at the low edge.
            fix[a] = vmin - cmin;
        } else if (cmax < vmax) {
            fix[a] = vmax - cmax;
        }
    }
    if (fix.SqrMagnitude() > 0) content_->SetAnchoredPosition(content_->anchoredPosition() + fix);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !isActiveAndEnabled() || !content_) return;
    dragging_ = true;
    dragStartPointer_ = e.position;
    dragStartContent_ = content_->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content_) return;
    // Screen pixels into the viewport's units.
    RectTransform* v = viewport();
    const Vec3 s = v ? v->transform()->lossyScale() : Vec3::One();
    const Vec2 moved = e.position - dragStartPointer_;
    // At a viewport scale of 2, 100 pixels become 50 units. A zero scale yields no movement on
    // that axis instead of a division by zero.
    const Vec2 target = dragStartContent_ + Vec2(s.x != 0 ? moved.x / s.x : 0, s.y != 0 ? moved.y / s.y : 0);
    // The target is measured from the drag's start, not the last event. After a pull past a
    // clamped edge the content stays until the pointer comes back to where it left that edge.
    MoveContent(target - content_->anchoredPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    Vec2 d = e.scrollDelta;
    // Wheel up shows what is above: the content moves down.
    d.y = -d.y;
    if (vertical_ && !horizontal_) {
        // With one axis enabled, the stronger wheel direction drives it: (3, -1) becomes (3, 1)
        // after the flip and scrolls vertically by 3.
        if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
        d.x = 0;
    }
    if (horizontal_ && !vertical_) {
        if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
        d.y = 0;
    }
    MoveContent(d * sensitivity_);
}

void ScrollRect::UpdateScroll() {
    const Vec2 n = normalizedPosition();
    Rect c, v;
    if (Bounds(c, v)) {
        updatingBars_ = true;
        if (Scrollbar* h = hbar_.Get()) {
            // The handle covers the visible share: a view of 100 over content of 400 gives 0.25,
            // and larger or empty content ratios end at 1.
            h->SetSize(c.width > 0 ? Mathf::Clamp01(v.width / c.width) : 1);
            h->SetValueWithoutNotify(n.x);
        }
        if (Scrollbar* vb = vbar_.Get()) {
            vb->SetSize(c.height > 0 ? Mathf::Clamp01(v.height / c.height) : 1);
            vb->SetValueWithoutNotify(n.y);
        }
        updatingBars_ = false;
    }
    // The first pass only records the position, without a callback. The new position is stored
    // before Invoke, so a listener that moves the content is reported in the next pass.
    if (!hasLast_ || !n.ExactlyEquals(lastPosition_)) {
        const bool first = !hasLast_;
        hasLast_ = true;
        lastPosition_ = n;
        if (!first) onValueChanged.Invoke(n);
    }
}

}  // namespace engine::ui
