// UI driver: finding, reading, clicking, typing into and snapshotting UI elements, for tests and the headless
// run.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Visibility.h"

namespace engine {
class World;
}

namespace engine::ui {

// Acts as a player would: every action goes through the same raycast and pointer events as a
// finger, so what a player could not do (click a control covered by another, behind a group that
// does not block raycasts, not interactable, or inactive) fails here too, with a warning saying why.
//
// Paths are object names from a root object down ("HUD/Top/TimeText"); inactive objects are found
// too. Each action runs at once (between frames or inside a hook), in the driver's world.
class UiDriver {
public:
    explicit UiDriver(World& world) : world_(world) {}

    // The object at the path, or null with a warning.
    GameObject* Find(std::string_view path) const;
    // The same without a warning.
    GameObject* TryFind(std::string_view path) const;
    template <class T>
    T* Get(std::string_view path) const {
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::string PathOf(const GameObject* go);

    Visibility VisibilityOf(std::string_view path) const;
    bool IsVisible(std::string_view path) const { return VisibilityOf(path).visible; }
    // What the element shows as text: a text's displayed text, an input field's text, a drop-down's
    // caption, or the first text below a control. Empty when none.
    std::string TextOf(std::string_view path) const;

    // A tap on the element's centre: enter, down, up, click, exit. True when the element (or the
    // control it belongs to) took the click.
    bool Click(std::string_view path);
    // Focuses the field, types the characters and, when asked, submits. True when typed.
    bool Type(std::string_view path, std::string_view text, bool submit = false);
    bool SetSlider(std::string_view path, float value);
    bool SetScrollbar(std::string_view path, float value);
    bool SetToggle(std::string_view path, bool on);
    bool SelectDropdown(std::string_view path, int index);
    bool SelectDropdown(std::string_view path, std::string_view optionText);

    // A finger of the driver's own: down on an element's centre, moved, and up.
    bool PointerDown(std::string_view path);
    bool PointerDownAt(const Vec2& screen);
    void PointerMove(const Vec2& screen);
    void PointerMoveBy(const Vec2& delta) { PointerMove(pointer_.position + delta); }
    void PointerUp();
    bool pointerDown() const { return down_; }

    // Queues a click on the immediate-mode button with this label for the next GUI pass.
    void ClickGuiButton(std::string label);

    // Every object of the subtree at the path, in hierarchy order, with "path", "type", "active",
    // "visible", "alpha", and where they apply "text", "fill", "color" (the drawn colour as
    // "#RRGGBBAA"), "value" (slider and scrollbar values, toggle state, drop-down index, input
    // text, scroll position), "interactable" and "options". Null with a warning for a missing path.
    nlohmann::json Snapshot(std::string_view path) const;

    static constexpr int kPointerId = -100;

private:
    bool CheckReachable(GameObject* target, const char* action, GameObject*& hit) const;

    World& world_;
    PointerEventData pointer_;
    bool down_ = false;
};

}  // namespace engine::ui
