// The match HUD of the shipped match scene, played through the UI driver: team joining, the room
// texts, the layer mask, the black screen, the leave question and the health display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/hud/kx_CanvasGroupFader.h"
#include "game/hud/kx_PlayerScoreboardBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/weapons/DamageInfo.h"
#include "tests/game/hud/HudMatchFixture.h"

namespace zarn::test {
namespace {

// One room rule with the visibility expected of each of the three join buttons and of the
// automatic placement panel.
struct JoinCase {
    const char* name;
    GameMode mode;
    bool autoTeam;
    bool team1, team2, oneTeam, autoPanel;
};

class JoinButtonsTest : public HudMatchTest, public ::testing::WithParamInterface<JoinCase> {};

// The checks run straight after Start with no click. The buttons must follow from the room's mode
// and autoTeam alone.
TEST_P(JoinButtonsTest, OfferTheButtonsOfTheRoomsTeamRule) {
    const JoinCase& c = GetParam();
    Start({.mode = c.mode, .autoTeam = c.autoTeam});
    EXPECT_EQ(Visible(HudPaths::Team1Join), c.team1);
    EXPECT_EQ(Visible(HudPaths::Team2Join), c.team2);
    EXPECT_EQ(Visible(HudPaths::OneTeamJoin), c.oneTeam);
    EXPECT_EQ(Visible(HudPaths::AutoTeam), c.autoPanel);
    // Offering a team is not joining one: nobody has a character until a button or the automatic
    // placement acts.
    EXPECT_EQ(LocalCharacter(), nullptr);
}

// The lambda turns the name field into the test's suffix, so names must be unique and hold nothing
// but letters, digits and underscores. In the automatic row the one-team button is expected next
// to the panel, because a player may still join by hand there.
INSTANTIATE_TEST_SUITE_P(
    Modes, JoinButtonsTest,
    ::testing::Values(JoinCase{"TeamDeathmatch", GameMode::TDM, false, true, true, false, false},
                      JoinCase{"CaptureTheFlag", GameMode::CTF, false, true, true, false, false},
                      JoinCase{"FreeForAllByHand", GameMode::FFA, false, false, false, true, false},
                      JoinCase{"FreeForAllAutomatic", GameMode::FFA, true, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudMatchTest, AJoinButtonSpawnsInItsTeamAndTheButtonsGo) {
    Start({.mode = GameMode::TDM});
    ASSERT_TRUE(ui().Click(HudPaths::Team2Join));
    // The character is awaited rather than expected at once, since the spawn need not happen in
    // the frame of the click.
    ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
    EXPECT_EQ(PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer()), Team::Team2);
    EXPECT_TRUE(Hub()->hasJoinedTeam());
    EXPECT_FALSE(Visible(HudPaths::Team1Join));
    EXPECT_FALSE(Visible(HudPaths::Team2Join));
    // A second tap (a join button answers once) changes nothing.
    EXPECT_FALSE(ui().Click(HudPaths::Team1Join));
    // Team2 must survive the refused click; a late answer from the Team1 button would move the
    // player.
    EXPECT_EQ(PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer()), Team::Team2);
}

TEST_F(HudMatchTest, OneTeamJoinButtonSpawnsInTheSharedTeam) {
    Start({.mode = GameMode::FFA});
    ASSERT_TRUE(ui().Click(HudPaths::OneTeamJoin));
    ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
    EXPECT_FALSE(Visible(HudPaths::OneTeamJoin));
}

TEST_F(HudMatchTest, ARoundResetOffersTheButtonsAgain) {
    Start({.mode = GameMode::TDM});
    ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
    Step(5);
    // The reset has to clear the joined flag as well as show the buttons, because both are checked
    // without another frame in between.
    Hub()->ResetRound();
    EXPECT_FALSE(Hub()->hasJoinedTeam());
    EXPECT_TRUE(Visible(HudPaths::Team1Join));
    // This is the same button that was used before the reset, so its answer-once state must have
    // been cleared too. Visibility alone would not show that.
    EXPECT_TRUE(ui().Click(HudPaths::Team1Join));
}

TEST_F(HudMatchTest, AutomaticPlacementShowsTheOfflineTextAndJoinsWithoutButtons) {
    StartOffline({.mode = GameMode::FFA, .autoTeam = true});
    EXPECT_TRUE(Visible(HudPaths::AutoTeam));
    EXPECT_EQ(ui().TextOf(HudPaths::AutoTeamText), "STARTING OFFLINE ROOM...");
    // 600 frames of 1/60 s allow ten seconds for the offline start and the countdown.
    ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }, 600));
    EXPECT_FALSE(Visible(HudPaths::AutoTeam));
    EXPECT_TRUE(Hub()->hasJoinedTeam());
    EXPECT_FALSE(Visible(HudPaths::OneTeamJoin));
}

