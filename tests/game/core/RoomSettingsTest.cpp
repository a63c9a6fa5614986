// The room settings: the counters reset with the waiting-room team rule, the match values cleared by a
// reset, and the automatic team join with its balance, messages and the wait for the next round.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventHub.h"
#include "game/core/GameModeSettings.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/core/kx_UpdateManager.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/settings/kx_RuntimeSettingsProfileBase.h"
#include "net/Net.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/core/OfflineRoomFixture.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;
using Keys = RoomPropertyKeys;
using PKeys = PlayerPropertyKeys;

// Adds the room settings to an offline room, to the match scene loaded with fakes, and to one of
// two networked peers. The component does its work when it wakes inside a room: it resets the
// counters, has the runtime settings applied and, with automatic selection on, plans a delayed
// team join. Room properties, configuration and listeners therefore have to be in place before it
// is added or the scene is loaded. The recording feed, menu and profile keep what they are told,
// and the tests compare those records with the team and properties that result.
class RecordingKillFeed : public kx_KillFeedBase {
public:
    std::vector<std::string> messages;
    struct Highlight {
        std::string name, message;
        Team team;
    };
    std::vector<Highlight> highlights;
    void OnMessageReceive(const Table&, int) override {}
    void SendMessageEvent(const std::string& message, bool localOnly) override {
        // The suffix makes a local-only message differ from the same text sent to everyone, so one
        // comparison covers both.
        messages.push_back(message + (localOnly ? " (local)" : ""));
    }
    void SendTeamHighlightMessage(const std::string& name, const std::string& message, Team team) override {
        highlights.push_back({name, message, team});
    }
};

// Counts the automatic joins reported to the menu. One test also uses it as a plain behaviour to
// run a coroutine on.
class RecordingRoomMenu : public kx_RoomMenuBase {
public:
    int autoTeams = 0;
    bool isCursorLocked() const override { return true; }
    void OnAutoTeam() override { ++autoTeams; }
};

// Asks the session of the current world, so in a test with two peers it has to be called inside
// InWorld.
Team LocalTeam() {
    return PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer());
}

TEST(RoomSettingsTeamChoice, TheSmallerSideWinsAndATieGoesToTeam1) {
    struct Case {
        int team1, team2;
        Team chosen;
    };
    // 3 against 2 sends the player to Team2, 2 against 3 to Team1. Equal sides, empty ones
    // included, give Team1, so the first player of a room lands there.
    const Case cases[] = {{3, 2, Team::Team2},
                          {2, 2, Team::Team1},
                          {2, 3, Team::Team1},
                          {0, 0, Team::Team1},
                          {1, 0, Team::Team2}};
    for (const Case& c : cases) {
        EXPECT_EQ(kx_RoomSettings::ChooseAutoJoinTeam(c.team1, c.team2), c.chosen)
            << c.team1 << " vs " << c.team2;
    }
}

class RoomSettingsTest : public OfflineRoomTest {
protected:
    // The component wakes within AddComponent and performs its first reset there, so what it
    // should find has to exist before this call.
    kx_RoomSettings* AddSettings() {
        return world().CreateGameObject("RoomSettings")->AddComponent<kx_RoomSettings>();
    }
};

