// Attacks on the server over UDP from raw peers beside a real client: junk floods, slot exhaustion,
// room floods, instantiation floods and oversized properties. Each is refused or bounded, the server's
// state stays within its bounds, and the real client keeps being served (pings answered, joins work).
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "tests/net/UdpHarness.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;
using engine::Quat;
using engine::Vec3;
using zarn::test::UdpHarness;

std::vector<std::uint8_t> Packet(Op op, std::vector<Value> params) {
    return EncodePacket({EncodeMessage(MakeMessage(op, std::move(params)))});
}

// Heap in use by this process (server and clients together), in MiB. Under AddressSanitizer freed
// blocks sit in its quarantine, so resident size says little; its own count of live bytes is used.
double HeapMiB() {
#if defined(__SANITIZE_ADDRESS__)
    const double bytes = static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    const double bytes = static_cast<double>(mallinfo2().uordblks);
#endif
    return bytes / (1024.0 * 1024.0);
}

// A hand-driven peer over its own link: says what it likes, counts what comes back.
struct RawPeer {
    explicit RawPeer(const EnetClientSettings& s) : link(s) { link.Connect(); }
    void Send(const std::vector<std::uint8_t>& bytes, Channel c = Channel::Reliable) {
        link.Send(c, bytes);
        link.Flush();
    }
    void Drain() {
        TransportEvent e;
        while (link.Poll(e)) {
            if (e.type == TransportEvent::Type::Disconnected) ended = true;
            if (e.type != TransportEvent::Type::Received) continue;
            std::string why;
            if (auto ms = DecodePacket(e.data, DecodeLimits{}, why)) {
                for (auto& m : *ms) {
                    pongs += m.op == static_cast<std::uint8_t>(Op::Pong);
                    failures += m.op == static_cast<std::uint8_t>(Op::OperationFailed);
                    joined += m.op == static_cast<std::uint8_t>(Op::JoinedRoom);
                }
            }
        }
    }
    EnetClientTransport link;
    bool ended = false;
    int pongs = 0, failures = 0, joined = 0;
};

class ServerAttackTest : public zarn::test::EngineTest {
protected:
    // The harness's real client plus a ping probe; `attack` runs once per frame for `seconds`.
    struct Served {
        int pingsSent = 0, pongs = 0;
        double peakGrowthMiB = 0, afterGrowthMiB = 0;
    };
    Served RunBeside(UdpHarness& h, double seconds, const std::function<void()>& attack) {
        RawPeer probe(h.ClientSettings());
        EXPECT_TRUE(h.StepUntil([&] {
            probe.Drain();
            return probe.link.IsConnected();
        }));
        probe.Send(Packet(Op::Hello, {Value("zarn-udp"), Value("Probe"), Value("probe")}));
        Served s;
        const double base = HeapMiB();
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int frame = 0; std::chrono::steady_clock::now() < until; ++frame) {
            attack();
            if (frame % 5 == 0) {
                probe.Send(Packet(Op::Ping, {Value(1.0 * frame)}), Channel::Unreliable);
                ++s.pingsSent;
            }
            h.Step();
            probe.Drain();
            s.peakGrowthMiB = std::max(s.peakGrowthMiB, HeapMiB() - base);
        }
        h.StepUntil([&] { return false; }, 0.3);  // let the last answers arrive
        probe.Drain();
        s.pongs = probe.pongs;
        s.afterGrowthMiB = HeapMiB() - base;
        std::printf(
            "  served beside the attack: %d of %d pings answered, heap +%.1f MiB at peak, +%.1f after\n",
            s.pongs, s.pingsSent, s.peakGrowthMiB, s.afterGrowthMiB);
        return s;
    }
    // The real client can still make and join rooms.
    static bool StillServed(UdpHarness& h, const std::string& room) {
        if (!h.Client(0).IsConnectedAndReady() && !h.ConnectAll()) return false;
        if (!h.Client(0).CreateRoom(room)) return false;
        return h.StepUntil([&] { return h.Client(0).InRoom(); });
    }
};

// What the server may hold on account of one attack: its bounds allow a few MiB for these (rooms and
// their caches, peer queues); the rest is slack for the clients' own traffic.
constexpr double kMemoryBoundMiB = 16;

