// Immediate-mode GUI: the per-frame record of labels, boxes, textures and buttons drawn from OnGUI hooks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class World;
}

namespace engine::ui {

struct GUIStyle {
    std::string name;
    int fontSize = 0;  // 0: the default size
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Color::White();
    bool richText = true;
    bool wordWrap = false;
};

enum class GuiCommandKind { Label = 0, Box = 1, Texture = 2, Button = 3 };

struct GuiCommand {
    GuiCommandKind kind = GuiCommandKind::Label;
    Rect rect;  // GUI pixels: origin top-left, y down
    std::string text;
    std::shared_ptr<Asset> texture;
    std::string textureName;
    Color color = Color::White();  // the GUI colour when it was drawn
    GUIStyle style;
    bool enabled = true;
    bool clicked = false;  // buttons: whether it answered true
};

// One world's immediate GUI. Each frame, in FramePhase::Gui (just before the OnGUI hooks), the
// record of the previous frame is replaced by an empty one and the GUI colour is reset to opaque
// white; the hooks then append their draws. A button answers true in the frame in which a press
// and release of the left mouse button (or a touch's begin and end) both fell inside its rectangle,
// or when the test driver queued a click on its label.
class GuiSystem {
public:
    explicit GuiSystem(World& world);
    ~GuiSystem();
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    const std::vector<GuiCommand>& commands() const { return commands_; }
    long long frame() const { return frame_; }
    // The commands of one kind, or those whose text is `text`.
    std::vector<GuiCommand> Find(GuiCommandKind kind) const;
    const GuiCommand* FindText(std::string_view text) const;

    void QueueClick(std::string label) { queuedClicks_.push_back(std::move(label)); }

    // Used by GUI.
    GuiCommand& Record(GuiCommand c);
    bool ConsumeClick(const Rect& rect, const std::string& label);
    Color color = Color::White();
    bool enabled = true;

    void BeginFrame();

private:
    World& world_;
    int phaseHandler_ = 0;
    std::vector<GuiCommand> commands_;
    long long frame_ = 0;
    std::vector<std::string> queuedClicks_;
    std::vector<std::string> activeClicks_;
    struct Press {
        int id;
        Vec2 at;
    };
    std::vector<Press> presses_;
    std::vector<std::pair<Vec2, Vec2>> releases_;  // press and release points completed this frame
};

// The drawing calls, for OnGUI hooks of the current world.
class GUI {
public:
    static void Label(const Rect& r, const std::string& text, const GUIStyle& style = {});
    static void Box(const Rect& r, const std::string& text = {}, const GUIStyle& style = {});
    static void DrawTexture(const Rect& r, const std::shared_ptr<Asset>& texture, std::string name = {});
    static bool Button(const Rect& r, const std::string& text, const GUIStyle& style = {});
    static Color color();
    static void SetColor(const Color& c);
    static bool enabled();
    static void SetEnabled(bool on);
    static GuiSystem& System();
};

}  // namespace engine::ui