TEST_F(RoomSettingsTest, ARoomResetZeroesTheCountersAndClearsTheMatchValues) {
    // Scores, kills and team start with real values; otherwise the zeros checked below would prove
    // nothing.
    EnterRoom(Table{{std::string(Keys::Team1Score), Value(4)}, {std::string(Keys::Team2Score), Value(7)}});
    kx_GameData::Instance()->lobbyJoinMethod = LobbyJoinMethod::WaitingRoom;
    Client().SetLocalPlayerProperties(Table{{std::string(PKeys::Team), Value("Team1")},
                                            {std::string(PKeys::Kills), Value(3)},
                                            {std::string(PKeys::Score), Value(120)}});
    int resets = 0;
    // Added before the component, because the first reset is announced while it wakes.
    EventHub::MatchDataReset().Add([&] { ++resets; });

    kx_RoomSettings* settings = AddSettings();
    EXPECT_TRUE(settings->RoomInfoFetched());
    EXPECT_EQ(resets, 1);
    // Offline there is no waiting room whose team could be kept.
    EXPECT_EQ(LocalTeam(), Team::None);
    EXPECT_EQ(PlayerPropertyExtensions::GetKills(Local()), 0);
    EXPECT_EQ(PlayerPropertyExtensions::GetScore(Local()), 0);
    EXPECT_EQ(PlayerPropertyExtensions::GetTeamScore(Room(), Team::Team1), 0);
    EXPECT_EQ(PlayerPropertyExtensions::GetTeamScore(Room(), Team::Team2), 0);

    kx_RoomSettings::AddMatchPersistData("flags", Value(2));
    kx_RoomSettings::AddMatchPersistData("name", Value("alpha"));
    // A missing key counts from zero and the new total is returned: 0 + 1.5 = 1.5, then 1.5 + 2 =
    // 3.5. A stored integer works as well: 2 + 1 = 3.
    EXPECT_FLOAT_EQ(kx_RoomSettings::IncreaseMatchPersistData("streak", 1.5f), 1.5f);
    EXPECT_FLOAT_EQ(kx_RoomSettings::IncreaseMatchPersistData("streak", 2.0f), 3.5f);
    EXPECT_FLOAT_EQ(kx_RoomSettings::IncreaseMatchPersistData("flags", 1.0f), 3.0f);
    // A text is no number: it stays as it is, with a warning.
    EXPECT_FLOAT_EQ(kx_RoomSettings::IncreaseMatchPersistData("name", 1.0f), 0.0f);
    EXPECT_TRUE(log().ContainsWarning("'name' is not a number"));
    Value value;
    ASSERT_TRUE(kx_RoomSettings::TryGetMatchPersistData("name", value));
    EXPECT_EQ(value.Get<std::string>(), "alpha");

    // A later reset announces itself again and also empties the match store, whatever type the
    // values have.
    settings->ResetRoom();
    EXPECT_EQ(resets, 2);
    for (const char* key : {"flags", "name", "streak"}) {
        // A failed lookup overwrites the out parameter with null. It still holds "alpha" on the
        // first pass, so a lookup that left it alone would be noticed.
        EXPECT_FALSE(kx_RoomSettings::TryGetMatchPersistData(key, value)) << key;
        EXPECT_TRUE(value.IsNull()) << key;
    }
}

TEST_F(RoomSettingsTest, WithoutRoomSettingsTheStoreAnswersNothing) {
    EnterRoom();
    // The store lives with the room settings component. Without one the write is dropped, the
    // lookup clears the 5 put into value, and an increase answers 0 instead of 2.
    kx_RoomSettings::AddMatchPersistData("k", Value(1));
    Value value(5);
    EXPECT_FALSE(kx_RoomSettings::TryGetMatchPersistData("k", value));
    EXPECT_TRUE(value.IsNull());
    EXPECT_FLOAT_EQ(kx_RoomSettings::IncreaseMatchPersistData("k", 2.0f), 0.0f);
}

// Notes each call together with whether the configuration was cached at that moment, which cannot
// be found out afterwards. The call is then handed to the base class, so the tests still count the
// events of the real behaviour.
class RecordingProfile : public Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase {
public:
    struct Apply {
        Zarn::Runtime::Settings::ApplyMode mode;
        bool raiseEvent;
        bool configurationCached;
    };
    std::vector<Apply> applies;
    bool TryGetFloat(std::string_view, float&) const override { return false; }
    void ApplySettings(Zarn::Runtime::Settings::ApplyMode mode, bool raiseEvent) override {
        applies.push_back({mode, raiseEvent, kx_GameData::isDataCached()});
        kx_RuntimeSettingsProfileBase::ApplySettings(mode, raiseEvent);
    }
};

// The configuration is still loading when the match scene starts: the runtime settings are applied
// once it is cached, without touching the display, and readers hear of it once.
TEST_F(RoomSettingsTest, TheRuntimeSettingsAreAppliedOnceTheConfigurationIsCached) {
    EnterRoom();
    auto profile = std::make_shared<RecordingProfile>();
    Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::SetCurrent(profile);
    ASSERT_EQ(kx_GameData::RuntimeSettings(), profile.get());
    int raised = 0;
    EventHub::GameSettingsApplied().Add([&] { ++raised; });
    // The loading coroutine needs a behaviour to run on; this one has no other part in the test.
    auto* loader = world().CreateGameObject("Loader")->AddComponent<RecordingRoomMenu>();
    loader->StartCoroutine(kx_GameData::AsyncLoadData());
    // A precondition of the test: with the data already cached, the waiting would never be
    // exercised.
    ASSERT_FALSE(kx_GameData::isDataCached());

    AddSettings();
    Step(1);
    EXPECT_TRUE(profile->applies.empty());
    EXPECT_EQ(raised, 0);
    // The frame limit turns a load that never ends into a failed assertion instead of an endless
    // loop.
    for (int frame = 0; frame < 30 && !kx_GameData::isDataCached(); ++frame) Step(1);
    ASSERT_TRUE(kx_GameData::isDataCached());
    // Gives the waiting sequence time to notice the cached data, and time for a second, unwanted
    // application to show up.
    Step(2);
    ASSERT_EQ(profile->applies.size(), 1u);
    EXPECT_EQ(profile->applies[0].mode, Zarn::Runtime::Settings::ApplyMode::NoApply);
    EXPECT_TRUE(profile->applies[0].raiseEvent);
    EXPECT_TRUE(profile->applies[0].configurationCached);
    EXPECT_EQ(raised, 1);
}

