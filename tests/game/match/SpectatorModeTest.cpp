// The shipped match scene's spectator mode and AFK detector, played through the HUD as a player would:
// spectating and leaving it, the spectator from the waiting room, and the idle warning and the single
// leave after the idle time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/hud/kx_ConfirmationWindow.h"
#include "game/match/SpectatingContent.h"
#include "game/match/kx_RoomMenu.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/hud/HudMatchFixture.h"

namespace zarn::test {
namespace {

// Plays the match scene through HUD clicks, key presses and stepped frames, and reads back what is
// visible, the camera's recorded calls, the connection and the log. The spectator fixture
// registers a scene builder with a recording camera, which runs when a test starts the match.
// Options in the game data and the enter-as-spectator flag are set before that start, because the
// scene acts on them while it comes up. The AFK fixture joins a team first and then lets time pass
// in fixed small steps.
constexpr std::string_view kOverlay = "Spectator Mode/Overlay";
constexpr std::string_view kLeaveSpectator = "Spectator Mode/Overlay/Leave";

// The shipped scene with a recording room camera, which the match scene leaves to the map.
class SpectatorTest : public HudMatchTest {
protected:
    SpectatorTest() {
        world().scenes().RegisterScene("Factory", [this](engine::World& w) {
            // The camera is created before the match scene, so it is already in the world when the
            // match objects are built.
            camera_ = w.CreateGameObject("Room Camera")->AddComponent<FakeRoomCamera>();
            Zarn::Content::BuildMatchScene(w, std::string_view("Factory"));
        });
    }
    bool Spectating() { return kx_SpectatorModeBase::IsSpectating(); }
    void Escape() {
        engine::Input::Device().Tap(engine::KeyCode::Escape);
        // Two frames give the tap time to be read and the HUD time to show the result.
        Step(2);
    }

