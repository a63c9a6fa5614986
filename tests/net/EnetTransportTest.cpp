// ENet transports on loopback: splitting, ordering, limits and how each kind of link end is reported.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "net/EnetTransport.h"
#include "net/Protocol.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;

// Builds one packet of count messages numbered from "from" upwards. The number travels in the
// target list, and the padding sets the size: PingPacket(300, 2000, 100) holds 300 to 2299, each
// with 100 bytes of filler.
std::vector<std::uint8_t> PingPacket(int from, int count, std::size_t padding = 0) {
    std::vector<std::vector<std::uint8_t>> messages;
    for (int i = 0; i < count; ++i) {
        // The target list must stay the fourth parameter, because Sequence reads the number back
        // from params[3].
        messages.push_back(EncodeMessage(MakeMessage(
            Op::RaiseEvent, {Value(static_cast<std::uint8_t>(1)), Value(std::string(padding, 'x')),
                             Value(static_cast<std::uint8_t>(0)), Value(IntArray{from + i}),
                             Value(static_cast<std::uint8_t>(0))})));
    }
    return EncodePacket(messages);
}

// The first int of each message's target list, in order, over any number of packets.
std::vector<int> Sequence(const std::vector<std::vector<std::uint8_t>>& packets) {
    std::vector<int> out;
    for (const auto& p : packets) {
        std::string why;
        auto messages = DecodePacket(p, DecodeLimits{}, why);
        EXPECT_TRUE(messages) << why;
        // An unreadable packet has already failed the test above; skipping it avoids using an
        // empty result.
        if (!messages) continue;
        for (const auto& m : *messages) out.push_back(m.params[3].TryGet<IntArray>()->at(0));
    }
    return out;
}

// The end is left out: Range(0, 3) gives 0, 1, 2.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i) v.push_back(i);
    return v;
}

TEST(EnetSplitTest, SplitsAtMessageBoundariesAndDropsWhatCannotFit) {
    int dropped = 0;
    auto small = PingPacket(0, 3);
    auto whole = SplitPacket(small, 1024, dropped);
    ASSERT_EQ(whole.size(), 1u);
    // A packet within the limit comes back as a single part with the same bytes.
    EXPECT_EQ(whole[0], small);

    auto many = PingPacket(0, 500, 100);  // about 60 KiB of messages
    auto parts = SplitPacket(many, 8 * 1024, dropped);
    EXPECT_EQ(dropped, 0);
    // About 60 KiB in parts of 8 KiB need around eight; asking for more than six leaves room for
    // the rough estimate.
    EXPECT_GT(parts.size(), 6u);
    for (const auto& p : parts) EXPECT_LE(p.size(), 8u * 1024);
    // Reading the parts in turn shows that nothing was lost, doubled or moved at the cuts.
    EXPECT_EQ(Sequence(parts), Range(0, 500));

    // One message too big for any packet between two that fit.
    std::vector<std::vector<std::uint8_t>> mixed;
    // The padding also serves as the message number, so the three are numbered 10, 5000 and 10.
    for (std::size_t pad : {10u, 5000u, 10u}) {
        auto one = PingPacket(static_cast<int>(pad), 1, pad);
        std::string why;
        auto m = DecodePacket(one, DecodeLimits{}, why);
        // Taken out of its own packet and encoded again, so that all three can be put together in
        // one.
        mixed.push_back(EncodeMessage((*m)[0]));
    }
    parts = SplitPacket(EncodePacket(mixed), 1024, dropped);
    EXPECT_EQ(dropped, 1);
    // Only the message with 5000 bytes of padding exceeds 1024, so both small ones survive,
    // including the one after it.
    EXPECT_EQ(Sequence(parts), (std::vector<int>{10, 10}));

    // Larger than the limit, so it cannot go through as one part, and it has no readable messages
    // to cut between.
    std::vector<std::uint8_t> junk(5000, 0xFF);
    EXPECT_TRUE(SplitPacket(junk, 1024, dropped).empty());
    EXPECT_GT(dropped, 0);
}

