// Chat service, client and server together over an in-memory link: states, channels and history,
// limits, private messages, status to followers, and the friend-room look-up.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "net/ChatClient.h"
#include "net/ChatServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;

// One chat server and any number of links to it, pumped by hand; the clock moves only when told.
class ChatHub : public PacketSink {
public:
    explicit ChatHub(ChatSettings settings) : server(std::move(settings)) {}

    // One client's end of the in-memory link. It keeps a reference to the hub and calls it from
    // its destructor, so the hub must outlive every link.
    class Link final : public ClientTransport {
    public:
        explicit Link(ChatHub& hub) : hub_(hub) {}
        ~Link() override { Disconnect(); }
        bool Connect() override {
            // Ids start at 1, which leaves 0 to mean not connected, and each Connect takes a fresh
            // one. The client learns of the connection only when it polls the event queued below.
            id_ = hub_.nextPeer_++;
            hub_.links_[id_] = this;
            hub_.server.OnPeerConnected(id_);
            Push(TransportEvent::Type::Connected, {});
            return true;
        }
        // Closing from the client's side tells the server at once and discards whatever was still
        // unread, so no Disconnected event follows. A second call does nothing, which lets the
        // destructor call it after an explicit close.
        void Disconnect() override {
            if (!id_) return;
            hub_.server.OnPeerDisconnected(id_);
            hub_.links_.erase(id_);
            id_ = 0;
            inbox_.clear();
        }
        void Send(Channel, std::vector<std::uint8_t> packet) override {
            // Packets wait in the hub until the next Pump, in the order they were sent whatever
            // their channel. On an unconnected link they are dropped silently.
            if (id_) hub_.toServer_.emplace_back(id_, std::move(packet));
        }
        // Hands out one event per call, oldest first, and false once the inbox is empty.
        bool Poll(TransportEvent& out) override {
            if (inbox_.empty()) return false;
            out = std::move(inbox_.front());
            inbox_.pop_front();
            return true;
        }
        // Clients and server read the same clock, so moving the hub's time moves it for both sides
        // together.
        double Now() const override { return hub_.now; }
        void Push(TransportEvent::Type type, std::vector<std::uint8_t> data) {
            TransportEvent e;
            e.type = type;
            e.reason = LinkEndReason::ClosedByRemote;
            e.data = std::move(data);
            inbox_.push_back(std::move(e));
        }

    private:
        ChatHub& hub_;
        PeerId id_ = 0;
        std::deque<TransportEvent> inbox_;
    };

    void Pump() {
        // The time is set before any packet is handled, so that the rate limits judge the whole
        // batch by the current clock.
        server.SetTime(now);
        // The queue is taken over and cleared before the packets are handled, so anything sent
        // meanwhile waits for the next Pump and does not disturb this loop.
        auto batch = std::move(toServer_);
        toServer_.clear();
        for (auto& [id, packet] : batch) {
            // A sender may have closed its link, or been closed by the server, after queueing the
            // packet. Its id is then no longer in the map and the packet is dropped.
            if (links_.count(id)) server.OnPacket(id, packet);
        }
        server.Update();
        // Flush sends the server's output back through SendPacket and ClosePeer below, which put
        // it into the inboxes for the clients' next poll.
        server.Flush(*this);
    }
    void SendPacket(PeerId peer, Channel, std::vector<std::uint8_t> packet) override {
        auto it = links_.find(peer);
        if (it != links_.end()) it->second->Push(TransportEvent::Type::Received, std::move(packet));
    }
    // The event goes behind packets already in the inbox, so a refusal sent just before the close
    // is still read first. The link keeps its id until the client disconnects, but the hub no
    // longer passes its packets on.
    void ClosePeer(PeerId peer) override {
        auto it = links_.find(peer);
        if (it == links_.end()) return;
        it->second->Push(TransportEvent::Type::Disconnected, {});
        links_.erase(it);
    }

