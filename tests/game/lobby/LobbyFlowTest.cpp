// The lobby against an in-process server: names and the session check, regions, rooms, matchmaking
// and the failure paths, with one lobby scene per peer.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/PrefsKeys.h"
#include "tests/game/lobby/LobbyFixture.h"

using zarn::test::BuildLobbyScene;
using zarn::test::LobbyScene;
using zarn::test::NetHarness;

namespace {

NetHarness::Options Harness(int peers, double latency = 0) {
    NetHarness::Options o;
    o.peers = peers;
    // The value is in seconds and applies one way, so a round trip costs twice as much. The
    // default of 0 adds no delay.
    o.link.latency = latency;
    return o;
}

// Brings the peer's lobby to the lobby under `name`.
bool SignIn(NetHarness& h, int peer, LobbyScene& s, const std::string& name) {
    // A name can be handed over once the lobby is waiting for it, so the state is awaited first.
    // If either wait runs out of steps the result is false, and the caller's ASSERT ends the test
    // there.
    if (!h.StepUntil([&] { return s.lobby->connectionState() == LobbyConnectionState::WaitingForUserName; }))
        return false;
    h.InWorld(peer, [&] { s.lobby->SetPlayerName(name); });
    return h.StepUntil([&] { return s.lobby->connectionState() == LobbyConnectionState::Connected; });
}

// This reads the peer's world directly and touches nothing of the lobby, so it still works after
// the map load has destroyed the lobby scene.
bool InScene(NetHarness& h, int peer, const std::string& scene) {
    return h.World(peer).scenes().ActiveSceneName() == scene;
}

TEST(LobbySession, ASecondSessionUnderTheSameNameNeverGetsIt) {
    NetHarness h(Harness(2));
    // Peer 0 is a plain client already online as "Alice".
    h.Client(0).SetNickName("Alice");
    // The user id is set along with the nickname, because the lobby also signs a player in with
    // the name as user id and the session check has to meet a session of that kind.
    h.Client(0).SetUserId("Alice");
    ASSERT_TRUE(h.Connect(0));
    LobbyScene s = h.InWorld(1, [&] { return BuildLobbyScene(h); });
    ASSERT_TRUE(
        h.StepUntil([&] { return s.lobby->connectionState() == LobbyConnectionState::WaitingForUserName; }));

    // Spaces and the line break around the name are dropped before the check. Without that, "
    // Alice\n" would count as a different name and slip past the session already online.
    h.InWorld(1, [&] { s.lobby->SetPlayerName("  Alice\n"); });
    ASSERT_TRUE(h.StepUntil([&] { return !s.ui->popups.empty(); }));
    EXPECT_EQ(s.ui->popups.back().text, "Your account has connected from another game session.");
    EXPECT_EQ(s.ui->popups.back().label, "OK");
    EXPECT_EQ(s.lobby->CachePlayerName(), "Alice");
    // The refused name stays in the lobby's cache but is not given to the client, so nothing can
    // go online under it while the popup is open.
    EXPECT_TRUE(h.Client(1).NickName().empty());
    EXPECT_TRUE(h.Client(1).IsConnected());  // until the player confirms
    // Disconnecting is the work of the popup's own callback, so the test runs it as a button press
    // would. After that the lobby is back at the window that asks for a name.
    h.InWorld(1, [&] { s.ui->popups.back().confirm(); });
    h.Step(2);
    EXPECT_EQ(s.lobby->connectionState(), LobbyConnectionState::Disconnected);
    EXPECT_FALSE(h.Client(1).IsConnected());
    EXPECT_TRUE(h.Client(1).NickName().empty());
    EXPECT_EQ(s.ui->windows.back(), "player name");

    // A free name passes the check and reconnects under it, with it as user id.
    h.InWorld(1, [&] { s.lobby->SetPlayerName("Bob"); });
    ASSERT_TRUE(h.StepUntil([&] { return s.lobby->connectionState() == LobbyConnectionState::Connected; }));
    EXPECT_EQ(h.Client(1).NickName(), "Bob");
    EXPECT_EQ(h.Client(1).UserId(), "Bob");
    EXPECT_TRUE(h.Client(1).InLobby());
    // Preferences belong to a peer's world, so they are read inside it. The stored name is the
    // accepted one, "Bob", and not the refused "Alice".
    h.InWorld(1, [&] {
        EXPECT_EQ(engine::World::Require().prefs().GetString(PrefsKeys::ProductKey("playername")), "Bob");
    });

    // Signing out clears the nickname, so the next name is checked again.
    h.InWorld(1, [&] { s.lobby->SignOut(); });
    EXPECT_TRUE(h.Client(1).NickName().empty());
    EXPECT_FALSE(h.Client(1).IsConnected());
}

TEST(LobbyRegions, ARegionChangeReconnectsToTheOtherServer) {
    NetHarness h(Harness(1));
    std::vector<ServerAddress> asked;
    LobbyScene s = h.InWorld(0, [&] { return BuildLobbyScene(h, &asked); });
    // The field holds a list index and not a region code, hence the conversion: usw has code 6 and
    // index 5. It is set before signing in, so that the sign-in connection already goes to that
    // region.
    s.lobby->ServerRegionID = kx_Lobby::RegionCodeToIndex(SeverRegionCode::usw);
    ASSERT_TRUE(SignIn(h, 0, s, "Rita"));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().port, 27500);
    EXPECT_EQ(h.Client(0).CloudRegion(), "usw");

