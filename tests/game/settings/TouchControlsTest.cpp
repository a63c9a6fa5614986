// Touch controls: the hub's fire and aim state and events through pointer events, the look pad's
// per-frame drag, and the dragging button.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Bindings.h"
#include "game/settings/AimButton.h"
#include "game/settings/ButtonDragging.h"
#include "game/settings/CrouchButton1.h"
#include "game/settings/JumpButton.h"
#include "game/settings/ReloadButton.h"
#include "game/settings/ShootButton.h"
#include "game/settings/TouchControlHandlers.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/settings/kx_TouchPad.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Records what the look pad gives in the per-frame hook, as the mouse look reads it.
class PadProbe : public Behaviour {
public:
    // Each Step runs this Update once and adds one sample, so `seen` holds the pad's answer frame
    // by frame and its size equals the number of steps since the probe was added. The argument 2
    // scales the drag, which is where the factor 2 in the expected values comes from.
    void Update() override { seen.push_back(kx_TouchPad::Instance()->GetInput(2)); }
    std::vector<Vec2> seen;
};

// Tests add the hub themselves instead of finding one ready, because one of them needs a scene
// without it. Buttons go under the HUD and are then reached through the UI driver by path, so a
// test drives them as a finger would.
class TouchControlsTest : public zarn::test::UiTest {
protected:
    kx_TouchHelper* AddHub(const char* name = "TouchHelper") {
        return world().CreateGameObject(name)->AddComponent<kx_TouchHelper>();
    }
    // Builds a plain UI button, puts it at a screen point and only then adds the control under
    // test. `name` serves twice in the factory call, and it is also the last part of the path, so
    // "Shoot" is pressed as "HUD/Shoot".
    template <class T>
    T* AddButton(const char* name, Vec2 screen) {
        GameObject* go = ui::UiFactory::CreateButton(hudT(), name, name, {120, 120});
        Place(go, screen);
        return go->AddComponent<T>();
    }
};

// Fire is a held state rather than a tap, so the pointer goes down, moves and lifts in separate
// calls with the hub checked after each.
TEST_F(TouchControlsTest, HoldingTheFireButtonRaisesTheClickOnPressAndOnRelease) {
    kx_TouchHelper* hub = AddHub();
    AddButton<ShootButton>("Shoot", {1700, 300});
    std::vector<bool> seen;
    // The subscriber stores the hub's state at the moment of the event instead of counting calls.
    // The final {true, false} therefore proves two things: the event comes once per change, and
    // FireDown() is already updated when subscribers run.
    kx_TouchHelper::OnFireClick().Add([&] { seen.push_back(kx_TouchHelper::Instance()->FireDown()); });

    ASSERT_TRUE(ui().PointerDown("HUD/Shoot"));
    EXPECT_TRUE(hub->FireDown());
    ui().PointerMoveBy({300, 0});  // sliding off the button keeps it held until the finger lifts
    EXPECT_TRUE(hub->FireDown());
    ui().PointerUp();
    EXPECT_FALSE(hub->FireDown());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// Here the buttons get their taps through bindings written as content. The path under test runs
// from the click, through the binding and the registered handler, to the button's ButtonClick, and
// from there to the hub.
TEST_F(TouchControlsTest, ButtonsBoundInContentReachTheHub) {
    kx_TouchHelper* hub = AddHub();
    AddButton<AimButton>("Aim", {1500, 300});
    AddButton<ReloadButton>("Reload", {1500, 500});
    AddButton<JumpButton>("Jump", {1700, 500});
    AddButton<CrouchButton1>("Crouch", {1700, 700});
    // The bindings name component and method as text, so the handlers have to be in the registry
    // before the document is applied.
    RegisterTouchControlHandlers(world().Service<ui::HandlerRegistry>());
    const auto doc = nlohmann::json::parse(R"({"bindings": [
        {"source": "HUD/Aim", "event": "onClick",
         "calls": [{"target": "HUD/Aim", "component": "AimButton", "method": "ButtonClick"}]},
        {"source": "HUD/Reload", "event": "onClick",
         "calls": [{"target": "HUD/Reload", "component": "ReloadButton", "method": "ButtonClick"}]},
        {"source": "HUD/Jump", "event": "onClick",
         "calls": [{"target": "HUD/Jump", "component": "JumpButton", "method": "ButtonClick"}]},
        {"source": "HUD/Crouch", "event": "onClick",
         "calls": [{"target": "HUD/Crouch", "component": "CrouchButton1", "method": "ButtonClick"}]}]})");
    // The result counts the bindings made, one for each of the four entries. The test stops here
    // on a mismatch, since the clicks below would then say nothing about the buttons.
    ASSERT_EQ(ui::ApplyUiBindings(world(), doc), 4);
    int reloads = 0, jumps = 0, crouches = 0;
    kx_TouchHelper::OnReload().Add([&] { ++reloads; });
    kx_TouchHelper::OnJump().Add([&] { ++jumps; });
    kx_TouchHelper::OnCrouch().Add([&] { ++crouches; });

    // Aim is a toggle: the first tap turns it on and the second turns it off, unlike fire, which
    // follows the finger.
    ASSERT_TRUE(ui().Click("HUD/Aim"));
    EXPECT_TRUE(hub->isAim());
    ASSERT_TRUE(ui().Click("HUD/Aim"));
    EXPECT_FALSE(hub->isAim()) << "the second tap turns aiming off";

    ui().Click("HUD/Reload");
    ui().Click("HUD/Jump");
    ui().Click("HUD/Jump");
    ui().Click("HUD/Crouch");
    // Jump was tapped twice and the others once, so a jump wired to another button's event, or two
    // taps merged into one, would show in these counts.
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(crouches, 1);
    EXPECT_FALSE(hub->FireDown());
}

