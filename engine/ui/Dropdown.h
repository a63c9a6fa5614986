// Drop-down: a selectable showing one of its options, with a list of items to pick from while expanded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

struct OptionData {
    std::string text;
    std::shared_ptr<Asset> image;
    std::string imageName;
    OptionData() = default;
    OptionData(std::string t) : text(std::move(t)) {}  // NOLINT: options are written as plain texts
    OptionData(std::string t, std::shared_ptr<Asset> img, std::string name = {})
        : text(std::move(t)), image(std::move(img)), imageName(std::move(name)) {}
};

// The value is an index into the options, clamped to them (0 without options); setting an unchanged
// value runs no callback. The caption text and image show the chosen option after every change
// and on RefreshShownValue.
//
// Show() builds the list below the control as child "Dropdown List" (on its own canvas sorted on
// top), with one item per option named "Item <i>: <text>" (a button with an "Item Label" text, an
// "Item Image" when the option has one, and an "Item Checkmark" shown on the current option), plus
// a transparent full-screen "Blocker" under the root canvas that closes the list when clicked
// outside it. Picking an item sets the value and closes the list. Hide() deactivates and then
// destroys the list, so it is gone from look-ups at once.
class Dropdown : public Selectable,
                 public IPointerClickHandler,
                 public ISubmitHandler,
                 public ICancelHandler {
public:
    void OnDisable() override;

    UIEvent<int> onValueChanged;

    const std::vector<OptionData>& options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void RefreshShownValue();

    Text* captionText() const { return caption_.Get(); }
    void SetCaptionText(Text* t) { caption_.Reset(t); }
    Image* captionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* i) { captionImage_.Reset(i); }
    // Height of one item of the list in UI units.
    float itemHeight() const { return itemHeight_; }
    void SetItemHeight(float h) { itemHeight_ = h > 1 ? h : 1; }

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.Get() != nullptr; }
    GameObject* list() const { return list_.Get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnCancel(BaseEventData& e) override;

private:
    void Set(int v, bool notify);
    void OnSelectItem(int index);

    std::vector<OptionData> options_;
    int value_ = 0;
    Ref<Text> caption_;
    Ref<Image> captionImage_;
    float itemHeight_ = 20;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine::ui