    // Clearing the list limits the count below to the region change itself: one new link, straight
    // to the new region's server.
    asked.clear();
    // Index 0 is "eu". The call moves the state to ChangingRegion at once and leaves the rest to
    // later steps: the old link drops, the rooms of the old region are cleared, and the lobby
    // reconnects under the same nickname without asking for it again.
    h.InWorld(0, [&] { s.lobby->ConnectToServerRegion(0, false); });
    EXPECT_EQ(s.lobby->connectionState(), LobbyConnectionState::ChangingRegion);
    EXPECT_TRUE(h.Client(0).IsConnected());  // the disconnect waits 0.2 s
    ASSERT_TRUE(h.StepUntil([&] { return s.lobby->connectionState() == LobbyConnectionState::Connected; }));
    EXPECT_EQ(h.Client(0).CloudRegion(), "eu");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].port, 27501);
    EXPECT_EQ(s.list->clears, 1);
    EXPECT_EQ(h.Client(0).NickName(), "Rita");
    h.InWorld(0, [&] {
        EXPECT_EQ(engine::World::Require().prefs().GetString(PrefsKeys::ProductKey("preferredregion")), "eu");
    });
}

TEST(LobbyRooms, OnePeerCreatesTheOtherListsAndJoinsByNameAndBothLoadTheMap) {
    NetHarness h(Harness(2));
    LobbyScene a = h.InWorld(0, [&] { return BuildLobbyScene(h); });
    LobbyScene b = h.InWorld(1, [&] { return BuildLobbyScene(h); });
    ASSERT_TRUE(SignIn(h, 0, a, "Host"));
    ASSERT_TRUE(SignIn(h, 1, b, "Guest"));

    std::optional<RoomSetup> setup =
        h.InWorld(0, [&] { return a.lobby->MakeRoomSetup("Arena", "Factory", GameMode::TDM); });
    // MakeRoomSetup returns no value when the map or mode cannot be played, so this has to hold
    // before the setup is dereferenced.
    ASSERT_TRUE(setup.has_value());
    h.InWorld(0, [&] { a.lobby->CreateRoom(*setup); });
    // These checks come before any step on purpose. The name, the chat and the music change within
    // CreateRoom, and the fakes are gone once the map has loaded.
    EXPECT_EQ(a.lobby->justCreatedRoomName(), "Arena");
    EXPECT_EQ(a.chat->disconnects, 1);
    EXPECT_EQ(a.music->stops, 1);
    ASSERT_TRUE(h.StepUntil([&] { return InScene(h, 0, "Factory"); }));

    std::vector<net::RoomInfo> rooms;
    // The guest hears of the room through a list update that arrives some steps later, so it keeps
    // asking. The lambda leaves the last list in rooms for the checks that follow.
    ASSERT_TRUE(h.StepUntil([&] {
        rooms = b.lobby->RoomList();
        return !rooms.empty();
    }));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].name, "Arena");
    EXPECT_EQ(rooms[0].customProperties.Get<std::string>("rLn"), "Factory");
    EXPECT_FALSE(rooms[0].customProperties.Get<bool>("rPsw"));
    EXPECT_GT(b.list->updates, 0);

    h.InWorld(1, [&] { EXPECT_TRUE(b.lobby->JoinRoom("Arena")); });
    ASSERT_TRUE(h.StepUntil([&] { return InScene(h, 1, "Factory"); }));
    // The extra steps let the news of the second player reach both clients, so that each sees a
    // playerCount of 2.
    h.Step(10);
    for (int i = 0; i < 2; ++i) {
        const net::Room* room = h.Client(i).CurrentRoom();
        ASSERT_NE(room, nullptr) << i;
        EXPECT_EQ(room->name, "Arena");
        EXPECT_EQ(room->playerCount, 2);
        // The eleven keys come first, in order; the match adds its own behind them.
        std::vector<std::string> keys = room->customProperties.Keys();
        // The min keeps resize from padding a shorter list with empty strings. A missing key then
        // shows as a shorter list in the comparison.
        keys.resize(std::min<std::size_t>(keys.size(), 11));
        EXPECT_EQ(keys, (std::vector<std::string>{"rTr", "rGm", "rLn", "rGpr", "rAt", "rCsn", "rG", "rFf",
                                                  "rMp", "rPsw", "rWb"}));
    }

    // The guest may neither end the host's round nor change what the room is: the keys are master-only.
    h.InWorld(1, [&] {
        // The changes go through the plain client and not through the lobby, so it must be the
        // protection of the keys that turns them down and not a check in the lobby's own code.
        h.Client(1).SetRoomCustomProperties(net::Table{{"RoomTime", net::Value(-600.0f)}});
        h.Client(1).SetRoomCustomProperties(net::Table{{"rTs", net::Value(99)}});
        h.Client(1).SetRoomCustomProperties(net::Table{{"rGm", net::Value(std::string("FFA"))}});
    });
    h.Step(10);
    for (int i = 0; i < 2; ++i) {
        // Both copies are checked, the guest's included, since a refused change must not linger
        // with its sender. For rTs and RoomTime just the forged value is ruled out, with a
        // fallback for a missing key, because the match sets and moves these two itself.
        const net::Table& props = h.Client(i).CurrentRoom()->customProperties;
        EXPECT_EQ(props.Get<std::string>("rGm"), "TDM") << i;
        EXPECT_NE(props.Get<std::int32_t>("rTs", 0), 99) << i;
        EXPECT_NE(props.Get<float>("RoomTime", 0.0f), -600.0f) << i;
    }
    EXPECT_EQ(h.Client(0).CurrentRoom()->masterOnlyKeys.size(), std::size(kMasterOnlyRoomKeys));
}

