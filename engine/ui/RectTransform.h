// Rect transform: a UI element's rectangle (anchors, pivot, size, offsets) kept beside its Transform.
#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// How it relates to the object's Transform: the rect transform owns the x and y of the Transform's
// local position, which always equal the pivot's place in the parent rectangle (the anchor reference
// point, lerp(anchorMin, anchorMax, pivot) of the parent's rect, plus anchoredPosition). Rotation,
// scale and z stay the Transform's. Moving the Transform directly (a tween of the local position, a
// world-position set) is adopted as a new anchoredPosition the next time the rect is read, so
// either side can be written. When the parent's rectangle changes, children keep their
// anchoredPosition and their Transform follows at once (for the changes made through this class)
// or at the next read.
//
// A root rect transform carrying a screen-space canvas is driven by the screen: its size is the
// screen size divided by the canvas scale factor, its pivot the centre, its Transform sits at the
// screen centre with the scale factor as scale. World coordinates under such a canvas are therefore
// screen pixels (origin bottom-left, y up). Any other root uses its sizeDelta as its size and its
// Transform position as its place.
//
// The rect transform is added at once by every UI component that needs one and owns its position
// from then on (anchoredPosition starts at zero).
class RectTransform final : public Component {
public:
    void Awake() override;

    const Vec2& anchorMin() const { return anchorMin_; }
    const Vec2& anchorMax() const { return anchorMax_; }
    const Vec2& pivot() const { return pivot_; }
    const Vec2& sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(const Vec2& v);
    void SetAnchorMax(const Vec2& v);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& v);
    void SetSizeDelta(const Vec2& v);
    void SetAnchoredPosition(const Vec2& v);

    // Corner offsets from the anchors (the rect's lower-left and upper-right minus their anchors).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(const Vec2& v);
    void SetOffsetMax(const Vec2& v);

    // The rectangle in its own local space (the pivot at the origin).
    Rect rect() const;
    Vec2 size() const;
    // Makes the size along the axis `size`, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends to one parent edge and places the rect `inset` from it with `size`.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vec2 localScale() const;
    void SetLocalScale(const Vec2& s);

    RectTransform* parentRect() const;
    Canvas* canvas() const;  // the nearest canvas on this object or above

    // Lower-left, upper-left, upper-right, lower-right in world space.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The screen-space bounding rectangle (pixels, origin bottom-left) through the canvas.
    Rect ScreenRect() const;
    Vec2 ScreenCenter() const { return ScreenRect().center(); }
    bool ContainsScreenPoint(const Vec2& screen) const;
    // The screen point in this rect's local space; false when the rect is degenerate.
    bool ScreenPointToLocal(const Vec2& screen, Vec2& local) const;

    // Writes the Transform's local x and y for this rect and every rect below it.
    void SyncTree();
    // Brings the Transforms from the root down to this one up to date.
    void SyncUp() const;

private:
    bool DrivenByScreen() const;
    Vec2 EffectivePivot() const;
    Vec2 AnchorReference() const;
    void Reconcile() const;
    void Apply() const;
    void ChangeShape();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    mutable Vec2 anchoredPosition_;
    mutable Vec2 written_;
    mutable bool hasWritten_ = false;
};

// The object's rect transform, added when it has none.
RectTransform* RequireRect(GameObject* go);

}  // namespace engine::ui
