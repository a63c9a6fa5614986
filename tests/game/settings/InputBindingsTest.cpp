// Input bindings: the went-down latch, the binding sets and their storage, the facade's axes, the game
// pad's pause and navigation set-up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Preferences.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/settings/ButtonData.h"
#include "game/settings/kx_GamePadPointerBase.h"
#include "game/settings/kx_GamePadPointerModuleBase.h"
#include "game/settings/kx_Input.h"
#include "game/settings/kx_InputData.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using Zarn::InputManager::kx_InputData;

namespace {

constexpr int kRightTrigger = 9;  // game-pad axis of "RT" in the engine's default input settings
constexpr int kLeftStickX = 0;

class InputBindingsTest : public zarn::test::UiTest {
protected:
    ScriptedInput& dev() { return Input::Device(); }
    kx_InputData& Data() {
        kx_InputData* d = kx_InputData::Instance();
        EXPECT_NE(d, nullptr);
        return *d;
    }
    ButtonData& Entry(const std::string& keyName) {
        Data().EnsureCached(keyName);
        for (ButtonData& b : Data().mappedInstance()->ButtonMap()) {
            if (b.KeyName == keyName) return b;
        }
        ADD_FAILURE() << keyName << " is not in the working set";
        static ButtonData none;
        return none;
    }
    // Replaces the shipped asset before anything has asked for it.
    std::shared_ptr<kx_InputData> UseData(std::shared_ptr<ButtonMapped> selected) {
        auto data = std::make_shared<kx_InputData>();
        data->Mapped = selected;
        if (selected) data->mappedOptions.push_back(selected);
        world().resources().Register("InputManager", data);
        return data;
    }
    static std::shared_ptr<ButtonMapped> OneBinding(ButtonData b, InputType type = InputType::Keyboard) {
        auto set = std::make_shared<ButtonMapped>();
        set->inputType = type;
        set->ButtonMap().push_back(std::move(b));
        return set;
    }
};

TEST_F(InputBindingsTest, AnAxisBindingWentDownOncePerPushToEveryQueryOfThatFrame) {
    ButtonData fire;
    fire.KeyName = "Fire";
    fire.PrimaryIsAxis = true;
    fire.PrimaryAxis = "RT";

    dev().SetGamePadAxis(kRightTrigger, 1);
    Step();
    EXPECT_TRUE(fire.IsDown());
    EXPECT_TRUE(fire.IsDown());
    EXPECT_TRUE(fire.IsDown());
    Step();
    EXPECT_FALSE(fire.IsDown());
    EXPECT_FALSE(fire.IsDown());
    Step(3);
    EXPECT_FALSE(fire.IsDown()) << "still the same push";
    EXPECT_TRUE(fire.IsHeld());

    dev().SetGamePadAxis(kRightTrigger, 0.5f);  // not at the value: the push is over
    Step();
    EXPECT_FALSE(fire.IsDown());
    EXPECT_FALSE(fire.IsHeld());
    dev().SetGamePadAxis(kRightTrigger, 1);
    Step();
    EXPECT_TRUE(fire.IsDown()) << "a second push";

    // The up test of an axis binding answers while the axis stands at the value, and it clears the
    // latch, so the next frame reports the push again.
    EXPECT_TRUE(fire.IsUp());
    Step();
    EXPECT_TRUE(fire.IsDown());
}

TEST_F(InputBindingsTest, AKeyBindingReportsEveryPressEvenAfterFramesNobodyAsked) {
    ButtonData jump;
    jump.KeyName = "Jump";
    jump.PrimaryKey = KeyCode::Space;
    jump.AlternativeKey = KeyCode::J;

    dev().Tap(KeyCode::Space);
    Step();
    EXPECT_TRUE(jump.IsDown());
    EXPECT_TRUE(jump.IsDown());

    // No query while the key was up (a gated query, a closed menu): the next press still counts.
    Step(5);
    dev().Tap(KeyCode::Space);
    Step();
    EXPECT_TRUE(jump.IsDown());

    dev().Press(KeyCode::Space);
    Step();
    EXPECT_TRUE(jump.IsDown());
    Step();
    EXPECT_FALSE(jump.IsDown()) << "held is not down";
    EXPECT_TRUE(jump.IsHeld());
    dev().Release(KeyCode::Space);

    dev().Tap(KeyCode::J);
    Step();
    EXPECT_TRUE(jump.IsDown()) << "the alternative key";
    EXPECT_TRUE(jump.IsUp());
}

TEST_F(InputBindingsTest, KeyNamesOfTheShippedSetsAndOfMissingBindings) {
    EXPECT_EQ(kx_Input::GetKeyName("Interact"), "E");
    EXPECT_EQ(kx_Input::GetKeyName("Jump"), "Space");
    EXPECT_EQ(kx_Input::GetKeyName("Fire"), "Mouse0");

    log().Clear();
    EXPECT_EQ(kx_Input::GetKeyName("Dance"), "None");
    EXPECT_FALSE(kx_Input::IsButtonDown("Dance"));
    EXPECT_EQ(log().Count(LogLevel::Info), 2) << "names the set lacks are not cached, so each ask logs";
    EXPECT_TRUE(log().Contains("Key <color=yellow>Dance</color> has not been mapped in the InputManager."));

    Data().ChangeMapped(1);
    EXPECT_TRUE(kx_Input::IsGamePad());
    EXPECT_EQ(kx_Input::GetKeyName("Fire"), "RT") << "an axis binding shows its axis";
    EXPECT_EQ(kx_Input::GetKeyName("GeneralChat"), "None") << "a binding without a key";
}

TEST_F(InputBindingsTest, EveryShippedSetBindsEveryActionTheGameAsksFor) {
    const std::vector<std::string> required = {
        "Fire",        "Aim",      "Reload",    "Jump",      "Run",        "Stealth",
        "Interact",    "FireType", "QuickNade", "FastKnife", "ThrowItem",  "Scoreboard",
        "GeneralChat", "TeamChat", "Weapon1",   "Weapon2",   "Weapon3",    "Weapon4",
        "Right",       "Left",     "Forward",   "Backward",  "NextWeapon", "PreviousWeapon"};
    kx_InputData& data = Data();
    ASSERT_EQ(data.mappedOptions.size(), 3u);
    EXPECT_EQ(data.inputType(), InputType::Keyboard);
    for (const auto& set : data.mappedOptions) {
        ASSERT_NE(set, nullptr);
        SCOPED_TRACE(std::string(EnumToString(set->inputType)));
        for (const auto& name : required) {
            int count = 0;
            for (const ButtonData& b : set->ButtonMap()) count += b.KeyName == name;
            EXPECT_EQ(count, 1) << name;
        }
    }
    EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(InputBindingsTest, TheStorageKeyFollowsTheSelectedSetAndTheLayoutVersion) {
    kx_InputData& data = Data();
    EXPECT_EQ(data.MappedBindingKey(), "zarn.input.bindings.0.1.0.0");
    data.ChangeMapped(2);
    EXPECT_EQ(data.MappedBindingKey(), "zarn.input.bindings.2.1.0.0");
    data.inputVersion = "1.1";
    EXPECT_EQ(data.MappedBindingKey(), "zarn.input.bindings.2.1.1");

    data.Mapped = nullptr;
    EXPECT_EQ(data.MappedBindingKey(), "zarn.input.bindings");
    EXPECT_EQ(data.inputType(), InputType::Keyboard);

    log().Clear();
    data.ChangeMapped(3);
    EXPECT_TRUE(log().ContainsWarning("no binding set with the index 3"));
}

TEST_F(InputBindingsTest, ASavedRebindingIsRestoredUnderItsKeyAndRevertDropsUnsavedEdits) {
    Entry("Jump").PrimaryKey = KeyCode::J;
    dev().Tap(KeyCode::J);
    Step();
    EXPECT_TRUE(kx_Input::IsButtonDown("Jump")) << "an edit of the working set counts before it is saved";

    Data().SaveMapped();
    const std::string stored = world().prefs().GetString("zarn.input.bindings.0.1.0.0");
    const auto doc = nlohmann::json::parse(stored);
    ASSERT_TRUE(doc["ButtonMap"].is_array());
    const auto& first = doc["ButtonMap"][0];
    EXPECT_TRUE(first["PrimaryKey"].is_number_integer()) << "key codes are stored as numbers";
    EXPECT_FALSE(first.contains("wasPressed"));

    Entry("Jump").PrimaryKey = KeyCode::K;  // not saved
    Data().RevertMapped();
    EXPECT_EQ(Entry("Jump").PrimaryKey, KeyCode::J);

    // Another set keeps its own storage.
    Data().ChangeMapped(1);
    EXPECT_EQ(Entry("Jump").PrimaryKey, KeyCode::JoystickButton0);
    Data().ChangeMapped(0);
    EXPECT_EQ(Entry("Jump").PrimaryKey, KeyCode::J);

    // A new layout version leaves the old rebinding behind.
    Data().inputVersion = "1.0.1";
    Data().RefreshBindings();
    EXPECT_EQ(Entry("Jump").PrimaryKey, KeyCode::Space);
}

TEST_F(InputBindingsTest, TheStoredFormCarriesEveryFieldOfABinding) {
    ButtonData b;
    b.KeyName = "Fire";
    b.Description = "Shoot \"now\"";
    b.PrimaryKey = KeyCode::Mouse0;
    b.AlternativeKey = KeyCode::JoystickButton7;
    b.PrimaryAxis = "RT";
    b.AlternativeAxis = "DPV";
    b.PrimaryIsAxis = true;
    b.AlternativeIsAxis = true;
    b.AxisValue = -1;
    b.wasPressed = true;
    Mapped m;
    m.ButtonMap = {b, ButtonData{}};

    const auto back = Mapped::FromJson(nlohmann::json::parse(m.ToJson().dump()));
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->ButtonMap.size(), 2u);
    const ButtonData& r = back->ButtonMap[0];
    EXPECT_EQ(r.KeyName, b.KeyName);
    EXPECT_EQ(r.Description, b.Description);
    EXPECT_EQ(r.PrimaryKey, b.PrimaryKey);
    EXPECT_EQ(r.AlternativeKey, b.AlternativeKey);
    EXPECT_EQ(r.PrimaryAxis, b.PrimaryAxis);
    EXPECT_EQ(r.AlternativeAxis, b.AlternativeAxis);
    EXPECT_TRUE(r.PrimaryIsAxis);
    EXPECT_TRUE(r.AlternativeIsAxis);
    EXPECT_EQ(r.AxisValue, -1);
    EXPECT_FALSE(r.wasPressed) << "the latch is runtime state";
    EXPECT_EQ(back->ButtonMap[1].AxisValue, 1);
}

TEST_F(InputBindingsTest, AStoredSetThatDoesNotReadFallsBackToTheDefaultsWithAWarning) {
    const std::vector<std::string> damaged = {
        "{not json",
        "",
        "[]",
        R"({"ButtonMap": 5})",
        R"({"ButtonMap": [7]})",
        R"({"ButtonMap": [{"KeyName": "Jump", "PrimaryKey": 99999}]})",
        R"({"ButtonMap": [{"KeyName": "Jump", "PrimaryKey": "NoSuchKey"}]})",
        R"({"ButtonMap": [{"KeyName": 3}]})",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        world().prefs().SetString("zarn.input.bindings.0.1.0.0", text);
        log().Clear();
        Data().RefreshBindings();
        EXPECT_TRUE(log().ContainsWarning("The stored key bindings could not be read"));
        EXPECT_EQ(Entry("Jump").PrimaryKey, KeyCode::Space);
        EXPECT_EQ(Data().mappedInstance()->ButtonMap().size(), Data().Mapped->ButtonMap().size());
    }
    world().prefs().SetInt("zarn.input.bindings.0.1.0.0", 4);  // a value of another type
    Data().RefreshBindings();
    EXPECT_EQ(Entry("Jump").PrimaryKey, KeyCode::Space);
}

TEST_F(InputBindingsTest, WithoutASelectedSetBindingsLiveUnderTheBareKey) {
    UseData(nullptr);
    ButtonData b;
    b.KeyName = "Jump";
    b.PrimaryKey = KeyCode::Space;
    Mapped m;
    m.ButtonMap = {b};
    world().prefs().SetString("zarn.input.bindings", m.ToJson().dump());

    EXPECT_FALSE(kx_Input::IsGamePad());
    dev().Tap(KeyCode::Space);
    Step();
    EXPECT_TRUE(kx_Input::IsButtonDown("Jump"));
    EXPECT_FALSE(kx_Input::IsButtonDown("Fire"));
}

TEST_F(InputBindingsTest, TheCacheFollowsEditsOfTheWorkingList) {
    kx_InputData& data = Data();
    EXPECT_TRUE(data.EnsureCached("Jump"));
    auto& list = data.mappedInstance()->ButtonMap();
    list.erase(list.begin());  // every later entry moves up one place
    dev().Press(KeyCode::Space);
    Step();
    EXPECT_TRUE(kx_Input::IsButtonHeld("Jump"));
    EXPECT_FALSE(kx_Input::IsButtonHeld("Fire"));
}

TEST_F(InputBindingsTest, MovementAxesFromTheKeys) {
    struct Case {
        std::vector<KeyCode> held;
        float horizontal;
        float vertical;
    };
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{KeyCode::D}, 1, 0},
        {{KeyCode::A}, -1, 0},
        {{KeyCode::D, KeyCode::A}, 0.5f, 0},
        {{KeyCode::RightArrow, KeyCode::A}, 0.5f, 0},
        {{KeyCode::W}, 0, 1},
        {{KeyCode::S}, 0, -1},
        {{KeyCode::W, KeyCode::S, KeyCode::A}, -1, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.horizontal) + " " + testing::PrintToString(c.vertical));
        dev().ReleaseAll();
        for (KeyCode k : c.held) dev().Press(k);
        Step();
        EXPECT_EQ(kx_Input::Horizontal(), c.horizontal);
        EXPECT_EQ(kx_Input::Vertical(), c.vertical);
    }
}