    ChatServer server;
    double now = 0;

private:
    PeerId nextPeer_ = 1;
    // The links are not owned here. Each one takes itself out when it disconnects, so no pointer
    // is left to a destroyed link.
    std::map<PeerId, Link*> links_;
    std::vector<std::pair<PeerId, std::vector<std::uint8_t>>> toServer_;
};

// Keeps what the client reports as plain text and lists, so that tests can compare whole
// sequences. Strings inside a Value appear in quotes, as in lobby|bob|"hello".
struct Recorder : ChatListener {
    std::vector<ChatState> states;
    std::vector<std::string> notes, lines, privates, statuses;
    std::vector<std::vector<std::string>> subscribed, unsubscribed;
    std::vector<ChatFriendRoom> rooms;
    int connected = 0, disconnected = 0;
    void DebugReturn(DebugLevel, const std::string& m) override { notes.push_back(m); }
    void OnConnected() override { ++connected; }
    void OnDisconnected() override { ++disconnected; }
    void OnChatStateChange(ChatState s) override { states.push_back(s); }
    void OnGetMessages(const std::string& c, const std::vector<std::string>& senders,
                       const std::vector<Value>& messages) override {
        // Senders and messages run in parallel, so one index names both, and a batch becomes one
        // line per message.
        for (std::size_t i = 0; i < messages.size(); ++i)
            lines.push_back(c + "|" + senders[i] + "|" + messages[i].ToString());
    }
    void OnPrivateMessage(const std::string& sender, const Value& m, const std::string& channel) override {
        // The channel comes first and the sender second, as in bob:alice|alice|"psst", so the
        // receiver's own name for the channel is checked as well.
        privates.push_back(channel + "|" + sender + "|" + m.ToString());
    }
    void OnSubscribed(const std::vector<std::string>& c, const std::vector<bool>&) override {
        subscribed.push_back(c);
    }
    void OnUnsubscribed(const std::vector<std::string>& c) override { unsubscribed.push_back(c); }
    void OnStatusUpdate(const std::string& user, int status, bool gotMessage, const Value& m) override {
        // The message is added only when one came with the update: bob=2 for a bare status,
        // bob=6:"in a match" with text.
        statuses.push_back(user + "=" + std::to_string(status) + (gotMessage ? ":" + m.ToString() : ""));
    }
    void OnFriendRooms(const std::vector<ChatFriendRoom>& f) override { rooms = f; }
    // Looks for a part of the text in all notes so far, so a test need not know the full wording
    // or when the note arrived.
    bool Noted(const std::string& fragment) const {
        return std::any_of(notes.begin(), notes.end(),
                           [&](const auto& n) { return n.find(fragment) != std::string::npos; });
    }
};

class ChatTest : public zarn::test::EngineTest {
protected:
    // The client is built with events as its listener. Members are destroyed in reverse order, so
    // events stands first and outlives the client.
    struct User {
        Recorder events;
        std::unique_ptr<ChatClient> client;
    };
    static ChatSettings Settings() {
        ChatSettings s;
        s.appVersion = "1.0";
        return s;
    }
    // A test with its own settings calls this before its first Add. Replacing the hub once users
    // exist would leave their links pointing at the old one.
    void MakeHub(ChatSettings s = Settings()) { hub_ = std::make_unique<ChatHub>(std::move(s)); }
    // Connect is expected to succeed even for users the server will refuse, because the refusal
    // arrives later with the packets. The returned reference stays valid as more users join, since
    // the list holds pointers.
    User& Add(const std::string& id, const std::string& version = "1.0") {
        if (!hub_) MakeHub();
        auto u = std::make_unique<User>();
        u->client = std::make_unique<ChatClient>(u->events);
        u->client->SetTransport(std::make_unique<ChatHub::Link>(*hub_));
        EXPECT_TRUE(
            u->client->Connect("app", version, AuthValues{CustomAuthenticationType::None, id, {}, {}}));
        users_.push_back(std::move(u));
        // The user is in the list before this call, so its own connection is carried through here
        // and callers get a user already accepted or refused.
        Step();
        return *users_.back();
    }
    // In each round the clients send and read, then the hub delivers. The extra Service at the end
    // lets them read what the last Pump brought, so two rounds give three client passes around two
    // deliveries.
    void Step(int n = 2) {
        for (int i = 0; i < n; ++i) {
            for (auto& u : users_) u->client->Service();
            hub_->Pump();
        }
        for (auto& u : users_) u->client->Service();
    }
    // Declared before the users so that it is destroyed after them: their links still call the hub
    // when they close.
    std::unique_ptr<ChatHub> hub_;
    std::vector<std::unique_ptr<User>> users_;
};

