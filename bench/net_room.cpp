// Room server under a 16-player match: state at 20 per second per player plus a few calls and events.
// Reports messages relayed and bytes per player per second of game time, and the server's cost per message.
#include <benchmark/benchmark.h>

#include <map>

#include "net/Protocol.h"
#include "net/RoomServer.h"

namespace {

using namespace net;

constexpr int kPlayers = 16;
// Game time that one iteration stands for, 0.05 s, however long the server takes to process it.
constexpr double kTick = 1.0 / 20.0;

// Takes the place of a network transport: it adds up the packet sizes for each peer and lets the
// data go, so no socket cost enters the measurement.
struct CountingSink : PacketSink {
    std::map<PeerId, std::uint64_t> bytes;
    std::uint64_t packets = 0;
    void SendPacket(PeerId peer, Channel, std::vector<std::uint8_t> packet) override {
        bytes[peer] += packet.size();
        ++packets;
    }
    void ClosePeer(PeerId) override {}
};

// Encodes each message on its own and then joins the results into one packet.
std::vector<std::uint8_t> Packet(std::initializer_list<Message> messages) {
    std::vector<std::vector<std::uint8_t>> encoded;
    for (const auto& m : messages) encoded.push_back(EncodeMessage(m));
    return EncodePacket(encoded);
}

// The player character's per-tick record: position, rotation, look point, body state, grounded, gun,
// hand state, velocity.
Message StateMessage(int actor, int seq) {
    List values{Value(engine::Vec3(10.5f, 1.2f, -3.4f)),
                Value(engine::Quat(0, 0.38f, 0, 0.92f)),
                Value(engine::Vec3(11, 2.9f, -2)),
                Value(static_cast<std::uint8_t>(1)),
                Value(true),
                Value(static_cast<std::uint8_t>(3)),
                Value(static_cast<std::uint8_t>(1)),
                Value(engine::Vec3(0.5f, 0, 4.1f))};
    // The nesting is a list of records, each a pair of view id and values; here there is a single
    // record. The view id must be the one the player was instantiated with in BM_Room16.
    List records{Value(List{Value(actor * kViewsPerActor + 1), Value(std::move(values))})};
    return MakeMessage(Op::Serialize, {Value(seq), Value(std::move(records))});
}

Message FireMessage(int actor) {
    return MakeMessage(Op::Rpc,
                       {Value(actor * kViewsPerActor + 1), Value("FireSync"),
                        Value(static_cast<std::uint8_t>(RpcTarget::Others)), Value(0),
                        Value(List{Value(1), Value(engine::Vec3(1, 2, 3)), Value(engine::Vec3(0, 0, 1))})});
}

// Raised without caching, so repeating it through a long run does not pile up events for later
// joiners.
Message KillFeedMessage() {
    Table t{{"mt", Value(0)},    {"killer", Value("Player3")}, {"killed", Value("Player9")},
            {"gunid", Value(4)}, {"headshot", Value(true)},    {"team", Value(1)}};
    return MakeMessage(Op::RaiseEvent,
                       {Value(static_cast<std::uint8_t>(106)), Value(std::move(t)),
                        Value(static_cast<std::uint8_t>(ReceiverGroup::All)), Value(IntArray{}),
                        Value(static_cast<std::uint8_t>(EventCaching::DoNotCache))});
}

// Seats 16 players in one room, then plays one game tick per iteration: packets go in through
// OnPacket and come out through Flush into the sink. The counters are worked out from the server's
// totals before and after the loop.
void BM_Room16(benchmark::State& state) {
    RoomServer server;
    CountingSink sink;
    double now = 0;
    // Peers enter in order from 1 on a fresh server because the packets built below take the actor
    // number to be equal to the peer id.
    for (PeerId p = 1; p <= kPlayers; ++p) {
        server.OnPeerConnected(p);
        server.OnPacket(
            p, Channel::Reliable,
            Packet({MakeMessage(Op::Hello, {Value(""), Value("Player" + std::to_string(p)), Value("")})}));
        // The first peer creates the room and the others join it by the same name, so peer 1 has
        // to go first.
        Message enter =
            p == 1 ? MakeMessage(Op::CreateRoom, {Value("bench"), Value(RoomOptions{}.ToTable()), Value("")})
                   : MakeMessage(Op::JoinRoom, {Value("bench"), Value("")});
        server.OnPacket(p, Channel::Reliable, Packet({enter}));
        // Sent after entering the room. The view id is p * 1000 + 1, while the state and fire
        // messages use actor * kViewsPerActor + 1; the two have to agree for those messages to
        // address this player.
        server.OnPacket(
            p, Channel::Reliable,
            Packet({MakeMessage(Op::Instantiate,
                                {Value("Player"), Value(engine::Vec3()), Value(engine::Quat()), Value(0),
                                 Value(List{Value("Team1")}), Value(IntArray{static_cast<int>(p) * 1000 + 1}),
                                 Value(false)})}));
    }
    // Sends out the traffic of the setup, so that it does not end up in the first measured tick.
    server.Flush(sink);
    // Per tick: every player's state; two players fire; every tenth tick a kill-feed event to all.
    std::vector<std::vector<std::uint8_t>> statePackets, firePackets;
    // Packets are encoded once here, which keeps the clients' encoding cost out of the loop. Actor
    // a is stored at index a - 1.
    for (int a = 1; a <= kPlayers; ++a) {
        statePackets.push_back(Packet({StateMessage(a, 1)}));
        firePackets.push_back(Packet({FireMessage(a)}));
    }
    const auto killFeed = Packet({KillFeedMessage()});

    // The handshake and spawning have already been counted in these totals, so the results below
    // use differences from this point.
    const PeerStats start = server.TotalStats();
    sink.bytes.clear();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        // The clock moves by one tick per iteration and is set before the packets arrive. The
        // server is thus told of 20 ticks per second even though the loop runs them as fast as it
        // can.
        now += kTick;
        server.SetTime(now);
        for (int a = 0; a < kPlayers; ++a) server.OnPacket(a + 1, Channel::Unreliable, statePackets[a]);
        // The shooter moves on by one each tick and the second one is 7 places further, so they
        // are never the same player. At tick 10, f is 10: peer 11 fires, then (10 + 7) % 16 + 1 =
        // peer 2, and peer 11 also raises the kill feed.
        const int f = static_cast<int>(ticks % kPlayers);
        server.OnPacket(f + 1, Channel::Reliable, firePackets[f]);
        server.OnPacket((f + 7) % kPlayers + 1, Channel::Reliable, firePackets[(f + 7) % kPlayers]);
        if (ticks % 10 == 0) server.OnPacket(f + 1, Channel::Reliable, killFeed);
        server.Flush(sink);
        ++ticks;
    }
    const PeerStats end = server.TotalStats();
    // The loop sends 16 states and 2 shots per tick plus a kill feed every tenth, on average 18.1
    // messages in 0.05 s, or 362 per second of game time.
    const double gameSeconds = ticks * kTick;
    const double in = static_cast<double>(end.messagesIn - start.messagesIn);
    const double out = static_cast<double>(end.messagesOut - start.messagesOut);
    // Outgoing bytes are summed from the packets the sink was handed, while incoming bytes come
    // from the server's own statistics.
    std::uint64_t bytesOut = 0;
    for (auto& [p, b] : sink.bytes) bytesOut += b;
    state.counters["relayed_per_game_s"] = out / gameSeconds;
    state.counters["in_per_game_s"] = in / gameSeconds;
    state.counters["bytes_in_per_player_s"] =
        static_cast<double>(end.bytesIn - start.bytesIn) / gameSeconds / kPlayers;
    state.counters["bytes_out_per_player_s"] = static_cast<double>(bytesOut) / gameSeconds / kPlayers;
    // Anything above zero means the rate limit discarded part of the load, so the other figures
    // then describe less traffic than was sent.
    state.counters["dropped"] = static_cast<double>(end.droppedByRateLimit - start.droppedByRateLimit);
    // Wall time per message handled (in) and per message relayed (out).
    state.counters["s_per_in_msg"] =
        benchmark::Counter(in, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["s_per_relayed_msg"] =
        benchmark::Counter(out, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Room16)->Unit(benchmark::kMicrosecond);

// The codec alone on the same state record: what one player's client pays per tick.
void BM_EncodeDecodeState(benchmark::State& state) {
    // Built once outside the loop, so creating the values is not timed, only the way to bytes and
    // back.
    const Message m = StateMessage(3, 42);
    DecodeLimits limits;
    std::string why;
    for (auto _ : state) {
        auto packet = EncodePacket({EncodeMessage(m)});
        auto back = DecodePacket(packet, limits, why);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_EncodeDecodeState);

}  // namespace
