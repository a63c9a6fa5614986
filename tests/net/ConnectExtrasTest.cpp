// The room service's friend look-up, custom authentication and regions, as the lobby uses them.
#include <gtest/gtest.h>

#include "tests/support/NetHarness.h"

namespace {

using namespace net;
using zarn::test::NetHarness;

struct Listener : ConnectionCallbacks, MatchmakingCallbacks {
    // Connection callbacks add a tag here and keep their payload in the other fields, so order and
    // content can be checked apart.
    std::vector<std::string> order;
    std::vector<FriendInfo> friends;
    Table authData;
    std::vector<std::string> regions;
    void OnConnectedToMaster() override { order.push_back("master"); }
    void OnDisconnected(DisconnectCause c) override {
        order.push_back(std::string("disconnected:") + ToString(c));
    }
    void OnRegionListReceived(const std::vector<std::string>& r) override {
        regions = r;
        order.push_back("regions");
    }
    void OnCustomAuthenticationResponse(const Table& data) override {
        authData = data;
        order.push_back("auth-response");
    }
    void OnCustomAuthenticationFailed(const std::string& m) override { order.push_back("auth-failed:" + m); }
    // Replaces the list and adds nothing to the order. An empty list thus serves as "no answer
    // yet" for the test that waits on it.
    void OnFriendListUpdate(const std::vector<FriendInfo>& f) override { friends = f; }
};

TEST(ConnectExtrasTest, FriendLookUpTellsWhoIsOnlineAndWhereButNotHiddenRooms) {
    NetHarness h(4);
    ASSERT_TRUE(h.ConnectAll());
    ASSERT_TRUE(h.CreateRoom(0, "Arena"));
    RoomOptions hidden;
    hidden.isVisible = false;
    ASSERT_TRUE(h.CreateRoom(1, "Secret", hidden));
    // Peer 3 checks a session the way the lobby does: with an empty user id of its own.
    h.Client(3).Disconnect();
    h.Client(3).SetAuthValues(AuthValues{CustomAuthenticationType::None, "", {}, {}});
    ASSERT_TRUE(h.Connect(3));
    Listener l;
    h.Client(3).AddCallbackTarget(&l);
    // An unknown id, an empty one and a repeated one are in the query on purpose; the answer must
    // have one entry for each id asked, in the same order.
    ASSERT_TRUE(h.Client(3).FindFriends({"user1", "user2", "user3", "nobody", "", "user1"}));
    ASSERT_TRUE(h.StepUntil([&] { return !l.friends.empty(); }));
    h.Client(3).RemoveCallbackTarget(&l);
    struct Expect {
        const char* id;
        bool online;
        const char* room;
    };
    // user2 sits in the hidden room, so it shows as online with no room, just like user3, who is
    // in none. The empty id counts as offline although the asker itself is connected with one. The
    // repeated user1 is answered twice.
    const Expect expected[] = {{"user1", true, "Arena"}, {"user2", true, ""}, {"user3", true, ""},
                               {"nobody", false, ""},    {"", false, ""},     {"user1", true, "Arena"}};
    // Asserted before the loop, which uses the same index for both lists.
    ASSERT_EQ(l.friends.size(), std::size(expected));
    for (std::size_t i = 0; i < l.friends.size(); ++i) {
        EXPECT_EQ(l.friends[i].userId, expected[i].id) << i;
        EXPECT_EQ(l.friends[i].isOnline, expected[i].online) << i;
        EXPECT_EQ(l.friends[i].room, expected[i].room) << i;
        // The room is a const char*, so it is made a string first; a plain comparison with ""
        // would compare pointers.
        EXPECT_EQ(l.friends[i].IsInRoom(), std::string(expected[i].room) != "") << i;
    }
    EXPECT_EQ(h.Client(3).FriendList().size(), l.friends.size());
}

TEST(ConnectExtrasTest, CustomAuthenticationAnswersOrRefusesBeforeTheConnectionIsReady) {
    NetHarness::Options o;
    o.peers = 2;
    // The hook has to be in the options before the harness is built from them.
    o.server.authenticate = [](const AuthRequest& r) {
        AuthResult result;
        if (!r.custom || r.parameters.Get<std::string>("token") != "good") {
            result.ok = false;
            result.message = "Unknown token.";
        } else {
            // What is put in here reaches the client as the table of
            // OnCustomAuthenticationResponse, where level 3 is checked.
            result.data.Set("level", Value(3));
        }
        return result;
    };
    NetHarness h(o);
    Listener good, bad;
    h.Client(0).AddCallbackTarget(&good);
    h.Client(1).AddCallbackTarget(&bad);
    h.Client(0).SetAuthValues(
        AuthValues{CustomAuthenticationType::Custom, "user1", Table{{"token", Value("good")}}, {}});
    h.Client(1).SetAuthValues(
        AuthValues{CustomAuthenticationType::Custom, "user2", Table{{"token", Value("stolen")}}, {}});
    // Each client is started by itself, because one of the two is meant to fail.
    h.Client(0).Connect();
    h.Client(1).Connect();
    // Waits for both outcomes at once, one client ready and the other closed, so neither sequence
    // is compared half done.
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(0).IsConnectedAndReady() && !h.Client(1).IsConnected(); }));
    EXPECT_EQ(good.order, (std::vector<std::string>{"auth-response", "master"}));
    EXPECT_EQ(good.authData.Get<std::int32_t>("level"), 3);
    // The message from the hook arrives before the disconnect, and "master" is missing: a refused
    // client does not become ready.
    EXPECT_EQ(bad.order, (std::vector<std::string>{"auth-failed:Unknown token.",
                                                   "disconnected:CustomAuthenticationFailed"}));
    EXPECT_EQ(h.Client(0).GetAuthValues().userId, "user1");
    h.Client(0).RemoveCallbackTarget(&good);
    h.Client(1).RemoveCallbackTarget(&bad);
}

TEST(ConnectExtrasTest, RegionsAreAFixedListAndUnknownCodesAreRefused) {
    NetHarness h(1);
    Listener l;
    h.Client(0).AddCallbackTarget(&l);
    const auto& regions = NetworkClient::Regions();
    // The size is asserted before the list is indexed.
    ASSERT_EQ(regions.size(), 13u);
    EXPECT_EQ(regions[3], "jp");
    EXPECT_EQ(regions[4], "au");
    {
        // The scope and the log capture end with this block, so they cover the refused call and
        // not the connect that follows.
        engine::World::Scope scope(h.World(0));
        engine::LogCapture log;
        // An unknown code is refused by the return value and a warning. It makes no callback: the
        // order compared below starts with "regions".
        EXPECT_FALSE(h.Client(0).ConnectToRegion("none"));
        EXPECT_TRUE(log.ContainsWarning("unknown region 'none'"));
    }
    EXPECT_FALSE(h.Client(0).IsConnected());
    ASSERT_TRUE(h.Client(0).ConnectToRegion("au"));
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(0).IsConnectedAndReady(); }));
    EXPECT_EQ(h.Client(0).CloudRegion(), "au");
    // The region list is delivered before the connection is ready.
    EXPECT_EQ(l.order, (std::vector<std::string>{"regions", "master"}));
    EXPECT_EQ(l.regions, regions);
    h.Client(0).Disconnect();
    ASSERT_TRUE(h.Connect(0));  // a plain connect names no region
    EXPECT_EQ(h.Client(0).CloudRegion(), "");
    h.Client(0).RemoveCallbackTarget(&l);
}

}  // namespace