    // The world owns the camera. The pointer is null until the scene builder has run, so it may be
    // read only after the match has started.
    FakeRoomCamera* camera_ = nullptr;
};

TEST_F(SpectatorTest, SpectatingFromTheHudAndLeavingBackToTheTeamChoice) {
    // A failed ASSERT inside a helper only returns from that helper; this wrapper stops the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(Start({}));
    EXPECT_FALSE(Visible(kOverlay));
    ASSERT_TRUE(Visible(HudPaths::Team1Join));

    ASSERT_TRUE(ui().Click(HudPaths::SpectatorButton));
    Step(2);
    EXPECT_TRUE(Spectating());
    EXPECT_TRUE(Visible(kOverlay));
    EXPECT_FALSE(Visible(HudPaths::Team1Join)) << "the team choice steps aside";
    EXPECT_EQ(camera_->mode, RoomCameraMode::Spectator);
    // The list must hold an entry before its last one is read on the next line.
    ASSERT_FALSE(camera_->calls.empty());
    EXPECT_TRUE(camera_->calls.back());

    ASSERT_TRUE(ui().Click(kLeaveSpectator));
    Step(2);
    EXPECT_FALSE(Spectating());
    EXPECT_FALSE(Visible(kOverlay));
    // Leaving resets the camera exactly once; a second reset would show up here.
    EXPECT_EQ(camera_->resets, 1);
    EXPECT_EQ(camera_->mode, RoomCameraMode::MapPreview);
    EXPECT_TRUE(Visible(HudPaths::Team1Join)) << "not joined yet: the team choice is back";

    // Joining after having watched must still work. The character appears some frames after the
    // click, so the test waits for it.
    ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
    EXPECT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
}

TEST_F(SpectatorTest, WithReturnToLobbyEscapeAsksFirstAndCancellingKeepsSpectating) {
    // The option is set before the match starts and turns leaving spectator mode into leaving the
    // room, which is why a confirmation comes first.
    kx_GameData::Instance()->onLeaveSpectatorMode = LeaveSpectatorModeAction::ReturnToLobby;
    ASSERT_NO_FATAL_FAILURE(Start({}));
    Escape();
    EXPECT_FALSE(Visible(HudPaths::LeaveContent)) << "Escape asks nothing of a player who is not watching";

    ASSERT_TRUE(ui().Click(HudPaths::SpectatorButton));
    Step(2);
    Escape();
    ASSERT_TRUE(Visible(HudPaths::LeaveContent));
    EXPECT_EQ(ui().TextOf(HudPaths::LeaveDescription), "ARE YOU SURE TO LEAVE THE MATCH?");
    // Refusing must change nothing: the player is still watching, the overlay stays and the room
    // connection holds.
    ASSERT_TRUE(ui().Click(HudPaths::LeaveNo));
    Step(2);
    EXPECT_TRUE(Spectating());
    EXPECT_TRUE(Visible(kOverlay));
    EXPECT_TRUE(kx_NetSession::IsConnectedInRoom());

    ASSERT_TRUE(ui().Click(kLeaveSpectator));
    // No frame runs between the two clicks, so the confirmation must already take an answer when
    // the first click returns.
    ASSERT_TRUE(ui().Click(HudPaths::LeaveYes));
    // The connection closes over some frames, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(StepUntil([] { return !kx_NetSession::IsConnectedInRoom(); }));
}

TEST_F(SpectatorTest, OnlyASpectatorWhoseLeaveIsLeavingTheMatchCannotSelectATeam) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
    ASSERT_NE(spectator, nullptr);
    struct Case {
        bool spectating;
        LeaveSpectatorModeAction leave;
        bool canSelect;
    };
    // The four cases cover each combination of the two inputs, and both are set anew every time,
    // so no case leans on the one before. Only watching together with ReturnToLobby blocks the
    // team choice.
    for (const Case& c : {Case{false, LeaveSpectatorModeAction::AllowSelectTeam, true},
                          Case{true, LeaveSpectatorModeAction::AllowSelectTeam, true},
                          Case{false, LeaveSpectatorModeAction::ReturnToLobby, true},
                          Case{true, LeaveSpectatorModeAction::ReturnToLobby, false}}) {
        SCOPED_TRACE(::testing::Message() << c.spectating << " " << EnumToString(c.leave));
        kx_GameData::Instance()->onLeaveSpectatorMode = c.leave;
        // The state is set directly, without the HUD, so only the rule itself is under test.
        spectator->SetisActive(c.spectating);
        EXPECT_EQ(spectator->CanSelectTeam(), c.canSelect);
    }
}

TEST_F(SpectatorTest, TheWaitingRoomsSpectatorStartsWatchingWithoutTeamChoiceOrAutomaticJoin) {
    // The flag is static and has to be set before the start, which reads and clears it. Left set,
    // it would make the next match start in spectator mode too.
    kx_SpectatorModeBase::SetEnterAsSpectator(true);
    HudRoom room;
    room.waitingRoom = true;
    ASSERT_NO_FATAL_FAILURE(Start(room));
    EXPECT_TRUE(Spectating());
    EXPECT_FALSE(kx_SpectatorModeBase::EnterAsSpectator()) << "used once";
    EXPECT_TRUE(Visible(kOverlay));
    EXPECT_FALSE(Visible(HudPaths::Team1Join));
    EXPECT_FALSE(Visible(HudPaths::AutoTeam));
    EXPECT_EQ(camera_->mode, RoomCameraMode::Spectator);
    // No character has spawned, yet the first spawn counts as done.
    EXPECT_TRUE(kx_GameManager::Instance()->FirstSpawnDone()) << "the pause menu may open";
    Step(300);  // past the automatic join's delay
    EXPECT_EQ(LocalCharacter(), nullptr);
    EXPECT_TRUE(Spectating());
}

// Without a team from the waiting room the player is placed automatically, unless the room camera
// is already flying for a spectator.
class AutoJoinTest : public SpectatorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoJoinTest, TheAutomaticJoinWaitsForARoomCameraInSpectatorMode) {
    const bool flying = GetParam();
    // This registers the same scene name as the fixture's constructor did, so the match is built
    // with the camera mode of this case.
    world().scenes().RegisterScene("Factory", [this, flying](engine::World& w) {
        camera_ = w.CreateGameObject("Room Camera")->AddComponent<FakeRoomCamera>();
        // The mode must be set before the match scene is built, so that the automatic join finds
        // the camera already flying.
        if (flying) camera_->mode = RoomCameraMode::Spectator;
        Zarn::Content::BuildMatchScene(w, std::string_view("Factory"));
    });
    HudRoom room;
    room.waitingRoom = true;
    ASSERT_NO_FATAL_FAILURE(Start(room));
    // The wait ends early once a character exists. With a flying camera all 300 steps have to pass
    // without one, so the expected result is the opposite of the parameter.
    EXPECT_EQ(StepUntil([&] { return LocalCharacter() != nullptr; }, 300), !flying);
}

