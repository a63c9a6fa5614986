// EnetServer: routing of connections to the room and chat services, the tick loop and shutdown.
#include "net/EnetServer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Log.h"

namespace net {

using engine::Log;
using engine::Str;

namespace {

// The op of a packet's first message, or -1 when the packet does not even start like one.
int FirstOp(const std::vector<std::uint8_t>& p) {
    // Starts after the version byte, then skips the message count and the first message's length.
    // In 01 01 05 90 those are bytes 1 and 2, so the op is 0x90 at index 3.
    std::size_t pos = 1;
    auto skipVarint = [&] {
        // Only the end of the varint matters here. Its value and range are left to the full
        // decoding later.
        for (int i = 0; i < 5 && pos < p.size(); ++i) {
            if (!(p[pos++] & 0x80)) return true;
        }
        return false;
    };
    // The order counts: each skip moves pos on, and the last test catches a packet that ends right
    // before the op.
    if (p.empty() || !skipVarint() || !skipVarint() || pos >= p.size()) return -1;
    return p[pos];
}

const char* RouteName(bool chat) {
    return chat ? "chat" : "room service";
}

}  // namespace

// Runs while the constructor initialises chat_, so options_ must be initialised by then. The
// lambdas keep this, which ties them to the server's address, and they reach rooms_ only when
// called.
ChatSettings EnetServer::ChatWithLookup(ChatSettings chat) {
    // Replaces any look-up already present in the options.
    chat.findUsers = [this](const std::vector<std::string>& ids) { return rooms_.FindUsers(ids); };
    if (options_.bindChatToRoomIdentity) {
        chat.userIdOfTicket = [this](const std::string& ticket) { return rooms_.UserIdOfTicket(ticket); };
    }
    return chat;
}

EnetServer::EnetServer(EnetServerOptions options)
    : options_(std::move(options)),
      transport_(options_.transport),
      rooms_(options_.rooms),
      chat_(ChatWithLookup(options_.chat)),
      sink_(transport_) {}

bool EnetServer::Start(std::string& error) {
    if (!transport_.Start(error)) return false;
    nextTick_ = transport_.Now();
    return true;
}

void EnetServer::Deliver(PeerId peer, PeerRoute& r, Channel channel, const std::vector<std::uint8_t>& data) {
    if (r.route == Route::Undecided) {
        const int op = FirstOp(data);
        // The first packet settles the route for the whole connection. A packet without a readable
        // op gives -1 and goes to the room service. The chosen service hears of the peer before it
        // gets this same packet below.
        r.route = op >= kFirstChatOp ? Route::Chat : Route::Room;
        if (r.route == Route::Chat) {
            chat_.OnPeerConnected(peer);
        } else {
            rooms_.OnPeerConnected(peer);
        }
        if (options_.logActivity) {
            Log::Info(Str("zarn-server: peer ", peer, " uses the ", RouteName(r.route == Route::Chat), "."));
        }
    }
    if (r.route == Route::Chat) {
        chat_.OnPacket(peer, data);
    } else {
        rooms_.OnPacket(peer, channel, data);
    }
}

void EnetServer::Tick() {
    if (stopped_) return;
    // One time serves the whole tick and is set before the events, so both services handle them
    // with the same clock.
    const double now = transport_.Now();
    rooms_.SetTime(now);
    chat_.SetTime(now);
    ServerTransportEvent e;
    while (transport_.Poll(e)) {
        switch (e.type) {
            case ServerTransportEvent::Type::Connected:
                // Neither service knows the peer yet; Deliver announces it with its first packet.
                // The stored time starts the hello timeout.
                routes_[e.peer] = {Route::Undecided, now};
                if (options_.logActivity) {
                    Log::Info(Str("zarn-server: peer ", e.peer, " connected from ",
                                  transport_.PeerAddress(e.peer), " (", transport_.ConnectedPeers(),
                                  " connected)."));
                }
                break;
            case ServerTransportEvent::Type::Disconnected: {
                auto it = routes_.find(e.peer);
                if (it == routes_.end()) break;
                // A peer that is still undecided was never announced, so neither service is told
                // that it left.
                if (it->second.route == Route::Chat) chat_.OnPeerDisconnected(e.peer);
                if (it->second.route == Route::Room) rooms_.OnPeerDisconnected(e.peer);
                routes_.erase(it);
                if (options_.logActivity) {
                    Log::Info(Str("zarn-server: peer ", e.peer, " left (", transport_.ConnectedPeers(),
                                  " connected)."));
                }
                break;
            }
            case ServerTransportEvent::Type::Received: {
                auto it = routes_.find(e.peer);
                if (it != routes_.end()) Deliver(e.peer, it->second, e.channel, e.data);
                break;
            }
        }
    }
    for (auto& [id, r] : routes_) {
        // Once greeted, a peer is not checked again. One that never sent a packet stays undecided,
        // matches neither test below and so times out as well.
        if (r.greeted) continue;
        r.greeted = (r.route == Route::Room && rooms_.IsWelcomed(id)) ||
                    (r.route == Route::Chat && chat_.IsWelcomed(id));
        if (!r.greeted && now - r.connectedAt > options_.helloTimeout) {
            Log::Warning(Str("zarn-server: peer ", id, " sent nothing that passed as a hello within ",
                             options_.helloTimeout, " seconds; closed."));
            r.greeted = true;  // once: the close is under way
            // The entry stays in routes_ until the Disconnected event removes it and informs the
            // service.
            transport_.Close(id);
        }
    }
    // Updates come after the events and flushes last, so answers to this tick's packets leave in
    // the same tick.
    rooms_.Update();
    chat_.Update();
    rooms_.Flush(sink_);
    chat_.Flush(sink_);
    transport_.Flush();
    ++ticks_;
    if (options_.logActivity && now >= nextRoomLog_) {
        nextRoomLog_ = now + 1.0;
        LogRooms();
    }
}

void EnetServer::LogRooms() {
    std::set<std::string> current;
    // Compares two snapshots, so a room that opens and closes between two passes is not logged.
    for (auto& name : rooms_.RoomNames()) current.insert(std::move(name));
    for (const auto& name : current) {
        if (!knownRooms_.count(name)) {
            Log::Info(
                Str("zarn-server: room '", name, "' opened (", rooms_.ActivePlayerCount(name), " players)."));
        }
    }
    for (const auto& name : knownRooms_) {
        if (!current.count(name)) Log::Info(Str("zarn-server: room '", name, "' closed."));
    }
    knownRooms_ = std::move(current);
}

// Sleeps through to the tick instead of waking for each datagram: the socket's receive buffer holds a
// tick's worth, and the tick drains it in one go. Waking per datagram costs a poll and a failed read
// each, which at a few thousand datagrams a second is most of what the relay costs.
void EnetServer::RunOnce() {
    if (stopped_) return;
    // Rates below 1 count as 1, which also avoids dividing by zero. A rate of 20 gives 0.05
    // seconds.
    const double interval = 1.0 / std::max(1.0, options_.tickRate);
    const double now = transport_.Now();
    if (now < nextTick_) std::this_thread::sleep_for(std::chrono::duration<double>(nextTick_ - now));
    Tick();
    // Advances from the planned time, not the actual one, so oversleeping does not add up: due at
    // 10.00 and run at 10.01, the next tick is still due at 10.05.
    nextTick_ += interval;
    const double after = transport_.Now();
    if (nextTick_ < after) nextTick_ = after;  // behind: tick again at once, without a burst to catch up
}

void EnetServer::RunFor(double seconds) {
    const double until = transport_.Now() + seconds;
    while (transport_.Now() < until && !stopped_) RunOnce();
}

void EnetServer::Shutdown(const std::string& text, std::uint32_t lingerMs) {
    if (stopped_ || !transport_.Started()) return;
    // Handles what has already arrived and sends pending output before the closing notice. It must
    // come before stopped_ is set, which turns Tick into a no-op.
    Tick();
    const auto closing = EncodePacket({EncodeMessage(MakeMessage(
        Op::Closing,
        {Value(static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic)), Value(text)}))});
    for (const auto& [id, r] : routes_) {
        // Undecided peers get no notice, only the close below.
        if (r.route == Route::Room) transport_.Send(id, Channel::Reliable, closing);
    }
    chat_.NotifyShutdown(text);
    // NotifyShutdown only queues the message, so it has to be flushed before the connections
    // close.
    chat_.Flush(sink_);
    transport_.CloseAll(lingerMs);
    routes_.clear();
    // Ends RunFor and stays set, since Start does not clear it.
    stopped_ = true;
}

}  // namespace net