TEST(LobbyRooms, RefusedJoinsRecoverTheLobbyAndSayWhy) {
    NetHarness h(Harness(3, 0.02));  // a 40 ms round trip
    LobbyScene b = h.InWorld(1, [&] { return BuildLobbyScene(h); });
    ASSERT_TRUE(SignIn(h, 1, b, "Guest"));
    // Peers 0 and 2 have no lobby. They only host rooms with a password and a ping limit of the
    // test's choosing, while the guest's lobby is the one being tested.
    ASSERT_TRUE(h.Connect(0));
    ASSERT_TRUE(h.Connect(2));
    h.Step(120);  // a few pings measured
    // The guest's ping has to exceed the limit of 1 given to "Slow". With a ping of 0 that room
    // would not refuse anyone, and the limit check further down would fail for the wrong reason.
    ASSERT_GT(h.Client(1).Ping(), 1);

    // Rooms made by plain clients: one with a password, one whose ping limit is under the guest's.
    auto options = [&](int maxPing) {
        // Making a setup needs a lobby, and peer 1 has the only one here, so it is made in that
        // world and then used for the rooms of the other two.
        RoomSetup s = *h.InWorld(1, [&] { return b.lobby->MakeRoomSetup("", "Factory", GameMode::FFA); });
        s.maxPing = maxPing;
        s.password = "pw";
        net::RoomOptions o;
        o.maxPlayers = 4;
        o.customRoomProperties = s.ToRoomProperties();
        // All keys are opened to the lobby, so the guest can read the ping limit and the password
        // flag from the room list before joining.
        o.customRoomPropertiesForLobby = o.customRoomProperties.Keys();
        return o;
    };
    ASSERT_TRUE(h.Client(0).CreateRoom("Locked", options(1000), "pw"));
    ASSERT_TRUE(h.Client(2).CreateRoom("Slow", options(1), "pw"));
    auto listed = [&](const std::string& name) -> std::optional<net::RoomInfo> {
        for (const net::RoomInfo& r : b.lobby->RoomList())
            if (r.name == name) return r;
        return std::nullopt;
    };
    ASSERT_TRUE(h.StepUntil([&] { return listed("Locked") && listed("Slow"); }));
    // This is a copy, so the same entry serves for the wrong password now and for the right one at
    // the end, whatever the list does in between.
    const net::RoomInfo locked = *listed("Locked");
    EXPECT_TRUE(locked.customProperties.Get<bool>("rPsw"));
    EXPECT_TRUE(locked.hasPassword);

    h.InWorld(1, [&] { EXPECT_FALSE(b.lobby->SetRoomPassworld("pw")); });  // no room remembered

    // Wrong password: the server refuses; the black screen ends, chat and music come back.
    const int chatBefore = b.chat->connects, musicBefore = b.music->plays;
    h.InWorld(1, [&] {
        // CheckRoomPassword remembers the room that SetRoomPassworld then acts on. An empty text
        // is refused on the spot with false. A wrong one returns true, because the join is sent
        // and the verdict comes from the server some steps later.
        b.lobby->CheckRoomPassword(locked);
        EXPECT_FALSE(b.lobby->SetRoomPassworld(""));
        EXPECT_TRUE(b.lobby->SetRoomPassworld("nope"));
    });
    ASSERT_TRUE(h.StepUntil([&] { return !b.ui->messages.empty(); }));
    EXPECT_NE(b.ui->messages.back().find("COULD NOT JOIN THE ROOM"), std::string::npos);
    EXPECT_EQ(b.ui->passwordLog.back(), "Wrong room password");
    // At least two fades are needed before size() - 2 can be used as an index. The last two must
    // be to black and then back again, or the player would be left with a dark screen.
    ASSERT_GE(b.ui->fades.size(), 2u);
    EXPECT_TRUE(b.ui->fades[b.ui->fades.size() - 2]);
    EXPECT_FALSE(b.ui->fades.back());
    EXPECT_EQ(b.chat->connects, chatBefore + 1);
    EXPECT_EQ(b.music->plays, musicBefore + 1);
    EXPECT_FALSE(h.Client(1).InRoom());

    // The right password with a ping at or above the room's limit: false, and the limit is shown.
    h.InWorld(1, [&] {
        b.lobby->CheckRoomPassword(*listed("Slow"));
        EXPECT_FALSE(b.lobby->SetRoomPassworld("pw"));
    });
    // The lobby itself refuses here, so the message is present without a step. The steps
    // afterwards make sure that no join was under way all the same.
    EXPECT_NE(b.ui->messages.back().find("LIMIT 1 MS"), std::string::npos);
    h.Step(10);
    EXPECT_FALSE(h.Client(1).InRoom());

    // A join by name without the password (as from the friend list) meets the same check.
    h.InWorld(1, [&] { EXPECT_TRUE(b.lobby->JoinRoom("Locked")); });
    // The count is taken after JoinRoom has returned true, so what raises it is the server's later
    // refusal and not a message shown during the call.
    const std::size_t shown = b.ui->messages.size();
    ASSERT_TRUE(h.StepUntil([&] { return b.ui->messages.size() > shown; }));
    EXPECT_FALSE(h.Client(1).InRoom());

    // The right password under the limit: the guest joins and loads the map.
    h.InWorld(1, [&] {
        // "Locked" allows 1000 ms, far above the 40 ms round trip, so with the right password
        // neither the ping limit nor the server stops the guest.
        b.lobby->CheckRoomPassword(locked);
        EXPECT_TRUE(b.lobby->SetRoomPassworld("pw"));
    });
    ASSERT_TRUE(h.StepUntil([&] { return InScene(h, 1, "Factory"); }));
}