TEST_F(ServerAttackTest, JunkFloodIsCutOffAndTheRealClientIsServed) {
    UdpHarness h(1);
    ASSERT_TRUE(h.Started()) << h.Error();
    ASSERT_TRUE(h.ConnectAll());
    std::vector<std::unique_ptr<RawPeer>> junk;
    for (int i = 0; i < 4; ++i) junk.push_back(std::make_unique<RawPeer>(h.ClientSettings()));
    ASSERT_TRUE(h.StepUntil([&] {
        for (auto& j : junk) j->Drain();
        return std::all_of(junk.begin(), junk.end(), [](auto& j) { return j->link.IsConnected(); });
    }));
    log().Clear();
    const std::vector<std::uint8_t> bad{0xFF, 0x13, 0x37, 0x00, 0x42, 0x01};
    int sent = 0;
    const Served s = RunBeside(h, 2.0, [&] {
        for (auto& j : junk) {
            for (int k = 0; k < 50 && !j->ended; ++k, ++sent) j->link.Send(Channel::Unreliable, bad);
            j->link.Flush();
            j->Drain();
        }
    });
    std::printf("  junk: %d packets sent, %d warning lines\n", sent, log().Count(engine::LogLevel::Warning));
    for (auto& j : junk) EXPECT_TRUE(j->ended) << "a peer that only sends junk is disconnected";
    EXPECT_TRUE(log().ContainsWarning("malformed packets"));
    EXPECT_LE(log().Count(engine::LogLevel::Warning), 4 * (h.Server().Rooms().Settings().warningBurst + 2));
    EXPECT_GE(s.pongs, s.pingsSent * 9 / 10);
    EXPECT_LT(s.peakGrowthMiB, kMemoryBoundMiB);
    EXPECT_EQ(h.Server().Rooms().PeerCount(), 2u);  // the real client and the probe
    EXPECT_TRUE(StillServed(h, "after-junk"));
}

// Many tiny packets within one tick, each well-formed: ENet's byte bound never notices them, the
// per-peer packet bound does, and the flood ends with its sender.
TEST_F(ServerAttackTest, APacketFloodWithinOneTickDisconnectsItsSender) {
    UdpHarness::Options o;
    o.peers = 1;
    o.server.transport.maxPacketsPerPeerPerPump = 200;
    UdpHarness h(o);
    ASSERT_TRUE(h.Started()) << h.Error();
    ASSERT_TRUE(h.ConnectAll());
    RawPeer flood(h.ClientSettings());
    ASSERT_TRUE(h.StepUntil([&] {
        flood.Drain();
        return flood.link.IsConnected();
    }));
    flood.Send(Packet(Op::Hello, {Value("zarn-udp"), Value("Flood"), Value("flood")}));
    h.Step(3);
    const Served s = RunBeside(h, 1.0, [&] {
        if (flood.ended) return;
        for (int i = 0; i < 400; ++i)
            flood.link.Send(Channel::Unreliable, Packet(Op::Ping, {Value(1.0 * i)}));
        flood.link.Flush();
        flood.Drain();
    });
    EXPECT_TRUE(flood.ended);
    EXPECT_GE(h.Server().Transport().FloodDisconnects(), 1u);
    EXPECT_GE(s.pongs, s.pingsSent * 9 / 10);
    EXPECT_LT(s.peakGrowthMiB, kMemoryBoundMiB);
    EXPECT_TRUE(StillServed(h, "after-the-flood"));
}

TEST_F(ServerAttackTest, ConnectionsFromOneAddressCannotTakeTheSlots) {
    UdpHarness::Options o;
    o.peers = 1;
    o.server.helloTimeout = 1.0;
    o.server.transport.maxPeers = 128;  // ENet slots for every attempt, so each is answered
    UdpHarness h(o);
    ASSERT_TRUE(h.Started()) << h.Error();
    // A hundred links from one socket on another loopback address, each sending one junk byte.
    ENetAddress from{};
    enet_address_set_host(&from, "127.0.0.2");
    ENetHost* raw = enet_host_create(&from, 100, 2, 0, 0);
    ASSERT_NE(raw, nullptr);
    ENetAddress to{};
    enet_address_set_host(&to, "127.0.0.1");
    to.port = h.Server().Port();
    for (int i = 0; i < 100; ++i) ASSERT_NE(enet_host_connect(raw, &to, 2, kEnetConnectMagic), nullptr);
    int connected = 0, refused = 0, closedAfter = 0;
    auto serviceRaw = [&] {
        ENetEvent e;
        while (enet_host_service(raw, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) {
                ++connected;
                const std::uint8_t one = 0x42;
                enet_peer_send(e.peer, 0, enet_packet_create(&one, 1, ENET_PACKET_FLAG_RELIABLE));
            }
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                (e.data == static_cast<enet_uint32>(EnetCloseCode::AddressLimit) ? refused : closedAfter)++;
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
        }
        enet_host_flush(raw);
    };
    const int limit = o.server.transport.maxPeersPerAddress;
    EXPECT_TRUE(h.StepUntil([&] {
        serviceRaw();
        return connected == 100 && refused == 100 - limit;
    }));
    // Beside them a real client connects and plays; the junk byte did not end their hello wait.
    ASSERT_TRUE(h.ConnectAll());
    EXPECT_TRUE(StillServed(h, "beside-the-slots"));
    ASSERT_TRUE(h.StepUntil([&] {
        serviceRaw();
        return closedAfter >= limit;
    }));
    std::printf("  slots: %d links asked, %d refused for their address, %d closed without a hello\n", 100,
                refused, closedAfter);
    EXPECT_TRUE(h.StepUntil([&] { return h.Server().Transport().ConnectedPeers() == 1u; }));
    enet_host_destroy(raw);
}

