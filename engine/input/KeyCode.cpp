// Key code names: the enumerator names and the lower-case input names of the input settings.
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {

namespace {

// One row of the look-up table. `inputName` has to be stored in lower case, because
// KeyCodeFromInputName lowers the text it is given and then compares exactly; a row spelled with a
// capital there would never match.
struct NamedKey {
    KeyCode key;
    std::string name;       // enumerator name
    std::string inputName;  // lower-case input name
};

// Appending (rather than operator+) keeps g++ 12's false -Wrestrict report away in optimised builds.
std::string Cat(std::string a, const std::string& b) {
    a.append(b);
    return a;
}

// Adds `count` rows for consecutive key codes, using the same running number for the code offset
// and for both names. With first = Keypad0, prefix "Keypad" and the brackets as input prefix and
// suffix, i = 3 adds Keypad0 + 3 as "Keypad3" and "[3]". The enumerators of such a range must
// therefore follow each other without gaps.
void AddRange(std::vector<NamedKey>& out, int first, int count, const std::string& prefix,
              const std::string& inputPrefix, const std::string& inputSuffix = "") {
    for (int i = 0; i < count; ++i) {
        out.push_back({static_cast<KeyCode>(first + i), Cat(prefix, std::to_string(i)),
                       Cat(Cat(inputPrefix, std::to_string(i)), inputSuffix)});
    }
}

// Immutable once built: the one table both directions of look-up read.
const std::vector<NamedKey>& Table() {
    // Built on the first call and kept for the rest of the run, so the row pointers handed out by
    // FindKey stay valid. C++ runs this initialiser once even if several threads arrive together.
    static const std::vector<NamedKey> table = [] {
        // KeyCode::None gets no row. The functions below answer for it themselves, by accepting 0
        // or by falling back to None.
        std::vector<NamedKey> t = {
            {KeyCode::Backspace, "Backspace", "backspace"},
            {KeyCode::Tab, "Tab", "tab"},
            {KeyCode::Clear, "Clear", "clear"},
            {KeyCode::Return, "Return", "return"},
            {KeyCode::Pause, "Pause", "pause"},
            {KeyCode::Escape, "Escape", "escape"},
            {KeyCode::Space, "Space", "space"},
            {KeyCode::Exclaim, "Exclaim", "!"},
            {KeyCode::DoubleQuote, "DoubleQuote", "\""},
            {KeyCode::Hash, "Hash", "#"},
            {KeyCode::Dollar, "Dollar", "$"},
            {KeyCode::Percent, "Percent", "%"},
            {KeyCode::Ampersand, "Ampersand", "&"},
            {KeyCode::Quote, "Quote", "'"},
            {KeyCode::LeftParen, "LeftParen", "("},
            {KeyCode::RightParen, "RightParen", ")"},
            {KeyCode::Asterisk, "Asterisk", "*"},
            {KeyCode::Plus, "Plus", "+"},
            {KeyCode::Comma, "Comma", ","},
            {KeyCode::Minus, "Minus", "-"},
            {KeyCode::Period, "Period", "."},
            {KeyCode::Slash, "Slash", "/"},
        };
        // The empty input prefix makes the digit row plain "0" to "9".
        AddRange(t, static_cast<int>(KeyCode::Alpha0), 10, "Alpha", "");
        const std::vector<NamedKey> punctuation = {
            {KeyCode::Colon, "Colon", ":"},
            {KeyCode::Semicolon, "Semicolon", ";"},
            {KeyCode::Less, "Less", "<"},
            {KeyCode::Equals, "Equals", "="},
            {KeyCode::Greater, "Greater", ">"},
            {KeyCode::Question, "Question", "?"},
            {KeyCode::At, "At", "@"},
            {KeyCode::LeftBracket, "LeftBracket", "["},
            {KeyCode::Backslash, "Backslash", "\\"},
            {KeyCode::RightBracket, "RightBracket", "]"},
            {KeyCode::Caret, "Caret", "^"},
            {KeyCode::Underscore, "Underscore", "_"},
            {KeyCode::BackQuote, "BackQuote", "`"},
        };
        t.insert(t.end(), punctuation.begin(), punctuation.end());
        // Letters share one offset for code, capital and small letter: i = 2 gives KeyCode::A + 2,
        // "C" and "c". The sums with 'A' and 'a' are ints, hence the conversion back to char.
        for (int i = 0; i < 26; ++i) {
            t.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i),
                         std::string(1, char('A' + i)), std::string(1, char('a' + i))});
        }
        const std::vector<NamedKey> rest = {
            {KeyCode::LeftCurlyBracket, "LeftCurlyBracket", "{"},
            {KeyCode::Pipe, "Pipe", "|"},
            {KeyCode::RightCurlyBracket, "RightCurlyBracket", "}"},
            {KeyCode::Tilde, "Tilde", "~"},
            {KeyCode::Delete, "Delete", "delete"},
        };
        t.insert(t.end(), rest.begin(), rest.end());
        // The brackets keep the input names unique: "3" is the digit row and "[3]" the keypad. The
        // look-up by name returns the first match, so a shared name would hide one of the two
        // keys.
        AddRange(t, static_cast<int>(KeyCode::Keypad0), 10, "Keypad", "[", "]");
        const std::vector<NamedKey> keypad = {
            {KeyCode::KeypadPeriod, "KeypadPeriod", "[.]"},
            {KeyCode::KeypadDivide, "KeypadDivide", "[/]"},
            {KeyCode::KeypadMultiply, "KeypadMultiply", "[*]"},
            {KeyCode::KeypadMinus, "KeypadMinus", "[-]"},
            {KeyCode::KeypadPlus, "KeypadPlus", "[+]"},
            {KeyCode::KeypadEnter, "KeypadEnter", "enter"},
            {KeyCode::KeypadEquals, "KeypadEquals", "equals"},
            {KeyCode::UpArrow, "UpArrow", "up"},
            {KeyCode::DownArrow, "DownArrow", "down"},
            {KeyCode::RightArrow, "RightArrow", "right"},
            {KeyCode::LeftArrow, "LeftArrow", "left"},
            {KeyCode::Insert, "Insert", "insert"},
            {KeyCode::Home, "Home", "home"},
            {KeyCode::End, "End", "end"},
            {KeyCode::PageUp, "PageUp", "page up"},
            {KeyCode::PageDown, "PageDown", "page down"},
        };
        t.insert(t.end(), keypad.begin(), keypad.end());
        // AddRange does not fit here because function keys count from 1 while the offset counts
        // from 0: i = 0 gives "F1" and "f1", i = 14 gives "F15" and "f15".
        for (int i = 0; i < 15; ++i) {
            t.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i),
                         Cat("F", std::to_string(i + 1)), Cat("f", std::to_string(i + 1))});
        }
        const std::vector<NamedKey> modifiers = {
            {KeyCode::Numlock, "Numlock", "numlock"},
            {KeyCode::CapsLock, "CapsLock", "caps lock"},
            {KeyCode::ScrollLock, "ScrollLock", "scroll lock"},
            {KeyCode::RightShift, "RightShift", "right shift"},
            {KeyCode::LeftShift, "LeftShift", "left shift"},
            {KeyCode::RightControl, "RightControl", "right ctrl"},
            {KeyCode::LeftControl, "LeftControl", "left ctrl"},
            {KeyCode::RightAlt, "RightAlt", "right alt"},
            {KeyCode::LeftAlt, "LeftAlt", "left alt"},
            {KeyCode::RightCommand, "RightCommand", "right cmd"},
            {KeyCode::LeftCommand, "LeftCommand", "left cmd"},
        };
        t.insert(t.end(), modifiers.begin(), modifiers.end());
        AddRange(t, static_cast<int>(KeyCode::Mouse0), 7, "Mouse", "mouse ");
        AddRange(t, static_cast<int>(KeyCode::JoystickButton0), 20, "JoystickButton", "joystick button ");
        // FindKey searches by halving and needs ascending codes, so every row must be added before
        // this sort. The groups above can stand in any order for the same reason. AllKeyCodes
        // inherits the ascending order.
        std::sort(t.begin(), t.end(), [](const NamedKey& a, const NamedKey& b) { return a.key < b.key; });
        return t;
    }();
    return table;
}

