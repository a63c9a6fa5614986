// Client library over the in-process network: connection, rooms, callbacks, properties, dispatch flag,
// offline mode, time.
#include <gtest/gtest.h>

#include "tests/support/NetHarness.h"

namespace {

using namespace net;
using zarn::test::NetHarness;

// Records every callback as a line, so tests can assert order.
struct Recorder : ConnectionCallbacks, MatchmakingCallbacks, InRoomCallbacks, EventCallbacks {
    // Most callbacks add a bare tag or "tag:detail", so a test can compare the whole sequence,
    // look for one exact line or count by prefix.
    std::vector<std::string> lines;
    void OnConnected() override { lines.push_back("connected"); }
    void OnConnectedToMaster() override { lines.push_back("master"); }
    void OnDisconnected(DisconnectCause c) override {
        lines.push_back(std::string("disconnected:") + ToString(c));
    }
    void OnJoinedLobby() override { lines.push_back("lobby"); }
    void OnRoomListUpdate(const std::vector<RoomInfo>& rooms) override {
        // An update naming several rooms gives several lines. The last character tells a listed
        // room from a removed one: "list:Arena+" against "list:Arena-".
        for (const auto& r : rooms) lines.push_back("list:" + r.name + (r.removedFromList ? "-" : "+"));
    }
    void OnCreatedRoom() override { lines.push_back("created"); }
    void OnJoinedRoom() override { lines.push_back("joined"); }
    void OnJoinRoomFailed(int code, const std::string&) override {
        lines.push_back("joinFailed:" + std::to_string(code));
    }
    void OnLeftRoom() override { lines.push_back("left"); }
    void OnPlayerEnteredRoom(const Player& p) override { lines.push_back("enter:" + p.nickName); }
    void OnPlayerLeftRoom(const Player& p) override { lines.push_back("leave:" + p.nickName); }
    void OnRoomPropertiesUpdate(const Table& t) override { lines.push_back("room:" + t.ToString()); }
    void OnPlayerPropertiesUpdate(const Player& p, const Table& t) override {
        lines.push_back("player:" + p.nickName + t.ToString());
    }
    void OnMasterClientSwitched(const Player& p) override { lines.push_back("master:" + p.nickName); }
    void OnEvent(const EventData& e) override {
        // Code and sender come before the content, so code 120 from actor 1 with c=1 reads
        // "event:120/1{c=1}".
        lines.push_back("event:" + std::to_string(e.code) + "/" + std::to_string(e.sender) +
                        e.content.ToString());
    }
    bool Has(const std::string& l) const { return std::find(lines.begin(), lines.end(), l) != lines.end(); }
    // rfind with position 0 can match only at the start, so this is a starts-with test. "master"
    // would therefore count both "master" and "master:Player2", while Has compares whole lines.
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
};

TEST(ClientTest, ConnectLobbyCreateJoinAndLeaveInOrder) {
    NetHarness h(2);
    Recorder a, b;
    // The recorders go in before ConnectAll, or "connected" and "master" would be missing from the
    // sequences compared below.
    h.Client(0).AddCallbackTarget(&a);
    h.Client(1).AddCallbackTarget(&b);
    ASSERT_TRUE(h.ConnectAll());
    ASSERT_TRUE(h.Client(1).JoinLobby());
    // JoinLobby only starts the request. Waiting here puts the second client in the lobby before
    // the room exists, so "lobby" comes ahead of "list:Arena+".
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(1).InLobby(); }));
    RoomOptions o;
    o.maxPlayers = 4;
    ASSERT_TRUE(h.CreateRoom(0, "Arena", o));
    // Seeing the room in the list before joining it fixes the place of that line ahead of
    // "joined".
    ASSERT_TRUE(h.StepUntil([&] { return b.Has("list:Arena+"); }));
    ASSERT_TRUE(h.JoinRoom(1, "Arena"));
    // Gives the news of the second player time to reach the first client before its lines are
    // compared.
    h.Step(5);
    EXPECT_EQ(a.lines,
              (std::vector<std::string>{"connected", "master", "created", "joined", "enter:Player2"}));
    // Whole vectors are compared, so a stray callback fails too. The joiner gets no "enter" line,
    // neither for itself nor for the player who was already there.
    EXPECT_EQ(b.lines, (std::vector<std::string>{"connected", "master", "lobby", "list:Arena+", "joined"}));

    NetworkClient& c = h.Client(1);
    // The size is asserted because the next lines index the list. It runs in actor order, creator
    // 1 then joiner 2, and includes the local player; PlayerListOthers leaves that one out, hence
    // 1 further down.
    ASSERT_EQ(c.PlayerList().size(), 2u);
    EXPECT_EQ(c.PlayerList()[0]->actorNumber, 1);
    EXPECT_EQ(c.PlayerList()[1]->actorNumber, 2);
    EXPECT_EQ(c.LocalPlayer()->actorNumber, 2);
    EXPECT_TRUE(c.LocalPlayer()->isLocal);
    EXPECT_FALSE(c.IsMasterClient());
    EXPECT_TRUE(h.Client(0).IsMasterClient());
    EXPECT_EQ(c.MasterClient()->nickName, "Player1");
    EXPECT_EQ(c.CurrentRoom()->MaxPlayers(), 4);
    EXPECT_EQ(c.PlayerListOthers().size(), 1u);

    // The master leaves: the other side hears the leave, then the switch, and is master now.
    ASSERT_TRUE(h.Client(0).LeaveRoom());
    ASSERT_TRUE(h.StepUntil([&] { return c.IsMasterClient(); }));
    h.Step(3);
    // The earlier lines were checked above, so only the last two matter here. Taking end() - 2 is
    // in range because b already held five lines.
    EXPECT_EQ(std::vector<std::string>(b.lines.end() - 2, b.lines.end()),
              (std::vector<std::string>{"leave:Player1", "master:Player2"}));
    EXPECT_EQ(a.lines.back(), "left");
    // Leaving a room ends the stay in the room but not the connection.
    EXPECT_EQ(h.Client(0).State(), ClientState::ConnectedToMaster);
}

