// Input system: latching the scripted device per frame, key edges, named buttons and smoothed axes.
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {

// Turns the device's pending state into a snapshot that queries read until the next frame. Latch
// runs first in the input phase: it plays a script step, copies keys, mouse and touches, then
// computes the axes from those copies. Button and axis queries look entries up by name in the
// settings, where several entries may share a name. The Input facade at the end forwards to the
// current world's system.
InputSystem::InputSystem(World& world) : world_(world) {
    Resources& res = world.resources();
    std::shared_ptr<InputSettings> loaded;
    if (res.Has(InputSettings::kContentName) || res.HasContent(InputSettings::kContentName)) {
        loaded = res.Load<InputSettings>(InputSettings::kContentName);
    }
    // The defaults also step in when loading gives null. From here on settings_ is never null,
    // which is why the other methods dereference it unchecked.
    SetSettings(loaded ? loaded : InputSettings::Defaults());
    // Before every other input handler, so that UI modules of the same phase see this frame's state.
    phaseHandler_ = world.AddPhaseHandler(
        FramePhase::Input, [this] { Latch(); }, -1000);
}

InputSystem::~InputSystem() {
    // The handler captures this, so it must not outlive the system.
    world_.RemovePhaseHandler(phaseHandler_);
}

void InputSystem::SetSettings(std::shared_ptr<InputSettings> settings) {
    if (!settings) {
        Log::Warning("InputSystem::SetSettings: null settings refused.");
        return;
    }
    settings_ = std::move(settings);
    // Both arrays run parallel to settings_->axes and are indexed together, so they are resized
    // with every change of settings. Smoothing restarts from zero.
    axisValue_.assign(settings_->axes.size(), 0.0f);
    axisRaw_.assign(settings_->axes.size(), 0.0f);
}

void InputSystem::Latch() {
    frame_ = world_.time().frameCount;
    if (!device_.script_.empty()) {
        // The step leaves the queue before it runs, so it can queue further steps without
        // disturbing itself. At most one step runs per frame.
        ScriptedInput::Step step = std::move(device_.script_.front());
        device_.script_.pop_front();
        if (step) step(device_);
    }

    anyKey_ = false;
    anyKeyDown_ = false;
    // Index 0 is skipped because Read answers false for it anyway.
    for (int k = 1; k < kKeyCodeCount; ++k) {
        held_[k] = device_.held_[k];
        down_[k] = device_.pressed_[k];
        up_[k] = device_.released_[k];
        anyKey_ = anyKey_ || held_[k];
        anyKeyDown_ = anyKeyDown_ || down_[k];
    }
    // Edges are consumed once copied, which limits a press or release to one frame; held_ stays in
    // the device and carries over.
    device_.pressed_.fill(false);
    device_.released_.fill(false);

    mousePresent_ = device_.mouseUsed_;
    mousePosition_ = device_.mousePosition_;
    mouseDelta_ = device_.mouseDelta_;
    scroll_ = device_.scroll_;
    // Cleared after copying, so a frame without new movement reads zero rather than repeating the
    // last delta.
    device_.mouseDelta_ = Vec2::Zero();
    device_.scroll_ = Vec2::Zero();
    inputString_ = std::move(device_.typed_);
    // A moved-from string has unspecified contents, so it is cleared explicitly.
    device_.typed_.clear();
    joystickNames_ = device_.gamePads_;

    const float dt = world_.time().unscaledDeltaTime;
    touches_.clear();
    for (auto& f : device_.fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaTime = dt;
        // Began wins over ending: a finger put down and lifted between two latches reports Began
        // now and Ended in the next frame. Its first delta stays zero, as there is no earlier
        // reported position.
        if (f.began) {
            t.phase = TouchPhase::Began;
            f.began = false;
        } else {
            t.deltaPosition = f.position - f.reported;
            if (f.ending) {
                t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            } else {
                t.phase = t.deltaPosition.SqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
        f.reported = f.position;
        touches_.push_back(t);
    }
    // A finger is dropped once its end has been reported.
    std::erase_if(device_.fingers_, [&](const ScriptedInput::FingerState& f) {
        // An ending finger that has only reported Began survives this pass, so its end is still
        // delivered.
        if (!f.ending) return false;
        for (const Touch& t : touches_) {
            if (t.fingerId == f.id) return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        }
        return false;
    });

    const auto& axes = settings_->axes;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        const AxisDefinition& d = axes[i];
        float& v = axisValue_[i];
        switch (d.type) {
            case AxisType::KeyOrMouseButton: {
                // GetKey reads held_, so the axes must be computed after the key copy above.
                // Opposite keys held together cancel to 0.
                const bool pos = GetKey(d.positiveButton) || GetKey(d.altPositiveButton);
                const bool neg = GetKey(d.negativeButton) || GetKey(d.altNegativeButton);
                const float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
                axisRaw_[i] = target;
                // Snap drops the old side before moving. With v = -0.5, target 1, sensitivity 3
                // and dt 0.1, the result is 0.3; without snap it would be -0.2.
                if (d.snap && target != 0 && v * target < 0) v = 0;
                v = target != 0 ? Mathf::MoveTowards(v, target, d.sensitivity * dt)
                                : Mathf::MoveTowards(v, 0.0f, d.gravity * dt);
                break;
            }
            case AxisType::MouseMovement: {
                const float delta = d.axis == 0 ? mouseDelta_.x : (d.axis == 1 ? mouseDelta_.y : scroll_.y);
                // Not multiplied by dt: the delta already covers the whole frame.
                v = axisRaw_[i] = delta * d.sensitivity;
                break;
            }
            case AxisType::JoystickAxis: {
                const float a = device_.GamePadAxis(d.axis);
                // The dead zone cuts without rescaling: with dead 0.19 and sensitivity 1, 0.18
                // gives 0 but 0.20 gives 0.20.
                v = axisRaw_[i] = std::fabs(a) < d.dead ? 0.0f : a * d.sensitivity;
                break;
            }
        }
    }
}

bool InputSystem::HasAxis(std::string_view name) const {
    return std::any_of(settings_->axes.begin(), settings_->axes.end(),
                       [&](const AxisDefinition& d) { return d.name == name; });
}

// Tries every entry of that name until one matches, so keyboard and pad entries act as one button.
// Negative buttons do not count. The warning appears only when no entry has the name.
template <class Pred>
bool InputSystem::AnyButton(std::string_view name, Pred pred) const {
    bool known = false;
    for (const auto& d : settings_->axes) {
        if (d.name != name) continue;
        known = true;
        if (pred(d.positiveButton) || pred(d.altPositiveButton)) return true;
    }
    if (!known) Log::Warning(Str("Input button '", name, "' is not set up in the input settings."));
    return false;
}

bool InputSystem::GetButton(std::string_view name) const {
    return AnyButton(name, [this](KeyCode k) { return GetKey(k); });
}
bool InputSystem::GetButtonDown(std::string_view name) const {
    return AnyButton(name, [this](KeyCode k) { return GetKeyDown(k); });
}
bool InputSystem::GetButtonUp(std::string_view name) const {
    return AnyButton(name, [this](KeyCode k) { return GetKeyUp(k); });
}

float InputSystem::AxisValue(std::string_view name, bool raw) const {
    bool known = false;
    float best = 0;
    const auto& axes = settings_->axes;
    for (std::size_t i = 0; i < axes.size(); ++i) {
        if (axes[i].name != name) continue;
        known = true;
        float v = raw ? axisRaw_[i] : axisValue_[i];
        if (axes[i].invert) v = -v;
        // The entry with the largest magnitude wins and values are not summed: 1 from keys and
        // -0.4 from a stick give 1. On a tie the earlier entry stays.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    if (!known) Log::Warning(Str("Input axis '", name, "' is not set up in the input settings."));
    return best;
}

float InputSystem::GetAxis(std::string_view name) const {
    return AxisValue(name, false);
}
float InputSystem::GetAxisRaw(std::string_view name) const {
    return AxisValue(name, true);
}

// Clears only the axis values. A key still held raises its axis again from zero at the next Latch.
void InputSystem::ResetInputAxes() {
    std::fill(axisValue_.begin(), axisValue_.end(), 0.0f);
    std::fill(axisRaw_.begin(), axisRaw_.end(), 0.0f);
}

// ---- facade --------------------------------------------------------------------------------------

InputSystem& Input::System() {
    return World::Require().Service<InputSystem>();
}

namespace {
// An unknown name comes back as None, which the key queries then answer with false.
KeyCode NamedKey(std::string_view inputName) {
    KeyCode k = KeyCodeFromInputName(inputName);
    if (k == KeyCode::None) Log::Warning(Str("Input key name '", inputName, "' is unknown."));
    return k;
}
}  // namespace

bool Input::GetKey(std::string_view inputName) {
    return System().GetKey(NamedKey(inputName));
}
bool Input::GetKeyDown(std::string_view inputName) {
    return System().GetKeyDown(NamedKey(inputName));
}
bool Input::GetKeyUp(std::string_view inputName) {
    return System().GetKeyUp(NamedKey(inputName));
}

bool Input::GetMouseButton(int button) {
    return System().GetKey(ScriptedInput::MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return System().GetKeyDown(ScriptedInput::MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return System().GetKeyUp(ScriptedInput::MouseKey(button));
}

Touch Input::GetTouch(int index) {
    const auto& t = System().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Warning(
            Str("Input::GetTouch: index ", index, " is outside 0..", static_cast<int>(t.size()) - 1, "."));
        return Touch{};
    }
    return t[static_cast<std::size_t>(index)];
}

}  // namespace engine
