// Text: rich-text parsing, headless metrics, the per-character mesh and its colour hook.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace engine::ui {

namespace {

// Turns a UTF-8 string with optional rich-text tags into coloured glyphs, measures them on a
// fixed-width grid and emits six vertices per source code point. Sizes, counts, character boxes
// and mesh go through Parse, which decodes the text afresh on each call, so no parsed copy can go
// stale. Two numberings run side by side: the position in the displayed text, used for
// per-character colours, and the code point offset in the source, used for vertices. Setters that
// alter the layout or the colours mark the vertices dirty, and PopulateMesh later rebuilds them
// from the current fields.
std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length: 110 means two bytes, 1110 three,
        // 11110 four. A stray continuation byte matches none of them and gets 0.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the string is given up one byte at a time, so a
        // trailing E2 82 yields two replacement characters.
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);  // a broken byte reads as the replacement character
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte, and each further byte adds six. For E2
        // 82 AC, E2 & 0x0F is 2, then 0x82, then 0x20AC, the euro sign.
        char32_t c = len == 1 ? b : (b & (0x7F >> len));
        for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

void Encode(char32_t c, std::string& out) {
    AppendUtf8(out, c);
}

bool NamedColor(const std::string& name, Color& out) {
    static const std::pair<const char*, Color> kNames[] = {
        {"red", Color::Red()},
        {"green", Color::Green()},
        {"blue", Color::Blue()},
        {"white", Color::White()},
        {"black", Color::Black()},
        {"yellow", Color::Yellow()},
        {"cyan", Color::Cyan()},
        {"magenta", Color::Magenta()},
        {"grey", Color::Gray()},
        {"gray", Color::Gray()},
        {"orange", Color(1.0f, 0.5f, 0.0f, 1.0f)},
    };
    for (const auto& [n, c] : kNames) {
        if (name == n) {
            out = c;
            return true;
        }
    }
    return false;
}

}  // namespace

void Text::SetText(std::string t) {
    // Setting an equal string returns here, so the per-character colours survive it.
    if (t == text_) return;
    text_ = std::move(t);
    // The stored indices count characters of the old displayed text and would colour unrelated
    // letters of the new one.
    charColors_.clear();
    SetVerticesDirty();
}

void Text::SetFontSize(int s) {
    fontSize_ = s < 0 ? 0 : s;
    SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    SetVerticesDirty();
}

void Text::SetSupportRichText(bool on) {
    richText_ = on;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float s) {
    // NaN or infinity would spread through LineHeight into every vertex position, so the previous
    // spacing is kept.
    if (!std::isfinite(s)) return;
    lineSpacing_ = s;
    SetVerticesDirty();
}

void Text::SetColor(const Color& c) {
    Graphic::SetColor(c);
}

// Walks the code points once, dropping recognised tags and giving each remaining character the
// innermost open colour. When tagMask is given it ends up with one entry per source code point,
// true for those inside a dropped tag.
std::vector<Text::Glyph> Text::Parse(std::vector<bool>* tagMask) const {
    const std::vector<char32_t> cps = Decode(text_);
    if (tagMask) tagMask->assign(cps.size(), false);
    std::vector<Glyph> out;
    std::vector<Color> colors;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (richText_ && cps[i] == '<') {
            std::size_t close = i + 1;
            while (close < cps.size() && cps[close] != '>' && cps[close] != '<') ++close;
            if (close < cps.size() && cps[close] == '>') {
                std::string inner;
                for (std::size_t k = i + 1; k < close; ++k) Encode(cps[k], inner);
                const bool closing = !inner.empty() && inner[0] == '/';
                const std::string body = closing ? inner.substr(1) : inner;
                const auto eq = body.find('=');
                // Without '=' eq is npos, and substr then returns the whole body.
                const std::string name = body.substr(0, eq);
                bool known = false;
                if (name == "b" || name == "i") {
                    known = eq == std::string::npos;
                } else if (name == "size" || name == "material") {
                    // The opening form needs a '=' and the closing form must have none. The value
                    // itself is not examined, so <size=abc> is dropped from the text as well.
                    known = closing ? eq == std::string::npos : eq != std::string::npos;
                } else if (name == "color") {
                    if (closing) {
                        known = eq == std::string::npos;
                        // A </color> with nothing open still counts as a tag and disappears; the
                        // stack is merely left alone.
                        if (known && !colors.empty()) colors.pop_back();
                    } else if (eq != std::string::npos) {
                        std::string value = body.substr(eq + 1);
                        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
                            value = value.substr(1, value.size() - 2);
                        }
                        Color c;
                        // HTML notation is tried before the names. If both fail, the tag is shown
                        // as ordinary text and no colour is pushed.
                        known = TryParseHtml(value, c) || NamedColor(value, c);
                        if (known) colors.push_back(c);
                    }
                }
                if (known) {
                    if (tagMask) {
                        for (std::size_t k = i; k <= close; ++k) (*tagMask)[k] = true;
                    }
                    // The loop's ++i then moves on to the character after '>'.
                    i = close;
                    continue;
                }
            }
        }
        // The source offset is kept because dropped tags make it run ahead of the displayed index:
        // in "<b>x" the x is displayed character 0 with source offset 3.
        out.push_back(
            {cps[i], static_cast<int>(i), colors.empty() ? color() : colors.back(), !colors.empty()});
    }
    return out;
}