TEST(ClientTest, RefusalsAndKicksReportTheirCause) {
    NetHarness::Options o;
    o.peers = 3;
    NetHarness h(o);
    Recorder wrongVersion, kicked;
    h.Client(2).SetAppVersion("other");
    h.Client(2).AddCallbackTarget(&wrongVersion);
    // Connect returns true even though the version will be refused: the refusal comes later, as a
    // disconnect with its cause, so the test waits for the connection to end.
    ASSERT_TRUE(h.Client(2).Connect());
    ASSERT_TRUE(h.StepUntil([&] { return !h.Client(2).IsConnected(); }));
    EXPECT_EQ(h.Client(2).LastDisconnectCause(), DisconnectCause::InvalidVersion);
    EXPECT_TRUE(wrongVersion.Has("disconnected:InvalidVersion"));

    // The client with the other version is taken out first, because the result of ConnectAll is
    // asserted next.
    h.DropPeer(2);
    ASSERT_TRUE(h.ConnectAll());
    ASSERT_TRUE(h.CreateRoom(0, "r", {}, "pw"));
    h.Client(1).AddCallbackTarget(&kicked);
    // A wrong password does not make the call return false. True says the request went out; the
    // answer arrives through OnJoinRoomFailed.
    ASSERT_TRUE(h.Client(1).JoinRoom("r", "nope"));
    ASSERT_TRUE(h.StepUntil([&] { return kicked.Count("joinFailed") == 1; }));
    EXPECT_TRUE(kicked.Has("joinFailed:" + std::to_string(static_cast<int>(ErrorCode::WrongPassword))));
    // The failed attempt left the client connected, so it can try again with the right password.
    ASSERT_TRUE(h.JoinRoom(1, "r", "pw"));
    EXPECT_FALSE(h.Client(1).CloseConnection(1));  // not the master
    // The argument is an actor number, not a client index: 2 is Client(1), the second to enter the
    // room. The refused call above named actor 1, the creator.
    ASSERT_TRUE(h.Client(0).CloseConnection(2));
    ASSERT_TRUE(h.StepUntil([&] { return !h.Client(1).IsConnected(); }));
    // A kicked client is first told that it left the room, then that the connection ended.
    EXPECT_EQ(std::vector<std::string>(kicked.lines.end() - 2, kicked.lines.end()),
              (std::vector<std::string>{"left", "disconnected:DisconnectByServerLogic"}));
}

