// Scripted input device: state changes between frames, read by the input system at each frame's start.
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
// Guards the per-key arrays, which are indexed by the code itself. Zero is excluded too, so slot 0
// is never set.
bool InRange(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCodeCount;
}
}  // namespace

KeyCode ScriptedInput::MouseKey(int button) {
    if (button < 0 || button > 6) {
        Log::Warning(Str("Mouse button ", button, " does not exist (0..6)."));
        return KeyCode::None;
    }
    // Relies on the seven mouse codes being consecutive: button 2 is Mouse0 + 2.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

void ScriptedInput::Press(KeyCode key) {
    if (!InRange(key)) return;
    const int k = static_cast<int>(key);
    // Stands before the held test, so pressing a button that is already down still marks the mouse
    // as used.
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6) mouseUsed_ = true;
    // A repeated press of a held key must not produce a second went-down mark.
    if (held_[k]) return;
    held_[k] = true;
    pressed_[k] = true;
}

void ScriptedInput::Release(KeyCode key) {
    if (!InRange(key)) return;
    const int k = static_cast<int>(key);
    // Only a held key can go up. The `pressed_` mark is left alone, which is how a press and
    // release between two reads both get reported.
    if (!held_[k]) return;
    held_[k] = false;
    released_[k] = true;
}

// On a key that is already held the press has no effect, so only the went-up mark results.
void ScriptedInput::Tap(KeyCode key) {
    Press(key);
    Release(key);
}

void ScriptedInput::ReleaseAll() {
    for (int k = 1; k < kKeyCodeCount; ++k) Release(static_cast<KeyCode>(k));
}

bool ScriptedInput::IsHeld(KeyCode key) const {
    return InRange(key) && held_[static_cast<int>(key)];
}

void ScriptedInput::SetMousePosition(const Vec2& position) {
    mouseUsed_ = true;
    // The delta needs the old position, so it is taken before the position is overwritten. Moves
    // from (0, 0) to (10, 0) and on to (10, 5) add up to (10, 5).
    mouseDelta_ += position - mousePosition_;
    mousePosition_ = position;
}

void ScriptedInput::MoveMouse(const Vec2& delta) {
    mouseUsed_ = true;
    mouseDelta_ += delta;
    mousePosition_ += delta;
}

void ScriptedInput::Scroll(const Vec2& delta) {
    mouseUsed_ = true;
    scroll_ += delta;
}

// Also finds fingers that are ending, so callers test `ending` themselves. The pointer goes stale
// once `fingers_` grows or shrinks.
ScriptedInput::FingerState* ScriptedInput::FindFinger(int id) {
    for (auto& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

void ScriptedInput::BeginTouch(int fingerId, const Vec2& position) {
    // EndTouch only marks an entry, so its id stays refused here for as long as the entry remains,
    // although IsTouching already answers false.
    if (FindFinger(fingerId)) {
        Log::Warning(Str("Touch ", fingerId, " is already down; the new touch is ignored."));
        return;
    }
    FingerState f;
    f.id = fingerId;
    f.position = position;
    f.reported = position;
    fingers_.push_back(f);
}

void ScriptedInput::MoveTouch(int fingerId, const Vec2& position) {
    FingerState* f = FindFinger(fingerId);
    if (!f || f->ending) {
        Log::Warning(Str("Touch ", fingerId, " is not down; the move is ignored."));
        return;
    }
    f->position = position;
}

void ScriptedInput::EndTouch(int fingerId) {
    FingerState* f = FindFinger(fingerId);
    if (!f || f->ending) {
        Log::Warning(Str("Touch ", fingerId, " is not down; the end is ignored."));
        return;
    }
    f->ending = true;
}

void ScriptedInput::CancelTouch(int fingerId) {
    FingerState* f = FindFinger(fingerId);
    if (!f || f->ending) {
        Log::Warning(Str("Touch ", fingerId, " is not down; the cancel is ignored."));
        return;
    }
    // Setting `ending` as well makes later moves and ends refused, as after EndTouch; `canceled`
    // tells the two apart.
    f->ending = true;
    f->canceled = true;
}

bool ScriptedInput::IsTouching(int fingerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const FingerState& f) { return f.id == fingerId && !f.ending; });
}

void ScriptedInput::SetGamePadAxis(int axis, float value) {
    // Infinity is refused rather than clamped, whereas a finite 1.5 is accepted and stored as 1.
    if (axis < 0 || axis >= kGamePadAxisCount || !std::isfinite(value)) {
        Log::Warning(Str("Game-pad axis ", axis, " = ", value, " refused (axes 0..", kGamePadAxisCount - 1,
                         ", finite values)."));
        return;
    }
    axes_[axis] = Mathf::Clamp(value, -1.0f, 1.0f);
}

float ScriptedInput::GamePadAxis(int axis) const {
    return (axis >= 0 && axis < kGamePadAxisCount) ? axes_[axis] : 0.0f;
}

void ScriptedInput::ConnectGamePad(std::string name) {
    gamePads_.push_back(std::move(name));
}

void ScriptedInput::DisconnectGamePad(std::string_view name) {
    // Removes the first match only; two pads with the same name take two calls. An unknown name is
    // ignored.
    auto it = std::find(gamePads_.begin(), gamePads_.end(), name);
    if (it != gamePads_.end()) gamePads_.erase(it);
}

void ScriptedInput::Script(std::vector<Step> steps) {
    for (auto& s : steps) script_.push_back(std::move(s));
}

}  // namespace engine