// Binary search by code. lower_bound stops at the first row that is not below `key`, which for a
// code without a row is the next larger key or the end, so both are ruled out before the row is
// returned. Null means the code has no row.
const NamedKey* FindKey(KeyCode key) {
    const auto& t = Table();
    auto it =
        std::lower_bound(t.begin(), t.end(), key, [](const NamedKey& k, KeyCode v) { return k.key < v; });
    return (it != t.end() && it->key == key) ? &*it : nullptr;
}

}  // namespace

// Zero passes without a table look-up since it has no row. Other values must lie inside the code
// range and also have a row, so an unassigned number between two keys is refused.
bool IsValidKeyCode(int value) {
    return value == 0 || (value > 0 && value < kKeyCodeCount && FindKey(static_cast<KeyCode>(value)));
}

// A code without a row also reads "None", so the result does not tell an unknown code from
// KeyCode::None.
std::string KeyCodeName(KeyCode key) {
    const NamedKey* k = FindKey(key);
    return k ? k->name : "None";
}

// Compares exactly, capitals included: "LeftShift" is found, "leftshift" is not. An unknown or
// empty name gives None, the same answer as for the text "None".
KeyCode KeyCodeFromName(std::string_view name) {
    for (const auto& k : Table()) {
        if (k.name == name) return k.key;
    }
    return KeyCode::None;
}

// Ignores case by lowering a copy of the text, so "Left Shift" finds "left shift". Spaces still
// count: "leftshift" finds nothing and gives None.
KeyCode KeyCodeFromInputName(std::string_view name) {
    std::string lower(name);
    // The parameter is unsigned char because tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const auto& k : Table()) {
        if (k.inputName == lower) return k.key;
    }
    return KeyCode::None;
}

// The codes in ascending order, without None, copied from the table once. Callers share this one
// vector by reference.
const std::vector<KeyCode>& AllKeyCodes() {
    static const std::vector<KeyCode> all = [] {
        std::vector<KeyCode> v;
        for (const auto& k : Table()) v.push_back(k.key);
        return v;
    }();
    return all;
}

}  // namespace engine