TEST(ClientTest, PropertiesReplicateWithEchoAndCompareAndSet) {
    NetHarness h(3);
    std::vector<Recorder> rec(3);
    for (int i = 0; i < 3; ++i) h.Client(i).AddCallbackTarget(&rec[i]);
    RoomOptions o;
    // The key is restricted when the room is made, and the access checks further down depend on
    // it.
    o.masterOnlyKeys = {"rTs"};
    ASSERT_TRUE(h.StartRoom("r", o));

    // The writer's copy changes at once; everyone (writer included, echo on) hears the change.
    ASSERT_TRUE(h.Client(1).SetLocalPlayerProperties(Table{{"Team", Value("Team2")}}));
    // Read before any step has run, so the value can only come from the client's own copy and not
    // from the server's echo.
    EXPECT_EQ(h.Client(1).LocalPlayer()->customProperties.Get<std::string>("Team"), "Team2");
    h.Step(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rec[i].Has("player:Player2{Team=\"Team2\"}")) << i;
        EXPECT_EQ(h.Client(i).GetPlayer(2)->customProperties.Get<std::string>("Team"), "Team2");
    }
    // Access rules, checked on the client too: another's properties and master-only keys.
    EXPECT_FALSE(h.Client(1).SetPlayerCustomProperties(1, Table{{"Kills", Value(5)}}));
    // Client(1) is actor 2 and not the master, so the call itself returns false.
    EXPECT_FALSE(h.Client(1).SetRoomCustomProperties(Table{{"rTs", Value(1)}}));
    // The same key and value from the master go through, which shows that the writer decides and
    // not the key alone.
    EXPECT_TRUE(h.Client(0).SetRoomCustomProperties(Table{{"rTs", Value(1)}}));

    // Two peers race to start the waiting room from the same read: exactly one write lands.
    ASSERT_TRUE(h.Client(0).SetRoomCustomProperties(Table{{"WaitingState", Value(0)}}));
    // All clients need to hold WaitingState 0 before the race, so that a rejected write can only
    // be the work of the rival write.
    h.Step(10);
    // This is the compare half: a write given this table lands only if the room still holds
    // WaitingState 0.
    const Table expect{{"WaitingState", Value(0)}};
    ASSERT_TRUE(
        h.Client(1).SetRoomCustomProperties(Table{{"WaitingState", Value(1)}, {"by", Value(2)}}, expect));
    // Both calls return true, so the result does not tell who won. The first write sets
    // WaitingState to 1 and by to 2; the second then finds 1 where it expects 0 and is dropped
    // whole, so its by=3 does not land either.
    ASSERT_TRUE(
        h.Client(2).SetRoomCustomProperties(Table{{"WaitingState", Value(1)}, {"by", Value(3)}}, expect));
    h.Step(10);
    for (int i = 0; i < 3; ++i) {
        const Table& props = h.Client(i).CurrentRoom()->CustomProperties();
        // Both writers set WaitingState to 1, so only "by" shows whose write landed.
        EXPECT_EQ(props.Get<std::int32_t>("by"), 2) << i;
        EXPECT_EQ(props.Get<std::int32_t>("WaitingState"), 1) << i;
    }
}

// A counter the master raises from its own cache, twice before the first echo is back and once more
// from inside that echo's notice: the old echo must not take back the newer value (a lost point).
TEST(ClientTest, AnOwnWritesOldEchoNeverTakesBackANewerValue) {
    struct Raiser : InRoomCallbacks {
        NetworkClient* client = nullptr;
        // How many more raises the callback may make. Without this limit each raise would cause a
        // notice and each notice a raise, without end.
        int raises = 1;
        void Raise() {
            // The value is read from the client's own copy, with 0 if the key is missing. Two
            // calls in a row give 1 and then 2 only because the first write is visible there at
            // once.
            const int n = client->CurrentRoom()->CustomProperties().Get<std::int32_t>("n", 0);
            client->SetRoomCustomProperties(Table{{"n", Value(n + 1)}});
        }
        void OnRoomPropertiesUpdate(const Table&) override {
            // The count drops at each notice, so the first one raises (1 > 0) and later ones do
            // not. With the echo of n=1 coming in while the copy already holds 2, this must write
            // 3 and not 2.
            if (raises-- > 0) Raise();
        }
    };
    // The writer learns of its own change in a different way in each mode, yet the counter must
    // end at the same value.
    for (const bool echo : {true, false}) {
        SCOPED_TRACE(echo ? "echo to all" : "echo to the others");
        NetHarness h(2);
        RoomOptions o;
        o.broadcastPropsChangeToAll = echo;
        ASSERT_TRUE(h.StartRoom("r", o));
        Raiser raiser;
        raiser.client = &h.Client(0);
        h.Client(0).AddCallbackTarget(&raiser);
        // No step runs between the two calls, so the second one reads before any answer can be
        // back.
        raiser.Raise();
        raiser.Raise();
        h.Step(10);
        // Two direct raises and one from the callback give 3. Had the old echo put 1 back into the
        // copy, the callback would have written 2.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(h.Client(i).CurrentRoom()->CustomProperties().Get<std::int32_t>("n"), 3) << i;
        // Another writer after ours still has the last word everywhere.
        ASSERT_TRUE(h.Client(1).SetRoomCustomProperties(Table{{"n", Value(10)}}));
        // Guarding our own newer value must not shut out other writers: 10 has to replace 3 on
        // both clients.
        h.Step(10);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(h.Client(i).CurrentRoom()->CustomProperties().Get<std::int32_t>("n"), 10) << i;
        // The raiser is declared after the harness and so destroyed before it; the client must let
        // go of the pointer first.
        h.Client(0).RemoveCallbackTarget(&raiser);
    }
}