// While the automatic placement counts down the player may still pick by hand; the pending
// placement then does not respawn the character a moment later.
TEST_F(HudMatchTest, AJoinByHandCancelsThePendingAutomaticPlacement) {
    Start({.mode = GameMode::FFA, .autoTeam = true});
    ASSERT_TRUE(ui().Click(HudPaths::OneTeamJoin));
    ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
    // The character is held through a Ref across the wait. It must still be set afterwards and
    // give the same object, so a character replaced by a late placement fails the test.
    const engine::Ref<engine::GameObject> first(LocalCharacter());
    // 300 frames are five seconds, time for the pending placement to fire if the join by hand had
    // not cancelled it.
    Step(5 * 60);
    EXPECT_TRUE(first);
    EXPECT_EQ(LocalCharacter(), first.Get());
    EXPECT_FALSE(Visible(HudPaths::AutoTeam));
}

TEST_F(HudMatchTest, WaitingTextShowsAndHidesWithItsLine) {
    Start({.mode = GameMode::CTF});
    EXPECT_FALSE(Visible(HudPaths::Waiting));
    // What the match manager writes while the room lacks players.
    Hub()->SetWaitingPlayersText("WAITING FOR PLAYERS <b>1 OF 2</b>", true);
    EXPECT_TRUE(Visible(HudPaths::Waiting));
    // The bold tags are gone from the text read back, so this label treats them as markup. The
    // room name label does the opposite and keeps its angle brackets.
    EXPECT_EQ(ui().TextOf(HudPaths::WaitingText), "WAITING FOR PLAYERS 1 OF 2");
    Hub()->SetWaitingPlayersText("", false);
    EXPECT_FALSE(Visible(HudPaths::Waiting));
}

// A room size and the text expected for it. One team reads as one player against the rest, so 10
// gives "1 VS 9". Two teams share the size by whole division, so 9 gives 9 / 2 = 4 on each side
// and the odd place is not shown.
struct InfoCase {
    const char* name;
    GameMode mode;
    int maxPlayers;
    const char* players;
};

