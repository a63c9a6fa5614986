// Text: a UI label (text, font size, alignment, rich text), its headless layout, and the per-character mesh
// hook.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A laid-out character of the displayed text (rich-text tags removed).
struct CharacterInfo {
    char32_t character = 0;
    int index = 0;        // in the displayed text
    int sourceIndex = 0;  // character (code point) offset in the source text
    int line = 0;
    bool visible = false;  // false for spaces and line breaks
    Vec2 bottomLeft;
    Vec2 topRight;
    int vertexIndex = 0;  // first of its six vertices in the generated stream
    // Vertex colours: lower-left, upper-left, upper-right, lower-right.
    std::array<Color, 4> colors;
};

// Headless metrics: every character advances fontSize / 2 and a line is fontSize x lineSpacing
// high; lines break only at '\n' (no wrapping). Preferred sizes follow from that.
//
// Rich text (when supported) understands <b>, <i>, <size=..>, <color=..> (an HTML colour such as
// #FF0000 or #FF000080) and <material=..> with their closing tags; other angle brackets are text.
// displayedText() is what a player reads: the text without the tags.
//
// The generated mesh has six vertices for every character (code point) of the source text, tags
// and line breaks included (those as empty quads), so a mesh effect can find a character by its
// place in the source. Vertex colours are the text colour, the colour of an enclosing <color> tag, or the
// per-character colour set through the text-mesh hook, which text effects use to colour single
// letters; those colours last until the text changes or ClearCharacterColors().
class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle s) { fontStyle_ = s; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    const std::string& font() const { return font_; }
    void SetFont(std::string name) { font_ = std::move(name); }
    void SetColor(const Color& c) override;

    std::string displayedText() const;
    float preferredWidth() const;
    float preferredHeight() const;
    // Character (code point) offsets in the source text where each laid-out line starts.
    std::vector<int> lineStarts() const;

    // The text-mesh hook.
    std::vector<CharacterInfo> characters() const;
    int characterCount() const;
    void SetCharacterColor(int index, const Color& c);
    void SetCharacterVertexColors(int index, const std::array<Color, 4>& colors);
    void ClearCharacterColors();

    const char* TypeName() const override { return "Text"; }

protected:
    void PopulateMesh(std::vector<UIVertex>& stream) override;

private:
    struct Glyph {
        char32_t c;
        int source;  // code point offset
        Color color;
        bool hasColor;
    };
    std::vector<Glyph> Parse(std::vector<bool>* tagBytes) const;
    float Advance() const { return static_cast<float>(fontSize_) * 0.5f; }
    float LineHeight() const { return static_cast<float>(fontSize_) * lineSpacing_; }

    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    std::string font_;
    std::vector<std::pair<int, std::array<Color, 4>>> charColors_;
};

}  // namespace engine::ui
