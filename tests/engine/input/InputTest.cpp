// Input: key edges across frames, named buttons and smoothed axes, mouse, touches, settings decoding, worlds
// apart.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Feeds a scripted device between frames and checks what game code reads from Input after the next
// step. Presses, moves, touches and text collect on the device, a step turns them into that
// frame's state, and the state stays readable until the following step. Edges, deltas and typed
// text last one frame, while held keys and stick values stay. Axis values also depend on the
// step's length and on the settings table, which some tests replace. Input resolves to the world
// in scope, so tests with worlds of their own open a scope first.
class InputTest : public zarn::test::EngineTest {
protected:
    // Looked up on each call, not stored, because the device depends on the world in scope.
    ScriptedInput& dev() { return Input::Device(); }
};

// Records what a behaviour saw of one key in each frame's Update.
class KeyWatcher : public Behaviour {
public:
    std::string seen;  // per frame: H/h held or not, D down, U up
    void Update() override {
        // The letters keep a fixed order, held state before edges, so a tap reads "hDU": no longer
        // held, but with both edges in the same frame.
        seen += Input::GetKey(KeyCode::Space) ? 'H' : 'h';
        if (Input::GetKeyDown(KeyCode::Space)) seen += 'D';
        if (Input::GetKeyUp(KeyCode::Space)) seen += 'U';
        seen += ' ';
    }
};

TEST_F(InputTest, KeyEdgesHoldForExactlyOneFrame) {
    struct Case {
        const char* name;
        // One entry per frame; an empty one changes nothing on the device.
        std::vector<ScriptedInput::Step> script;
        const char* expected;
    };
    auto press = [](ScriptedInput& d) { d.Press(KeyCode::Space); };
    auto release = [](ScriptedInput& d) { d.Release(KeyCode::Space); };
    auto tap = [](ScriptedInput& d) { d.Tap(KeyCode::Space); };
    // In the first case the frames read HD (pressed), H, H (held), hU (released) and h. A second
    // press of a held key adds no D, and releasing a key that is up adds no U.
    const std::vector<Case> cases = {
        {"press, hold, release", {press, {}, {}, release, {}}, "HD H H hU h "},
        {"tap is down and up in one frame", {tap, {}}, "hDU h "},
        {"press twice is one edge", {press, press, release}, "HD H hU "},
        {"release without press", {release, {}}, "h h "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create("watcher");
        auto* w = go->AddComponent<KeyWatcher>();
        dev().ReleaseAll();
        // The watcher has already recorded this flushing frame, so its text is cleared before the
        // script starts.
        Step();  // flush earlier state
        w->seen.clear();
        dev().Script(c.script);
        Step(static_cast<int>(c.script.size()));
        EXPECT_EQ(w->seen, c.expected);
        // Without this, watchers of earlier cases would go on running beside the new one.
        Destroy(go);
    }
}

TEST_F(InputTest, PressBetweenFramesIsSeenByEveryHookOfTheNextFrame) {
    dev().Press(KeyCode::E);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKeyDown("e"));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    // The second step ends the down edge, while the key stays held because nothing released it.
    Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_FALSE(Input::anyKeyDown());
}

TEST_F(InputTest, NamedButtonsUseEveryEntryOfTheirName) {
    dev().Press(KeyCode::JoystickButton0);  // Fire1 from the pad entry
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    // Both changes fall into one frame, so one entry of Fire1 goes up while another goes down.
    // GetButtonUp and GetButton are then true together; an up edge does not prove that the button
    // is free.
    dev().Release(KeyCode::JoystickButton0);
    dev().PressMouseButton(0);  // Fire1 from the key entry's alternative
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, UnknownNamesWarnAndAnswerNothing) {
    // An unknown name gives false or 0 plus a warning that quotes it, so a misspelt name shows up
    // in the log.
    EXPECT_FALSE(Input::GetButton("Teleport"));
    EXPECT_EQ(Input::GetAxis("Teleport"), 0.0f);
    EXPECT_FALSE(Input::GetKey("hyperspace"));
    EXPECT_TRUE(log().ContainsWarning("Input button 'Teleport' is not set up"));
    EXPECT_TRUE(log().ContainsWarning("Input axis 'Teleport' is not set up"));
    EXPECT_TRUE(log().ContainsWarning("Input key name 'hyperspace' is unknown"));
}