TEST_F(ServerAttackTest, RoomAndInstantiateFloodsAreBounded) {
    UdpHarness h(1);
    ASSERT_TRUE(h.Started()) << h.Error();
    h.RegisterTemplate("Target", [](engine::World& w) { return w.CreateGameObject("Target"); });
    h.RegisterTemplate("Mine", [](engine::World& w) { return w.CreateGameObject("Mine"); });
    h.InWorld(0, [&] { h.Client(0).AllowNetworkTemplate("Target"); });
    ASSERT_TRUE(h.StartRoom("arena"));
    std::vector<std::unique_ptr<RawPeer>> raw;
    for (int i = 0; i < 8; ++i) raw.push_back(std::make_unique<RawPeer>(h.ClientSettings()));
    ASSERT_TRUE(h.StepUntil([&] {
        for (auto& r : raw) r->Drain();
        return std::all_of(raw.begin(), raw.end(), [](auto& r) { return r->link.IsConnected(); });
    }));
    for (int i = 0; i < 8; ++i) {
        raw[i]->Send(Packet(
            Op::Hello, {Value("zarn-udp"), Value("R" + std::to_string(i)), Value("r" + std::to_string(i))}));
    }
    RawPeer& spawner = *raw[0];
    spawner.Send(Packet(Op::JoinRoom, {Value("arena"), Value("")}));
    ASSERT_TRUE(h.StepUntil([&] {
        spawner.Drain();
        return spawner.joined == 1;
    }));
    RoomOptions forever;
    forever.emptyRoomTtl = 1e9;
    const int actor = 2;
    int serial = 0, views = 0;
    int spawned = 0;
    auto* counter = h.InWorld(0, [&] { return &h.Client(0); });
    auto victimLog = h.InWorld(0, [] { return std::make_unique<engine::LogCapture>(); });
    const Served s = RunBeside(h, 2.0, [&] {
        // Seven peers make rooms as fast as they can (create, leave, create...).
        for (int i = 1; i < 8; ++i) {
            raw[i]->Send(Packet(Op::CreateRoom, {Value(""), Value(forever.ToTable()), Value("")}));
            raw[i]->Send(Packet(Op::LeaveRoom, {Value(false)}));
            raw[i]->Drain();
        }
        // One floods the room with instantiations, half of a template the game never creates remotely.
        std::vector<std::vector<std::uint8_t>> burst;
        for (int k = 0; k < 45 && views < 900; ++k, ++views) {
            const int id = actor * kViewsPerActor + 1 + (views % 999);
            burst.push_back(EncodeMessage(
                MakeMessage(Op::Instantiate,
                            {Value(views % 2 ? "Target" : "Mine"), Value(Vec3()), Value(Quat::Identity()),
                             Value(0), Value(List{}), Value(IntArray{id}), Value(false)})));
            ++serial;
        }
        if (!burst.empty()) spawner.Send(EncodePacket(burst));
        spawner.Drain();
    });
    h.InWorld(0, [&] {
        for (int id = actor * kViewsPerActor + 1; id < (actor + 1) * kViewsPerActor; ++id)
            spawned += counter->FindView(id) != nullptr;
    });
    RoomServer& rooms = h.Server().Rooms();
    const std::size_t roomBound = 7 * rooms.Settings().maxRoomsCreatedPerMinute + 1;
    std::printf("  floods: %d instantiations sent, %d built by the victim; %zu rooms held (bound %zu)\n",
                serial, spawned, rooms.RoomCount(), roomBound);
    EXPECT_LE(rooms.RoomCount(), roomBound);
    // At most the instantiation rate over the run, and none of the template the game does not allow.
    EXPECT_LE(spawned, static_cast<int>(3 * rooms.Settings().maxInstantiatesPerSecond));
    EXPECT_GT(spawned, 0);
    EXPECT_TRUE(victimLog->ContainsWarning("not a template for network creation"));
    EXPECT_LE(rooms.CachedBytes("arena"), rooms.Settings().maxCacheBytesPerRoom);
    EXPECT_GE(s.pongs, s.pingsSent * 9 / 10);
    EXPECT_LT(s.peakGrowthMiB, kMemoryBoundMiB);
    // The real client can still leave and get back in.
    h.Client(0).LeaveRoom();
    ASSERT_TRUE(h.StepUntil([&] { return !h.Client(0).InRoom() && h.Client(0).IsConnectedAndReady(); }));
    ASSERT_TRUE(h.Client(0).JoinRoom("arena"));
    EXPECT_TRUE(h.StepUntil([&] { return h.Client(0).InRoom(); }));
}

