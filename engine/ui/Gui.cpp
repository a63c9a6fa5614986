// Immediate-mode GUI: the frame record, its reset before the OnGUI hooks, and button clicks.
#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/World.h"
#include "engine/input/Input.h"

namespace engine::ui {

// Records what the OnGUI hooks draw and decides which buttons were clicked. BeginFrame must run
// before the hooks: it empties the record, resets colour and enabled state, and pairs presses with
// releases from the input system. The GUI calls then build commands and pass them to Record, which
// stamps the current colour and enabled state on them. Button first asks ConsumeClick, which uses
// up a queued label or a finished press and release, so one click answers one button.
GuiSystem::GuiSystem(World& world) : world_(world) {
    // The input system first: made later, inside a frame, its handler would shift the phase list.
    world.Service<InputSystem>();
    phaseHandler_ = world.AddPhaseHandler(
        FramePhase::Gui, [this] { BeginFrame(); }, -1000);
}

// The handler captures this, so it must not outlive the object.
GuiSystem::~GuiSystem() {
    world_.RemovePhaseHandler(phaseHandler_);
}

void GuiSystem::BeginFrame() {
    commands_.clear();
    frame_ = world_.time().frameCount;
    color = Color::White();
    enabled = true;
    // A queued click lasts for one frame: labels no button asked for are dropped here, and one
    // queued while the hooks run is answered in the next frame.
    activeClicks_ = std::move(queuedClicks_);
    queuedClicks_.clear();

    // Presses and releases of this frame, in GUI coordinates (top-left origin, y down).
    releases_.clear();
    InputSystem& in = world_.Service<InputSystem>();
    const float h = static_cast<float>(world_.application().screenHeight);
    // Input has y going up and the GUI has it going down: at height 600, an input y of 580 becomes
    // 20.
    auto toGui = [h](const Vec2& p) { return Vec2(p.x, h - p.y); };
    const Vec2 mouse = toGui(in.mousePosition());
    if (in.GetKeyDown(KeyCode::Mouse0)) {
        // Id -1 marks the mouse among the finger ids. Dropping an older press first keeps at most
        // one open press per id, even if its release was never seen.
        std::erase_if(presses_, [](const Press& p) { return p.id == -1; });
        presses_.push_back({-1, mouse});
    }
    // Tested after the key-down, so a press and release within one frame still make a pair.
    if (in.GetKeyUp(KeyCode::Mouse0)) {
        for (auto it = presses_.begin(); it != presses_.end(); ++it) {
            if (it->id == -1) {
                releases_.emplace_back(it->at, mouse);
                presses_.erase(it);
                break;
            }
        }
    }
    for (const Touch& t : in.touches()) {
        const Vec2 p = toGui(t.position);
        if (t.phase == TouchPhase::Began) {
            std::erase_if(presses_, [&](const Press& x) { return x.id == t.fingerId; });
            presses_.push_back({t.fingerId, p});
        } else if (t.phase == TouchPhase::Ended) {
            for (auto it = presses_.begin(); it != presses_.end(); ++it) {
                if (it->id == t.fingerId) {
                    releases_.emplace_back(it->at, p);
                    presses_.erase(it);
                    break;
                }
            }
        } else if (t.phase == TouchPhase::Canceled) {
            // A canceled touch forgets its press without adding a release, so it cannot click.
            std::erase_if(presses_, [&](const Press& x) { return x.id == t.fingerId; });
        }
    }
}

// The returned reference points into the vector and holds only until the next Record or
// BeginFrame.
GuiCommand& GuiSystem::Record(GuiCommand c) {
    c.color = color;
    c.enabled = enabled;
    commands_.push_back(std::move(c));
    return commands_.back();
}

bool GuiSystem::ConsumeClick(const Rect& rect, const std::string& label) {
    // Returns before anything is used up, so a disabled button leaves the click for a later one.
    if (!enabled) return false;
    auto q = std::find(activeClicks_.begin(), activeClicks_.end(), label);
    if (q != activeClicks_.end()) {
        // Only one entry is removed: two buttons with the same label need two queued clicks to
        // both answer true in a frame.
        activeClicks_.erase(q);
        return true;
    }
    auto inside = [&rect](const Vec2& p) {
        // All four edges count as inside. Where two rectangles touch, the button drawn first takes
        // the click, because its release is then erased.
        return p.x >= rect.xMin() && p.x <= rect.xMax() && p.y >= rect.yMin() && p.y <= rect.yMax();
    };
    for (auto it = releases_.begin(); it != releases_.end(); ++it) {
        if (inside(it->first) && inside(it->second)) {
            releases_.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<GuiCommand> GuiSystem::Find(GuiCommandKind kind) const {
    std::vector<GuiCommand> out;
    for (const auto& c : commands_) {
        if (c.kind == kind) out.push_back(c);
    }
    return out;
}

// Gives the first match in drawing order, or null. The pointer goes stale as soon as the record
// grows or is reset.
const GuiCommand* GuiSystem::FindText(std::string_view text) const {
    for (const auto& c : commands_) {
        if (c.text == text) return &c;
    }
    return nullptr;
}

GuiSystem& GUI::System() {
    return World::Require().Service<GuiSystem>();
}

void GUI::Label(const Rect& r, const std::string& text, const GUIStyle& style) {
    GuiCommand c;
    c.kind = GuiCommandKind::Label;
    c.rect = r;
    c.text = text;
    c.style = style;
    System().Record(std::move(c));
}

void GUI::Box(const Rect& r, const std::string& text, const GUIStyle& style) {
    GuiCommand c;
    c.kind = GuiCommandKind::Box;
    c.rect = r;
    c.text = text;
    c.style = style;
    System().Record(std::move(c));
}

void GUI::DrawTexture(const Rect& r, const std::shared_ptr<Asset>& texture, std::string name) {
    GuiCommand c;
    c.kind = GuiCommandKind::Texture;
    c.rect = r;
    c.texture = texture;
    c.textureName = std::move(name);
    System().Record(std::move(c));
}

bool GUI::Button(const Rect& r, const std::string& text, const GUIStyle& style) {
    GuiSystem& g = System();
    GuiCommand c;
    c.kind = GuiCommandKind::Button;
    c.rect = r;
    c.text = text;
    c.style = style;
    // Asked before recording, so that the stored command carries the answer. The result is then
    // read from the stored command, as c has been moved from.
    c.clicked = g.ConsumeClick(r, text);
    return g.Record(std::move(c)).clicked;
}

Color GUI::color() {
    return System().color;
}
void GUI::SetColor(const Color& c) {
    System().color = c;
}
bool GUI::enabled() {
    return System().enabled;
}
void GUI::SetEnabled(bool on) {
    System().enabled = on;
}

}  // namespace engine::ui
