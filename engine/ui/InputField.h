// Input field: an editable text line (content types, character limit, focus, value/end-edit/submit
// callbacks).
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Text;

enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};
enum class LineType { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };

// Focus: a click, a submit, selection through the event system or ActivateInputField() focuses
// an interactable field; while focused it takes the frame's typed characters (delivered by the input
// module as update-selected): '\b' deletes the last character, return submits (a new line instead
// with MultiLineNewline) and Escape cancels. Submitting runs onSubmit and then ends the edit;
// cancelling restores the text the edit started with; ending an edit (submit, cancel, deselection,
// DeactivateInputField) runs onEndEdit with the text. Each change of the text runs onValueChanged.
//
// Characters are checked one by one against the content type (numbers: digits, a leading minus
// and for decimals one point; alphanumeric and pin: letters and digits or digits only; name:
// letters, spaces and apostrophes; e-mail: the address characters) and the character limit
// (0 = none, counted in characters, not bytes). Password and pin fields show one '*' per character
// in their text component. The placeholder graphic is enabled exactly while the text is empty.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISubmitHandler,
                   public IUpdateSelectedHandler {
public:
    void Start() override;
    void OnDisable() override;

    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    const std::string& text() const { return text_; }
    // Filtered by the content type and cut at the limit; runs onValueChanged when it changes.
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);

    int characterLimit() const { return limit_; }
    void SetCharacterLimit(int n);
    ContentType contentType() const { return contentType_; }
    void SetContentType(ContentType t);
    LineType lineType() const { return lineType_; }
    void SetLineType(LineType t) { lineType_ = t; }
    bool readOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    Text* textComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    bool isFocused() const { return focused_; }
    bool wasCanceled() const { return canceled_; }
    void ActivateInputField();
    void DeactivateInputField();

    // Applies typed characters as the focused field does with a frame's input; false when not focused.
    bool ProcessTyped(std::string_view chars);
    // Submits as the return key does; false when not focused.
    bool Submit();
    // Cancels as the Escape key does; false when not focused.
    bool Cancel();

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

private:
    std::string Filter(std::string_view in) const;
    bool Accepts(const std::string& current, char32_t c) const;
    void Assign(std::string t, bool notify);
    void UpdateLabel();

    std::string text_;
    std::string original_;
    int limit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    LineType lineType_ = LineType::SingleLine;
    bool readOnly_ = false;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
    bool canceled_ = false;
};

}  // namespace engine::ui