std::string Text::displayedText() const {
    std::string out;
    for (const Glyph& g : Parse(nullptr)) Encode(g.c, out);
    return out;
}

// Counts the longest run between line breaks. At font size 14, "ab\nabc" has a best run of 3 and
// gives 3 x 7 = 21.
float Text::preferredWidth() const {
    int best = 0;
    int run = 0;
    for (const Glyph& g : Parse(nullptr)) {
        if (g.c == '\n') {
            run = 0;
            continue;
        }
        best = std::max(best, ++run);
    }
    return static_cast<float>(best) * Advance();
}

float Text::preferredHeight() const {
    // Only an empty source has no height. Text made up solely of tags still measures one line, and
    // a trailing '\n' adds another.
    if (text_.empty()) return 0;
    int lines = 1;
    for (const Glyph& g : Parse(nullptr)) lines += g.c == '\n' ? 1 : 0;
    return static_cast<float>(lines) * LineHeight();
}

std::vector<int> Text::lineStarts() const {
    std::vector<int> starts{0};
    // Scans the source rather than the glyphs, since the offsets must count tag characters:
    // "<b>a</b>\nb" gives 0 and 9.
    const std::vector<char32_t> cps = Decode(text_);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        if (cps[i] == '\n') starts.push_back(static_cast<int>(i) + 1);
    }
    return starts;
}

std::vector<CharacterInfo> Text::characters() const {
    const std::vector<Glyph> glyphs = Parse(nullptr);
    std::vector<CharacterInfo> out;
    out.reserve(glyphs.size());
    const Rect rc = gameObject()->GetComponent<RectTransform>()
                        ? gameObject()->GetComponent<RectTransform>()->rect()
                        : Rect{};
    const Vec2 f = AnchorFactor(alignment_);
    // Line widths first, for the alignment.
    std::vector<int> widths{0};
    for (const Glyph& g : glyphs) {
        if (g.c == '\n')
            widths.push_back(0);
        else
            ++widths.back();
    }
    const float total = static_cast<float>(widths.size()) * LineHeight();
    // f.y = 1 puts the block at the top edge and 0 at the bottom. With height 100, two lines of 14
    // and f.y = 0.5, the top lies (100 - 28) x 0.5 = 36 below yMax. Text taller than the rect
    // makes the difference negative and spills over.
    const float top = rc.yMax() - (rc.height - total) * (1 - f.y);
    int line = 0;
    int col = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        CharacterInfo ci;
        ci.character = g.c;
        ci.index = static_cast<int>(i);
        ci.sourceIndex = g.source;
        ci.line = line;
        ci.visible = g.c != ' ' && g.c != '\n' && g.c != '\t';
        // Each line is aligned by its own width. Four characters of advance 7 in a rect 100 wide
        // with f.x = 0.5 start 36 right of xMin.
        const float x0 = rc.xMin() + (rc.width - static_cast<float>(widths[line]) * Advance()) * f.x +
                         static_cast<float>(col) * Advance();
        const float y1 = top - static_cast<float>(line) * LineHeight();
        ci.bottomLeft = {x0, y1 - LineHeight()};
        // A line break gets a box of zero width, matching the width count above, which leaves it
        // out.
        ci.topRight = {g.c == '\n' ? x0 : x0 + Advance(), y1};
        ci.vertexIndex = 6 * g.source;
        ci.colors.fill(g.color);
        // An override replaces all four corner colours, tag colour included. It is matched by
        // displayed index, not by source offset.
        for (const auto& [idx, cols] : charColors_) {
            if (idx == ci.index) ci.colors = cols;
        }
        out.push_back(ci);
        if (g.c == '\n') {
            ++line;
            col = 0;
        } else {
            ++col;
        }
    }
    return out;
}