// The shipped match scene carries the sequence; without a profile it raises nothing.
TEST_F(RoomSettingsTest, TheMatchSceneAppliesTheProfileInUseAndNothingWithoutOne) {
    // The round with a profile comes first, so the second can reveal one left over from it. There
    // the new profile is never set and its list stays empty in any case; the raised count is the
    // check that matters.
    for (bool withProfile : {true, false}) {
        int raised = 0;
        auto profile = std::make_shared<RecordingProfile>();
        engine::World world(7);
        // Makes this world the current one, which the static calls below work on.
        engine::World::Scope scope(world);
        world.Service<net::NetworkClient>().SetNickName("YOU");
        ASSERT_TRUE(world.Service<net::NetworkClient>().SetOfflineMode(true));
        ASSERT_TRUE(world.Service<net::NetworkClient>().CreateRoom("Offline Room", net::RoomOptions{}));
        if (withProfile) Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::SetCurrent(profile);
        EventHub::GameSettingsApplied().Add([&] { ++raised; });
        // The scene brings its own room settings, so the room, the profile and the listener are
        // all set up before it loads.
        LoadFactoryWithFakes(world);
        for (int i = 0; i < 5; ++i) world.Step(1.0f / 60.0f);
        EXPECT_EQ(profile->applies.size(), withProfile ? 1u : 0u);
        EXPECT_EQ(raised, withProfile ? 1 : 0);
    }
}

TEST(RoomSettingsOnline, TheWaitingRoomJoinMethodKeepsTheTeamChosenBeforeTheMatch) {
    NetHarness h(2);
    ASSERT_TRUE(h.StartRoom("Room"));
    // The team is chosen before peer 1 has any room settings, as it would be in a waiting room.
    h.InWorld(1, [&] { PlayerPropertyExtensions::SetTeam(h.Client(1).LocalPlayer(), Team::Team2); });
    h.Step(10);
    h.InWorld(1, [&] {
        kx_GameData::Instance()->lobbyJoinMethod = LobbyJoinMethod::WaitingRoom;
        kx_NetSession::EnsureSession();
        // Kills are given a value so that the reset is visible: the same wake-up must clear them
        // to 0 and leave the team alone.
        h.Client(1).SetLocalPlayerProperties(Table{{std::string(PKeys::Kills), Value(9)}});
        engine::GameObject::Create("RoomSettings")->AddComponent<kx_RoomSettings>();
    });
    h.Step(10);
    // Checked from the other peer, so the reset must have crossed the network and not just changed
    // the local copy.
    h.InWorld(0, [&] {
        const net::Player* other = h.Client(0).GetPlayer(h.Client(1).LocalPlayer()->actorNumber);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(PlayerPropertyExtensions::GetPlayerTeam(other), Team::Team2);
        EXPECT_EQ(PlayerPropertyExtensions::GetKills(other), 0);
    });
    // Straight to the map, the team goes back to None.
    h.InWorld(1, [&] {
        kx_GameData::Instance()->lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        // The same component is reset again under the other join method; the rule is read at each
        // reset and not remembered from waking.
        kx_RoomSettings::Instance()->ResetRoom();
        EXPECT_EQ(LocalTeam(), Team::None);
    });
}