// A hub outlives scene loads, so a newly loaded scene may bring a second one. The first must win,
// because subscribers and the aim state already hang on it.
TEST_F(TouchControlsTest, ALaterHubDestroysItselfAndTheFirstKeepsItsStateAndSubscribers) {
    kx_TouchHelper* first = AddHub("First");
    first->OnAimButton(true);
    int clicks = 0;
    kx_TouchHelper::OnFireClick().Add([&] { ++clicks; });
    EXPECT_TRUE(first->gameObject()->SurvivesSceneLoad());

    kx_TouchHelper* second = AddHub("Second");
    // The object is fetched before any Step: the second hub is already marked for destruction when
    // AddComponent returns, but it leaves the world only during the next Step.
    GameObject* secondObject = second->gameObject();
    EXPECT_TRUE(secondObject->IsBeingDestroyed());
    Step();
    EXPECT_EQ(world().FindByName("Second", true), nullptr);
    EXPECT_EQ(kx_TouchHelper::Instance(), first);
    EXPECT_TRUE(first->isAim());
    // The subscription was made before the second hub appeared. One click counted here means that
    // the duplicate neither cleared the event nor took it over.
    first->OnFireButton(true);
    EXPECT_EQ(clicks, 1);
}

// Instance() and the events are static calls, yet their state belongs to the current world.
// Without that, a subscriber from one world would be called by a button press in another.
TEST_F(TouchControlsTest, EachWorldHasItsOwnHubAndEvents) {
    AddHub();
    int here = 0;
    kx_TouchHelper::OnReload().Add([&] { ++here; });

    World other(11);
    int there = 0;
    {
        // The scope makes `other` the current world, so the static calls inside the block reach
        // its hub. When the block ends, the fixture's world is current again, and the last reload
        // click below goes to the first hub.
        World::Scope scope(other);
        other.CreateGameObject("TouchHelper")->AddComponent<kx_TouchHelper>();
        kx_TouchHelper::OnReload().Add([&] { ++there; });
        kx_TouchHelper::Instance()->OnReloadButtonClicked();
    }
    EXPECT_EQ(there, 1);
    EXPECT_EQ(here, 0);
    kx_TouchHelper::Instance()->OnReloadButtonClicked();
    EXPECT_EQ(here, 1);
}

// A press with no hub in the scene must not crash. It leaves a warning in the log, and asking for
// the hub does not create one, in contrast to the look pad.
TEST_F(TouchControlsTest, AButtonWithoutAHubWarnsAndDoesNothing) {
    AddButton<ShootButton>("Shoot", {1700, 300});
    ui().PointerDown("HUD/Shoot");
    ui().PointerUp();
    EXPECT_TRUE(log().ContainsWarning("the scene has no kx_TouchHelper"));
    EXPECT_EQ(kx_TouchHelper::Instance(), nullptr);
}

