// Gated game input: the gate under each focus, the pause and run rules, and the action names.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "game/core/kx_GameData.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/settings/GameInput.h"
#include "game/settings/kx_InputData.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Zarn::InputManager::kx_InputData;

namespace {

class FakeRoomMenu : public kx_RoomMenuBase {
public:
    bool isCursorLocked() const override { return locked; }
    bool locked = true;
};

class GameInputTest : public zarn::test::EngineTest {
protected:
    ScriptedInput& dev() { return Input::Device(); }
    kx_InputData& Data() { return *kx_InputData::Instance(); }
    FakeRoomMenu* AddRoomMenu() { return world().CreateGameObject("RoomMenu")->AddComponent<FakeRoomMenu>(); }
};

TEST_F(GameInputTest, GatedQueriesUnderEachFocusWhilePauseStillAnswers) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        InputFocus focus;
        bool gated;
    };
    const std::vector<Case> cases = {
        {"player", [] {}, InputFocus::Player, false},
        {"room chat open", [] { GameInput::SetChating(true); }, InputFocus::Interface, true},
        {"chat flag written directly", [] { kx_GameData::Instance()->isChating = true; },
         InputFocus::Interface, true},
        {"room menu focus on the chat",
         [this] {
             AddRoomMenu();
             GameInput::SetControlFocus(ControlFocus::Chat);
         },
         InputFocus::Interface, true},
        {"key binding window capturing",
         [this] {
             AddRoomMenu();
             GameInput::SetControlFocus(ControlFocus::InputBinding);
         },
         InputFocus::Other, true},
        {"focus left behind by a room menu that is gone",
         [this] {
             FakeRoomMenu* menu = AddRoomMenu();
             GameInput::SetControlFocus(ControlFocus::InputBinding);
             world().DestroyImmediate(menu->gameObject());
         },
         InputFocus::Player, false},
        {"room menu with the view locked", [this] { AddRoomMenu(); }, InputFocus::Player, false},
        {"room menu with the view free", [this] { AddRoomMenu()->locked = false; }, InputFocus::Player, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameInput::SetChating(false);
        GameInput::SetControlFocus(ControlFocus::None);
        for (auto* menu : world().FindObjectsOfType<FakeRoomMenu>(true))
            world().DestroyImmediate(menu->gameObject());
        dev().ReleaseAll();
        c.setup();

        dev().Press(KeyCode::Mouse0);  // "Fire"
        dev().Press(KeyCode::D);       // "Right"
        dev().Press(KeyCode::W);       // "Forward" and the engine's "Vertical"
        Step(30);                      // the engine's key axes ease up to 1
        dev().Tap(KeyCode::Escape);
        dev().Tap(KeyCode::Alpha2);  // "Weapon2"
        dev().MoveMouse({40, 0});
        Step();

        EXPECT_EQ(GameInput::Focus(), c.focus);
        EXPECT_EQ(GameInput::IsGateOpen(), !c.gated);
        EXPECT_EQ(GameInput::Fire(PressType::Hold), !c.gated);
        EXPECT_EQ(GameInput::Weapon(2, PressType::Down), !c.gated);
        EXPECT_EQ(GameInput::Horizontal(), c.gated ? 0.0f : 1.0f);
        EXPECT_EQ(GameInput::Vertical(), c.gated ? 0.0f : 1.0f);
        EXPECT_EQ(GameInput::MouseX() != 0.0f, !c.gated);
        EXPECT_EQ(GameInput::GetKey(KeyCode::D, PressType::Hold), !c.gated);
        EXPECT_TRUE(GameInput::GetButton("Fire", PressType::Hold, true)) << "force skips the gate";
        EXPECT_TRUE(GameInput::Pause(PressType::Down)) << "pause is never gated";
        EXPECT_TRUE(GameInput::Run(PressType::Hold)) << "running by pushing fully forward is not gated";
    }
}

TEST_F(GameInputTest, RunAndPauseRules) {
    struct Case {
        const char* name;
        bool runWithButton;
        int set;  // index of the binding set
        KeyCode key;
        int frames;  // a held forward key eases up to 1 over about twenty frames
        bool chatting;
        bool run;
        bool pause;
    };
    const std::vector<Case> cases = {
        {"forward fully, no run button", false, 0, KeyCode::W, 30, false, true, false},
        {"forward not yet at 1", false, 0, KeyCode::W, 1, false, false, false},
        {"run button without runWithButton", false, 0, KeyCode::LeftShift, 1, false, false, false},
        {"run with the button", true, 0, KeyCode::LeftShift, 1, false, true, false},
        {"run with the button, forward only", true, 0, KeyCode::W, 30, false, false, false},
        {"run with the button while chatting", true, 0, KeyCode::LeftShift, 1, true, false, false},
        {"escape on the keyboard while chatting", false, 0, KeyCode::Escape, 1, true, false, true},
        {"menu button on the keyboard", false, 0, KeyCode::JoystickButton7, 1, false, false, false},
        {"menu button with a pad while chatting", false, 1, KeyCode::JoystickButton7, 1, true, false, true},
        {"escape with a pad", false, 1, KeyCode::Escape, 1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dev().ReleaseAll();
        Step(30);  // the engine's axes settle back to 0
        Data().runWithButton = c.runWithButton;
        Data().ChangeMapped(c.set);
        GameInput::SetChating(c.chatting);
        dev().Press(c.key);
        Step(c.frames);
        EXPECT_EQ(GameInput::Run(PressType::Hold), c.run);
        EXPECT_EQ(GameInput::Pause(PressType::Down), c.pause);
    }
}

TEST_F(GameInputTest, EveryActionQueryAsksForItsOwnBinding) {
    struct Case {
        const char* name;
        std::function<bool(PressType)> query;
        KeyCode key;  // of the shipped keyboard set
    };
    const std::vector<Case> cases = {
        {"Fire", GameInput::Fire, KeyCode::Mouse0},
        {"Aim", GameInput::Aim, KeyCode::Mouse1},
        {"Reload", GameInput::Reload, KeyCode::R},
        {"Jump", GameInput::Jump, KeyCode::Space},
        {"Stealth", GameInput::Stealth, KeyCode::LeftControl},
        {"Interact", GameInput::Interact, KeyCode::E},
        {"FireType", GameInput::FireType, KeyCode::B},
        {"QuickNade", GameInput::QuickNade, KeyCode::G},
        {"FastKnife", GameInput::FastKnife, KeyCode::V},
        {"ThrowItem", GameInput::ThrowItem, KeyCode::Q},
        {"Scoreboard", GameInput::Scoreboard, KeyCode::Tab},
        {"GeneralChat", GameInput::GeneralChat, KeyCode::T},
        {"TeamChat", GameInput::TeamChat, KeyCode::Y},
        {"Weapon1", [](PressType t) { return GameInput::Weapon(1, t); }, KeyCode::Alpha1},
        {"Weapon4", [](PressType t) { return GameInput::Weapon(4, t); }, KeyCode::Alpha4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dev().ReleaseAll();
        Step();
        dev().Press(c.key);
        Step();
        EXPECT_TRUE(c.query(PressType::Down));
        EXPECT_TRUE(c.query(PressType::Hold));
        EXPECT_FALSE(c.query(PressType::Up));
        dev().Release(c.key);
        Step();
        EXPECT_FALSE(c.query(PressType::Hold));
        EXPECT_TRUE(c.query(PressType::Up));
    }
    EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

}  // namespace
