// Layout: layout elements, horizontal and vertical stacking groups, content size fitters and rebuilds.
#pragma once

#include "engine/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

// Overrides the sizes a child offers to a layout group (a negative value means "not set").
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

// The sizes of a rect along an axis as layouts see them: a LayoutElement's values where set,
// otherwise a text's preferred size, a layout group's computed size, or 0 (flexible 0).
namespace LayoutUtility {
float GetMinSize(RectTransform* rect, Axis axis);
float GetPreferredSize(RectTransform* rect, Axis axis);
float GetFlexibleSize(RectTransform* rect, Axis axis);
}  // namespace LayoutUtility

// Base of the stacking groups: padding, child alignment and the sizes it offers its own parent.
// Enabled groups lay out their active children in every UI pass (parents before children), and at
// once through LayoutRebuilder. Overrides of OnEnable/OnDisable call the base.
class LayoutGroup : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    virtual float MinSize(Axis axis) = 0;
    virtual float PreferredSize(Axis axis) = 0;
    virtual float FlexibleSize(Axis axis) = 0;
    RectTransform* rectTransform() const;
};

// Children are placed one after the other along the group's axis (left to right, or top to
// bottom), each at its preferred size, shrunk towards its minimum when space is short and grown by
// its share of flexible size when there is more (force-expand gives every child flexible 1).
// Children without size control keep their own size and are aligned in their slot. Children are
// anchored to the group's upper-left corner.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    void SetLayout() override;
    float MinSize(Axis axis) override { return Compute(axis, 0); }
    float PreferredSize(Axis axis) override { return Compute(axis, 1); }
    float FlexibleSize(Axis axis) override { return Compute(axis, 2); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    float Compute(Axis axis, int which);
    void SetAxis(Axis axis);
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Sizes its own rect to the minimum or preferred size of its content (its layout group or text),
// keeping the anchors. Overrides of OnEnable/OnDisable call the base.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    void OnEnable() override;
    void OnDisable() override;

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
};

class LayoutRebuilder {
public:
    // Lays out the rect's subtree now: fitters and groups of every active object below it, parents
    // before children.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
};

}  // namespace engine::ui
