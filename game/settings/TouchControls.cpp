// TouchControls: the match scene's touch canvas and the click bindings of its buttons.
#include "game/settings/TouchControls.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/settings/AimButton.h"
#include "game/settings/CrouchButton1.h"
#include "game/settings/JumpButton.h"
#include "game/settings/ReloadButton.h"
#include "game/settings/ShootButton.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/settings/kx_TouchPad.h"

namespace Zarn::Content {

namespace {
using engine::Vec2;
namespace UiFactory = engine::ui::UiFactory;

// Builds the match scene's touch interface in code. The hub and, where needed, an event system
// come first, then one canvas that parents the look pad, the joystick and the buttons. Child order
// is draw order, so it also decides which control gets a touch where two overlap. Most buttons act
// through a click call bound to their control; fire reports press and release to the hub.
// Positions are offsets from a screen corner, so the layout keeps to the corners at any screen
// size.
constexpr float kJoystickDiameter = 260.0f;
constexpr float kButtonSize = 140.0f;
constexpr float kMargin = 60.0f;

engine::ui::RectTransform* Rect(engine::GameObject* object) {
    return object->GetComponent<engine::ui::RectTransform>();
}

// Anchored to the lower-right corner, `column` and `row` buttons in from it.
void PlaceFromLowerRight(engine::GameObject* object, int column, int row) {
    engine::ui::RectTransform* rect = Rect(object);
    rect->SetAnchors({1, 0}, {1, 0});
    // The 0.5 puts the offset at a button's centre and 1.2 leaves a gap of 28 between buttons.
    // Column 0 gives 60 + 140 * 0.5 = 130, column 1 gives 60 + 140 * 1.7 = 298. X is negative
    // because the anchor is the right edge.
    rect->SetAnchoredPosition(
        {-(kMargin + kButtonSize * (0.5f + column * 1.2f)), kMargin + kButtonSize * (0.5f + row * 1.2f)});
}

// A button whose click runs the control's ButtonClick, as the click binding of UI content would.
template <class Control>
Control* ClickButton(engine::Transform* parent, std::string_view name, int column, int row) {
    engine::GameObject* object =
        UiFactory::CreateButton(parent, std::string(name), std::string(name), {kButtonSize, kButtonSize});
    PlaceFromLowerRight(object, column, row);
    auto* control = object->AddComponent<Control>();
    engine::ui::PersistentCall call;
    call.target.Reset(control);
    call.method = "ButtonClick";
    // The cast relies on the target set above being a Control; keep the two together when changing
    // either.
    call.invoke = [](engine::Component* target, const engine::ui::BindingArg&) {
        static_cast<Control*>(target)->ButtonClick();
    };
    object->GetComponent<engine::ui::Button>()->onClick.AddPersistentCall(std::move(call));
    return control;
}
}  // namespace

engine::GameObject* BuildTouchControls(engine::World& world) {
    // The hub gets an object of its own instead of a place under the canvas, since it has to
    // outlive the scene.
    world.CreateGameObject(std::string(kTouchHubName))->AddComponent<kx_TouchHelper>();
    if (!world.FindObjectOfType<engine::ui::BaseInputModule>(true)) UiFactory::CreateEventSystem(world);

    engine::GameObject* canvas = UiFactory::CreateCanvas(world, std::string(kTouchControlsName));
    engine::Transform* root = canvas->transform();

    // First, so the buttons drawn after it take the touches over it.
    engine::GameObject* pad = UiFactory::CreateImage(root, std::string(kTouchPadObjectName));
    engine::ui::RectTransform* padRect = Rect(pad);
    // The anchors span the right half at full height; the zero offsets below make the pad fill
    // exactly that area.
    padRect->SetAnchors({0.5f, 0}, {1, 1});
    padRect->SetOffsetMin(Vec2::Zero());
    padRect->SetOffsetMax(Vec2::Zero());
    pad->AddComponent<kx_TouchPad>();

    engine::GameObject* stick =
        UiFactory::CreateJoystick(root, std::string(kJoystickName), kJoystickDiameter);
    engine::ui::RectTransform* stickRect = Rect(stick);
    stickRect->SetAnchors({0, 0}, {0, 0});
    // 60 + 130 = 190 from both edges to the centre, which leaves the margin of 60 free around the
    // stick.
    stickRect->SetAnchoredPosition({kMargin + kJoystickDiameter * 0.5f, kMargin + kJoystickDiameter * 0.5f});

    // Fire is held, not clicked: its own pointer handlers run it.
    engine::GameObject* fire = UiFactory::CreateButton(
        root, std::string(kFireButtonName), std::string(kFireButtonName), {kButtonSize, kButtonSize});
    PlaceFromLowerRight(fire, 1, 1);
    fire->AddComponent<ShootButton>();
    // Jump sits in the corner with crouch to its left, reload and aim stacked above it, and fire
    // diagonally up from it.
    ClickButton<JumpButton>(root, kJumpButtonName, 0, 0);
    ClickButton<CrouchButton1>(root, kCrouchButtonName, 1, 0);
    ClickButton<ReloadButton>(root, kReloadButtonName, 0, 1);
    ClickButton<AimButton>(root, kAimButtonName, 0, 2);
    return canvas;
}

}  // namespace Zarn::Content