TEST(ClientTest, DispatchFlagHoldsMessagesInOrder) {
    NetHarness h(2);
    Recorder b;
    h.Client(1).AddCallbackTarget(&b);
    ASSERT_TRUE(h.StartRoom());
    // Switched off once the room is joined, so the hold covers just the messages sent from here
    // on.
    h.Client(1).SetMessageQueueRunning(false);
    for (int i = 1; i <= 5; ++i) h.Client(0).RaiseEvent(120, Value(Table{{"c", Value(i)}}));
    // A property change between events 5 and 6 shows that the order holds across both kinds of
    // message, not merely within one.
    h.Client(0).SetRoomCustomProperties(Table{{"rG", Value(7)}});
    h.Client(0).RaiseEvent(120, Value(Table{{"c", Value(6)}}));
    // Thirty steps leave plenty of time for delivery, so the zero counts below mean held back and
    // not still on the way.
    h.Step(30);
    EXPECT_EQ(b.Count("event:"), 0);
    EXPECT_EQ(b.Count("room:"), 0);
    EXPECT_FALSE(h.Client(1).CurrentRoom()->CustomProperties().Has("rG"));  // not applied while held
    h.Client(1).SetMessageQueueRunning(true);
    h.Step(2);
    std::vector<std::string> got;
    for (const auto& l : b.lines) {
        // The recorder also holds lines from connecting and joining; only events and room changes
        // count for the order.
        if (l.rfind("event:", 0) == 0 || l.rfind("room:", 0) == 0) got.push_back(l);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"event:120/1{c=1}", "event:120/1{c=2}", "event:120/1{c=3}",
                                             "event:120/1{c=4}", "event:120/1{c=5}", "room:{rG=7}",
                                             "event:120/1{c=6}"}));
}

TEST(ClientTest, EventsReachTheirReceiversWithTheServersSender) {
    NetHarness h(3);
    std::vector<Recorder> rec(3);
    for (int i = 0; i < 3; ++i) h.Client(i).AddCallbackTarget(&rec[i]);
    ASSERT_TRUE(h.StartRoom());
    RaiseEventOptions all;
    // All includes the sender, so rec[1] must get the event as well.
    all.receivers = ReceiverGroup::All;
    h.Client(1).RaiseEvent(106, Value(Table{{"sender", Value(3)}}), all);  // content cannot pretend
    RaiseEventOptions one;
    // Targets are actor numbers: 3 is Client(2), whose lines are in rec[2].
    one.targetActors = {3};
    h.Client(1).RaiseEvent(101, Value(Table{}), one);
    RaiseEventOptions master;
    // The master is Client(0), actor 1. The event comes from Client(2), so it is recorded with
    // sender 3.
    master.receivers = ReceiverGroup::MasterClient;
    h.Client(2).RaiseEvent(103, Value(Table{{"playerID", Value("1,2")}}), master);
    h.Step(10);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rec[i].Has("event:106/2{sender=3}")) << i;
    // Counting by prefix leaves out the text of the empty table, and exactly 1 also rules out a
    // double delivery.
    EXPECT_EQ(rec[2].Count("event:101/2"), 1);
    EXPECT_EQ(rec[0].Count("event:101"), 0);
    EXPECT_EQ(rec[0].Count("event:103/3"), 1);
    EXPECT_EQ(rec[1].Count("event:103"), 0);
}