TEST_F(ChatTest, ConnectionGoesThroughNumberedStatesAndRefusalsCarryTheirCause) {
    User& alice = Add("alice");
    // The whole list is compared, so a missing, repeated or additional state would fail.
    EXPECT_EQ(alice.events.states,
              (std::vector<ChatState>{ChatState::ConnectingToFrontEnd, ChatState::ConnectedToFrontEnd}));
    EXPECT_EQ(static_cast<int>(ChatState::ConnectedToFrontEnd), 7);
    EXPECT_EQ(alice.events.connected, 1);
    EXPECT_TRUE(alice.client->CanChat());

    struct Case {
        const char* userId;
        const char* version;
        ChatDisconnectCause cause;
    };
    // Each case breaks one rule: a name already online, a version other than the server's 1.0, and
    // a colon in the user id. The colon separates the two names of a private channel, as in
    // bob:alice.
    for (const Case& c : {Case{"alice", "1.0", ChatDisconnectCause::UserIdInUse},
                          Case{"bob", "0.9", ChatDisconnectCause::InvalidVersion},
                          Case{"a:b", "1.0", ChatDisconnectCause::InvalidUserId}}) {
        User& u = Add(c.userId, c.version);
        EXPECT_EQ(u.client->State(), ChatState::Disconnected) << c.userId;
        EXPECT_EQ(u.client->DisconnectedCause(), c.cause) << c.userId;
        // A refused user hears of the end exactly once and is never told that it was connected.
        EXPECT_EQ(u.events.connected, 0);
        EXPECT_EQ(u.events.disconnected, 1);
    }
    EXPECT_TRUE(alice.client->CanChat());  // nobody could push the connected user out
    EXPECT_EQ(hub_->server.UserCount(), 1u);

    alice.client->Disconnect();
    // No Step runs after Disconnect, so both last states and the cause must be set within the
    // call.
    EXPECT_EQ(alice.events.states.back(), ChatState::Disconnected);
    EXPECT_EQ(alice.events.states[alice.events.states.size() - 2], ChatState::Disconnecting);
    EXPECT_EQ(alice.client->DisconnectedCause(), ChatDisconnectCause::DisconnectByClientLogic);
    EXPECT_FALSE(alice.client->PublishMessage("lobby", Value("late")));
}