// A non-master fills lobby-listed keys and its own properties with 15,000-byte values: refused, so the
// lobby still lists the room and the next player still gets in.
TEST_F(ServerAttackTest, OversizedPropertiesNeitherBlankTheLobbyNorBlockJoins) {
    UdpHarness h(2);
    ASSERT_TRUE(h.Started()) << h.Error();
    RoomOptions o;
    o.customRoomPropertiesForLobby = {"k1", "k2", "k3", "k4", "k5"};
    ASSERT_TRUE(h.ConnectAll());
    ASSERT_TRUE(h.Client(0).CreateRoom("duo", o));
    ASSERT_TRUE(h.StepUntil([&] { return h.Client(0).InRoom(); }));
    RawPeer mallory(h.ClientSettings());
    ASSERT_TRUE(h.StepUntil([&] {
        mallory.Drain();
        return mallory.link.IsConnected();
    }));
    mallory.Send(Packet(Op::Hello, {Value("zarn-udp"), Value("Mallory"), Value("mallory")}));
    mallory.Send(Packet(Op::JoinRoom, {Value("duo"), Value("")}));
    ASSERT_TRUE(h.StepUntil([&] {
        mallory.Drain();
        return mallory.joined == 1;
    }));
    const std::string big(15000, 'x');
    for (int i = 1; i <= 6; ++i) {
        const std::string k = "k" + std::to_string(std::min(i, 5));
        mallory.Send(Packet(Op::SetProperties, {Value(0), Value(Table{{k, Value(big)}}), Value()}));
        mallory.Send(Packet(Op::SetProperties, {Value(2), Value(Table{{"p" + k, Value(big)}}), Value()}));
    }
    ASSERT_TRUE(h.StepUntil([&] {
        mallory.Drain();
        return mallory.failures == 12;
    }));
    ASSERT_TRUE(h.Client(1).JoinLobby());
    ASSERT_TRUE(h.StepUntil([&] {
        const auto& list = h.Client(1).RoomList();
        return std::any_of(list.begin(), list.end(), [](const RoomInfo& r) { return r.name == "duo"; });
    }));
    ASSERT_TRUE(h.Client(1).JoinRoom("duo"));
    EXPECT_TRUE(
        h.StepUntil([&] { return h.Client(1).InRoom() && h.Client(1).CurrentRoom()->playerCount == 3; }));
}

// A client claims another player's chat id first, to read the private messages meant for them: the
// chat service takes only the id the room service accepted from the same client.
TEST_F(ServerAttackTest, ChatIdsAreBoundToWhatTheRoomServiceAccepted) {
    UdpHarness h(2);
    ASSERT_TRUE(h.Started()) << h.Error();
    ASSERT_TRUE(h.ConnectAll());
    struct Quiet : ChatListener {};
    Quiet quiet;
    auto attempt = [&](const std::string& userId, const std::string& ticket) {
        ChatClient chat(quiet);
        chat.SetTransport(std::make_unique<EnetClientTransport>(h.ClientSettings()));
        EXPECT_TRUE(
            chat.Connect("app", "zarn-udp", AuthValues{CustomAuthenticationType::None, userId, {}, ticket}));
        h.StepUntil([&] {
            chat.Service();
            return chat.CanChat() || chat.State() == ChatState::Disconnected;
        });
        return chat.CanChat() ? ChatDisconnectCause::None : chat.DisconnectedCause();
    };
    const std::string victimTicket = h.Client(0).ChatTicket(), ownTicket = h.Client(1).ChatTicket();
    ASSERT_FALSE(victimTicket.empty());
    EXPECT_EQ(attempt("user1", ""), ChatDisconnectCause::NotAuthenticated);         // a free claim
    EXPECT_EQ(attempt("user1", ownTicket), ChatDisconnectCause::NotAuthenticated);  // its own ticket
    EXPECT_EQ(attempt("user1", "0123456789abcdef-1"), ChatDisconnectCause::NotAuthenticated);
    EXPECT_EQ(attempt("user1", victimTicket), ChatDisconnectCause::None);  // the owner itself
    EXPECT_EQ(attempt("user2", ownTicket), ChatDisconnectCause::None);
}

}  // namespace