TEST_F(TouchControlsTest, TheLookPadGivesTheDragOfTheFrameWhileHeld) {
    // Checked before the first Instance() call, because that call makes the pad's object when
    // there is none. Later calls return the same pad, which gives zero while nobody drags.
    EXPECT_EQ(world().FindByName("kx_TouchPad", true), nullptr);
    kx_TouchPad* created = kx_TouchPad::Instance();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->gameObject()->name(), "kx_TouchPad");
    EXPECT_EQ(kx_TouchPad::Instance(), created);
    EXPECT_EQ(created->GetInput(1), Vec2::Zero());
    // The pad made on demand has to be gone before the placed one is added, or Instance() could
    // still answer with the old one. The Step carries out the destruction.
    world().Destroy(created->gameObject());
    Step();

    GameObject* area = ui::UiFactory::CreateImage(hudT(), "LookPad", {800, 800});
    Place(area, {1400, 540});
    auto* pad = area->AddComponent<kx_TouchPad>();
    EXPECT_EQ(kx_TouchPad::Instance(), pad);
    auto* probe = world().CreateGameObject("Probe")->AddComponent<PadProbe>();

    ASSERT_TRUE(ui().PointerDown("HUD/LookPad"));
    EXPECT_TRUE(pad->isPressed());
    ui().PointerMoveBy({3, -1});  // below the UI's drag threshold: the view turns all the same
    ui().PointerMoveBy({27, -9});
    // Both moves fall in one frame and add up: (3, -1) + (27, -9) = (30, -10), which gives (0.6,
    // -0.2) after the factors 2 and 0.01.
    Step();
    Step();  // held still
    ui().PointerMoveBy({-10, 0});
    Step();
    ui().PointerUp();
    ui().PointerDownAt({100, 100});  // nothing there: a press elsewhere does not touch the pad
    Step();
    // Four steps have run since the probe was added, so four samples are due. This is an assert
    // because the lines below index into the list.
    ASSERT_EQ(probe->seen.size(), 4u);
    EXPECT_FLOAT_EQ(probe->seen[0].x, 0.6f);  // 30 px x 2 x 0.01
    EXPECT_FLOAT_EQ(probe->seen[0].y, -0.2f);
    EXPECT_EQ(probe->seen[1], Vec2::Zero());
    EXPECT_FLOAT_EQ(probe->seen[2].x, -0.2f);
    EXPECT_EQ(probe->seen[3], Vec2::Zero());
    EXPECT_FALSE(pad->isPressed());
}

// One press serves two purposes here: the button fires, and the same finger turns the view through
// the look pad. No pad is placed in the scene, so the button works with the one that Instance()
// supplies.
TEST_F(TouchControlsTest, ADraggingButtonTurnsTheViewFollowsTheFingerAndSnapsBack) {
    auto* shoot = AddButton<ShootButton>("Shoot", {1700, 300});
    auto* dragging = shoot->gameObject()->AddComponent<ButtonDragging>();
    kx_TouchHelper* hub = AddHub();
    Step();  // the dragging button finds its canvas when it starts
    // Read after the Step and before the press, as the position the button has to return to on
    // release.
    const Vec3 start = dragging->transform()->localPosition();
    auto* probe = world().CreateGameObject("Probe")->AddComponent<PadProbe>();

    ASSERT_TRUE(ui().PointerDown("HUD/Shoot"));
    EXPECT_TRUE(hub->FireDown()) << "it still fires";
    EXPECT_TRUE(kx_TouchPad::Instance()->isPressed());
    // The pointer goes from (1700, 300) to (1600, 400), a drag of (-100, 100), so the view gets
    // (-2, 2) and the button's centre lands under the finger.
    ui().PointerMove({1600, 400});
    Step();
    EXPECT_NEAR(dragging->transform()->position().x, 1600, 1e-3);
    EXPECT_NEAR(dragging->transform()->position().y, 400, 1e-3);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_FLOAT_EQ(probe->seen[0].x, -2.0f);  // -100 px x 2 x 0.01
    EXPECT_FLOAT_EQ(probe->seen[0].y, 2.0f);

    ui().PointerUp();
    EXPECT_FALSE(hub->FireDown());
    EXPECT_FALSE(kx_TouchPad::Instance()->isPressed());
    EXPECT_NEAR(dragging->transform()->localPosition().x, start.x, 1e-3);
    EXPECT_NEAR(dragging->transform()->localPosition().y, start.y, 1e-3);
}

}  // namespace