INSTANTIATE_TEST_SUITE_P(RoomCamera, AutoJoinTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Flying" : "Preview"); });

// The shipped detector, switched on by the configuration, with the local player in the match.
class AFKTest : public HudMatchTest {
protected:
    void Play(float limit) {
        // Detection is off by default, so both settings must be in place before the match starts.
        kx_GameData::Instance()->DetectAFK = true;
        kx_GameData::Instance()->AFKTimeLimit = limit;
        ASSERT_NO_FATAL_FAILURE(Start({}));
        ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
        // The idle time is meant to be measured for a player in the match, so the helper returns
        // only once the character exists.
        ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
    }
    // The second argument includes inactive objects; the warning is inactive while it is hidden.
    engine::GameObject* Warning() { return world().FindByName(Zarn::Content::kAFKWarningObjectName, true); }
    bool Warned() { return Warning() && Warning()->activeSelf(); }
    // Call this only when the warning object exists, as after a passed check of Warned.
    std::string WarningText() { return Warning()->GetComponent<engine::ui::Text>()->text(); }
    // Twenty steps of 0.05 s make one second, so 49.5 s is 990 steps. A rest shorter than one step
    // is dropped.
    void Seconds(float s) { Step(static_cast<int>(s * 20.0f), 0.05f); }
    int Leaves() {
        // Counting log lines shows a repeated leave, which the connection state alone would hide.
        return static_cast<int>(
            std::count_if(log().Lines().begin(), log().Lines().end(),
                          [](const auto& line) { return line.text == kLocalClientLeftRoomLog; }));
    }
};

TEST_F(AFKTest, TheShippedDetectorIsOffUnlessConfigured) {
    ASSERT_NO_FATAL_FAILURE(Start({}));
    engine::GameObject* afk = world().FindByName(Zarn::Content::kAFKObjectName, true);
    ASSERT_NE(afk, nullptr);
    // The detector object is part of the scene but stays inactive without the option.
    EXPECT_FALSE(afk->activeSelf());
}

TEST_F(AFKTest, WarnsForTheLastTenSecondsThenLeavesOnce) {
    ASSERT_NO_FATAL_FAILURE(Play(60));
    // With a limit of 60 s the warning is due at 50 s: 49.5 s is just before it and 50.5 s just
    // after, with about 9.5 s remaining.
    Seconds(49.5f);
    EXPECT_FALSE(Warned());
    Seconds(1.0f);
    ASSERT_TRUE(Warned());
    const std::string prefix = "You are AFK, you will be kicked in: ";
    // Searching backwards from position 0 can only match at the very start of the text.
    ASSERT_EQ(WarningText().rfind(prefix, 0), 0u) << WarningText();
    // The number is read from behind the prefix, and any text after the digits is ignored.
    const float remaining = std::stof(WarningText().substr(prefix.size()));
    EXPECT_GT(remaining, 9.0f);
    EXPECT_LE(remaining, 10.0f);

    // This brings the idle time to about 60.5 s, just past the limit.
    Seconds(10.0f);
    EXPECT_TRUE(kx_NetSession::Instance()->hasAFKKick());
    EXPECT_TRUE(StepUntil([] { return !kx_NetSession::IsConnectedInRoom(); }));
    // The extra time gives a second leave the chance to happen, so the count of one means
    // something.
    Seconds(5.0f);
    EXPECT_EQ(Leaves(), 1);
}

// A limit under twice the warning time warns before the idle mark: input hides it all the same.
TEST_F(AFKTest, TouchKeysAndLookEachResetTheIdleTimeAndHideTheWarning) {
    // With a limit of 12 s the warning starts after only 2 s without input.
    ASSERT_NO_FATAL_FAILURE(Play(12));
    struct Case {
        const char* name;
        std::function<void(engine::ScriptedInput&)> act;
        std::function<void(engine::ScriptedInput&)> undo;
    };
    const std::vector<Case> cases = {
        {"touch",
         [](auto& d) {
             d.BeginTouch(1, {960, 900});
         },
         [](auto& d) { d.EndTouch(1); }},
        {"key", [](auto& d) { d.Press(engine::KeyCode::W); }, [](auto& d) { d.Release(engine::KeyCode::W); }},
        {"look",
         [](auto& d) {
             d.MoveMouse({5, 3});
         },
         [](auto&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Four idle seconds are past the 2 s mark and short of the limit, so each case starts with
        // the warning on screen.
        Seconds(4.0f);
        ASSERT_TRUE(Warned());
        c.act(engine::Input::Device());
        Step(1);
        EXPECT_FALSE(Warned());
        // The input is released so that a held key or touch does not run on into the next case.
        c.undo(engine::Input::Device());
        Step(1);
    }
    // The test has run for more than 12 + 9 = 21 s by now, well over the limit of 12, so the
    // player is still here only because each input set the idle time back.
    Seconds(9.0f);  // 9 s after the last input: still in the match
    EXPECT_FALSE(kx_NetSession::Instance()->hasAFKKick());
    EXPECT_EQ(Leaves(), 0);
}

}  // namespace
}  // namespace zarn::test
