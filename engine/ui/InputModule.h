// Input modules: turning the input devices (mouse, touches, submit/cancel buttons) into UI pointer events.
#pragma once

#include <map>

#include "engine/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

// The pointer rules every module (and the test driver) shares. `over` is the object under the
// pointer this frame (the top raycast hit) or null.
namespace pointer {
// Sends exit to the objects the pointer left and enter to those it now hovers (up to the common parent).
void HandleEnterExit(PointerEventData& e, GameObject* over);
// The press: selection change, pointer-down bubbled up from `over` (or the click handler when nothing
// takes the down), the potential drag target, and the click count (presses within 0.3 s on the same
// target count up).
void Press(PointerEventData& e, GameObject* over, double now);
// The release: pointer-up to the pressed object, click when released over the same handler that was
// pressed, drop and end-drag for a drag in progress.
void Release(PointerEventData& e, GameObject* over);
// Begins a drag once the pointer has moved `threshold` pixels from the press (or at once without a
// threshold) and sends drag while it moves.
void Drag(PointerEventData& e, int threshold);
// Points the event at what is under its position now.
void Raycast(PointerEventData& e);
}  // namespace pointer

// Base of the modules. The event system runs, each frame, the first enabled module whose
// ShouldActivateModule() answers true. Overrides of OnEnable and OnDisable must call the base.
class BaseInputModule : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    virtual bool ShouldActivateModule() const { return true; }
    virtual void UpdateModule() {}
    virtual void Process() = 0;
    virtual bool IsPointerOverGameObject(int /*pointerId*/) const { return false; }
    EventSystem& eventSystem() const;
};

class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;

    bool IsPointerOverGameObject(int pointerId) const override;

protected:
    // The data of a pointer id; created when asked for with create.
    PointerEventData* GetPointerData(int id, bool create);
    void RemovePointerData(int id) { pointers_.erase(id); }
    // Overridable steps (the game-pad pointer module replaces move and drag).
    virtual void ProcessMove(PointerEventData& e);
    virtual void ProcessDrag(PointerEventData& e);
    void ProcessPress(PointerEventData& e, bool pressed, bool released);
    // Deselects the selection when the press lands on something that does not select.
    void DeselectIfSelectionChanged(GameObject* over);
    // Sends update-selected to the selected object; true when it was used.
    bool SendUpdateEventToSelectedObject();

    std::map<int, PointerEventData> pointers_;
};

// The default module: touches when there are any (one pointer per finger id), otherwise the mouse
// when one is present (the left button as pointer -1, the wheel as scroll); the "Submit" and "Cancel"
// buttons of the input settings go to the selected object when the settings have them.
class StandaloneInputModule : public PointerInputModule {
public:
    void Process() override;

    const std::string& submitButton() const { return submit_; }
    void SetSubmitButton(std::string name) { submit_ = std::move(name); }
    const std::string& cancelButton() const { return cancel_; }
    void SetCancelButton(std::string name) { cancel_ = std::move(name); }

private:
    void ProcessTouches();
    void ProcessMouse();
    void SendSubmitAndCancel();

    std::string submit_ = "Submit";
    std::string cancel_ = "Cancel";
};

// A pointer that code moves (a game pad's stick, a headless script) and a key presses: pointer id 0
// at position(), pressed while submitKey is held, with the same enter, exit, press, click and drag
// rules as a finger. Disable the standalone module (or add this one first) to let it run.
class VirtualPointerModule : public PointerInputModule {
public:
    static constexpr int kPointerId = 0;

    const Vec2& position() const { return position_; }
    void SetPosition(const Vec2& p) { position_ = p; }
    void MoveBy(const Vec2& d) { position_ += d; }
    KeyCode submitKey() const { return submitKey_; }
    void SetSubmitKey(KeyCode k) { submitKey_ = k; }

    void Process() override;

private:
    Vec2 position_;
    KeyCode submitKey_ = KeyCode::JoystickButton0;
};

}  // namespace engine::ui
