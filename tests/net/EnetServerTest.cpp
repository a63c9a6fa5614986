// The UDP server: room and chat connections on one port, silent connections, shutdown notices.
#include <gtest/gtest.h>

#include "net/ChatClient.h"
#include "tests/net/UdpHarness.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;
using zarn::test::UdpHarness;

struct ChatLog : ChatListener {
    std::vector<ChatState> states;
    std::vector<std::string> lines;
    int disconnects = 0;
    void OnChatStateChange(ChatState s) override { states.push_back(s); }
    void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                       const std::vector<Value>& messages) override {
        // The two lists run in parallel: senders[i] wrote messages[i]. The text "hi" from user1
        // becomes "lobby/user1: hi".
        for (std::size_t i = 0; i < messages.size(); ++i) {
            lines.push_back(channel + "/" + senders[i] + ": " + messages[i].Get<std::string>());
        }
    }
    void OnDisconnected() override { ++disconnects; }
};

class EnetServerTest : public zarn::test::EngineTest {};

TEST_F(EnetServerTest, RoomAndChatConnectionsShareThePortAndHearTheShutdown) {
    UdpHarness h(2);
    ASSERT_TRUE(h.Started()) << h.Error();
    ASSERT_TRUE(h.StartRoom("r"));

    // Declared before the chat client, so it is destroyed after the client that reports to it.
    ChatLog log;
    ChatClient chat(log);
    // The same settings as the room clients use, so chat goes to the same port.
    chat.SetTransport(std::make_unique<EnetClientTransport>(h.ClientSettings()));
    // The chat id is proven with the ticket the room service gave the same client.
    ASSERT_TRUE(
        chat.Connect("app", "zarn-udp",
                     AuthValues{CustomAuthenticationType::None, "user1", {}, h.Client(0).ChatTicket()}));
    // The harness does not know this chat client, so each wait has to call Service itself or chat
    // would stand still.
    ASSERT_TRUE(h.StepUntil([&] {
        chat.Service();
        return chat.CanChat();
    }));
    chat.Subscribe({"lobby"});
    // The subscription must be in place before the message is published, since the sender reads it
    // back as a subscriber.
    ASSERT_TRUE(h.StepUntil([&] {
        chat.Service();
        return chat.FindChannel("lobby") != nullptr;
    }));
    chat.PublishMessage("lobby", Value("hi"));
    ASSERT_TRUE(h.StepUntil([&] {
        chat.Service();
        return !log.lines.empty();
    }));
    EXPECT_EQ(log.lines, std::vector<std::string>{"lobby/user1: hi"});
    EXPECT_EQ(h.Server().Chat().UserCount(), 1u);
    EXPECT_EQ(h.Server().Rooms().PeerCount(), 2u);  // the chat connection is not a room peer
    EXPECT_EQ(h.Server().Rooms().ActivePlayerCount("r"), 2);

    // The call runs on this thread, so the clients can read the notice only in the wait that
    // follows.
    h.Server().Shutdown("The server is shutting down.", 100);  // nobody answers while it waits
    ASSERT_TRUE(h.StepUntil([&] {
        chat.Service();
        return !h.Client(0).IsConnected() && !h.Client(1).IsConnected() && !chat.CanChat();
    }));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(h.Client(i).LastDisconnectCause(), DisconnectCause::DisconnectByServerLogic) << i;
    }
    EXPECT_EQ(chat.DisconnectedCause(), ChatDisconnectCause::DisconnectByServerLogic);
    // The full list of states shows one clean path with a single Disconnected at its end, matched
    // by the one OnDisconnected call below.
    EXPECT_EQ(log.states, (std::vector<ChatState>{ChatState::ConnectingToFrontEnd,
                                                  ChatState::ConnectedToFrontEnd, ChatState::Disconnected}));
    EXPECT_EQ(log.disconnects, 1);
}

TEST_F(EnetServerTest, SilentConnectionsAreClosedAndFullServersRefuseWithTheirCause) {
    UdpHarness::Options o;
    o.peers = 2;
    // Short, so that the silent connection is closed within the wait.
    o.server.helloTimeout = 0.3;
    // With one place, the first client fills the server and the second must be refused.
    o.server.transport.maxPeers = 1;
    UdpHarness h(o);
    ASSERT_TRUE(h.Started()) << h.Error();
    ASSERT_TRUE(h.Client(0).Connect());
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(0).IsConnectedAndReady(); }));
    ASSERT_TRUE(h.Client(1).Connect());
    ASSERT_TRUE(h.StepUntil([&] { return !h.Client(1).IsConnected(); }));
    EXPECT_EQ(h.Client(1).LastDisconnectCause(), DisconnectCause::MaxCcuReached);

    // Gives up the only place, so that the silent connection can take it.
    h.Client(0).Disconnect();
    // A bare transport makes the link but sends no message over it, which is the case the hello
    // timeout is for.
    EnetClientTransport silent(h.ClientSettings());
    ASSERT_TRUE(silent.Connect());
    bool ended = false;
    ASSERT_TRUE(h.StepUntil([&] {
        // Each pass empties the queue, and "ended" stays true once set, whatever event comes after
        // the disconnect.
        TransportEvent e;
        while (silent.Poll(e)) ended = ended || e.type == TransportEvent::Type::Disconnected;
        return ended;
    }));
    // A refusal for lack of room would also end in a disconnect, so the warning is what shows that
    // silence was the cause.
    EXPECT_TRUE(log().ContainsWarning("sent nothing"));
}

}  // namespace