class RoomInfoTest : public HudMatchTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(RoomInfoTest, WritesTheRoomTexts) {
    const InfoCase& c = GetParam();
    // The name is given in mixed case so that the upper-case result proves the HUD converts it.
    Start({.mode = c.mode, .maxPlayers = c.maxPlayers, .goal = 30, .name = "Night Shift"});
    EXPECT_EQ(ui().TextOf(HudPaths::MaxPlayers), c.players);
    EXPECT_EQ(ui().TextOf(HudPaths::RoomName), "NIGHT SHIFT");
    std::string mode = PlayerPropertyExtensions::GetGameModeName(c.mode);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII text.
    for (char& ch : mode) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(ui().TextOf(HudPaths::GameMode), mode);
    EXPECT_EQ(ui().TextOf(HudPaths::MaxKillsText), "30 KILLS");
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomInfoTest,
                         ::testing::Values(InfoCase{"OneTeam", GameMode::FFA, 10, "1 VS 9"},
                                           InfoCase{"TwoTeams", GameMode::TDM, 9, "4 VS 4"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudMatchTest, TheMaskHidesAndShowsTheLayerGroupsAndTellsOncePerChange) {
    Start({.mode = GameMode::TDM});
    std::vector<RoomUILayers> told;
    // Records each mask in the order it is announced, so the final comparison catches a missing,
    // repeated or misplaced announcement.
    const auto id = EventHub::UIMaskChanged().Add([&](RoomUILayers mask) { told.push_back(mask); });
    EXPECT_TRUE(Visible(HudPaths::Time));
    EXPECT_TRUE(Visible(HudPaths::PlayerStats));

    Hub()->SetUIMask(RoomUILayers::Scoreboards);
    EXPECT_FALSE(Visible(HudPaths::Time));
    EXPECT_FALSE(Visible(HudPaths::Weapon));
    EXPECT_FALSE(Visible(HudPaths::PlayerStats));
    // The join buttons belong to the scoreboard layer, so they stay while the time, weapon and
    // player groups go.
    EXPECT_TRUE(Visible(HudPaths::Team1Join));

    // Without the scoreboard layer the tables are blocked: even a forced offer stays hidden.
    Hub()->SetUIMask(RoomUILayers::Time | RoomUILayers::PlayerStats);
    EXPECT_TRUE(Visible(HudPaths::Time));
    EXPECT_TRUE(Visible(HudPaths::PlayerStats));
    EXPECT_FALSE(Visible(HudPaths::Weapon));
    EXPECT_FALSE(Visible(HudPaths::Team1Table));
    // Asks for the buttons while their layer is masked out. The mask has to win over the request.
    Hub()->SetUpJoinButtons(true);
    EXPECT_FALSE(Visible(HudPaths::Team1Join));

    // Sets the low eight bits, which turns the weapon and scoreboard groups on together. The join
    // buttons come back with the mask, with no further call to offer them.
    Hub()->SetUIMask(static_cast<RoomUILayers>(0xFFu));
    EXPECT_TRUE(Visible(HudPaths::Weapon));
    EXPECT_TRUE(Visible(HudPaths::Team1Join));
    EXPECT_EQ(told, (std::vector<RoomUILayers>{RoomUILayers::Scoreboards,
                                               RoomUILayers::Time | RoomUILayers::PlayerStats,
                                               static_cast<RoomUILayers>(0xFFu)}));
    // The handler captures the local vector by reference, so it must leave the list before the
    // vector goes out of scope.
    EventHub::UIMaskChanged().Remove(id);
}

TEST_F(HudMatchTest, TeamTablesWearTheirTeamColoursAndNames) {
    Start({.mode = GameMode::TDM});
    auto* header = ui().Get<engine::ui::Image>(HudPaths::Team1Header);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->color(), PlayerPropertyExtensions::GetTeamColor(Team::Team1, 0));
    // Guards the check above: if both teams had the same colour, a table wearing the wrong team's
    // colour would pass unnoticed.
    EXPECT_NE(header->color(), PlayerPropertyExtensions::GetTeamColor(Team::Team2, 0));
    EXPECT_EQ(ui().TextOf(HudPaths::Team1Name), "ALPHA");
    EXPECT_EQ(ui().TextOf("HUD/Menus/Scoreboard/Team2/Name"), "BRAVO");
}

// Reads the alpha of the black screen's group. A missing group gives -1, which lies outside the
// alpha range and so fails the comparisons with 0, 0.3 and 1 instead of crashing.
float BlackAlpha(engine::ui::UiDriver& ui) {
    auto* group = ui.Get<engine::ui::CanvasGroup>(HudPaths::BlackScreen);
    return group ? group->alpha() : -1.0f;
}

TEST_F(HudMatchTest, TheBlackScreenFadesOutAtTheStartAndInOnRequest) {
    Start({.mode = GameMode::TDM});
    // The opening fade lasts a second of game time.
    Step(28);
    // 28 frames are about 0.47 s of the one-second fade, so the alpha should be near the middle.
    // The wide bounds of 0.3 and 0.7 leave room for a few frames of difference.
    EXPECT_TRUE(Visible(HudPaths::BlackScreen));
    EXPECT_GT(BlackAlpha(ui()), 0.3f);
    EXPECT_LT(BlackAlpha(ui()), 0.7f);
    Step(40);
    // 68 frames, about 1.13 s, have passed. The fade must switch the object itself off at its end,
    // which is why the active flag is read and not just the alpha.
    EXPECT_FALSE(ui().Find(HudPaths::BlackScreen)->activeSelf());

    Hub()->StartCoroutine(Hub()->FinalFade(true, false, 0.5f));
    // The half-second delay is 30 frames, so after 25 the screen must still be off.
    Step(25);  // the delay
    EXPECT_FALSE(ui().Find(HudPaths::BlackScreen)->activeSelf());
    // 100 frames in all leave about 70 after the delay, enough for the fade to arrive at full
    // black.
    Step(75);
    EXPECT_TRUE(Visible(HudPaths::BlackScreen));
    EXPECT_FLOAT_EQ(BlackAlpha(ui()), 1.0f);
}

// A time scale and a number of real frames, with the state the opening fade should have reached by
// then.
struct ScaleCase {
    const char* name;
    float timeScale;
    int frames;     // of 1/60 s of real time
    bool finished;  // the opening fade is over
};

class BlackScreenTimeTest : public HudMatchTest, public ::testing::WithParamInterface<ScaleCase> {};

// The fades run on game time: half speed takes twice as long, and a stopped game holds the fade.
TEST_P(BlackScreenTimeTest, FollowsTheGameTimeScale) {
    const ScaleCase& c = GetParam();
    // The scale is set before Start so that the opening fade runs at it from its first frame.
    engine::Time::SetTimeScale(c.timeScale);
    Start({.mode = GameMode::TDM});
    const float before = BlackAlpha(ui());
    Step(c.frames);
    EXPECT_EQ(!ui().Find(HudPaths::BlackScreen)->activeSelf(), c.finished);
    if (c.timeScale == 0) {
        EXPECT_FLOAT_EQ(BlackAlpha(ui()), before);
    }
    // Puts normal speed back, so the changed scale does not outlast the case.
    engine::Time::SetTimeScale(1);
}

// Game time is frames / 60 times the scale, measured against a fade of one second. 70 frames give
// 1.17 s at normal speed (over) but 0.58 s at half speed (still fading). 130 frames at half speed
// give 1.08 s (over), and 200 frames at scale 0 give no game time.
INSTANTIATE_TEST_SUITE_P(Scales, BlackScreenTimeTest,
                         ::testing::Values(ScaleCase{"Normal", 1.0f, 70, true},
                                           ScaleCase{"HalfSpeed", 0.5f, 70, false},
                                           ScaleCase{"HalfSpeedLater", 0.5f, 130, true},
                                           ScaleCase{"Stopped", 0.0f, 200, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudMatchTest, LeaveQuestionNoStaysAndYesLeaves) {
    Start({.mode = GameMode::TDM});
    // 70 frames take the match past its one-second opening fade, so the black screen is gone
    // before the first click.
    Step(70);
    ASSERT_TRUE(ui().Click(HudPaths::LeaveButton));
    EXPECT_TRUE(Visible(HudPaths::LeaveContent));
    EXPECT_EQ(ui().TextOf(HudPaths::LeaveDescription), "ARE YOU SURE TO LEAVE THE MATCH?");

    ASSERT_TRUE(ui().Click(HudPaths::LeaveNo));
    EXPECT_FALSE(Visible(HudPaths::LeaveContent));
    // Ten frames give a leave started by mistake time to take effect before the room is checked.
    Step(10);
    EXPECT_TRUE(kx_NetSession::InRoom());

    ASSERT_TRUE(ui().Click(HudPaths::LeaveButton));
    ASSERT_TRUE(ui().Click(HudPaths::LeaveYes));
    // Leaving is awaited, since the session need not be out of the room in the frame of the click.
    EXPECT_TRUE(StepUntil([] { return !kx_NetSession::InRoom(); }));
}

TEST_F(HudMatchTest, HealthDisplayCountsDownProtectionAndFollowsDamage) {
    Start({.mode = GameMode::TDM});
    ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
    ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
    Step(2);
    EXPECT_TRUE(Visible(HudPaths::SpawnProtection));
    EXPECT_EQ(ui().TextOf(HudPaths::SpawnProtection), "SPAWN PROTECTION DISABLE IN: 5");
    EXPECT_EQ(ui().TextOf(HudPaths::HealthText), "100");
    // The display starts at 5, so a limit of 360 frames, six seconds, covers the whole countdown
    // with a second to spare. The hit below has to come after it, or the protection could swallow
    // the damage.
    ASSERT_TRUE(StepUntil([&] { return !Visible(HudPaths::SpawnProtection); }, 6 * 60));

    auto* health = LocalCharacter()->GetComponent<kx_PlayerHealthManager>();
    ASSERT_NE(health, nullptr);
    DamageInfo hit;
    // 30 taken from a health of 100 leaves 70, which the text shows as "70" and the bar as a fill
    // of 0.7.
    hit.Damage = 30;
    hit.SenderName = "Hazard";
    hit.Cause = DamageCause::Map;
    health->DoDamage(hit);
    ASSERT_TRUE(StepUntil([&] { return ui().TextOf(HudPaths::HealthText) == "70"; }, 30));
    auto* bar = ui().Get<engine::ui::Image>(HudPaths::HealthBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.7f);
    // The colour is compared with what the health component reports for its present health, so the
    // test does not depend on particular colour values.
    EXPECT_EQ(bar->color(), health->HealthColor());
    Step(3);  // the flash rises over the next frames
    EXPECT_GT(ui().Get<engine::ui::CanvasGroup>(HudPaths::DamageAlpha)->alpha(), 0.0f);
}

// The limit is compared with <=, so one change more than MaxChangeTeamTimes is offered.
TEST_F(HudMatchTest, ChangeTeamButtonFollowsTheChangeCount) {
    kx_GameData::Instance()->CanChangeTeam = true;
    kx_GameData::Instance()->MaxChangeTeamTimes = 2;
    Start({.mode = GameMode::TDM});
    ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
    // Waits for the character and for the match time as well, within 1200 frames or twenty
    // seconds, because the change is offered once the round runs.
    ASSERT_TRUE(
        StepUntil([&] { return LocalCharacter() && kx_MatchTimeManagerBase::HaveTimeStarted(); }, 20 * 60));
    Hub()->ShowMenu(true);  // the pause menu offers the change once the round runs
    // With a limit of 2, the button must still be there after one change (1 <= 2) and after two (2
    // <= 2). The third change, after the loop, gives 3 and hides it.
    const int shownAfter[] = {1, 2};
    for (int changes : shownAfter) {
        ASSERT_TRUE(ui().Click(HudPaths::ChangeTeamButton)) << changes;
        // The click takes the button away at once; it returns only when the new team has been
        // joined.
        EXPECT_FALSE(Visible(HudPaths::ChangeTeamButton));
        // The player starts in Team1, so odd counts go to Team2 and even ones back to Team1. That
        // makes each pass a real switch.
        Hub()->JoinTeam(static_cast<int>(changes % 2 ? Team::Team2 : Team::Team1));
        EXPECT_EQ(Hub()->changeTeamCount(), changes);
        EXPECT_TRUE(Visible(HudPaths::ChangeTeamButton)) << changes;
    }
    ASSERT_TRUE(ui().Click(HudPaths::ChangeTeamButton));
    Hub()->JoinTeam(static_cast<int>(Team::Team2));
    EXPECT_EQ(Hub()->changeTeamCount(), 3);
    EXPECT_FALSE(Visible(HudPaths::ChangeTeamButton));
}

TEST_F(HudMatchTest, UnknownTeamsAreRefusedWithAWarning) {
    Start({.mode = GameMode::TDM});
    // JoinTeam takes a plain int, so values outside the playable teams can reach it: 0, one past
    // the top and a negative one.
    for (int team : {0, 4, -1}) Hub()->JoinTeam(team);
    // Gives a wrongly accepted team a few frames to spawn a character before the checks.
    Step(5);
    EXPECT_EQ(LocalCharacter(), nullptr);
    EXPECT_FALSE(Hub()->hasJoinedTeam());
    EXPECT_TRUE(log().Contains(std::string(kJoinTeamOutOfRangeLog) + "4."));
}

TEST_F(HudMatchTest, ResumeWaitsForTheFirstSpawn) {
    Start({.mode = GameMode::TDM});
    std::vector<bool> toggles;
    const auto id = EventHub::PauseMenuToggled().Add([&](bool open) { toggles.push_back(open); });
    Hub()->Resume();
    // Before the first spawn, Resume must not announce a closed menu.
    EXPECT_TRUE(toggles.empty());
    ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
    // Waits for the game manager's own flag rather than for the character.
    ASSERT_TRUE(StepUntil([&] { return kx_GameManager::Instance()->FirstSpawnDone(); }));
    Hub()->Resume();
    // Exactly one entry, false for closed: the early Resume was neither announced nor kept for
    // later.
    EXPECT_EQ(toggles, std::vector<bool>{false});
    EventHub::PauseMenuToggled().Remove(id);
}

TEST_F(HudMatchTest, AFinishedMatchOnlyClearsTheBlackScreen) {
    Start({.mode = GameMode::TDM});
    auto* fader = ui().Get<Zarn::Tween::kx_CanvasGroupFader>(HudPaths::BlackScreen);
    ASSERT_NE(fader, nullptr);
    // Lets the opening fade end first, so it cannot change the alpha set next.
    Step(70);
    fader->SetAlpha(1);
    kx_GameManager::Instance()->SetGameFinish(true);
    // No frame is stepped before the check. The finished match must therefore be handled in the
    // part of the coroutine that runs inside StartCoroutine, ahead of the five-second delay.
    Hub()->StartCoroutine(Hub()->FinalFade(false, false, 5.0f));
    EXPECT_FLOAT_EQ(BlackAlpha(ui()), 0.0f);
}

TEST_F(HudMatchTest, RoundEndClearsTheBlackScreenAndHidesTheTables) {
    Start({.mode = GameMode::TDM});
    // Raised right after the start, while the opening fade still runs. An alpha of 0 without
    // another frame shows that the screen is cleared during the raise and not by the fade.
    EventHub::RaiseRoundFinished();
    EXPECT_FLOAT_EQ(BlackAlpha(ui()), 0.0f);
    EXPECT_TRUE(Visible(HudPaths::Team1Table));
    EXPECT_FALSE(Visible(HudPaths::Team1Join));
}

TEST_F(HudMatchTest, AHealthPickUpPostsARoomNotification) {
    Start({.mode = GameMode::TDM});
    std::vector<std::string> posted;
    const auto id =
        EventHub::RoomNotificationPosted().Add([&](const RoomNotification& n) { posted.push_back(n.Text); });
    EventHub::RaiseHealthPickedUp(25);
    // Comparing the whole list also proves that one pick-up posts a single message.
    EXPECT_EQ(posted, std::vector<std::string>{"+25 Health"});
    EventHub::RoomNotificationPosted().Remove(id);
}

TEST_F(HudMatchTest, SuicideIsRefusedWhileProtectedAndKillsAfterwards) {
    Start({.mode = GameMode::TDM});
    ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
    ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
    std::vector<bool> toggles;
    const auto id = EventHub::PauseMenuToggled().Add([&](bool open) { toggles.push_back(open); });
    auto* health = LocalCharacter()->GetComponent<kx_PlayerHealthManager>();
    ASSERT_NE(health, nullptr);
    // The new character is still under spawn protection here, so the request must be turned down.
    Hub()->Suicide();
    EXPECT_EQ(toggles, std::vector<bool>{false});  // refused: the menu is told to close
    EXPECT_FALSE(health->IsDeath());

    // The limit of 360 frames is longer than the five seconds the protection display counts from.
    ASSERT_TRUE(StepUntil([&] { return !health->IsSpawnProtected(); }, 6 * 60));
    Hub()->Suicide();
    ASSERT_TRUE(StepUntil([&] { return health->IsDeath(); }, 30));
    // The count is still the one from the refusal, so the accepted suicide has not toggled the
    // menu.
    EXPECT_EQ(toggles.size(), 1u);
    EventHub::PauseMenuToggled().Remove(id);
}

TEST_F(HudMatchTest, ARoomNameIsShownAsTypedNotAsMarkup) {
    Start({.mode = GameMode::TDM, .name = "<color=red>x</color>"});
    // The upper-casing runs over the tags too, and they stay in the text as ordinary characters
    // instead of colouring it.
    EXPECT_EQ(ui().TextOf(HudPaths::RoomName), "<COLOR=RED>X</COLOR>");
}

// What a player sees once spawned, kept as a fixture: set ZARN_UPDATE_FIXTURES=1 to rewrite it
// after a deliberate change of the HUD.
TEST_F(HudMatchTest, SnapshotAfterSpawnMatchesTheFixture) {
    Start({.mode = GameMode::TDM, .name = "Snapshot Room"});
    ASSERT_TRUE(ui().Click(HudPaths::Team1Join));
    ASSERT_TRUE(StepUntil([&] { return LocalCharacter() != nullptr; }));
    // A fixed two seconds takes the HUD past the opening fade, and texts that count with time hold
    // the same values in each run.
    Step(120);
    const nlohmann::json snapshot = ui().Snapshot(HudPaths::Root);
    const std::filesystem::path file = std::filesystem::path(ZARN_CONTENT_DIR).parent_path() /
                                       "tests/game/hud/fixtures/MatchHudAfterSpawn.json";
    // The presence of the variable decides, whatever its value, because getenv returns null just
    // for an unset one.
    if (std::getenv("ZARN_UPDATE_FIXTURES")) {
        std::ofstream(file) << snapshot.dump(2) << "\n";
        // Ends the run as skipped, so rewriting the fixture is not reported as a passed
        // comparison.
        GTEST_SKIP() << "rewrote " << file;
    }
    std::ifstream in(file);
    ASSERT_TRUE(in) << "missing fixture " << file;
    const nlohmann::json expected = nlohmann::json::parse(in);
    // On a mismatch the message is a JSON patch that would turn the fixture into the present HUD,
    // which is shorter to read than two whole snapshots.
    EXPECT_EQ(snapshot, expected) << nlohmann::json::diff(expected, snapshot).dump(2);
}

}  // namespace
}  // namespace zarn::test
