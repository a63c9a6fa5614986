// The match timer and the start countdown: the clock text, the round end, and the room clock kept in
// step between peers through countdown, start, finish and a second round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/core/kx_UpdateManager.h"
#include "game/extras/RatingListManagerBase.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/match/IGameFinishScreen.h"
#include "game/match/kx_CountDown.h"
#include "game/match/kx_MatchTimeManager.h"
#include "net/Net.h"
#include "tests/game/core/OfflineRoomFixture.h"
#include "tests/support/NetHarness.h"

using net::Table;
using net::Value;
using zarn::test::NetHarness;
using Keys = RoomPropertyKeys;

namespace {

// Keeps the seconds in the order they arrive, so a test can compare the whole sequence and catch a
// skipped, repeated or missing last number. Show and Hide do nothing because the tests check only
// the numbers.
class RecordingFinishScreen : public kx_RoundFinishScreenBase {
public:
    std::vector<int> counts;
    void Show(const std::string&) override {}
    void Hide() override {}
    void SetCountdown(int seconds) override { counts.push_back(seconds); }
};

// Counts the two calls separately because they come at different moments: the data is collected
// when the round ends, and the results are shown after the countdown that follows.
class RecordingResults : public kx_GameFinishBase {
public:
    int collected = 0, shown = 0;
    void CollectData() override { ++collected; }
    void Show() override { ++shown; }
};

// Both values are stored as integers, the style through a cast of its enum value. The offline
// tests and the peer tests build their rooms from this table, so they start from the same two
// properties.
Table RoomClock(int seconds, RoundStyle style) {
    return Table{{std::string(Keys::RoundTime), Value(seconds)},
                 {std::string(Keys::RoundStyle), Value(static_cast<int>(style))}};
}

// One offline peer, its own master, without the countdown.
class OfflineTimerTest : public zarn::test::OfflineRoomTest {
protected:
    // Enters the room and turns the countdown off before the timer exists, so the timer meets both
    // when it starts. No frame is stepped here: a test must call Step before it reads the clock or
    // its state.
    kx_MatchTimeManager* MakeTimer(int seconds, RoundStyle style) {
        EnterRoom(RoomClock(seconds, style));
        kx_GameData::Instance()->useCountDownOnStart = false;
        kx_NetSession::EnsureSession();
        engine::GameObject::Create("Dispatcher")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        auto* hud = engine::GameObject::Create("Hud");
        screen = hud->AddComponent<RecordingFinishScreen>();
        results = hud->AddComponent<RecordingResults>();
        text = engine::GameObject::Create("Clock")->AddComponent<engine::ui::Text>();
        auto* timer = engine::GameObject::Create("Timer")->AddComponent<kx_MatchTimeManager>();
        // Hands the clock its text directly. ANewRoundResetsTheRoomTheBotsAndTheHud leaves this
        // call out and gets the HUD's text instead.
        timer->SetTimeTextRender(text, false);
        return timer;
    }
    // Filled by MakeTimer. They stay null in the tests that build their own scene.
    RecordingFinishScreen* screen = nullptr;
    RecordingResults* results = nullptr;
    engine::ui::Text* text = nullptr;
};

TEST_F(OfflineTimerTest, ClockTextShowsWholeMinutesAndSeconds) {
    // After two short steps a little less than 600 seconds is left, and the text drops the
    // fraction, so it already reads 09:59 and not 10:00.
    kx_MatchTimeManager* timer = MakeTimer(600, RoundStyle::OneMacht);
    Step(2);
    ASSERT_EQ(timer->TimeState(), RoomTimeState::Started);
    EXPECT_EQ(text->text(), "09:59");
    timer->Pause(true);  // the clock stands still; the text follows CurrentTime
    struct Case {
        float seconds;
        const char* shown;
    };
    // Seconds are cut off, not rounded: 59.9 gives 00:59, and 247.5 is 4 * 60 + 7.5, shown as
    // 04:07. The order of the rows matters, because the last one expects zero to leave the
    // previous row's text standing.
    const Case cases[] = {{59.9f, "00:59"}, {60.0f, "01:00"}, {247.5f, "04:07"}, {0.0f, "04:07"}};
    for (const Case& c : cases) {
        timer->SetCurrentTime(c.seconds);
        Step();
        EXPECT_EQ(text->text(), c.shown) << c.seconds;
    }
    // The last row set the time to zero, yet a paused clock does not end the round.
    EXPECT_FALSE(timer->IsTimeUp());
}

TEST_F(OfflineTimerTest, TimeUpFinishesTheRoundLogsAndCountsDownToTheResults) {
    kx_MatchTimeManager* timer = MakeTimer(8, RoundStyle::OneMacht);
    // At most 90 steps of 0.1 seconds, that is 9 seconds for a round of 8. The loop ends early on
    // time up, and the assertion after it tells that apart from running out of steps.
    for (int i = 0; i < 90 && !timer->IsTimeUp(); ++i) Step(1, 0.1f);
    ASSERT_TRUE(timer->IsTimeUp());
    EXPECT_TRUE(log().Contains("Round Finish (TimeUp), mode: OneMacht"));
    // Checked before the next steps, which ties the collecting to the finish itself and not to the
    // countdown after it.
    EXPECT_EQ(results->collected, 1);
    // 120 steps of 0.1 make 12 seconds, enough for the count from 10 down to 0 and for the results
    // that come after it.
    Step(120, 0.1f);
    EXPECT_EQ(screen->counts, (std::vector<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(results->shown, 1);
    EXPECT_TRUE(timer->IsTimeUp());  // one match: no new round
}

TEST_F(OfflineTimerTest, ARoundShorterThanTheStaleStampGuardEndsOnTime) {
    kx_MatchTimeManager* timer = MakeTimer(1, RoundStyle::OneMacht);
    // Lets the timer start up once in the room before the loop restarts it with other lengths.
    Step(1, 0.1f);
    for (int seconds : {1, 3, 6, 9}) {
        SCOPED_TRACE(seconds);
        // The new length has to be in the room before StartNewRound, so that the round which
        // begins there runs for it.
        kx_NetSession::SetRoomProperties(Table{{std::string(Keys::RoundTime), Value(seconds)}});
        timer->StartNewRound(RoundStartOptions{true, false});
        // The previous pass left the timer finished. If that flag outlived the restart, the loop
        // below would stop at once and measure nothing.
        ASSERT_FALSE(timer->IsTimeUp());
        const float start = engine::Time::time();
        // 200 steps are 20 seconds, more than twice the longest round of 9. The tolerance below is
        // two and a half steps, since the end can only be noticed on a step.
        for (int i = 0; i < 200 && !timer->IsTimeUp(); ++i) Step(1, 0.1f);
        ASSERT_TRUE(timer->IsTimeUp());
        EXPECT_NEAR(engine::Time::time() - start, static_cast<float>(seconds), 0.25f);
    }
}

TEST_F(OfflineTimerTest, AFinishHandlerTakesEveryCauseButGameFinish) {
    kx_MatchTimeManager* timer = MakeTimer(60, RoundStyle::OneMacht);
    Step(1);
    std::vector<FinishRoundCause> handled;
    // The handler only records the cause and does not end the round itself, so IsTimeUp shows
    // whether the timer still finished on its own.
    timer->SetFinishRoundHandler([&](FinishRoundCause c) { handled.push_back(c); });
    timer->FinishRound(FinishRoundCause::TimeUp);
    timer->FinishRound(FinishRoundCause::GameModeLogic);
    EXPECT_FALSE(timer->IsTimeUp());
    // GameFinish goes past the handler: the round ends here, and the cause is absent from the
    // recorded list.
    timer->FinishRound(FinishRoundCause::GameFinish);
    EXPECT_TRUE(timer->IsTimeUp());
    EXPECT_EQ(handled,
              (std::vector<FinishRoundCause>{FinishRoundCause::TimeUp, FinishRoundCause::GameModeLogic}));
    EXPECT_TRUE(log().Contains("Round Finish (GameFinish), mode: OneMacht"));
}

// Stands in for the HUD on both sides of the timer: it supplies the default clock text, and it
// records the waiting message and the round resets.
class RecordingHud : public kx_UIReferencesBase {
public:
    engine::Ref<engine::ui::Text> roundTime;
    std::string waitingText;
    int roundResets = 0;
    // A hidden message is stored as an empty string, so a test that finds text here knows it was
    // also meant to be visible.
    void SetWaitingPlayersText(const std::string& text, bool show) override {
        waitingText = show ? text : "";
    }
    engine::ui::Text* RoundTimeText() const override { return roundTime.Get(); }
    void ResetRound() override { ++roundResets; }
};

class RecordingBots : public kx_AIManangerBase {
public:
    // Holds the forced flag of every respawn call, so one vector shows both how often the bots
    // were respawned and in which way.
    std::vector<bool> respawns;
    bool BotsActive() const override { return true; }
    int BotsStatisticsCount() const override { return 0; }
    int BotsInTeam(Team) const override { return 0; }
    void RespawnAllBots(bool forced) override { respawns.push_back(forced); }
};

class RecordingRatings : public RatingListManagerBase {
public:
    int shown = 0;
    void ShowRatingList() override { ++shown; }
};

// A round of the Rounds style ends in a fresh round: the rating list at the finish, then the room
// reset (counters and match values), the bots' respawn and the HUD's round reset.
TEST_F(OfflineTimerTest, ANewRoundResetsTheRoomTheBotsAndTheHud) {
    // The scene is built by hand and not by MakeTimer, because this test needs the HUD, bots,
    // rating list and room settings, and a clock text that nobody passes to the timer.
    EnterRoom(RoomClock(3, RoundStyle::Rounds));
    kx_GameData* data = kx_GameData::Instance();
    data->useCountDownOnStart = false;
    // Shortens the wait between the finish and the next round to two seconds.
    data->afterMatchCountdown = 2;
    kx_NetSession::EnsureSession();
    engine::GameObject::Create("Dispatcher")->AddComponent<Zarn::Internal::kx_UpdateManager>();
    auto* hud = engine::GameObject::Create("Hud")->AddComponent<RecordingHud>();
    hud->roundTime.Reset(engine::GameObject::Create("RoundTime")->AddComponent<engine::ui::Text>());
    auto* bots = engine::GameObject::Create("Bots")->AddComponent<RecordingBots>();
    auto* ratings = engine::GameObject::Create("Ratings")->AddComponent<RecordingRatings>();
    engine::GameObject::Create("RoomSettings")->AddComponent<kx_RoomSettings>();
    auto* timer = engine::GameObject::Create("Timer")->AddComponent<kx_MatchTimeManager>();
    Step(2);
    EXPECT_EQ(hud->roundTime->text(), "00:02");  // the HUD's round-time text is the default clock

    // Gives the reset something to clear. Without four kills and a stored match value, the checks
    // for zero kills and a missing entry would pass even if nothing was reset.
    PlayerPropertyExtensions::AddKills(kx_NetSession::LocalPlayer(), 4);
    kx_RoomSettings::AddMatchPersistData("captures", Value(1));
    for (int i = 0; i < 120 && !timer->IsTimeUp(); ++i) Step(1, 0.1f);
    ASSERT_TRUE(timer->IsTimeUp());
    EXPECT_EQ(ratings->shown, 1);
    // The HUD reset belongs to the start of the next round, so the finish alone must not have
    // caused it, although the rating list has already been shown.
    EXPECT_EQ(hud->roundResets, 0);

    // 40 steps of 0.1 are 4 seconds, which leaves room for the two-second wait. The loop stops on
    // the first step on which the new round has cleared the time-up flag.
    for (int i = 0; i < 40 && timer->IsTimeUp(); ++i) Step(1, 0.1f);
    ASSERT_FALSE(timer->IsTimeUp());
    EXPECT_EQ(hud->roundResets, 1);
    // Exactly one respawn, and a forced one. A second reset in the same change of rounds would add
    // an entry here.
    EXPECT_EQ(bots->respawns, (std::vector<bool>{true}));
    EXPECT_EQ(PlayerPropertyExtensions::GetKills(kx_NetSession::LocalPlayer()), 0);
    Value kept;
    EXPECT_FALSE(kx_RoomSettings::TryGetMatchPersistData("captures", kept));
    EXPECT_EQ(timer->TimeState(), RoomTimeState::Started);
}

// A mode that waits for players holds the round, whichever of the two starts first; the HUD says
// how many are in.
TEST_F(OfflineTimerTest, AModeWaitingForPlayersHoldsTheRound) {
    // Asks for two players from Start, as a game mode would. The call goes through the manager's
    // instance, so the manager has to be in the scene by then.
    class WaitingMode : public engine::Behaviour {
    public:
        void Start() override { kx_GameManager::Instance()->WaitForPlayers(2); }
    };
    EnterRoom(RoomClock(60, RoundStyle::OneMacht));
    kx_GameData::Instance()->useCountDownOnStart = false;
    kx_NetSession::EnsureSession();
    RecordingHud* hud = nullptr;
    kx_MatchTimeManager* timer = nullptr;
    {
        // The scene is put together within this scope, which closes before the first step, so the
        // waiting request and the timer's start meet as they would in a loaded scene.
        engine::World::BuildBatch batch(world());
        engine::GameObject::Create("Dispatcher")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        hud = engine::GameObject::Create("Hud")->AddComponent<RecordingHud>();
        engine::GameObject* game = engine::GameObject::Create("Game Manager");
        // The view gets its ID before the manager is added to the same object, so the manager
        // finds it already set.
        game->AddComponent<net::NetworkView>()->SetViewID(kGameManagerViewID);
        game->AddComponent<kx_GameManager>();
        timer = engine::GameObject::Create("Timer")->AddComponent<kx_MatchTimeManager>();
        engine::GameObject::Create("Mode")->AddComponent<WaitingMode>();
    }
    // One peer is in the room and two are asked for, so 120 frames must pass without the clock
    // leaving None. A timer that started by itself would show up in this time.
    Step(120);
    EXPECT_EQ(kx_GameManager::Instance()->GameMatchState, MatchState::Waiting);
    EXPECT_FALSE(timer->IsInitialized());
    EXPECT_EQ(timer->TimeState(), RoomTimeState::None);
    EXPECT_EQ(hud->waitingText, "WAITING FOR PLAYERS <b>1 OF 2</b>");
}

// Peers in one room, each with a session, a countdown and a timer; peer 0 is the master.
struct Peer {
    // The pointers are set by AddTimer, which must run for a peer before its entry is used.
    kx_MatchTimeManager* timer = nullptr;
    kx_CountDown* countDown = nullptr;
    std::vector<int> counts;        // "c" of every event 120 this peer received
    std::vector<float> countTimes;  // the game time each of them arrived
    engine::ui::Text* countText = nullptr;
    engine::GameObject* countContent = nullptr;
    // -1 means not finished yet. RunUntilAllFinished writes the first frame on which the peer's
    // time was up.
    int finishFrame = -1;
};

class RoomTimer {
public:
    // The order counts: sessions come first, then the room with its clock properties, and the
    // timers last, so they start in a room that is already joined. The result goes into ok because
    // a constructor cannot use ASSERT; the tests check it before anything else.
    explicit RoomTimer(int peers, int seconds, RoundStyle style) : h(MakeOptions(peers)) {
        for (int i = 0; i < peers; ++i) h.InWorld(i, [] { kx_NetSession::EnsureSession(); });
        net::RoomOptions options;
        options.customRoomProperties = RoomClock(seconds, style);
        ok = h.StartRoom("Room", options);
        for (int i = 0; i < peers; ++i) AddTimer(i);
    }
    static NetHarness::Options MakeOptions(int peers) {
        NetHarness::Options o;
        o.peers = peers;
        // Messages between the peers take time, so their clocks agree only if they work from a
        // shared stamp and not from the moment a message arrives.
        o.link.latency = 0.03;
        return o;
    }
    // Serves the first peers and late joiners alike. A late joiner has to be in the room before
    // this call, so that its timer starts with the room's properties at hand.
    void AddTimer(int i) {
        // Growing the vector can move its elements. The callback below therefore captures the
        // index and looks the peer up on each event, and does not hold a reference.
        if (static_cast<int>(peers.size()) <= i) peers.resize(i + 1);
        h.InWorld(i, [&, i] {
            kx_GameData* data = kx_GameData::Instance();
            // Five seconds of countdown give the five events 4, 3, 2, 1 and 0 that the tests
            // expect.
            data->CountDownTime = 5;
            data->afterMatchCountdown = 2;
            kx_NetSession::EnsureSession();
            PlayerPropertyExtensions::SetTeam(kx_NetSession::LocalPlayer(), Team::Team1);
            kx_NetSession::AddNetworkCallback(NetEventCodes::Countdown, [this, i](const Table& t, int) {
                peers[i].counts.push_back(t.Get<std::int32_t>("c"));
                peers[i].countTimes.push_back(engine::Time::time());
            });
            engine::GameObject::Create("Dispatcher")->AddComponent<Zarn::Internal::kx_UpdateManager>();
            peers[i].countDown = engine::GameObject::Create("CountDown")->AddComponent<kx_CountDown>();
            peers[i].countContent = engine::GameObject::Create("CountContent");
            // The display starts hidden, so a test that sees it active knows the countdown itself
            // turned it on.
            peers[i].countContent->SetActive(false);
            peers[i].countText = peers[i].countContent->AddComponent<engine::ui::Text>();
            peers[i].countDown->Content.Reset(peers[i].countContent);
            peers[i].countDown->CountDownText.Reset(peers[i].countText);
            peers[i].timer = engine::GameObject::Create("Timer")->AddComponent<kx_MatchTimeManager>();
        });
    }
    // Steps until every peer has finished its round, noting the frame each one did.
    bool RunUntilAllFinished(int maxFrames) {
        // Clears the frames of an earlier run, so the same room can be followed through a second
        // round.
        for (Peer& p : peers) p.finishFrame = -1;
        for (int f = 0; f < maxFrames; ++f) {
            h.Step();
            bool all = true;
            for (Peer& p : peers) {
                // Only the first finished frame is kept. A peer that has already gone on to its
                // next round still counts as finished while the others catch up.
                if (p.finishFrame < 0 && p.timer->IsTimeUp()) p.finishFrame = f;
                // The loop looks at every peer even after finding one that is still playing.
                // Stopping early would note a later peer's finish too late and spoil the
                // comparison of frames.
                all = all && p.finishFrame >= 0;
            }
            if (all) return true;
        }
        return false;
    }
    NetHarness h;
    bool ok = false;
    std::vector<Peer> peers;
};

TEST(MatchTimerPeers, CountdownStartsTheRoundEverywhereAndTheClockAgrees) {
    RoomTimer room(2, 10, RoundStyle::OneMacht);
    ASSERT_TRUE(room.ok);
    // At 60 frames a second, 150 steps are 2.5 seconds, so the countdown must still be running.
    room.h.Step(150);  // two and a half of the five seconds
    EXPECT_EQ(room.peers[1].timer->TimeState(), RoomTimeState::Countdown);
    EXPECT_FALSE(room.peers[1].timer->IsInitialized());

    ASSERT_TRUE(room.h.StepUntil(
        [&] { return room.h.InWorld(1, [&] { return kx_MatchTimeManagerBase::HaveTimeStarted(); }); }));
    // HaveTimeStarted is static and answers for the world it is called in, hence the InWorld
    // around it. The wait was on peer 1, which hears of the start over the network, so the master
    // is expected to have started as well.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(room.peers[i].counts, (std::vector<int>{4, 3, 2, 1, 0})) << "peer " << i;
    }
    room.h.InWorld(0, [] { EXPECT_TRUE(kx_MatchTimeManagerBase::HaveTimeStarted()); });
    // Half a second of a ten-second round leaves about 9.5 on the master, well above the limit of
    // 8.
    room.h.Step(30);
    const float master = room.peers[0].timer->CurrentTime();
    EXPECT_GT(master, 8.0f);
    EXPECT_NEAR(room.peers[1].timer->CurrentTime(), master, 0.05f);
    // Both peers count from the same start stamp, which is why the times left agree although the
    // start reached peer 1 later.
    EXPECT_FLOAT_EQ(room.peers[1].timer->RoundStartStamp(), room.peers[0].timer->RoundStartStamp());

    // A late joiner reads the running clock from the room.
    const int late = room.h.AddPeer();
    ASSERT_TRUE(room.h.Connect(late));
    ASSERT_TRUE(room.h.JoinRoom(late, "Room"));
    room.AddTimer(late);
    // Five frames are far fewer than a countdown takes, so a joiner that went through one of its
    // own would not be in Started yet.
    room.h.Step(5);
    EXPECT_EQ(room.peers[late].timer->TimeState(), RoomTimeState::Started);
    EXPECT_NEAR(room.peers[late].timer->CurrentTime(), room.peers[0].timer->CurrentTime(), 0.05f);

    // 900 frames are 15 seconds, more than what is left of the ten. The late joiner is in the list
    // too and must finish within a frame of the master.
    ASSERT_TRUE(room.RunUntilAllFinished(900));
    for (const Peer& p : room.peers) EXPECT_LE(std::abs(p.finishFrame - room.peers[0].finishFrame), 1);
}

TEST(MatchTimerPeers, TheCountdownTicksOncePerSecondAndEveryPeerShowsFourToOne) {
    RoomTimer room(3, 20, RoundStyle::OneMacht);
    ASSERT_TRUE(room.ok);
    std::vector<std::vector<std::string>> shown(room.peers.size());
    // Used as the wait condition, but it also samples the display each time it is asked. It adds a
    // text only when it differs from the last one, so the many frames that show "4" become one
    // entry.
    auto allStarted = [&] {
        for (std::size_t i = 0; i < room.peers.size(); ++i) {
            const Peer& p = room.peers[i];
            const std::string now = p.countContent->activeSelf() ? p.countText->text() : "";
            if (!now.empty() && (shown[i].empty() || shown[i].back() != now)) shown[i].push_back(now);
        }
        // A separate loop, so that returning early for one peer does not skip the sampling of the
        // others.
        for (std::size_t i = 0; i < room.peers.size(); ++i) {
            if (!room.h.InWorld(static_cast<int>(i),
                                [] { return kx_MatchTimeManagerBase::HaveTimeStarted(); }))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(room.h.StepUntil(allStarted, 900));
    const float frame = 1.0f / 60.0f;
    for (std::size_t i = 0; i < room.peers.size(); ++i) {
        const Peer& p = room.peers[i];
        EXPECT_EQ(p.counts, (std::vector<int>{4, 3, 2, 1, 0})) << "peer " << i;
        EXPECT_EQ(shown[i], (std::vector<std::string>{"4", "3", "2", "1"})) << "peer " << i;
        EXPECT_FALSE(p.countContent->activeSelf()) << "peer " << i;  // 0 hides the display
        // Starts at the second event, since each is compared with the one before. Two frames of
        // tolerance, about 0.033 seconds, allow for arrival being seen only on a frame.
        for (std::size_t k = 1; k < p.countTimes.size(); ++k) {
            EXPECT_NEAR(p.countTimes[k] - p.countTimes[k - 1], 1.0f, 2 * frame)
                << "peer " << i << " tick " << k;
        }
    }
}

TEST(MatchTimerPeers, SpoofedCountdownAndStartCallsFromANonMasterAreIgnored) {
    RoomTimer room(2, 30, RoundStyle::OneMacht);
    ASSERT_TRUE(room.ok);
    // 1.5 seconds into a countdown of five, so the real one still has more than three seconds to
    // run when the calls arrive.
    room.h.Step(90);
    engine::LogCapture* logs[2] = {};
    std::unique_ptr<engine::LogCapture> owned[2];
    for (int i = 0; i < 2; ++i)
        room.h.InWorld(i, [&] {
            // Each capture is made inside its peer's world to collect that peer's log. The plain
            // pointers are there to read it from outside.
            owned[i] = std::make_unique<engine::LogCapture>();
            logs[i] = owned[i].get();
        });
    room.h.InWorld(1, [&] {
        // Zero is the value of the last tick, so a peer that accepted this event would take the
        // countdown as over.
        kx_NetSession::Instance()->SendDataOverNetwork(NetEventCodes::Countdown, Table{{"c", Value(0)}});
        // Sent to all, which includes the sender, so peer 1 must refuse its own call as well and
        // both logs hold the warning.
        room.peers[1].timer->NetView()->RPC(kRpcStartTime, net::RpcTarget::All, 0);
    });
    room.h.Step(10);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(room.peers[i].timer->TimeState(), RoomTimeState::Countdown) << "peer " << i;
        EXPECT_FALSE(room.peers[i].timer->IsInitialized()) << "peer " << i;
        EXPECT_TRUE(logs[i]->ContainsWarning("only the master client counts down")) << "peer " << i;
        EXPECT_TRUE(logs[i]->ContainsWarning("only the master client starts the round")) << "peer " << i;
    }
    // The refused calls must not have disturbed the master's countdown, which still runs to zero
    // and starts the round.
    ASSERT_TRUE(room.h.StepUntil([&] { return room.peers[1].timer->TimeState() == RoomTimeState::Started; }));
    EXPECT_EQ(room.peers[1].counts.back(), 0);
    // Released in the world where each one was made, and while the room still exists.
    for (int i = 0; i < 2; ++i) room.h.InWorld(i, [&] { owned[i].reset(); });
}

TEST(MatchTimerPeers, ASecondRoundKeepsEveryPeerInStep) {
    RoomTimer room(2, 10, RoundStyle::Rounds);
    ASSERT_TRUE(room.ok);
    // The countdown of 5 and the round of 10 take about 15 seconds; 1200 frames allow 20.
    ASSERT_TRUE(room.RunUntilAllFinished(1200));
    EXPECT_LE(std::abs(room.peers[0].finishFrame - room.peers[1].finishFrame), 1);
    const float firstStamp = room.peers[0].timer->RoundStartStamp();

    // After-match seconds, then the second round's countdown: nobody finishes meanwhile.
    ASSERT_TRUE(room.h.StepUntil([&] { return !room.peers[1].timer->IsTimeUp(); }, 300));
    // Six seconds cover the five of the countdown and the first moments of a ten-second round. A
    // peer that still measured from the first round's stamp would be time up in here.
    for (int f = 0; f < 60 * 6; ++f) {
        room.h.Step();
        ASSERT_FALSE(room.peers[1].timer->IsTimeUp()) << "frame " << f;
    }
    ASSERT_TRUE(
        room.h.StepUntil([&] { return room.peers[1].timer->TimeState() == RoomTimeState::Started; }, 300));
    EXPECT_GT(room.peers[0].timer->RoundStartStamp(), firstStamp);
    // Gives the new stamp time to reach peer 1 before the two are compared.
    room.h.Step(10);
    EXPECT_FLOAT_EQ(room.peers[1].timer->RoundStartStamp(), room.peers[0].timer->RoundStartStamp());
    ASSERT_TRUE(room.RunUntilAllFinished(900));
    EXPECT_LE(std::abs(room.peers[0].finishFrame - room.peers[1].finishFrame), 1);
}

// A peer that joins between two rounds reads the last round's stamp: it waits for the new one rather
// than ending a round at once, and then plays that round to its end.
TEST(MatchTimerPeers, AStampThatRanOutBeforeTheJoinWaitsForTheNextRoundsStamp) {
    RoomTimer room(2, 4, RoundStyle::OneMacht);
    ASSERT_TRUE(room.ok);
    // Set after the timers are created but before the first step, so the master's rounds start
    // without a countdown and the seconds counted below belong to the round alone.
    room.h.InWorld(0, [&] { kx_GameData::Instance()->useCountDownOnStart = false; });
    ASSERT_TRUE(room.h.StepUntil(
        [&] { return room.h.InWorld(0, [&] { return kx_MatchTimeManagerBase::HaveTimeStarted(); }); }));
    // The master's clock says the round began a minute ago.
    room.h.InWorld(0, [&] {
        // A four-second round stamped 60 seconds ago ran out 56 seconds before. The state still
        // says Started, so the stamp alone tells the joiner that this round is over.
        kx_NetSession::SetRoomProperties(
            Table{{std::string(Keys::RoomTime), Value(static_cast<float>(kx_NetSession::Time()) - 60.0f)},
                  {std::string(Keys::TimeState), Value(static_cast<int>(RoomTimeState::Started))}});
    });
    room.h.Step(10);

    const int late = room.h.AddPeer();
    ASSERT_TRUE(room.h.Connect(late));
    ASSERT_TRUE(room.h.JoinRoom(late, "Room"));
    room.AddTimer(late);
    // Five seconds are longer than a whole round of four, so this rules out both an instant end
    // and a round the joiner began by itself from the time it joined.
    room.h.Step(60 * 5);
    EXPECT_FALSE(room.peers[late].timer->IsTimeUp());

    // The next round's stamp: the joiner plays its four seconds.
    room.h.InWorld(0, [&] { room.peers[0].timer->RestartTime(); });
    // Three seconds in, one is left; after two more the four are over. The pair of checks brackets
    // the end and shows that the joiner plays the full round.
    room.h.Step(60 * 3);
    EXPECT_FALSE(room.peers[late].timer->IsTimeUp());
    room.h.Step(60 * 2);
    EXPECT_TRUE(room.peers[late].timer->IsTimeUp());
}

}  // namespace