// A server and clients on loopback, pumped by hand.
class EnetLinkTest : public zarn::test::EngineTest {
protected:
    static EnetServerSettings QuickServer(int maxPeers = 8) {
        EnetServerSettings s;
        s.maxPeers = maxPeers;
        // Short timeouts let a lost link be reported within the three seconds that Pump waits; the
        // client settings use the same values.
        s.timeoutMinimumMs = 800;
        s.timeoutMaximumMs = 1500;
        return s;
    }
    static EnetClientSettings QuickClient(std::uint16_t port) {
        EnetClientSettings s;
        s.port = port;
        s.timeoutMinimumMs = 800;
        s.timeoutMaximumMs = 1500;
        return s;
    }
    // Events pile up here over several calls of Pump until a test clears them. There is one server
    // at most, so its events go into seen[0]; client i has its own in seen[i].
    struct Seen {
        std::vector<ServerTransportEvent> server;
        std::vector<TransportEvent> client;
    };
    // Pumps both sides until `done` or three seconds.
    template <class F>
    bool Pump(EnetServerTransport* server, std::vector<EnetClientTransport*> clients, std::vector<Seen>& seen,
              F done) {
        // At least one entry exists even without clients, because server events and many of the
        // conditions use seen[0]. Taking the largest size means that a call with fewer clients
        // drops nothing recorded earlier.
        seen.resize(std::max<std::size_t>({seen.size(), clients.size(), 1}));
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // The condition is checked before anything is polled, so one that already holds returns at
        // once. It runs again on every pass and may itself do work, such as servicing a raw host.
        while (!done()) {
            // Running out of time only returns false; the caller decides whether that is a
            // failure.
            if (std::chrono::steady_clock::now() > until) return false;
            ServerTransportEvent se;
            while (server && server->Poll(se)) seen[0].server.push_back(std::move(se));
            for (std::size_t i = 0; i < clients.size(); ++i) {
                TransportEvent ce;
                while (clients[i]->Poll(ce)) seen[i].client.push_back(std::move(ce));
            }
            // Sends what was queued while polling, before the short sleep.
            if (server) server->Flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static bool Has(const std::vector<TransportEvent>& events, TransportEvent::Type t) {
        return std::any_of(events.begin(), events.end(), [&](const auto& e) { return e.type == t; });
    }
    static int Count(const std::vector<ServerTransportEvent>& events, ServerTransportEvent::Type t) {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.type == t; }));
    }
};