TEST(LobbyRooms, ARoomNamingAMapWeDoNotHaveIsLeft) {
    NetHarness h(Harness(1));
    LobbyScene s = h.InWorld(0, [&] { return BuildLobbyScene(h); });
    ASSERT_TRUE(SignIn(h, 0, s, "Host"));
    // School is listed in the configuration but has no scene here; Nowhere is listed nowhere.
    for (const char* map : {"Nowhere", "School"}) {
        net::RoomOptions o;
        // The room carries rLn and none of the other properties, so the map name is what the lobby
        // has to decide on once it is inside.
        o.customRoomProperties = net::Table{{"rLn", net::Value(map)}};
        // The room is made through the client, because the lobby's own CreateRoom would refuse
        // this map, as the second loop shows.
        ASSERT_TRUE(h.Client(0).CreateRoom(std::string("Odd ") + map, o));
        const std::size_t shown = s.ui->messages.size();
        ASSERT_TRUE(h.StepUntil([&] { return s.ui->messages.size() > shown; })) << map;
        EXPECT_NE(s.ui->messages.back().find(map), std::string::npos);
        // Both conditions are needed before the next round: the lobby must have recovered, and the
        // client must be back in the server's lobby, or the next CreateRoom would be sent too
        // early.
        ASSERT_TRUE(h.StepUntil([&] {
            return s.lobby->connectionState() == LobbyConnectionState::Connected && h.Client(0).InLobby();
        }));
        EXPECT_FALSE(h.Client(0).InRoom());
        EXPECT_TRUE(s.lobby->gameObject() != nullptr);
    }
    // The lobby itself refuses to make such a room, listed or not.
    for (const char* map : {"Nowhere", "School"}) {
        h.InWorld(
            0, [&] { EXPECT_FALSE(s.lobby->MakeRoomSetup("Bad", map, GameMode::TDM).has_value()) << map; });
        // MakeRoomSetup gives nothing for these maps, so a valid setup for Factory is made and its
        // scene name swapped. That brings the bad name as far as the separate check in CreateRoom.
        RoomSetup bad =
            *h.InWorld(0, [&] { return s.lobby->MakeRoomSetup("Bad", "Factory", GameMode::TDM); });
        bad.sceneName = map;
        const std::size_t shown = s.ui->messages.size();
        h.InWorld(0, [&] { s.lobby->CreateRoom(bad); });
        h.Step(5);
        EXPECT_FALSE(h.Client(0).InRoom()) << map;
        // A refused room must not leave its name behind as the one just created.
        EXPECT_TRUE(s.lobby->justCreatedRoomName().empty()) << map;
        ASSERT_GT(s.ui->messages.size(), shown) << map;
        EXPECT_NE(s.ui->messages.back().find(map), std::string::npos);
    }
}