TEST(ClientTest, OfflineModeAnswersAtOnceWithoutTheNetwork) {
    NetHarness h(1);
    NetworkClient& c = h.Client(0);
    Recorder r;
    // The offline room's own flow: create the room from the connected-to-master callback.
    struct OfflineRoom : ConnectionCallbacks {
        NetworkClient* c;
        void OnConnectedToMaster() override {
            RoomOptions o;
            o.broadcastPropsChangeToAll = false;
            o.customRoomProperties = Table{{"rGm", Value("FFA")}};
            // This runs inside the client's own callback, so the client has to accept a new
            // request while it is still giving notice.
            c->CreateRoom("Offline Room", o);
        }
    } offline;
    // Set before the target is registered, since the callback uses the pointer as soon as offline
    // mode starts.
    offline.c = &c;
    c.AddCallbackTarget(&r);
    c.AddCallbackTarget(&offline);
    // No step follows before the checks, so an answer that needed one would be missing. There is
    // no "connected" line either: offline mode begins with "master".
    ASSERT_TRUE(c.SetOfflineMode(true));
    // Everything happened inside the call.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"master", "created", "joined"}));
    EXPECT_TRUE(c.InRoom());
    EXPECT_TRUE(c.IsMasterClient());
    EXPECT_EQ(c.CurrentRoom()->Name(), "Offline Room");
    EXPECT_EQ(c.CurrentRoom()->CustomProperties().Get<std::string>("rGm"), "FFA");

    RaiseEventOptions all;
    // The sender is the only player here, so it must be among the receivers for the event to come
    // back. Its actor number is 1.
    all.receivers = ReceiverGroup::All;
    c.RaiseEvent(118, Value(Table{{"kit", Value(1)}}), all);
    EXPECT_TRUE(r.Has("event:118/1{kit=1}"));
    c.SetLocalPlayerProperties(Table{{"Score", Value(10)}});
    EXPECT_EQ(c.LocalPlayer()->customProperties.Get<std::int32_t>("Score"), 10);
    // No echo in this room: the writer hears its own change once, after the writing call.
    EXPECT_EQ(r.Count("player:"), 1);
    // The harness server saw no connection, so the answers above did not come from it.
    EXPECT_EQ(h.Server().PeerCount(), 0u);
    // Offline messages still count in the traffic figures.
    EXPECT_EQ(c.Stats().bytesOut > 0, true);

    EXPECT_FALSE(c.Connect());  // no online connect while offline
    ASSERT_TRUE(c.SetOfflineMode(false));
    EXPECT_EQ(r.lines.back(), "disconnected:DisconnectByClientLogic");
    EXPECT_FALSE(c.IsConnected());
    // Removed before going online, or its OnConnectedToMaster would create "Offline Room" on the
    // server too.
    c.RemoveCallbackTarget(&offline);
    EXPECT_TRUE(h.Connect(0));  // and back online
}

TEST(ClientTest, ServerTimeAndPingFollowTheLink) {
    NetHarness::Options o;
    o.peers = 1;
    // 0.05 seconds each way makes a round trip of 100 ms, the value expected of Ping below.
    o.link.latency = 0.05;
    NetHarness h(o);
    ASSERT_TRUE(h.ConnectAll());
    h.Step(300);  // five seconds of pings
    NetworkClient& c = h.Client(0);
    // The tolerance of 20 ms is less than the one-way delay of 50 ms, so a clock that ignored the
    // delay would fail.
    EXPECT_NEAR(c.Time(), h.Network().Now(), 0.02);
    EXPECT_NEAR(c.Ping(), 100, 20);
    const double t0 = c.Time();
    // 300 steps make five seconds, so 60 steps make one, which the client's clock must follow.
    h.Step(60);
    EXPECT_NEAR(c.Time() - t0, 1.0, 0.03);
    EXPECT_NE(c.VitalStatsToString().find("Rtt: "), std::string::npos);
}

TEST(ClientTest, WorldsKeepTheirOwnClients) {
    NetHarness h(2);
    ASSERT_TRUE(h.StartRoom());
    EXPECT_NE(&h.Client(0), &h.Client(1));
    EXPECT_EQ(h.Client(0).LocalActor(), 1);
    EXPECT_EQ(h.Client(1).LocalActor(), 2);
    // The service found through the world must point back to that same world, so the two addresses
    // are compared.
    EXPECT_EQ(&h.World(0).Service<NetworkClient>().world(), &h.World(0));
}

}  // namespace