TEST_F(InputTest, KeyAxisEasesInAndOutWithSensitivityAndGravity) {
    const float dt = 0.05f;  // Horizontal: sensitivity 3/s, gravity 3/s, snap
    dev().Press(KeyCode::D);
    // One frame eases by 3 * 0.05 = 0.15, while the raw value jumps straight to 1.
    Step(1, dt);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.15f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    // Eleven frames would add up to 1.65, so this also checks the clamp at exactly 1.
    Step(10, dt);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    dev().Release(KeyCode::D);
    // Gravity takes off 2 * 0.15 = 0.3, which leaves 0.7.
    Step(2, dt);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.7f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    // Snap: reversing jumps through zero before easing the other way.
    dev().Press(KeyCode::A);
    // Starting from 0.7, easing without snap would give 0.55; with it the value restarts at 0 and
    // reaches -0.15.
    Step(1, dt);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.15f, 1e-5f);
    // Both directions cancel.
    dev().Press(KeyCode::D);
    Step(1, dt);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(InputTest, AxisSmoothingRunsOnUnscaledTime) {
    // With scaled time stopped the axis still eases by 3 * 0.05 = 0.15.
    Time::SetTimeScale(0);
    dev().Press(KeyCode::W);
    Step(1, 0.05f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.15f, 1e-5f);
}

TEST_F(InputTest, StickAxesHaveADeadZoneAndTheStrongestEntryWins) {
    dev().SetGamePadAxis(0, 0.1f);  // below the 0.19 dead zone
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    dev().SetGamePadAxis(0, 0.6f);
    Step();
    // Past the dead zone the stick value comes through unchanged, neither rescaled to the
    // remaining range nor eased over frames.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.6f);
    dev().SetGamePadAxis(1, 0.5f);  // the default Vertical stick entry is inverted
    dev().SetGamePadAxis(9, 1.0f);  // a fully pulled trigger reads exactly 1
    Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
    EXPECT_EQ(Input::GetAxis("RT"), 1.0f);
    // An axis number out of range is refused with a warning at the call itself, with no step
    // needed.
    dev().SetGamePadAxis(40, 1.0f);
    EXPECT_TRUE(log().ContainsWarning("Game-pad axis 40"));
}

TEST_F(InputTest, MouseDeltaScrollAndAxesAccumulateBetweenFrames) {
    dev().SetMousePosition({100, 100});
    // This step takes in the starting position, so the next delta holds just the two moves.
    Step();
    dev().MoveMouse({10, -4});
    dev().MoveMouse({5, 0});
    dev().Scroll({0, 2});
    Step();
    // The moves add up: (10, -4) + (5, 0) = (15, -4), which takes (100, 100) to (115, 96). The
    // mouse axes are a tenth of the raw amounts, so 15 reads 1.5 and two scroll units read 0.2.
    EXPECT_EQ(Input::mousePosition(), Vec2(115, 96));
    EXPECT_EQ(Input::mouseDelta(), Vec2(15, -4));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    Step();
    EXPECT_EQ(Input::mouseDelta(), Vec2(0, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    EXPECT_TRUE(Input::mousePresent());
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
    // Writes finger id and phase letter for each touch, as in "3M5B". The phase number indexes the
    // letters, so this relies on the enum's order: began, moved, stationary, ended, cancelled.
    auto phases = [] {
        std::string s;
        for (const Touch& t : Input::touches())
            s += std::to_string(t.fingerId) + "BMSEC"[static_cast<int>(t.phase)];
        return s;
    };
    dev().BeginTouch(3, {10, 10});
    Step();
    EXPECT_EQ(phases(), "3B");
    Step();
    EXPECT_EQ(phases(), "3S");
    dev().MoveTouch(3, {14, 13});
    dev().BeginTouch(5, {50, 50});
    Step();
    EXPECT_EQ(phases(), "3M5B");
    // GetTouch takes an index into the frame's touches, not a finger id: index 0 is finger 3,
    // moved from (10, 10) to (14, 13).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(4, 3));
    dev().EndTouch(3);
    dev().CancelTouch(5);
    // Lifted and cancelled touches stay listed for one last frame, then drop out.
    Step();
    EXPECT_EQ(phases(), "3E5C");
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
    // Begun and ended between two frames: still reported, over two frames.
    dev().BeginTouch(7, {1, 1});
    dev().EndTouch(7);
    Step();
    EXPECT_EQ(phases(), "7B");
    Step();
    EXPECT_EQ(phases(), "7E");
    Input::GetTouch(4);
    EXPECT_TRUE(log().ContainsWarning("Input::GetTouch: index 4"));
}

TEST_F(InputTest, DoubleTouchAndUnknownFingerAreRefused) {
    dev().BeginTouch(1, {0, 0});
    // Refused, so finger 1 keeps its first position (0, 0) below.
    dev().BeginTouch(1, {5, 5});
    dev().MoveTouch(9, {1, 1});
    EXPECT_TRUE(log().ContainsWarning("Touch 1 is already down"));
    EXPECT_TRUE(log().ContainsWarning("Touch 9 is not down"));
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(0, 0));
}

TEST_F(InputTest, TypedTextAndGamePadsAreTheFramesOwn) {
    dev().Type("ab");
    // A backspace is passed on as a character; it does not erase the "b" typed before it.
    dev().Type("\b");
    dev().ConnectGamePad("Pad One");
    Step();
    EXPECT_EQ(Input::inputString(), "ab\b");
    ASSERT_EQ(Input::GetJoystickNames().size(), 1u);
    EXPECT_EQ(Input::GetJoystickNames()[0], "Pad One");
    dev().DisconnectGamePad("Pad One");
    Step();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(Input::GetJoystickNames().empty());
}

TEST_F(InputTest, SettingsDecoderKeepsGoodEntriesAndDropsBadOnes) {
    // Two of the eight entries are good and the other six cost one warning each. Key names work in
    // either case here, and 27 is accepted as an axis where 28 is not.
    const auto doc = nlohmann::json::parse(R"({"axes": [
        {"name": "Lean", "negativeButton": "q", "positiveButton": "E", "sensitivity": 10, "gravity": 10},
        {"name": "Pad", "type": "JoystickAxis", "axis": 27},
        {"positiveButton": "space"},
        {"name": "Bad key", "positiveButton": "nope"},
        {"name": "Bad axis", "type": "JoystickAxis", "axis": 28},
        {"name": "Bad dead", "dead": 1.5},
        {"name": "Bad type", "type": 7},
        "not an object"
    ]})");
    auto s = InputSettings::FromJson(doc);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->axes.size(), 2u);
    EXPECT_EQ(s->axes[0].negativeButton, KeyCode::Q);
    EXPECT_EQ(s->axes[0].positiveButton, KeyCode::E);
    EXPECT_EQ(s->axes[1].axis, 27);
    EXPECT_EQ(log().Count(LogLevel::Warning), 6);
    // Comes after the warning count, so whatever this call logs cannot change it.
    EXPECT_FALSE(InputSettings::FromJson(nlohmann::json::array()));

    // Replaces the whole table, so Horizontal is gone. One frame of Lean gives 10 * 0.05 = 0.5.
    Input::System().SetSettings(s);
    dev().Press(KeyCode::E);
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Lean"), 0.5f);
    EXPECT_FALSE(Input::System().HasAxis("Horizontal"));
}