TEST(LobbyMatchmaking, NoRoomMakesAPublicOneNamedAfterThePlayer) {
    struct Case {
        const char* nick;
        const char* prefix;
    };
    // The room name takes the first two letters of the nickname. "Zed" gives "Ze", and "Q" is
    // shorter than that and has to be used whole.
    for (const Case& c : {Case{"Zed", "Ze"}, Case{"Q", "Q"}}) {
        // A new harness for each case starts with an empty server, so no room of the case before
        // can be joined and the room count of 1 below is exact.
        NetHarness h(Harness(1));
        LobbyScene s = h.InWorld(0, [&] { return BuildLobbyScene(h); });
        ASSERT_TRUE(SignIn(h, 0, s, c.nick));
        int searches = 0;
        s.ui->seekingShown = &searches;
        h.InWorld(0, [&] {
            s.lobby->AutoMatch();
            s.lobby->AutoMatch();  // pressed twice: one search
        });
        EXPECT_TRUE(s.ui->seeking);
        ASSERT_TRUE(h.StepUntil([&] { return InScene(h, 0, "Factory"); }, 600)) << c.nick;
        EXPECT_EQ(searches, 1);
        const net::Room* room = h.Client(0).CurrentRoom();
        ASSERT_NE(room, nullptr);
        // A name such as "[PUBLIC] Ze42" matches: the tag, the prefix, then one to four digits.
        // The brackets are escaped because they would otherwise form a character class.
        EXPECT_TRUE(
            std::regex_match(room->name, std::regex(std::string("\\[PUBLIC\\] ") + c.prefix + "[0-9]{1,4}")))
            << room->name;
        EXPECT_EQ(h.Server().RoomCount(), 1u);
        const RoomSetup setup(*room);
        EXPECT_EQ(setup.sceneName, "Factory");
        EXPECT_FALSE(setup.friendlyFire);
        EXPECT_FALSE(setup.hasPassword);
        EXPECT_EQ(setup.maxPing, 100);
    }
}

