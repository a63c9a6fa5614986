// Slider and scrollbar: controls that hold a value along one axis and follow a dragging pointer.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// The value stays in [min, max] (rounded with whole numbers); setting an unchanged value runs no
// callback. The fill rect's anchors stretch from the start to the value and the handle's anchors
// sit at the value. A press or drag moves the value to the pointer, measured over the handle's
// parent rectangle (or the slider's own rectangle without a handle).
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    void OnEnable() override;

    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection d);

    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);
    Axis axis() const;
    bool reversed() const;

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// Value and size in [0, 1]; with numberOfSteps above 1 the value snaps to that many steps. The
// handle's anchors cover `size` of the track at the value.
class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    void OnEnable() override;

    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);
    ScrollbarDirection direction() const { return direction_; }
    void SetDirection(ScrollbarDirection d);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& e);

    float value_ = 0;
    float size_ = 0.2f;
    int steps_ = 0;
    ScrollbarDirection direction_ = ScrollbarDirection::LeftToRight;
    Ref<RectTransform> handle_;
};

}  // namespace engine::ui