TEST_F(InputBindingsTest, TheOnScreenJoystickDrivesTheMovementAxesWhileHeld) {
    GameObject* go = ui::UiFactory::CreateJoystick(hudT(), "Stick", 200);
    Place(go, {300, 300});
    auto* stick = go->GetComponent<ui::TouchJoystick>();
    dev().Press(KeyCode::D);
    Step();
    EXPECT_EQ(kx_Input::Horizontal(), 1) << "an idle stick leaves the keys in charge";

    // A finger on the stick, pushed half way right and most of the way down.
    ASSERT_TRUE(ui().PointerDownAt({300, 300}));
    ui().PointerMove({350, 220});
    EXPECT_FLOAT_EQ(kx_Input::Horizontal(), 0.5f);
    EXPECT_FLOAT_EQ(kx_Input::Vertical(), -0.8f);
    ui().PointerMove({305, 300});  // inside the dead zone
    EXPECT_EQ(kx_Input::Horizontal(), 0);
    ui().PointerUp();
    EXPECT_FALSE(stick->isPressed());
    EXPECT_EQ(kx_Input::Horizontal(), 1);
}

TEST_F(InputBindingsTest, AGamePadSetReadsTheSticksAndItsPauseButton) {
    Data().ChangeMapped(1);
    dev().Press(KeyCode::D);  // the "Right" binding of the pad set has no key; the engine axis has D
    dev().SetGamePadAxis(kLeftStickX, -0.6f);
    Step();
    EXPECT_FLOAT_EQ(kx_Input::Horizontal(), -0.6f) << "the larger of the stick and the keys";

    EXPECT_FALSE(kx_Input::IsGamePadPauseDown());
    dev().Tap(KeyCode::JoystickButton7);
    Step();
    EXPECT_TRUE(kx_Input::IsGamePadPauseDown());
    Step();
    EXPECT_FALSE(kx_Input::IsGamePadPauseDown());
}