TEST(LobbyMatchmaking, ModesWithoutOptionsAreSkippedAndNoChoiceIsReported) {
    NetHarness h(Harness(1));
    LobbyScene s = h.InWorld(0, [&] {
        return BuildLobbyScene(h, nullptr, [](kx_GameData& d) {
            // Without time limits no mode has a full set of options, so the search skips them one
            // by one and ends with nothing to choose. The change is made through configure, before
            // the lobby starts.
            for (GameModeSettings& m : d.gameModes) m.timeLimits.clear();
        });
    });
    ASSERT_TRUE(SignIn(h, 0, s, "Nomad"));
    h.InWorld(0, [&] { s.lobby->AutoMatch(); });
    ASSERT_TRUE(h.StepUntil([&] { return !s.ui->messages.empty(); }, 600));
    EXPECT_EQ(s.ui->messages.back(), LobbyTexts::NoValidMatch);
    EXPECT_FALSE(h.Client(0).InRoom());
    EXPECT_EQ(h.Server().RoomCount(), 0u);
    // The same map and mode give a setup in the other tests, so the empty result here comes from
    // the cleared time limits.
    h.InWorld(0, [&] { EXPECT_FALSE(s.lobby->MakeRoomSetup("X", "Factory", GameMode::TDM).has_value()); });
}

// The shipped list names School, which has no scene in this game: however the draw falls, the room
// that matchmaking makes plays a map whose match scene loads.
TEST(LobbyMatchmaking, TheDrawnMapAlwaysHasAScene) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        NetHarness::Options o = Harness(1);
        // A fixed seed makes the draw repeatable, so a failure can be run again from the seed it
        // prints. Several seeds give the map without a scene a fair chance to be drawn.
        o.seed = seed;
        NetHarness h(o);
        LobbyScene s = h.InWorld(0, [&] { return BuildLobbyScene(h); });
        // This checks the premise: if School were dropped from the list, the test would pass
        // without showing anything about unplayable maps.
        ASSERT_TRUE(h.InWorld(0, [&] {
            const auto& maps = kx_GameData::Instance()->AllScenes;
            return std::any_of(maps.begin(), maps.end(),
                               [](const auto& m) { return m.RealSceneName == "School"; });
        }));
        ASSERT_TRUE(SignIn(h, 0, s, "Seeker" + std::to_string(seed)));
        h.InWorld(0, [&] { s.lobby->AutoMatch(); });
        // The lobby's view goes with the lobby scene, so only the loaded map is watched.
        EXPECT_TRUE(h.StepUntil([&] { return InScene(h, 0, "Factory"); }, 600)) << "seed " << seed;
        EXPECT_TRUE(h.Client(0).InRoom()) << "seed " << seed;
    }
}

TEST(LobbyConnection, AnUnreachableServerOffersARetryWithTheCause) {
    NetHarness h(Harness(1));
    LobbyScene s = h.InWorld(0, [&] { return BuildLobbyScene(h); });
    ASSERT_TRUE(
        h.StepUntil([&] { return s.lobby->connectionState() == LobbyConnectionState::WaitingForUserName; }));
    // The version changes after the lobby has started to wait and before the name is given, so the
    // sign-in carries the wrong one and the server turns it down. Unlike a dead link, this failure
    // can be undone within the test.
    h.InWorld(0, [&] { kx_ServerSettings::SetGameVersion("wrong-version"); });
    h.InWorld(0, [&] { s.lobby->SetPlayerName("Vic"); });
    ASSERT_TRUE(h.StepUntil([&] { return !s.ui->popups.empty(); }));
    EXPECT_NE(s.ui->popups.back().text.find("CAUSE: InvalidVersion"), std::string::npos);
    EXPECT_EQ(s.ui->popups.back().label, "TRY AGAIN");
    EXPECT_EQ(s.lobby->connectionState(), LobbyConnectionState::Disconnected);

    h.InWorld(0, [&] { kx_ServerSettings::SetGameVersion("zarn-test"); });
    // The retry callback reuses the name given earlier: SetPlayerName is not called again, yet the
    // lobby gets to Connected. The version has to be put right first, or the second attempt would
    // fail in the same way.
    h.InWorld(0, [&] { s.ui->popups.back().confirm(); });
    ASSERT_TRUE(h.StepUntil([&] { return s.lobby->connectionState() == LobbyConnectionState::Connected; }));
}

}  // namespace