TEST_F(ChatTest, ChannelsKeepTheirHistoryAndStampTheSender) {
    ChatSettings s = Settings();
    // Six messages are sent against a history of four, so m1 and m2 fall out and m3 to m6 remain
    // for those who join later.
    s.historyLength = 4;
    MakeHub(s);
    User& alice = Add("alice");
    alice.client->Subscribe({"lobby"});
    Step();
    for (int i = 1; i <= 6; ++i) alice.client->PublishMessage("lobby", Value("m" + std::to_string(i)));
    Step();
    EXPECT_EQ(alice.events.lines.size(), 6u);  // the publisher hears itself
    User& bob = Add("bob");
    User& carol = Add("carol");
    // Bob asks for the last three of the four kept messages, and Carol's -1 asks for everything
    // kept.
    bob.client->Subscribe({"lobby"}, 3);
    // The bad name travels in the same request as a good one, and its refusal must not cost Carol
    // the lobby.
    carol.client->Subscribe({"lobby", "bad:name"}, -1);
    Step();
    EXPECT_EQ(bob.events.lines,
              (std::vector<std::string>{"lobby|alice|\"m4\"", "lobby|alice|\"m5\"", "lobby|alice|\"m6\""}));
    EXPECT_EQ(carol.events.lines.size(), 4u);  // all kept: the last four
    EXPECT_EQ(carol.client->FindChannel("lobby")->ToStringMessages(),
              "alice: m3\nalice: m4\nalice: m5\nalice: m6\n");
    EXPECT_EQ(carol.client->FindChannel("bad:name"), nullptr);
    EXPECT_TRUE(carol.events.Noted("Channel name 'bad:name' refused"));

    bob.client->PublishMessage("lobby", Value("hello"));
    carol.client->PublishMessage("elsewhere", Value("nobody hears"));
    Step();
    // Carol's last line is Bob's as well, so her own message to a channel she had not joined
    // reached nobody, herself included.
    for (User* u : {&alice, &bob, &carol}) EXPECT_EQ(u->events.lines.back(), "lobby|bob|\"hello\"");
    EXPECT_TRUE(carol.events.Noted("Not subscribed to channel 'elsewhere'"));

    // The channel Bob was never in is left out of the answer, so just the lobby is reported.
    bob.client->Unsubscribe({"lobby", "never"});
    Step();
    EXPECT_EQ(bob.events.unsubscribed, (std::vector<std::vector<std::string>>{{"lobby"}}));
    EXPECT_EQ(bob.client->FindChannel("lobby"), nullptr);
    const auto before = bob.events.lines.size();
    alice.client->PublishMessage("lobby", Value("after"));
    Step();
    EXPECT_EQ(bob.events.lines.size(), before);
    // Alice and Carol remain after Bob has left.
    EXPECT_EQ(hub_->server.SubscriberCount("lobby"), 2u);
}

TEST_F(ChatTest, LongAndTooFrequentMessagesAreRefused) {
    ChatSettings s = Settings();
    s.maxMessageBytes = 64;
    s.messageBurst = 5;
    s.messagesPerSecond = 2;
    MakeHub(s);
    User& alice = Add("alice");
    alice.client->Subscribe({"lobby"});
    Step();
    // The long text is refused for its size and uses up none of the burst, since five of the short
    // messages after it still get through.
    alice.client->PublishMessage("lobby", Value(std::string(100, 'x')));
    // The clock stands still, so nothing is refilled: of eight messages the burst lets five pass
    // and three are refused.
    for (int i = 0; i < 8; ++i) alice.client->PublishMessage("lobby", Value(i));
    Step();
    EXPECT_TRUE(alice.events.Noted("over the limit of 64"));
    EXPECT_EQ(alice.events.lines.size(), 5u);
    EXPECT_TRUE(alice.events.Noted("Too many messages"));
    hub_->now += 1.0;  // two more
    // One second at 2 per second allows two of these three, which brings the total from 5 to 7.
    for (int i = 0; i < 3; ++i) alice.client->PublishMessage("lobby", Value(i));
    Step();
    EXPECT_EQ(alice.events.lines.size(), 7u);
}