TEST_F(EnetLinkTest, ReliableArrivesInOrderAndBigPacketsArriveSplit) {
    EnetServerTransport server(QuickServer());
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    EXPECT_NE(server.Port(), 0);
    // The settings are made after Start, when the server's real port is known.
    EnetClientTransport client(QuickClient(server.Port()));
    ASSERT_TRUE(client.Connect());
    std::vector<Seen> seen;
    // Waits for both ends, since one side can know of the link before the other.
    ASSERT_TRUE(
        Pump(&server, {&client}, seen, [&] { return client.IsConnected() && server.ConnectedPeers() == 1; }));
    ASSERT_TRUE(Has(seen[0].client, TransportEvent::Type::Connected));
    ASSERT_EQ(seen[0].server.at(0).type, ServerTransportEvent::Type::Connected);
    // The id in the Connected event is the handle for sending to this client and for asking its
    // address.
    const PeerId id = seen[0].server[0].peer;
    // Only the start is compared, since the port after it differs from run to run.
    EXPECT_EQ(server.PeerAddress(id).rfind("127.0.0.1:", 0), 0u);

    for (int i = 0; i < 300; ++i) {
        client.Send(Channel::Reliable, PingPacket(i, 1));
        // A flush after every tenth packet mixes sending one by one with sending in bunches.
        if (i % 10 == 0) client.Flush();
    }
    // The numbers go on from 300 to 2299, so both parts together must read as one run of 2300.
    client.Send(Channel::Reliable, PingPacket(300, 2000, 100));  // about 240 KiB: over the packet limit
    client.Flush();
    std::vector<std::vector<std::uint8_t>> got;
    ASSERT_TRUE(Pump(&server, {&client}, seen, [&] {
        for (auto& e : seen[0].server) {
            if (e.type == ServerTransportEvent::Type::Received) got.push_back(std::move(e.data));
        }
        // The packets were moved out above; left in the list, they would be taken again as empty
        // ones on the next pass.
        seen[0].server.clear();
        // "At least" also ends the wait if a message came twice, and the comparison below then
        // shows it.
        return Sequence(got).size() >= 2300;
    }));
    EXPECT_EQ(Sequence(got), Range(0, 2300));
    for (const auto& p : got) EXPECT_LE(p.size(), EnetLinkSettings{}.maxPacketBytes);

    // The other way, on the unreliable channel: sequenced, so whatever arrives is in order.
    seen.clear();
    // The events seen so far were cleared first, as the loop below expects the unreliable channel
    // on each one.
    for (int i = 0; i < 50; ++i) server.Send(id, Channel::Unreliable, PingPacket(i, 1));
    server.Flush();
    std::vector<std::vector<std::uint8_t>> unreliable;
    // The result is not checked, because packets may be lost here. Then the wait simply runs out,
    // and what did arrive has to be in order.
    Pump(&server, {&client}, seen, [&] { return seen[0].client.size() >= 50; });
    for (auto& e : seen[0].client) {
        EXPECT_EQ(e.channel, Channel::Unreliable);
        unreliable.push_back(e.data);
    }
    auto order = Sequence(unreliable);
    EXPECT_FALSE(order.empty());
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

TEST_F(EnetLinkTest, EveryWayALinkEndsIsReportedAsItsReason) {
    std::string error;
    {  // nobody answers: a plain UDP socket holds the port and stays silent
        ENetSocket silent = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
        ENetAddress local{};
        enet_address_set_host(&local, "127.0.0.1");
        // The address asks for port 0, so the system picks a free one, which is read back below
        // for the client.
        ASSERT_EQ(enet_socket_bind(silent, &local), 0);
        ENetAddress bound{};
        enet_socket_get_address(silent, &bound);
        EnetClientTransport client(QuickClient(bound.port));
        ASSERT_TRUE(client.Connect());
        std::vector<Seen> seen;
        ASSERT_TRUE(Pump(nullptr, {&client}, seen, [&] { return !seen[0].client.empty(); }));
        EXPECT_EQ(seen[0].client[0].type, TransportEvent::Type::Disconnected);
        // The link was never up, so the reason is Unreachable and not Timeout as in the last
        // block.
        EXPECT_EQ(seen[0].client[0].reason, LinkEndReason::Unreachable);
        enet_socket_destroy(silent);
    }
    // One place only. The next two blocks share this server, so the first of them must leave it
    // empty for the other.
    EnetServerTransport server(QuickServer(1));
    ASSERT_TRUE(server.Start(error)) << error;
    {  // the server is full
        EnetClientTransport first(QuickClient(server.Port())), second(QuickClient(server.Port()));
        ASSERT_TRUE(first.Connect());
        std::vector<Seen> seen;
        // The second client is pumped before it connects, which keeps its events in seen[1]
        // throughout.
        ASSERT_TRUE(Pump(&server, {&first, &second}, seen, [&] { return first.IsConnected(); }));
        ASSERT_TRUE(second.Connect());
        ASSERT_TRUE(Pump(&server, {&first, &second}, seen,
                         [&] { return Has(seen[1].client, TransportEvent::Type::Disconnected); }));
        EXPECT_EQ(seen[1].client.back().reason, LinkEndReason::ServerFull);
        EXPECT_TRUE(log().ContainsWarning("the server is full"));
        // The refused client never shows up as connected in the events given to the service.
        EXPECT_EQ(Count(seen[0].server, ServerTransportEvent::Type::Connected), 1);

        // The client closes: the server hears of it, the client gets no event.
        first.Disconnect();
        ASSERT_TRUE(Pump(&server, {&first}, seen, [&] { return server.ConnectedPeers() == 0; }));
        EXPECT_EQ(Count(seen[0].server, ServerTransportEvent::Type::Disconnected), 1);
        // The call made by this side is not reported back to it; the reason is kept for ends it
        // did not cause.
        TransportEvent e;
        EXPECT_FALSE(first.Poll(e));
    }
    {  // the server closes after what it sent
        EnetClientTransport client(QuickClient(server.Port()));
        ASSERT_TRUE(client.Connect());
        std::vector<Seen> seen;
        ASSERT_TRUE(Pump(&server, {&client}, seen, [&] { return server.ConnectedPeers() == 1; }));
        // The list is new in this block and the client has sent nothing, so its last event is the
        // Connected one.
        const PeerId id = seen[0].server.back().peer;
        server.Send(id, Channel::Reliable, PingPacket(7, 1));
        // Closing right after sending must not discard what is queued: the client has to see
        // Connected, Received and Disconnected, in that order.
        server.Close(id);
        server.Flush();
        ASSERT_TRUE(Pump(&server, {&client}, seen,
                         [&] { return Has(seen[0].client, TransportEvent::Type::Disconnected); }));
        // At least three events are needed before the second is read by index.
        ASSERT_GE(seen[0].client.size(), 3u);
        EXPECT_EQ(seen[0].client[1].type, TransportEvent::Type::Received);
        EXPECT_EQ(seen[0].client.back().reason, LinkEndReason::ClosedByRemote);
    }
    {  // the server vanishes without a word
        ENetAddress any{ENET_HOST_ANY, 0};
        // A raw ENet host is used because destroying it sends no goodbye, so the client is left
        // with silence.
        ENetHost* raw = enet_host_create(&any, 4, 2, 0, 0);
        ASSERT_NE(raw, nullptr);
        ENetAddress bound{};
        enet_socket_get_address(raw->socket, &bound);
        EnetClientTransport client(QuickClient(bound.port));
        ASSERT_TRUE(client.Connect());
        std::vector<Seen> seen;
        ENetEvent ev;
        ASSERT_TRUE(Pump(nullptr, {&client}, seen, [&] {
            // Pump does not know this host, so the condition services it, with 0 to return at
            // once; otherwise the handshake would not finish.
            enet_host_service(raw, &ev, 0);
            return client.IsConnected();
        }));
        enet_host_destroy(raw);
        ASSERT_TRUE(Pump(nullptr, {&client}, seen,
                         [&] { return Has(seen[0].client, TransportEvent::Type::Disconnected); }));
        // This link had been up, so its silent end is a Timeout.
        EXPECT_EQ(seen[0].client.back().reason, LinkEndReason::Timeout);
    }
}

TEST_F(EnetLinkTest, ForeignPeersAndOversizedPacketsAreRefused) {
    EnetServerTransport server(QuickServer());
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ENetHost* raw = enet_host_create(nullptr, 1, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    raw->maximumPacketSize = 8 * 1024 * 1024;  // the foreign side sends what it likes
    ENetAddress to{};
    enet_address_set_host(&to, "127.0.0.1");
    to.port = server.Port();
    // Takes all waiting events and keeps the type and data of the last one. ENet hands a received
    // packet to the caller, who has to destroy it.
    auto serviceRaw = [&](ENetEventType& last, enet_uint32& data) {
        ENetEvent e;
        while (enet_host_service(raw, &e, 0) > 0) {
            last = e.type;
            data = e.data;
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
    };
    ENetEventType last = ENET_EVENT_TYPE_NONE;
    enet_uint32 data = 0;
    // The last argument is the value sent with the connect request; 0 is not the one the server
    // asks for.
    ENetPeer* peer = enet_host_connect(raw, &to, 2, 0);  // no handshake value
    std::vector<Seen> seen;
    ASSERT_TRUE(Pump(&server, {}, seen, [&] {
        serviceRaw(last, data);
        return last == ENET_EVENT_TYPE_DISCONNECT;
    }));
    // The server's close code travels in the data of ENet's disconnect event, so the foreign side
    // can tell why it was turned away.
    EXPECT_EQ(data, static_cast<enet_uint32>(EnetCloseCode::Refused));
    EXPECT_TRUE(log().ContainsWarning("without this service's handshake"));
    EXPECT_EQ(server.ConnectedPeers(), 0u);

    // With the handshake, but a packet of 1 MiB: it never reaches the service; the link survives.
    last = ENET_EVENT_TYPE_NONE;
    // This host has a single peer slot, which is free again after the disconnect above.
    peer = enet_host_connect(raw, &to, 2, kEnetConnectMagic);
    ASSERT_TRUE(Pump(&server, {}, seen, [&] {
        serviceRaw(last, data);
        return last == ENET_EVENT_TYPE_CONNECT && server.ConnectedPeers() == 1;
    }));
    std::vector<std::uint8_t> huge(1024 * 1024, 1);
    // ENet keeps order within each channel, so the huge packet goes on channel 0 and the small one
    // on channel 1, where it need not wait.
    enet_peer_send(peer, 0, enet_packet_create(huge.data(), huge.size(), ENET_PACKET_FLAG_RELIABLE));
    auto small = PingPacket(1, 1);
    enet_peer_send(peer, 1, enet_packet_create(small.data(), small.size(), 0));
    enet_host_flush(raw);
    // Empties the record but keeps one entry, since the condition below reads seen[0].
    seen.assign(1, {});
    Pump(&server, {}, seen, [&] {
        serviceRaw(last, data);
        return Count(seen[0].server, ServerTransportEvent::Type::Received) > 0;
    });
    // Whatever the wait collected, nothing handed to the service may be larger than the packet
    // limit.
    for (const auto& e : seen[0].server) EXPECT_LE(e.data.size(), EnetLinkSettings{}.maxPacketBytes);
    enet_host_destroy(raw);
}

}  // namespace