// Stand-ins of the pointer, its input module and the HUD hub, as their templates would build them.
class FakePointerModule : public Zarn::InputManager::kx_GamePadPointerModuleBase {
public:
    void Process() override {}
    void CheckCanvas() override { ++checks; }
    int checks = 0;
};
class FakePointer : public Zarn::InputManager::kx_GamePadPointerBase {
public:
    void SetActive(bool) override {}
};
class FakeHub : public kx_UIReferencesBase {};

class GamePadNavigationTest : public InputBindingsTest {
protected:
    GamePadNavigationTest() {
        world().resources().RegisterTemplate("GamePadInputModule", [](World& w) {
            GameObject* go = w.CreateGameObject("PointerModule");
            go->AddComponent<FakePointerModule>();
            return go;
        });
        world().resources().RegisterTemplate("GamePadPointer", [](World& w) {
            GameObject* go = w.CreateGameObject("Pointer");
            go->AddComponent<FakePointer>();
            return go;
        });
    }
    GameObject* Hub() {
        GameObject* hub = world().CreateGameObject("UIReferences");
        hub->AddComponent<FakeHub>();
        for (const char* name : {"Player", "Menus"})
            world().CreateGameObject(name)->transform()->SetParent(hub->transform());
        world().CreateGameObject("Pause")->transform()->SetParent(hub->transform()->GetChild(1));
        return hub;
    }
};