// Each side names the channel with its own user first: the same message lies in bob:alice for Bob
// and in alice:bob for Alice.
TEST_F(ChatTest, PrivateMessagesLandInChannelsNamedByBothUsers) {
    User& alice = Add("alice");
    User& bob = Add("bob");
    alice.client->SendPrivateMessage("bob", Value("psst"));
    // Sender and receiver are the same user here, yet the message must appear once and not twice.
    alice.client->SendPrivateMessage("alice", Value("note to self"));
    alice.client->SendPrivateMessage("nobody", Value("lost"));
    // Encryption is turned down by the client itself, so the call returns false at once. An
    // unknown receiver, in contrast, is reported by a note after the Step.
    EXPECT_FALSE(alice.client->SendPrivateMessage("bob", Value("secret"), true));
    Step();
    EXPECT_EQ(bob.events.privates, std::vector<std::string>{"bob:alice|alice|\"psst\""});
    EXPECT_EQ(alice.events.privates,
              (std::vector<std::string>{"alice:bob|alice|\"psst\"", "alice:alice|alice|\"note to self\""}));
    ASSERT_NE(bob.client->FindChannel("bob:alice", true), nullptr);
    EXPECT_EQ(bob.client->GetPrivateChannelNameByUser("alice"), "bob:alice");
    EXPECT_TRUE(alice.events.Noted("User 'nobody' is not online"));
    EXPECT_TRUE(alice.events.Noted("Encrypted private messages are not available"));
    // Removing the channel takes effect at once on Bob's client, without a Step.
    EXPECT_TRUE(bob.client->RemovePrivateChannel("bob:alice"));
    EXPECT_EQ(bob.client->FindChannel("bob:alice"), nullptr);
}

TEST_F(ChatTest, StatusGoesToFollowersAndFriendRoomsComeFromTheRoomService) {
    ChatSettings s = Settings();
    // Stands in for the room service: it answers one entry per id asked for, in the same order,
    // and places just Bob in a room.
    s.findUsers = [](const std::vector<std::string>& ids) {
        std::vector<UserPresence> out;
        for (const auto& id : ids) out.push_back(id == "bob" ? UserPresence{true, "Arena"} : UserPresence{});
        return out;
    };
    MakeHub(s);
    User& alice = Add("alice");
    User& carol = Add("carol");
    alice.client->AddFriends({"bob", "alice", "dave"});  // oneself is not a friend
    Step();
    // Both friends are reported as offline right after being added, which gives the list a known
    // start for the changes below.
    EXPECT_EQ(alice.events.statuses, (std::vector<std::string>{"bob=0", "dave=0"}));
    User& bob = Add("bob");
    bob.client->SetOnlineStatus(ChatUserStatus::Playing, Value("in a match"));
    Step();
    bob.client->SetOnlineStatus(ChatUserStatus::Invisible);
    Step();
    // Bob's connection alone gives bob=2. Going invisible reaches his followers as a plain 0, the
    // same as being offline, so the status does not give him away.
    EXPECT_EQ(alice.events.statuses,
              (std::vector<std::string>{"bob=0", "dave=0", "bob=2", "bob=6:\"in a match\"", "bob=0"}));
    EXPECT_TRUE(carol.events.statuses.empty());  // not a follower

    bob.client->SetOnlineStatus(ChatUserStatus::Away);
    Step();
    alice.client->FindFriendRooms();
    Step();
    // The answer has one entry per friend, in the order they were added. The status comes from the
    // chat and the room from the look-up set above, so Bob's entry joins the two.
    ASSERT_EQ(alice.events.rooms.size(), 2u);
    EXPECT_EQ(alice.events.rooms[0].userId, "bob");
    EXPECT_EQ(alice.events.rooms[0].status, ChatUserStatus::Away);
    EXPECT_EQ(alice.events.rooms[0].room, "Arena");
    EXPECT_EQ(alice.events.rooms[1].userId, "dave");
    EXPECT_FALSE(alice.events.rooms[1].online);

    bob.client->Disconnect();
    Step();
    EXPECT_EQ(alice.events.statuses.back(), "bob=0");
    alice.client->RemoveFriends({"bob"});
    Step();
    // Counted after the removal has gone through. Bob's return would add another bob=2 if Alice
    // were still following him.
    const auto seen = alice.events.statuses.size();
    Add("bob");
    EXPECT_EQ(alice.events.statuses.size(), seen);
}

}  // namespace
