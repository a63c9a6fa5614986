// kx_Input: forwarding to the input data, the movement axes and the game-pad navigation set-up.
#include "game/settings/kx_Input.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/TouchJoystick.h"
#include "game/core/SceneInstance.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/settings/kx_GamePadPointerBase.h"
#include "game/settings/kx_GamePadPointerModuleBase.h"
#include "game/settings/kx_InputData.h"

using Zarn::InputManager::kx_InputData;

namespace {

// Answers gameplay's input queries whichever device is in use. Button queries go by name to the
// world's kx_InputData, which looks the name up in its working set. Movement picks a single source
// per call: a held joystick, then the game pad, then the bound buttons. Apart from these queries,
// SetupGamePadNavigation creates the menu pointer's objects. No state is kept here; the input data
// is fetched anew on each call.
constexpr std::string_view kRight = "Right";
constexpr std::string_view kLeft = "Left";
constexpr std::string_view kForward = "Forward";
constexpr std::string_view kBackward = "Backward";
constexpr std::string_view kHorizontalAxis = "Horizontal";
constexpr std::string_view kVerticalAxis = "Vertical";

// A name without a binding in the working set reads as not held, so an unmapped pair gives 0.
float FromButtons(std::string_view positive, std::string_view negative) {
    kx_InputData* data = kx_InputData::Instance();
    if (!data) return 0;
    const bool pos = data->IsButtonHeld(positive);
    const bool neg = data->IsButtonHeld(negative);
    // Both held is 0.5, not 0: the authored behaviour that the movement code was tuned with.
    if (pos && neg) return 0.5f;
    if (pos) return 1;
    if (neg) return -1;
    return 0;
}

// The scene's on-screen joystick while a finger holds it, else null.
engine::ui::TouchJoystick* HeldJoystick() {
    auto* stick = Zarn::Internal::SceneInstance<engine::ui::TouchJoystick>();
    return stick && stick->isActiveAndEnabled() && stick->isPressed() ? stick : nullptr;
}

float MovementAxis(std::string_view engineAxis, std::string_view positive, std::string_view negative,
                   bool x) {
    // A held stick wins even when it reads 0: the game pad and the buttons are not consulted until
    // the finger lifts.
    if (auto* stick = HeldJoystick()) return x ? stick->Horizontal() : stick->Vertical();
    if (kx_Input::IsGamePad()) return engine::Input::GetAxis(engineAxis);
    return FromButtons(positive, negative);
}

engine::Transform* PointerParent() {
    // The pointer goes under the hub's second child, so at least two children are required before
    // index 1 is read; otherwise a raycaster's object serves as parent.
    if (auto* hub = kx_UIReferencesBase::Instance(); hub && hub->transform()->childCount() > 1) {
        return hub->transform()->GetChild(1);
    }
    if (auto* raycaster = engine::FindObjectOfType<engine::ui::GraphicRaycaster>(true)) {
        return raycaster->transform();
    }
    return nullptr;
}

}  // namespace

bool kx_Input::IsButtonHeld(std::string_view keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->IsButtonHeld(keyName);
}

bool kx_Input::IsButtonDown(std::string_view keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->IsButtonDown(keyName);
}

bool kx_Input::IsButtonUp(std::string_view keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data && data->IsButtonUp(keyName);
}

std::string kx_Input::GetKeyName(std::string_view keyName) {
    kx_InputData* data = kx_InputData::Instance();
    return data ? data->GetKeyName(keyName) : std::string("None");
}

// Discards the working set and its name cache and loads both anew from the selected set and the
// preferences, so rebindings that were not saved are lost.
void kx_Input::RefreshBindings() {
    if (kx_InputData* data = kx_InputData::Instance()) data->RefreshBindings();
}

// Looks at the selected set, not the working copy; with no set selected the type is Keyboard and
// the answer is false.
bool kx_Input::IsGamePad() {
    kx_InputData* data = kx_InputData::Instance();
    return data && IsGamePadInputType(data->inputType());
}

float kx_Input::Horizontal() {
    return MovementAxis(kHorizontalAxis, kRight, kLeft, true);
}

float kx_Input::Vertical() {
    return MovementAxis(kVerticalAxis, kForward, kBackward, false);
}

// Polls a fixed key directly, so rebinding has no effect on it.
bool kx_Input::IsGamePadPauseDown() {
    return engine::Input::GetKeyDown(kGamePadPauseKey);
}

void kx_Input::SetupGamePadNavigation() {
    using namespace Zarn::InputManager;
    kx_InputData* data = kx_InputData::Instance();
    if (!data || !data->useGamePadNavigation) return;
    ButtonMapped* working = data->mappedInstance();
    // This method only creates: switching back to a keyboard set later does not remove the pointer
    // or its module.
    if (!working || !IsGamePadInputType(working->inputType)) return;

    engine::World& world = engine::World::Require();
    // Checking for an existing module, and for a pointer further down, lets repeated calls add
    // only what is absent.
    if (!kx_GamePadPointerModuleBase::Instance()) {
        if (engine::GameObject* go = world.resources().Instantiate(data->GamePadInputModule)) {
            if (auto* module = go->GetComponentInChildren<kx_GamePadPointerModuleBase>(true)) {
                module->CheckCanvas();
            } else {
                engine::Log::Warning(kTemplateLacksModule);
            }
        }
    }
    if (!kx_GamePadPointerBase::Instance()) {
        engine::Transform* parent = PointerParent();
        if (!parent) {
            engine::Log::Warning(kNoPointerParent);
            // The module stays in place, and a later call can still add the pointer once a parent
            // exists.
            return;
        }
        if (engine::GameObject* pointer = world.resources().Instantiate(data->GamePadPointerPrefab)) {
            pointer->transform()->SetParent(parent, false);
            // As last sibling the pointer is drawn over the parent's other children.
            pointer->transform()->SetAsLastSibling();
        }
    }
}
