// Input field: filtering by content type and limit, focus, typed characters, submit, cancel and end-edit.
#include "engine/ui/InputField.h"

#include <vector>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// Edits one text value by whole characters, decoding UTF-8 to code points and encoding it back.
// Text from code or from typing passes Accepts one character at a time, and Assign is the one
// place that stores it, refreshes the label and notifies. Focus frames an edit: ActivateInputField
// remembers the starting text, and submit, cancel, deselection and disabling all end in
// DeactivateInputField. Event system callbacks turn clicks, selection and the frame's input into
// these calls.
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length. A byte that can't start a sequence counts as one
        // character with its own value.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
        // A sequence cut off at the end of the string is dropped.
        if (i + static_cast<std::size_t>(len) > s.size()) break;
        // The mask keeps the payload bits of the lead byte: for C3 A9 it is 0x1F, leaving 3, and
        // (3 << 6) | 0x29 gives 0xE9.
        char32_t c = len == 1 ? b : (b & (0x7F >> len));
        for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

void Append(std::string& out, char32_t c) {
    AppendUtf8(out, c);
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsLetter(char32_t c) {
    // Everything from 0xC0 up passes as a letter, which lets accented and non-Latin letters in.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0;
}

void DropLast(std::string& s) {
    auto cps = CodePoints(s);
    if (cps.empty()) return;
    cps.pop_back();
    s.clear();
    for (char32_t c : cps) Append(s, c);
}

}  // namespace

void InputField::Start() {
    UpdateLabel();
}

// An open edit ends here too, so onEndEdit still runs with the text.
void InputField::OnDisable() {
    if (focused_) DeactivateInputField();
    Selectable::OnDisable();
}

// Tells whether c may be added at the end of current. The limit comes before the content type:
// with limit 3, "abc" takes nothing more.
bool InputField::Accepts(const std::string& current, char32_t c) const {
    if (c < 0x20 && c != '\n' && c != '\t') return false;
    const auto cps = CodePoints(current);
    if (limit_ > 0 && static_cast<int>(cps.size()) >= limit_) return false;
    // Newlines are decided by the line type alone, so even a number field takes them in
    // MultiLineNewline.
    if (c == '\n') return lineType_ == LineType::MultiLineNewline;
    switch (contentType_) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && cps.empty());
        case ContentType::DecimalNumber: {
            if (IsDigit(c) || (c == '-' && cps.empty())) return true;
            if (c != '.' && c != ',') return false;
            // One separator in total, point or comma: "1.5" takes neither again.
            for (char32_t x : cps) {
                if (x == '.' || x == ',') return false;
            }
            return true;
        }
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsLetter(c);
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Name:
            return IsLetter(c) || c == ' ' || c == '\'';
        case ContentType::EmailAddress: {
            static const std::u32string kExtra = U"!#$%&'*+-/=?^_`{|}~.@";
            // The ASCII test is needed because IsLetter also accepts accented letters.
            return IsDigit(c) || (c < 0x80 && IsLetter(c)) || kExtra.find(c) != std::u32string::npos;
        }
        default:
            return c != '\t' || lineType_ != LineType::SingleLine;
    }
}

std::string InputField::Filter(std::string_view in) const {
    std::string out;
    for (char32_t c : CodePoints(in)) {
        // Each character is judged against what was kept so far, not against the input: as an
        // integer, "--5" becomes "-5" and "12-3" becomes "123".
        if (Accepts(out, c)) Append(out, c);
    }
    return out;
}

void InputField::Assign(std::string t, bool notify) {
    // Unchanged text stops here, without a label update or an event. Otherwise the label is
    // refreshed first, so handlers find it up to date.
    if (t == text_) return;
    text_ = std::move(t);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view t) {
    Assign(Filter(t), true);
}
void InputField::SetTextWithoutNotify(std::string_view t) {
    Assign(Filter(t), false);
}

void InputField::SetCharacterLimit(int n) {
    limit_ = n < 0 ? 0 : n;
    // Filters the current text again: "hello" under a new limit of 3 becomes "hel" and
    // onValueChanged runs.
    SetText(text_);
}

void InputField::SetContentType(ContentType t) {
    contentType_ = t;
    SetText(text_);
    // Needed even when the text stays the same, since Assign then returns early while masking may
    // have been switched on or off.
    UpdateLabel();
}

void InputField::SetTextComponent(Text* t) {
    textComponent_.Reset(t);
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_.Reset(g);
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.Get()) {
        if (contentType_ == ContentType::Password || contentType_ == ContentType::Pin) {
            t->SetText(std::string(CodePoints(text_).size(), '*'));
        } else {
            t->SetText(text_);
        }
    }
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before selecting, because OnSelect calls back into this method and must find the field
    // focused.
    focused_ = true;
    canceled_ = false;
    original_ = text_;
    EventSystem& es = world().Service<EventSystem>();
    if (es.currentSelectedGameObject() != gameObject() && !es.alreadySelecting())
        es.SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before any handler runs, so a nested call returns at once. On cancel the old text is
    // restored first, and canceled_ stays set until the next activation, so onEndEdit handlers can
    // read it.
    focused_ = false;
    if (canceled_) Assign(original_, true);
    onEndEdit.Invoke(text_);
}

bool InputField::ProcessTyped(std::string_view chars) {
    if (!focused_) return false;
    for (char32_t c : CodePoints(chars)) {
        if (!focused_) break;  // a handler may end the edit
        if (c == '\b') {
            if (!readOnly_ && !text_.empty()) {
                std::string t = text_;
                DropLast(t);
                Assign(std::move(t), true);
            }
        } else if (c == '\n' || c == '\r') {
            if (lineType_ == LineType::MultiLineNewline) {
                // A carriage return is stored as '\n' as well.
                if (!readOnly_ && Accepts(text_, '\n')) Assign(text_ + "\n", true);
            } else {
                Submit();
            }
        } else if (!readOnly_ && Accepts(text_, c)) {
            std::string t = text_;
            Append(t, c);
            Assign(std::move(t), true);
        }
    }
    return true;
}

bool InputField::Submit() {
    if (!focused_) return false;
    // Handlers run while the field is still focused. If one ends the edit itself, the call below
    // does nothing and onEndEdit is not repeated.
    onSubmit.Invoke(text_);
    DeactivateInputField();
    return true;
}

bool InputField::Cancel() {
    if (!focused_) return false;
    canceled_ = true;
    DeactivateInputField();
    return true;
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (!focused_) ActivateInputField();
}

void InputField::OnUpdateSelected(BaseEventData& e) {
    if (!focused_) return;
    InputSystem& in = Input::System();
    if (in.GetKeyDown(KeyCode::Escape)) {
        Cancel();
        e.Use();
        return;
    }
    const std::string typed = in.inputString();
    if (!typed.empty()) ProcessTyped(typed);
    // Catches a return key that produced no '\n' in the typed text. The search prevents a second
    // submit when a handler has focused the field again.
    if (focused_ && (in.GetKeyDown(KeyCode::Return) || in.GetKeyDown(KeyCode::KeypadEnter)) &&
        typed.find('\n') == std::string::npos && lineType_ != LineType::MultiLineNewline) {
        Submit();
    }
    // Marking the event used keeps StandaloneInputModule from also sending submit or cancel to
    // this field in the same frame.
    e.Use();
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

}  // namespace engine::ui
