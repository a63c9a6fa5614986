// GameInput: the gate, the forwarding of gated queries to the input manager, and the input focus.
#include "game/settings/GameInput.h"

#include <string>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "game/core/kx_GameData.h"
#include "game/settings/kx_Input.h"
#include "game/settings/kx_InputData.h"

namespace {

constexpr std::string_view kRunAction = "Run";
constexpr std::string_view kWeaponActionPrefix = "Weapon";  // "Weapon{0}"
constexpr std::string_view kMouseXAxis = "Mouse X";
constexpr std::string_view kMouseYAxis = "Mouse Y";
constexpr std::string_view kVerticalAxis = "Vertical";

struct GameInputState {
    ControlFocus controlFocus = ControlFocus::None;
    // The room menu that set the focus: a focus left behind by a menu that is gone (a match left
    // while a key was being captured) must not keep the next match's character from moving.
    engine::Ref<kx_RoomMenuBase> owner;
};

GameInputState& State() {
    return engine::PerWorld<GameInputState>::Get();
}

bool IsChating() {
    kx_GameData* data = kx_GameData::Instance();
    return data && data->isChating;
}

}  // namespace

InputFocus GameInput::Focus() {
    const ControlFocus control = CurrentControlFocus();
    if (control == ControlFocus::InputBinding) return InputFocus::Other;
    if (control == ControlFocus::Chat || IsChating()) return InputFocus::Interface;
    return InputFocus::Player;
}

void GameInput::SetChating(bool chatting) {
    if (kx_GameData* data = kx_GameData::Instance()) data->isChating = chatting;
}

void GameInput::SetControlFocus(ControlFocus focus) {
    GameInputState& s = State();
    s.controlFocus = focus;
    s.owner.Reset(kx_RoomMenuBase::Instance());
}

ControlFocus GameInput::CurrentControlFocus() {
    const GameInputState& s = State();
    return s.owner ? s.controlFocus : ControlFocus::None;
}

bool GameInput::IsGateOpen() {
    if (Focus() != InputFocus::Player) return false;
    // Without a room menu (the lobby, a test scene) nothing frees the view: it counts as locked, as
    // the room menu itself always reports on the touch platform.
    kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance();
    return !menu || menu->isCursorLocked();
}

bool GameInput::GetButton(std::string_view actionName, PressType type, bool force) {
    if (!force && !IsGateOpen()) return false;
    switch (type) {
        case PressType::Down:
            return kx_Input::IsButtonDown(actionName);
        case PressType::Hold:
            return kx_Input::IsButtonHeld(actionName);
        default:
            return kx_Input::IsButtonUp(actionName);
    }
}

bool GameInput::GetKey(engine::KeyCode key, PressType type, bool force) {
    if (!force && !IsGateOpen()) return false;
    switch (type) {
        case PressType::Down:
            return engine::Input::GetKeyDown(key);
        case PressType::Hold:
            return engine::Input::GetKey(key);
        default:
            return engine::Input::GetKeyUp(key);
    }
}

bool GameInput::Weapon(int slot, PressType type) {
    return GetButton(engine::Str(kWeaponActionPrefix, slot), type);
}

bool GameInput::Run(PressType type) {
    auto* data = Zarn::InputManager::kx_InputData::Instance();
    if (data && data->runWithButton) return GetButton(kRunAction, type);
    return engine::Input::GetAxis(kVerticalAxis) >= 1.0f;
}

bool GameInput::Pause(PressType type) {
    if (kx_Input::IsGamePad()) return kx_Input::IsGamePadPauseDown();
    return GetKey(engine::KeyCode::Escape, type, true);
}

float GameInput::MouseX() {
    return IsGateOpen() ? engine::Input::GetAxis(kMouseXAxis) : 0.0f;
}

float GameInput::MouseY() {
    return IsGateOpen() ? engine::Input::GetAxis(kMouseYAxis) : 0.0f;
}

float GameInput::Horizontal() {
    return IsGateOpen() ? kx_Input::Horizontal() : 0.0f;
}

float GameInput::Vertical() {
    return IsGateOpen() ? kx_Input::Vertical() : 0.0f;
}