int Text::characterCount() const {
    return static_cast<int>(Parse(nullptr).size());
}

void Text::SetCharacterColor(int index, const Color& c) {
    SetCharacterVertexColors(index, {c, c, c, c});
}

void Text::SetCharacterVertexColors(int index, const std::array<Color, 4>& colors) {
    // Valid indices depend on the current text and tags, so the count is parsed anew here. With
    // empty text every index is refused.
    if (index < 0 || index >= characterCount()) {
        Log::Warning(
            Str("Text '", Name(), "': character ", index, " is outside 0..", characterCount() - 1, "."));
        return;
    }
    // Replacing an existing entry keeps at most one per index.
    for (auto& [idx, cols] : charColors_) {
        if (idx == index) {
            cols = colors;
            SetVerticesDirty();
            return;
        }
    }
    charColors_.emplace_back(index, colors);
    SetVerticesDirty();
}

void Text::ClearCharacterColors() {
    charColors_.clear();
    SetVerticesDirty();
}

void Text::PopulateMesh(std::vector<UIVertex>& stream) {
    std::vector<bool> tagMask;
    // Run for the mask's length, which is the number of source code points and so the number of
    // quads to emit.
    Parse(&tagMask);
    const std::vector<CharacterInfo> chars = characters();
    const std::size_t count = tagMask.size();
    stream.reserve(count * 6);
    // Tags sit as empty quads where the pen is when they occur.
    Vec2 pen{0, 0};
    const RectTransform* r = gameObject()->GetComponent<RectTransform>();
    if (r) pen = {r->rect().xMin(), r->rect().yMax()};
    std::size_t next = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Glyphs come in ascending source order, so one cursor is enough. An offset that does not
        // match the next glyph belongs to a tag.
        if (next < chars.size() && chars[next].sourceIndex == static_cast<int>(i)) {
            const CharacterInfo& ci = chars[next++];
            const bool empty = !ci.visible;
            const Vec2 lo = ci.bottomLeft;
            // Spaces and breaks collapse to a point but still emit six vertices, which keeps
            // vertexIndex = 6 x source offset true for the characters after them.
            const Vec2 hi = empty ? ci.bottomLeft : ci.topRight;
            const UIVertex ll{{lo.x, lo.y, 0}, ci.colors[0], {0, 0}};
            const UIVertex ul{{lo.x, hi.y, 0}, ci.colors[1], {0, 1}};
            const UIVertex ur{{hi.x, hi.y, 0}, ci.colors[2], {1, 1}};
            const UIVertex lr{{hi.x, lo.y, 0}, ci.colors[3], {1, 0}};
            // Two triangles share the diagonal from lower left to upper right, so those two
            // corners appear twice.
            stream.insert(stream.end(), {ll, ul, ur, ur, lr, ll});
            pen = {ci.character == '\n' ? ci.bottomLeft.x : ci.topRight.x, ci.bottomLeft.y};
        } else {
            const UIVertex v{{pen.x, pen.y, 0}, color(), {0, 0}};
            stream.insert(stream.end(), {v, v, v, v, v, v});
        }
    }
}

}  // namespace engine::ui