// Automatic team selection straight to the map: after three seconds the player joins the smaller
// side of the room, in the peer that runs it.
TEST(RoomSettingsOnline, TheAutomaticJoinPicksTheSmallerTeamAndAnnouncesIt) {
    NetHarness h(2);
    for (int i = 0; i < 2; ++i) h.InWorld(i, [&, i] { LoadFactoryWithFakes(h.World(i)); });
    net::RoomOptions options;
    options.customRoomProperties =
        Table{{std::string(Keys::GameMode), Value("TDM")}, {std::string(Keys::AutoTeam), Value(true)}};
    ASSERT_TRUE(h.StartRoom("Room", options));
    // With this player in Team1 the sides stand at 1 against 0, so the joining peer should choose
    // Team2. The steps after it let the team reach peer 1 before it counts.
    h.InWorld(0, [&] { PlayerPropertyExtensions::SetTeam(h.Client(0).LocalPlayer(), Team::Team1); });
    h.Step(10);
    // Kept outside the lambda so that the records can be read between steps; peer 1's world owns
    // both objects.
    RecordingKillFeed* feed = nullptr;
    RecordingRoomMenu* menu = nullptr;
    h.InWorld(1, [&] {
        kx_GameData::Instance()->lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        // Feed and menu are created ahead of the settings, so the planned join finds them when it
        // reports.
        feed = engine::GameObject::Create("KillFeed")->AddComponent<RecordingKillFeed>();
        menu = engine::GameObject::Create("RoomMenu")->AddComponent<RecordingRoomMenu>();
        kx_RoomSettings* settings =
            engine::GameObject::Create("RoomSettings")->AddComponent<kx_RoomSettings>();
        EXPECT_TRUE(settings->AutoTeamSelection());
        EXPECT_EQ(settings->CurrentGameMode(), GameMode::TDM);
    });
    // At a sixtieth of a second per step, 170 steps are about 2.83 seconds and the next 20 bring
    // it to about 3.17, so the delay is tested from both sides.
    h.Step(170);  // under three seconds: nothing yet
    EXPECT_TRUE(feed->highlights.empty());
    h.Step(20);
    ASSERT_EQ(feed->highlights.size(), 1u);
    // The two spaces are part of the message, and the team appears under its configured name.
    EXPECT_EQ(feed->highlights[0].message, "Join in  " + PlayerPropertyExtensions::GetTeamName(Team::Team2));
    EXPECT_EQ(feed->highlights[0].team, Team::Team2);
    EXPECT_EQ(menu->autoTeams, 1);
    h.InWorld(1, [&] {
        EXPECT_EQ(LocalTeam(), Team::Team2);
        const kx_GameManager* manager = kx_GameManager::Instance();
        // Either state is accepted, since the player may already have spawned or may still be
        // waiting for it.
        EXPECT_TRUE(manager->IsLocalWaitingForSpawn() || manager->LocalPlayer() != nullptr);
    });
}

// An automatic join into a running round (free for all offline): spawns at once, unless the mode
// makes a late team wait for the next round.
class RoomSettingsPlayingTest : public RoomSettingsTest {
protected:
    // The last field decides between two exclusive outcomes: the player spawns and the menu hears
    // nothing, or the menu is told to wait, once, with the assigned team.
    struct Case {
        const char* mode;
        bool waitUntilRoundFinish;
        Team team;
        bool spawns;
    };
    void Run(const Case& c) {
        EnterRoom(
            Table{{std::string(Keys::GameMode), Value(c.mode)}, {std::string(Keys::AutoTeam), Value(true)}});
        kx_GameData* data = kx_GameData::Instance();
        data->lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        // The rule is set on every configured mode, so it holds for whichever one the room names,
        // and it is set before the scene is loaded.
        for (GameModeSettings& mode : data->gameModes) {
            mode.onRoundStartedSpawn = c.waitUntilRoundFinish ? OnRoundStartedSpawn::WaitUntilRoundFinish
                                                              : OnRoundStartedSpawn::SpawnAfterSelectTeam;
        }
        // The match scene's own room settings wake in the room and plan the join.
        MatchFakes fakes = LoadFactoryWithFakes(world());
        ASSERT_NE(kx_RoomSettings::Instance(), nullptr);
        EXPECT_TRUE(kx_RoomSettings::Instance()->AutoTeamSelection());
        // The round runs once the scene has started: its mode sets the match state as it starts.
        Step(2);
        fakes.manager->GameMatchState = MatchState::Playing;
        auto* feed = world().CreateGameObject("KillFeed")->AddComponent<RecordingKillFeed>();
        auto* menu = world().CreateGameObject("RoomMenu")->AddComponent<RecordingRoomMenu>();
        std::vector<Team> waited;
        // Stores a lambda that refers to a local of this function.
        menu->onWaitUntilRoundFinish = [&](Team t) { waited.push_back(t); };
        // Long enough to pass the three-second delay that began when the scene was loaded.
        Step(200);
        EXPECT_EQ(LocalTeam(), c.team);
        EXPECT_EQ(fakes.manager->IsLocalWaitingForSpawn() || fakes.manager->LocalPlayer() != nullptr,
                  c.spawns);
        EXPECT_EQ(waited, c.spawns ? std::vector<Team>{} : std::vector<Team>{c.team});
        // Without sides, the join is announced as an ordinary message to the whole room and not as
        // a team highlight.
        EXPECT_EQ(feed->messages, (std::vector<std::string>{"YOU Joined in the match"}));
        // The menu outlives this function, so the callback is removed before the vector it writes
        // to goes away.
        menu->onWaitUntilRoundFinish = nullptr;
    }
};

TEST_F(RoomSettingsPlayingTest, FreeForAllSpawnsAtOnceInTheAllTeam) {
    Run({"FFA", false, Team::All, true});
}

TEST_F(RoomSettingsPlayingTest, AModeThatWaitsForTheRoundOnlyAssignsTheTeam) {
    // The team is assigned exactly as in the test above; only the spawn is held back.
    Run({"FFA", true, Team::All, false});
}

}  // namespace
}  // namespace zarn::test