TEST_F(InputTest, SettingsComeFromContentWhenTheWorldHasThem) {
    auto custom = std::make_shared<InputSettings>();
    AxisDefinition only;
    only.name = "Only";
    only.positiveButton = KeyCode::O;
    custom->axes.push_back(only);
    World w(3);
    // Declared after the world, so it is destroyed first and does not outlive it.
    World::Scope scope(w);
    w.resources().Register(InputSettings::kContentName, custom);
    EXPECT_TRUE(Input::System().HasAxis("Only"));
    // Settings from content stand in place of the defaults and are not merged with them.
    EXPECT_FALSE(Input::System().HasAxis("Jump"));
}

TEST_F(InputTest, KeyNamesRoundTrip) {
    // Two keys sharing a name would fail here, since a name leads back to one key.
    for (KeyCode k : AllKeyCodes()) EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_EQ(KeyCodeName(KeyCode::LeftShift), "LeftShift");
    EXPECT_EQ(KeyCodeName(KeyCode::None), "None");
    // A number that belongs to no key gets the same name as None.
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "None");
    EXPECT_EQ(KeyCodeFromInputName("joystick button 7"), KeyCode::JoystickButton7);
    EXPECT_EQ(KeyCodeFromInputName("Left Shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodeFromInputName("mouse 1"), KeyCode::Mouse1);
    EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
    // Both calls must give iterators into the same sequence, so AllKeyCodes must not build a new
    // container per call.
    EXPECT_TRUE(std::is_sorted(AllKeyCodes().begin(), AllKeyCodes().end()));
}

TEST(InputWorlds, EachWorldHasItsOwnDevice) {
    World a(1), b(2);
    {
        World::Scope s(a);
        Input::Device().Press(KeyCode::Space);
    }
    // Both worlds step outside a scope; the press reaches a's frame and leaves b's untouched.
    a.Step(0.016f);
    b.Step(0.016f);
    {
        World::Scope s(a);
        EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    }
    {
        World::Scope s(b);
        EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    }
}

}  // namespace