TEST_F(GamePadNavigationTest, APadSetGetsOnePointerUnderTheHubsMenusDrawnOnTop) {
    GameObject* hub = Hub();
    kx_Input::SetupGamePadNavigation();
    EXPECT_EQ(world().FindObjectOfType<FakePointerModule>(), nullptr) << "nothing before a working pad set";

    Data().ChangeMapped(1);
    kx_Input::SetupGamePadNavigation();
    kx_Input::SetupGamePadNavigation();
    auto modules = world().FindObjectsOfType<FakePointerModule>(true);
    auto pointers = world().FindObjectsOfType<FakePointer>(true);
    ASSERT_EQ(modules.size(), 1u);
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(modules[0]->checks, 1);
    Transform* menus = hub->transform()->GetChild(1);
    EXPECT_EQ(pointers[0]->transform()->parent(), menus);
    EXPECT_EQ(pointers[0]->transform()->GetSiblingIndex(), menus->childCount() - 1);
}

TEST_F(GamePadNavigationTest, WithoutAHubThePointerGoesUnderTheFirstRaycasterAndNavigationOffDoesNothing) {
    Data().ChangeMapped(2);
    Data().useGamePadNavigation = false;
    kx_Input::SetupGamePadNavigation();
    EXPECT_EQ(world().FindObjectOfType<FakePointer>(), nullptr);

    Data().useGamePadNavigation = true;
    kx_Input::SetupGamePadNavigation();
    auto* pointer = world().FindObjectOfType<FakePointer>();
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->transform()->parent(), hudT());
}

}  // namespace
