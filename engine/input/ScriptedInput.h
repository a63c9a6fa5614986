// Scripted input device: the keys, mouse, touches, typed text and game pads that tests and the headless run
// set.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/input/InputSettings.h"
#include "engine/input/KeyCode.h"

namespace engine {

// What the device is doing now. The input system reads it once per frame, at the start of the frame
// (FramePhase::Input): a press made between two frames is "went down" for exactly the next frame, a
// Tap is down and up in the same frame, movement and scrolling accumulate until they are read.
// Screen coordinates are pixels from the bottom-left corner, y up.
class ScriptedInput {
public:
    void Press(KeyCode key);
    void Release(KeyCode key);
    // Down and up within one frame: the next frame sees went-down and went-up, not held.
    void Tap(KeyCode key);
    void ReleaseAll();
    bool IsHeld(KeyCode key) const;

    void PressMouseButton(int button) { Press(MouseKey(button)); }
    void ReleaseMouseButton(int button) { Release(MouseKey(button)); }
    // Moves the pointer (a teleport counts as movement in the delta).
    void SetMousePosition(const Vec2& position);
    void MoveMouse(const Vec2& delta);
    void Scroll(const Vec2& delta);
    const Vec2& MousePosition() const { return mousePosition_; }

    // Characters as the next frame's typed text ('\b' deletes, '\n' is return). Typing does not press keys.
    void Type(std::string_view characters) { typed_ += characters; }

    // Touches by finger id. A touch begun and ended between two frames is still reported: Began in
    // the next frame, Ended in the one after. A finger id that is already down is refused.
    void BeginTouch(int fingerId, const Vec2& position);
    void MoveTouch(int fingerId, const Vec2& position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);
    bool IsTouching(int fingerId) const;

    // Game-pad sticks and triggers by axis index (0..27), in [-1, 1]. Game-pad buttons are the
    // JoystickButton keys.
    void SetGamePadAxis(int axis, float value);
    float GamePadAxis(int axis) const;
    void ConnectGamePad(std::string name);
    void DisconnectGamePad(std::string_view name);

    // A frame script: each queued step runs at the start of one later frame, in order, before the
    // state is read (an empty step leaves the frame as it is).
    using Step = std::function<void(ScriptedInput&)>;
    void Queue(Step step) { script_.push_back(std::move(step)); }
    void Script(std::vector<Step> steps);
    std::size_t PendingSteps() const { return script_.size(); }

    static KeyCode MouseKey(int button);

private:
    friend class InputSystem;

    struct FingerState {
        int id = 0;
        Vec2 position;
        Vec2 reported;      // position at the last frame it was reported
        bool began = true;  // Began not yet reported
        bool ending = false;
        bool canceled = false;
    };
    FingerState* FindFinger(int id);

    std::array<bool, kKeyCodeCount> held_{};
    std::array<bool, kKeyCodeCount> pressed_{};   // went down since the last frame
    std::array<bool, kKeyCodeCount> released_{};  // went up since the last frame
    Vec2 mousePosition_;
    Vec2 mouseDelta_;
    Vec2 scroll_;
    bool mouseUsed_ = false;
    std::string typed_;
    std::vector<FingerState> fingers_;
    std::array<float, kGamePadAxisCount> axes_{};
    std::vector<std::string> gamePads_;
    std::deque<Step> script_;
};

}  // namespace engine
