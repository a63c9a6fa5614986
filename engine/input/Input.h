// Input: the per-world input system (state latched once per frame) and the static Input facade.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/input/InputSettings.h"
#include "engine/input/KeyCode.h"
#include "engine/input/ScriptedInput.h"

namespace engine {

class World;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the previous frame
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// One world's input. It reads its scripted device at the start of every frame (FramePhase::Input,
// before every other handler of that phase and before any hook), so each query answers the same
// all frame long and "went down" / "went up" hold for exactly one frame. Axis smoothing runs on
// unscaled frame time, so a paused game still eases its menus' axes.
//
// Named buttons and axes come from the "InputSettings" content asset when the world's resources
// have one, otherwise from InputSettings::Defaults(). Asking for a name the settings lack logs a
// warning and answers false / 0.
class InputSystem {
public:
    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    ScriptedInput& device() { return device_; }
    void SetSettings(std::shared_ptr<InputSettings> settings);
    const InputSettings& settings() const { return *settings_; }

    bool GetKey(KeyCode key) const { return Read(held_, key); }
    bool GetKeyDown(KeyCode key) const { return Read(down_, key); }
    bool GetKeyUp(KeyCode key) const { return Read(up_, key); }

    bool HasAxis(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;     // smoothed
    float GetAxisRaw(std::string_view name) const;  // -1/0/1 for keys; sticks and mouse unsmoothed
    void ResetInputAxes();

    const Vec2& mousePosition() const { return mousePosition_; }
    const Vec2& mouseDelta() const { return mouseDelta_; }
    const Vec2& mouseScrollDelta() const { return scroll_; }
    bool mousePresent() const { return mousePresent_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool anyKey() const { return anyKey_; }
    bool anyKeyDown() const { return anyKeyDown_; }
    const std::string& inputString() const { return inputString_; }
    const std::vector<std::string>& joystickNames() const { return joystickNames_; }
    // The frame whose state is latched (the world's frame count when it was read).
    long long frame() const { return frame_; }

    // Reads the device into this frame's state; the world calls it at the start of every frame.
    void Latch();

private:
    using KeyStates = std::array<bool, kKeyCodeCount>;
    static bool Read(const KeyStates& s, KeyCode key) {
        const int k = static_cast<int>(key);
        return k > 0 && k < kKeyCodeCount && s[k];
    }
    template <class Pred>
    bool AnyButton(std::string_view name, Pred pred) const;
    float AxisValue(std::string_view name, bool raw) const;

    World& world_;
    int phaseHandler_ = 0;
    ScriptedInput device_;
    std::shared_ptr<InputSettings> settings_;
    KeyStates held_{};
    KeyStates down_{};
    KeyStates up_{};
    bool anyKey_ = false;
    bool anyKeyDown_ = false;
    Vec2 mousePosition_;
    Vec2 mouseDelta_;
    Vec2 scroll_;
    bool mousePresent_ = false;
    std::vector<Touch> touches_;
    std::string inputString_;
    std::vector<std::string> joystickNames_;
    std::vector<float> axisValue_;  // per settings entry, before inversion
    std::vector<float> axisRaw_;
    long long frame_ = 0;
};

// The current world's input.
class Input {
public:
    static InputSystem& System();
    static ScriptedInput& Device() { return System().device(); }

    static bool GetKey(KeyCode key) { return System().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
    // By input name ("joystick button 7", "escape", "left shift"); an unknown name warns and is false.
    static bool GetKey(std::string_view inputName);
    static bool GetKeyDown(std::string_view inputName);
    static bool GetKeyUp(std::string_view inputName);
    static bool GetKey(const char* inputName) { return GetKey(std::string_view(inputName)); }
    static bool GetKeyDown(const char* inputName) { return GetKeyDown(std::string_view(inputName)); }
    static bool GetKeyUp(const char* inputName) { return GetKeyUp(std::string_view(inputName)); }

    static bool GetButton(std::string_view name) { return System().GetButton(name); }
    static bool GetButtonDown(std::string_view name) { return System().GetButtonDown(name); }
    static bool GetButtonUp(std::string_view name) { return System().GetButtonUp(name); }
    static float GetAxis(std::string_view name) { return System().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return System().GetAxisRaw(name); }
    static void ResetInputAxes() { System().ResetInputAxes(); }

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left corner of the screen, y up.
    static Vec2 mousePosition() { return System().mousePosition(); }
    static Vec2 mouseDelta() { return System().mouseDelta(); }
    static Vec2 mouseScrollDelta() { return System().mouseScrollDelta(); }
    static bool mousePresent() { return System().mousePresent(); }

    static bool touchSupported() { return true; }
    static int touchCount() { return static_cast<int>(System().touches().size()); }
    // An index outside 0..touchCount-1 warns and gives a default touch.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return System().touches(); }

    static bool anyKey() { return System().anyKey(); }
    static bool anyKeyDown() { return System().anyKeyDown(); }
    static const std::string& inputString() { return System().inputString(); }
    static const std::vector<std::string>& GetJoystickNames() { return System().joystickNames(); }
};

}  // namespace engine
