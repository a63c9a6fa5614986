// ENet transports: host set-up, event translation, packet splitting, peer limit and close codes.
#include "net/EnetTransport.h"

#include <enet/enet.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "net/Codec.h"

namespace net {

using engine::Log;
using engine::Str;

namespace {

// Pump and PumpShard map channel 0 back to Channel::Reliable and any other number to Unreliable,
// so sender and receiver must agree on these two values.
constexpr std::uint8_t kReliableChannel = 0;
constexpr std::uint8_t kUnreliableChannel = 1;
constexpr std::size_t kChannelCount = 2;
// Events taken from ENet in one pump at most, so a flood cannot keep a tick from ending.
constexpr int kMaxEventsPerPump = 65536;

// steady_clock never jumps when the system time is changed, so differences between two Now()
// values stay usable as durations.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Sets a kernel buffer size; when the kernel caps it below the request, tries the privileged form,
// which ignores the system-wide cap. Returns what the kernel granted (Linux reports double the
// usable size; half of it is returned).
int SetBuffer(ENetSocket socket, bool receive, int bytes) {
    // A size of zero or less leaves the kernel's default alone and only reads it back; the server
    // calls this unconditionally and still learns its receive buffer size.
    if (bytes > 0) {
        enet_socket_set_option(socket, receive ? ENET_SOCKOPT_RCVBUF : ENET_SOCKOPT_SNDBUF, bytes);
    }
    int granted = 0;
    socklen_t len = sizeof granted;
    getsockopt(socket, SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, &granted, &len);
    // Asking for 1000000 bytes under a cap of 212992 makes the kernel report 425984; half of that
    // is below the request, so the forced form is tried. It needs a privilege, and without it the
    // call fails, the size stays as it was and the second read returns the same number.
    if (bytes > 0 && granted / 2 < bytes) {
        setsockopt(socket, SOL_SOCKET, receive ? SO_RCVBUFFORCE : SO_SNDBUFFORCE, &bytes, sizeof bytes);
        // getsockopt writes the length back, so it is set again before the variable is reused.
        len = sizeof granted;
        getsockopt(socket, SOL_SOCKET, receive ? SO_RCVBUF : SO_SNDBUF, &granted, &len);
    }
    return granted / 2;
}

// These settings act on this side of the link only. ENet reads a zero in any of them as its own
// default.
void ConfigureTimeouts(ENetPeer* peer, const EnetLinkSettings& s) {
    enet_peer_timeout(peer, s.timeoutLimit, s.timeoutMinimumMs, s.timeoutMaximumMs);
    enet_peer_ping_interval(peer, s.pingIntervalMs);
}

// Once connected only: the throttle settings travel to the other side as a command of their own.
void ConfigureThrottle(ENetPeer* peer, const EnetLinkSettings& s) {
    if (!s.throttleUnreliable) {
        // Full acceleration and no deceleration: the throttle sits at its maximum, where it drops nothing.
        enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL,
                                     ENET_PEER_PACKET_THROTTLE_SCALE, 0);
        // The configure call changes only the rates; the current throttle is a separate field, so
        // it is raised by hand. With a deceleration of 0, worsening round trips then take nothing
        // off it.
        peer->packetThrottle = ENET_PEER_PACKET_THROTTLE_SCALE;
    }
}

// maximumPacketSize limits what ENet will send as well as what it will reassemble, so Queue must
// split at this same maxPacketBytes or enet_peer_send refuses the part. maximumWaitingData bounds
// the received bytes a peer may have waiting to be taken.
void ConfigureHost(ENetHost* host, const EnetLinkSettings& s) {
    host->maximumPacketSize = s.maxPacketBytes;
    host->maximumWaitingData = s.maxWaitingData;
}

std::string AddressText(const ENetAddress& a) {
    char ip[64] = {0};
    // The look-up gives the numeric form and asks no name server, so it can run inside a pump. On
    // failure the port is still printed after the question mark.
    if (enet_address_get_host_ip(&a, ip, sizeof ip) < 0) std::strcpy(ip, "?");
    return Str(ip, ":", a.port);
}

// Queues one protocol packet on a peer, split to fit; false when ENet refused a part.
bool Queue(ENetPeer* peer, Channel channel, std::vector<std::uint8_t>& packet, std::size_t maxBytes) {
    const bool reliable = channel == Channel::Reliable;
    const std::uint8_t ch = reliable ? kReliableChannel : kUnreliableChannel;
    // Without the fragment flag ENet would send an unreliable packet larger than the MTU as
    // reliable fragments, bringing back the resends and waiting that the unreliable channel is
    // there to avoid.
    const enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
    // ENet takes the bytes as they are (no copy); the packet frees them when ENet is done with it.
    auto send = [&](std::vector<std::uint8_t>&& bytes) {
        // The vector lives on the heap because ENet keeps the raw data pointer after this function
        // returns. It must not be resized from here on, or that pointer would dangle.
        auto* owned = new std::vector<std::uint8_t>(std::move(bytes));
        ENetPacket* p =
            enet_packet_create(owned->data(), owned->size(), flags | ENET_PACKET_FLAG_NO_ALLOCATE);
        if (!p) {
            // No packet exists yet, so no callback will ever run and the vector is freed by hand.
            delete owned;
            return false;
        }
        p->userData = owned;
        p->freeCallback = [](ENetPacket* done) {
            delete static_cast<std::vector<std::uint8_t>*>(done->userData);
        };
        // On success ENet owns the packet. On refusal it stays ours, and destroying it runs
        // freeCallback, which deletes the vector; a separate delete here would free it twice.
        if (enet_peer_send(peer, ch, p) < 0) {
            enet_packet_destroy(p);
            return false;
        }
        return true;
    };
    if (packet.size() <= maxBytes) return send(std::move(packet));
    int dropped = 0;
    bool ok = true;
    // send stands left of && so that a refused part does not stop the later ones from being tried.
    for (auto& part : SplitPacket(packet, maxBytes, dropped)) ok = send(std::move(part)) && ok;
    // Messages too large for any packet are reported here and do not turn the result false, which
    // speaks only of ENet's refusals.
    if (dropped > 0) {
        Log::Warning(Str("EnetTransport: ", dropped, " message(s) larger than the packet limit of ", maxBytes,
                         " bytes dropped."));
    }
    return ok;
}

}  // namespace

// Regroups whole messages into packets of at most maxBytes, in their original order and without
// cutting one in two. The layout it walks is a version byte, a varint message count, then for each
// message a varint length and that many bytes. `dropped` is set afresh and counts messages that
// could not be carried over.
std::vector<std::vector<std::uint8_t>> SplitPacket(std::span<const std::uint8_t> packet, std::size_t maxBytes,
                                                   int& dropped) {
    dropped = 0;
    std::vector<std::vector<std::uint8_t>> out;
    // A packet that fits is copied without being parsed, so malformed content passes unchanged and
    // an empty packet comes back as one empty part.
    if (packet.size() <= maxBytes) {
        out.emplace_back(packet.begin(), packet.end());
        return out;
    }
    std::size_t pos = 1;  // past the version byte
    // Reads seven bits per byte, lowest group first; the high bit says that another byte follows.
    // The bytes AC 02 give 0x2C + (2 << 7) = 300. It fails at the end of the packet, or when a
    // fifth byte still asks for more.
    auto varint = [&](std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 5; ++i) {
            if (pos >= packet.size()) return false;
            const std::uint8_t b = packet[pos++];
            v |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) return true;
        }
        return false;
    };
    std::uint32_t count = 0;
    // With an unreadable count the number of lost messages is unknown, so one is reported to make
    // the loss visible.
    if (packet.empty() || !varint(count)) {
        dropped = 1;
        return out;
    }
    // Room is always kept for a five-byte count although small groups need one byte. A part can
    // thus end up a few bytes under the limit but not over it because of its header.
    constexpr std::size_t kHeader = 1 + 5;  // version and the longest count
    std::vector<std::uint8_t> body;
    int n = 0;
    // Closes the current group. Doing nothing at n == 0 keeps packets without messages out of the
    // result, even when every message was dropped.
    auto emit = [&] {
        if (n == 0) return;
        out.push_back(FinishPacket(body, n));
        body.clear();
        n = 0;
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        // The start is taken before the length prefix, so the copied range holds prefix and
        // payload together and needs no re-encoding.
        const std::size_t start = pos;
        std::uint32_t len = 0;
        // The length is compared with the bytes left, because adding it to pos first could wrap
        // where size_t is narrow. Once one length is bad, no later boundary can be found: with
        // count 5 and i 3, two messages are dropped, while the three before them are still sent.
        if (!varint(len) || len > packet.size() - pos) {
            dropped += static_cast<int>(count - i);
            break;
        }
        pos += len;
        const std::size_t size = pos - start;
        // This message would not fit even alone. With maxBytes 100, a 95-byte payload and its
        // one-byte prefix make 96, plus 6 is 102, so it is skipped. pos is already past it and the
        // walk goes on with the next.
        if (size + kHeader > maxBytes) {
            ++dropped;
            continue;
        }
        // The group is closed before the message that would overflow it. With maxBytes 100 and
        // three 40-byte records, the second gives 40 + 40 + 6 = 86 and stays; the third would give
        // 126, so the result is one part with two messages and one with a single message.
        if (body.size() + size + kHeader > maxBytes) emit();
        body.insert(body.end(), packet.begin() + static_cast<std::ptrdiff_t>(start),
                    packet.begin() + static_cast<std::ptrdiff_t>(pos));
        ++n;
    }
    // The last group has no following message to push it out, so it is closed here, also after a
    // break on a bad length.
    emit();
    return out;
}

// ---------------------------------------------------------------- client

EnetClientTransport::EnetClientTransport(EnetClientSettings settings)
    : settings_(std::move(settings)), start_(std::chrono::steady_clock::now()) {
    enet_initialize();  // does nothing on POSIX systems; kept for the contract
}

EnetClientTransport::~EnetClientTransport() {
    Disconnect();
}

// True means only that the attempt has begun. The outcome arrives later through Poll as a
// Connected or a Disconnected event, so the caller has to keep polling. Resolving a host name can
// block this call.
bool EnetClientTransport::Connect() {
    if (host_) {
        Log::Warning("EnetClientTransport: Connect while a link is open; ignored.");
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, settings_.host.c_str()) < 0) {
        Log::Warning(Str("EnetClientTransport: the host '", settings_.host, "' does not resolve."));
        return false;
    }
    address.port = settings_.port;
    // A null address makes a client host on a port the kernel picks, with one peer slot; the two
    // zeros mean no bandwidth limits.
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    if (!host_) {
        Log::Warning(Str("EnetClientTransport: no UDP socket could be opened: ", std::strerror(errno), "."));
        return false;
    }
    ConfigureHost(host_, settings_);
    if (settings_.socketReceiveBuffer > 0) SetBuffer(host_->socket, true, settings_.socketReceiveBuffer);
    if (settings_.socketSendBuffer > 0) SetBuffer(host_->socket, false, settings_.socketSendBuffer);
    // The magic number travels as the connect request's data. PumpShard on the server compares it
    // and turns away a connection that carries another value.
    peer_ = enet_host_connect(host_, &address, kChannelCount, kEnetConnectMagic);
    if (!peer_) {
        Log::Warning("EnetClientTransport: ENet refused the connection attempt.");
        // The host is removed again so that host_ is null and a later Connect gets past its first
        // check.
        Destroy();
        return false;
    }
    // Set before the connection exists, so the timeouts also bound how long an unanswered attempt
    // lasts. The flush then sends the request now instead of at the first pump.
    ConfigureTimeouts(peer_, settings_);
    enet_host_flush(host_);
    return true;
}

// The peer is part of the host's memory and goes with it, so peer_ must be cleared in the same
// step. Calling this without a host does no harm.
void EnetClientTransport::Destroy() {
    if (host_) enet_host_destroy(host_);
    host_ = nullptr;
    peer_ = nullptr;
    connected_ = false;
}

// Ends the link from this side without waiting for an answer. No Disconnected event is produced,
// and events not yet polled are discarded. If the link had already ended by itself, host_ is null
// and the early return leaves the queued events for Poll.
void EnetClientTransport::Disconnect() {
    if (!host_) return;
    if (peer_) {
        enet_host_flush(host_);  // what was sent goes out before the notice (which clears the queues)
        enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(EnetCloseCode::Closed));
    }
    Destroy();
    events_.clear();
}

// Packets sent before the Connected event has been pumped are dropped silently, not kept for
// later. Accepted ones leave at the next Flush or Pump.
void EnetClientTransport::Send(Channel channel, std::vector<std::uint8_t> packet) {
    if (!connected_ || !peer_) return;
    if (!Queue(peer_, channel, packet, settings_.maxPacketBytes)) {
        Log::Warning("EnetClientTransport: ENet refused a packet; it is dropped.");
    }
}

void EnetClientTransport::Flush() {
    if (host_) enet_host_flush(host_);
}

void EnetClientTransport::Pump(std::uint32_t waitMs) {
    if (!host_) return;
    ENetEvent e;
    // Only this first call may wait. The calls at the end of the loop pass 0 and just drain what
    // is there; zero or a negative error result ends the loop.
    int r = enet_host_service(host_, &e, waitMs);
    for (int n = 0; r > 0 && n < kMaxEventsPerPump; ++n) {
        TransportEvent out;
        bool ended = false;
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                connected_ = true;
                ConfigureThrottle(peer_, settings_);
                out.type = TransportEvent::Type::Connected;
                events_.push_back(std::move(out));
                break;
            case ENET_EVENT_TYPE_DISCONNECT: {
                out.type = TransportEvent::Type::Disconnected;
                // The order of the tests matters. The server refuses a client after the handshake,
                // so the full codes are checked before connected_ is looked at. An attempt that
                // never connected must be tested before None, or it would be reported as a
                // timeout.
                const auto code = static_cast<EnetCloseCode>(e.data);
                if (code == EnetCloseCode::ServerFull || code == EnetCloseCode::AddressLimit)
                    out.reason = LinkEndReason::ServerFull;
                else if (!connected_)
                    out.reason = LinkEndReason::Unreachable;
                else if (code == EnetCloseCode::None)
                    out.reason = LinkEndReason::Timeout;
                else
                    out.reason = LinkEndReason::ClosedByRemote;
                events_.push_back(std::move(out));
                ended = true;
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                out.type = TransportEvent::Type::Received;
                out.channel = e.channelID == kReliableChannel ? Channel::Reliable : Channel::Unreliable;
                // The bytes are copied because the packet is ours to destroy once the event is
                // delivered, while the TransportEvent may stay queued longer.
                out.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
                events_.push_back(std::move(out));
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        if (ended) {
            // The peer is already reset; the host goes too, so a later Connect starts afresh.
            enet_host_destroy(host_);
            host_ = nullptr;
            peer_ = nullptr;
            connected_ = false;
            // Leaving at once is required, since the next service call would use the destroyed
            // host. Data received before the end is still in events_, ahead of the Disconnected
            // event.
            return;
        }
        r = enet_host_service(host_, &e, 0);
    }
}

// Meant to be called until it returns false. With three packets waiting, the first call pumps and
// returns one, the next two return the rest, and the fourth returns false and clears pumped_,
// which allows the next drain to pump again.
bool EnetClientTransport::Poll(TransportEvent& out) {
    // One pump per drain: a peer that floods cannot keep the caller's polling loop from ending.
    if (events_.empty() && !pumped_) {
        Pump(0);
        pumped_ = true;
    }
    if (events_.empty()) {
        pumped_ = false;
        return false;
    }
    out = std::move(events_.front());
    events_.pop_front();
    return true;
}

// Events that arrive are queued for Poll, and the wait ends early when one comes. Without an open
// host it returns at once.
void EnetClientTransport::Wait(std::uint32_t ms) {
    Pump(ms);
}

double EnetClientTransport::Now() const {
    return SecondsSince(start_);
}

// This is ENet's running estimate; 0 stands for no connection, not for a measured time.
std::uint32_t EnetClientTransport::RoundTripMs() const {
    return connected_ && peer_ ? peer_->roundTripTime : 0;
}

// The handle is good only while the host lives, and a pump that sees the link end closes it. Ask
// again after each Connect.
int EnetClientTransport::SocketHandle() const {
    return host_ ? static_cast<int>(host_->socket) : -1;
}

// ---------------------------------------------------------------- server

struct EnetServerTransport::Shard {
    struct PeerEntry {
        ENetPeer* peer = nullptr;
        // Set once a close was asked for. From then on sends are ignored and received data is
        // discarded, but the entry stays until ENet reports the end, so the caller still gets its
        // Disconnected event.
        bool closing = false;
        std::uint32_t host = 0;  // source address, for the per-address count
        int pumped = 0;          // packets taken in the current pump
    };
    // Sends and closes share one list so that their order survives the hand-over: a message sent
    // just before Close is queued on the peer first.
    struct Op {
        PeerId peer = 0;
        bool close = false;
        Channel channel = Channel::Reliable;
        std::vector<std::uint8_t> packet;
    };
    PeerId index = 0;
    // An ENet host is not thread-safe. Once Start has launched the shard's thread, host and peers
    // belong to that thread until StopThreads has joined it.
    ENetHost* host = nullptr;
    std::unordered_map<PeerId, PeerEntry> peers;  // touched only by the thread that runs the shard
    std::vector<Op> pending;                      // the caller's, handed over at Flush

    // Hand-over between the caller and the shard's thread.
    std::mutex mutex;
    std::condition_variable wake, read;
    std::vector<Op> queued;
    std::vector<ServerTransportEvent> collected;
    // Counters rather than a flag: a read is due while readAsked is ahead, and a request made
    // during a running pump is not mistaken for one that pump has answered. The mutex guards
    // these, queued, collected and stop.
    std::uint64_t readAsked = 0, readDone = 0;
    bool stop = false;
    std::thread thread;
};

EnetServerTransport::EnetServerTransport(EnetServerSettings settings)
    : settings_(std::move(settings)), start_(std::chrono::steady_clock::now()) {
    enet_initialize();
}

// The threads must be gone before this thread may touch the hosts. Peers still listed get a single
// notice with no wait; CloseAll is the way out that lingers.
EnetServerTransport::~EnetServerTransport() {
    StopThreads();
    for (auto& shard : shards_) {
        for (auto& [id, entry] : shard->peers) {
            enet_peer_disconnect_now(entry.peer, static_cast<enet_uint32>(EnetCloseCode::ShuttingDown));
        }
        enet_host_destroy(shard->host);
    }
}

// The joinable check makes this repeatable, as when CloseAll is followed by the destructor, and a
// no-op without threads. Operations a thread had not taken yet stay in `queued`.
void EnetServerTransport::StopThreads() {
    for (auto& shard : shards_) {
        if (!shard->thread.joinable()) continue;
        {
            std::lock_guard lock(shard->mutex);
            // Set under the lock; otherwise the thread could test the flag, miss the change and go
            // to sleep after the notification.
            shard->stop = true;
        }
        shard->wake.notify_all();
        shard->thread.join();
    }
}

// A second call on a started server changes nothing and returns true. A failed call leaves no
// sockets behind, so it can be repeated.
bool EnetServerTransport::Start(std::string& error) {
    if (Started()) return true;
    if (settings_.maxPeers < 1) {
        error = "the peer limit must be at least 1";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, settings_.bindAddress.c_str()) < 0) {
        error = Str("the bind address '", settings_.bindAddress, "' does not resolve");
        return false;
    }
    address.port = settings_.port;
    // The shard number is stored in a peer id as the remainder by kMaxShards, so there can be no
    // more shards than that. An ioThreads of 0 still gives one shard. As for the slots below, a
    // limit of 100 peers gives each socket 116.
    const int count = std::clamp(settings_.ioThreads, 1, static_cast<int>(kMaxShards));
    // Spare slots let ENet finish the handshake of a peer over the limit, so that it can be told why.
    // Every socket can hold them all: the kernel's spread of clients over the sockets is not even.
    const std::size_t slots = std::min<std::size_t>(ENET_PROTOCOL_MAXIMUM_PEER_ID,
                                                    static_cast<std::size_t>(settings_.maxPeers) + 16);
    for (int i = 0; i < count; ++i) {
        auto shard = std::make_unique<Shard>();
        shard->index = static_cast<PeerId>(i);
        // Cleared so that a failure that sets no errno gets the general text below and not the
        // message of some earlier error.
        errno = 0;
        if (!Threaded()) {
            shard->host = enet_host_create(&address, slots, kChannelCount, 0, 0);
        } else {
            // Unbound from ENet, then bound here so that every shard's socket can share the port.
            shard->host = enet_host_create(nullptr, slots, kChannelCount, 0, 0);
            if (shard->host) {
                const int on = 1;
                // The option has to be on each socket before it is bound, or the second bind to
                // the port fails. The kernel then picks the socket by a hash of the addresses and
                // ports, which keeps a client's datagrams on one shard.
                setsockopt(shard->host->socket, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
                if (enet_socket_bind(shard->host->socket, &address) < 0) {
                    // Destroying the host may overwrite errno, so the bind's error is kept and put
                    // back for the message.
                    const int err = errno;
                    enet_host_destroy(shard->host);
                    shard->host = nullptr;
                    errno = err;
                }
            }
        }
        if (!shard->host) {
            const int err = errno;
            error = Str("cannot bind UDP ", settings_.bindAddress, ":", address.port, ": ",
                        err ? std::strerror(err) : "the address is in use or not available");
            // No thread runs yet at this point, as they start only after every shard is bound, so
            // the earlier hosts can simply be destroyed.
            for (auto& done : shards_) enet_host_destroy(done->host);
            shards_.clear();
            return false;
        }
        ConfigureHost(shard->host, settings_);
        receiveBuffer_ = SetBuffer(shard->host->socket, true, settings_.socketReceiveBuffer);
        SetBuffer(shard->host->socket, false, settings_.socketSendBuffer);
        ENetAddress bound{};
        // With port 0 the kernel picks a port for the first shard. Writing it back makes the
        // following shards bind to that same port, and it becomes the port_ reported later.
        if (enet_socket_get_address(shard->host->socket, &bound) == 0) address.port = bound.port;
        shards_.push_back(std::move(shard));
    }
    port_ = address.port;
    if (Threaded()) {
        // The thread keeps a plain pointer: the Shard stays where it is even if the vector moves
        // its unique_ptrs, and it is destroyed only after the join.
        for (auto& shard : shards_) shard->thread = std::thread([this, s = shard.get()] { RunShard(*s); });
    }
    return true;
}

std::string EnetServerTransport::Address() const {
    return Str(settings_.bindAddress, ":", port_);
}

// Known from the moment Poll hands out the peer's Connected event. It is already gone when the
// caller holds the Disconnected event, and then the result is empty.
std::string EnetServerTransport::PeerAddress(PeerId peer) const {
    auto it = addresses_.find(peer);
    return it == addresses_.end() ? std::string() : it->second;
}

void EnetServerTransport::Send(PeerId peer, Channel channel, std::vector<std::uint8_t> packet) {
    if (shards_.empty()) return;
    // Undoes the numbering made in PumpShard. If kMaxShards were 16, serial 3 on shard 2 would be
    // id 50, and 50 % 16 gives shard 2 again. The second remainder only keeps an id that was never
    // handed out inside the vector.
    Shard& shard = *shards_[(peer % kMaxShards) % shards_.size()];
    // With threads the packet waits in `pending`, which needs no lock as only the caller uses it,
    // and goes nowhere until Flush. Whether the peer still exists is checked by the shard's
    // thread.
    if (Threaded()) {
        shard.pending.push_back({peer, false, channel, std::move(packet)});
        return;
    }
    auto it = shard.peers.find(peer);
    if (it == shard.peers.end() || it->second.closing) return;
    if (!Queue(it->second.peer, channel, packet, settings_.maxPacketBytes)) {
        Log::Warning(Str("EnetServerTransport: ENet refused a packet for peer ", peer, "; it is dropped."));
    }
}

void EnetServerTransport::Close(PeerId peer) {
    if (shards_.empty()) return;
    Shard& shard = *shards_[(peer % kMaxShards) % shards_.size()];
    if (Threaded()) {
        shard.pending.push_back({peer, true, Channel::Reliable, {}});
        return;
    }
    auto it = shard.peers.find(peer);
    if (it == shard.peers.end() || it->second.closing) return;
    it->second.closing = true;
    // The "later" form lets packets already queued go out before the link is closed.
    enet_peer_disconnect_later(it->second.peer, static_cast<enet_uint32>(EnetCloseCode::Closed));
}

void EnetServerTransport::Flush() {
    for (auto& shard : shards_) {
        if (!Threaded()) {
            enet_host_flush(shard->host);
            continue;
        }
        {
            std::lock_guard lock(shard->mutex);
            // Appended, not swapped in, because the thread may not have taken the previous batch
            // yet and order must be kept.
            for (auto& op : shard->pending) shard->queued.push_back(std::move(op));
        }
        shard->pending.clear();
        shard->wake.notify_one();
    }
}

// Runs on the thread that owns the shard (the caller's, without I/O threads).
void EnetServerTransport::PumpShard(Shard& shard, std::uint32_t waitMs,
                                    std::vector<ServerTransportEvent>& out) {
    // A peer's link has ended: its slot and address count go, and the caller hears of it.
    auto forget = [&](std::unordered_map<PeerId, Shard::PeerEntry>::iterator it) {
        // The id is copied and the address released before the erase, which invalidates the
        // iterator.
        const PeerId gone = it->first;
        ReleaseAddress(it->second.host);
        shard.peers.erase(it);
        connected_.fetch_sub(1);
        ServerTransportEvent ev;
        ev.type = ServerTransportEvent::Type::Disconnected;
        ev.peer = gone;
        out.push_back(std::move(ev));
    };
    ENetEvent e;
    int r = enet_host_service(shard.host, &e, waitMs);
    for (int n = 0; r > 0 && n < kMaxEventsPerPump; ++n) {
        // An admitted peer's id is kept in ENet's user pointer, and 0 is read as "not admitted".
        // The code clears it by hand wherever a peer ends or is refused, since ENet uses the same
        // slot for later connections.
        const PeerId id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(e.peer->data));
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                // Tested before any count is raised, so there is nothing to give back on refusal.
                if (e.data != kEnetConnectMagic) {
                    Log::Warning(Str("EnetServerTransport: connection from ", AddressText(e.peer->address),
                                     " without this service's handshake refused."));
                    enet_peer_disconnect_now(e.peer, static_cast<enet_uint32>(EnetCloseCode::Refused));
                    break;
                }
                {
                    // The counts are shared by all shards, hence the lock. It ends with this
                    // block, before the full-server path calls ReleaseAddress, which takes the
                    // same non-recursive mutex.
                    std::lock_guard lock(addressMutex_);
                    int& count = perAddress_[e.peer->address.host];
                    if (count >= settings_.maxPeersPerAddress) {
                        Log::Warning(Str("EnetServerTransport: ", count, " peers from the address of ",
                                         AddressText(e.peer->address), " already; connection refused."));
                        // With no id, this peer's remaining events match no entry, so the caller
                        // never hears of a peer it was not told about. The ordinary disconnect,
                        // unlike the "now" form, is resent until answered, so the client learns
                        // the reason.
                        e.peer->data = nullptr;
                        enet_peer_disconnect(e.peer, static_cast<enet_uint32>(EnetCloseCode::AddressLimit));
                        break;
                    }
                    ++count;
                }
                // Adding first and testing the old value keeps two shards from both taking the
                // last place. With a limit of 100, the hundredth peer sees 99 and enters; the next
                // sees 100 and gives back both its place and its address count.
                if (connected_.fetch_add(1) >= static_cast<std::size_t>(settings_.maxPeers)) {
                    ReleaseAddress(e.peer->address.host);
                    connected_.fetch_sub(1);
                    Log::Warning(Str("EnetServerTransport: the server is full (", settings_.maxPeers,
                                     " peers); connection from ", AddressText(e.peer->address), " refused."));
                    e.peer->data = nullptr;
                    enet_peer_disconnect(e.peer, static_cast<enet_uint32>(EnetCloseCode::ServerFull));
                    break;
                }
                // The serial is shared by the shards and the remainder names the shard, so peers
                // get distinct ids even when ENet reuses a slot. A late send therefore cannot
                // reach a newcomer.
                const PeerId fresh = nextSerial_.fetch_add(1) * kMaxShards + shard.index;
                e.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(fresh));
                shard.peers[fresh] = {e.peer, false, e.peer->address.host};
                ConfigureTimeouts(e.peer, settings_);
                ConfigureThrottle(e.peer, settings_);
                // addresses_ belongs to the caller's side, so the address text travels inside the
                // event instead of being stored here by what may be a shard's thread.
                ServerTransportEvent ev;
                ev.type = ServerTransportEvent::Type::Connected;
                ev.peer = fresh;
                const std::string address = AddressText(e.peer->address);
                ev.data.assign(address.begin(), address.end());  // taken out again by Poll
                out.push_back(std::move(ev));
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                e.peer->data = nullptr;
                auto it = id ? shard.peers.find(id) : shard.peers.end();
                if (it != shard.peers.end()) forget(it);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                auto it = id ? shard.peers.find(id) : shard.peers.end();
                // The count is raised before the comparison: with a limit of 1000, the 1001st
                // packet of one pump trips it. Packets of a closing peer count too.
                if (it != shard.peers.end() && ++it->second.pumped > settings_.maxPacketsPerPeerPerPump) {
                    // Reset frees everything ENet holds for the peer, and reports no event: ours goes out.
                    Log::Warning(Str("EnetServerTransport: peer ", id, " had more than ",
                                     settings_.maxPacketsPerPeerPerPump,
                                     " packets waiting in one tick; disconnected."));
                    floodDisconnects_.fetch_add(1);
                    e.peer->data = nullptr;
                    // A received packet is no longer part of the peer, so the reset does not free
                    // it.
                    enet_packet_destroy(e.packet);
                    enet_peer_disconnect_now(e.peer, static_cast<enet_uint32>(EnetCloseCode::Closed));
                    forget(it);
                    // `continue` skips the service call at the foot of the loop, so the next event
                    // is fetched here; otherwise the same event, with its packet already freed,
                    // would be handled again.
                    r = enet_host_service(shard.host, &e, 0);
                    continue;
                }
                if (it != shard.peers.end() && !it->second.closing) {
                    ServerTransportEvent ev;
                    ev.type = ServerTransportEvent::Type::Received;
                    ev.peer = id;
                    ev.channel = e.channelID == kReliableChannel ? Channel::Reliable : Channel::Unreliable;
                    ev.data.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                    out.push_back(std::move(ev));
                }
                enet_packet_destroy(e.packet);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        r = enet_host_service(shard.host, &e, 0);
    }
    // The packet limit holds per pump, so every count starts again from zero.
    for (auto& [peerId, entry] : shard.peers) entry.pumped = 0;
}

// Must be called once for each count that was raised, and not while addressMutex_ is held. Entries
// that reach zero are removed, so the map holds no address whose peers have all left.
void EnetServerTransport::ReleaseAddress(std::uint32_t host) {
    std::lock_guard lock(addressMutex_);
    auto it = perAddress_.find(host);
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
}

// A shard's thread: sends what Flush handed over as soon as it comes, reads its socket when Poll asks
// (once per tick: a wake-up per datagram would cost more than the datagram), and keeps ENet's timers
// going in between.
void EnetServerTransport::RunShard(Shard& shard) {
    // Linux accepts at most 15 characters here; a longer name would be refused and the thread left
    // with its old one.
    pthread_setname_np(pthread_self(), "zarn-net-io");
    std::vector<Shard::Op> ops;
    std::vector<ServerTransportEvent> got;
    std::unique_lock lock(shard.mutex);
    while (!shard.stop) {
        shard.wake.wait_for(lock, std::chrono::milliseconds(20), [&] {
            return shard.stop || !shard.queued.empty() || shard.readAsked > shard.readDone;
        });
        if (shard.stop) break;
        // Swapping empties `queued` in one step and hands it the cleared vector, whose storage is
        // reused. The lock is then dropped, so Flush and Poll are not held up by socket work.
        ops.swap(shard.queued);
        // Remembered before the pump: a request that arrives while the pump runs leaves readAsked
        // ahead, and another round follows.
        const std::uint64_t asked = shard.readAsked;
        lock.unlock();
        for (auto& op : ops) {
            auto it = shard.peers.find(op.peer);
            if (it == shard.peers.end() || it->second.closing) continue;
            if (op.close) {
                it->second.closing = true;
                enet_peer_disconnect_later(it->second.peer, static_cast<enet_uint32>(EnetCloseCode::Closed));
            } else if (!Queue(it->second.peer, op.channel, op.packet, settings_.maxPacketBytes)) {
                Log::Warning(
                    Str("EnetServerTransport: ENet refused a packet for peer ", op.peer, "; it is dropped."));
            }
        }
        if (!ops.empty()) enet_host_flush(shard.host);
        ops.clear();
        PumpShard(shard, 0, got);
        lock.lock();
        // Added to what is there, because Poll may have given up waiting and not yet fetched the
        // previous events.
        for (auto& e : got) shard.collected.push_back(std::move(e));
        got.clear();
        // Raised only after the events are in `collected`, under the same lock, so a Poll that
        // sees the request answered also finds its events.
        if (asked > shard.readDone) {
            shard.readDone = asked;
            shard.read.notify_all();
        }
    }
}

bool EnetServerTransport::Poll(ServerTransportEvent& out) {
    // One pump per drain: a peer that floods cannot keep the caller's polling loop from ending.
    if (events_.empty() && !pumped_) {
        pumped_ = true;
        std::vector<ServerTransportEvent> got;
        if (!Threaded()) {
            if (!shards_.empty()) PumpShard(*shards_[0], 0, got);
        } else {
            for (auto& shard : shards_) {
                std::lock_guard lock(shard->mutex);
                ++shard->readAsked;
            }
            for (auto& shard : shards_) {
                shard->wake.notify_one();
                std::unique_lock lock(shard->mutex);
                // The limit keeps a slow shard from blocking the caller for good. What it reads
                // afterwards stays in `collected` and is picked up by a later pump.
                shard->read.wait_for(lock, std::chrono::milliseconds(100),
                                     [&] { return shard->readDone >= shard->readAsked; });
                for (auto& e : shard->collected) got.push_back(std::move(e));
                shard->collected.clear();
            }
        }
        for (auto& e : got) events_.push_back(std::move(e));
    }
    if (events_.empty()) {
        pumped_ = false;
        return false;
    }
    out = std::move(events_.front());
    events_.pop_front();
    // The address table changes when an event is handed out, not when it is read from the socket,
    // so PeerAddress matches what the caller has been told so far.
    if (out.type == ServerTransportEvent::Type::Connected) {
        addresses_[out.peer] = std::string(out.data.begin(), out.data.end());
        out.data.clear();
    } else if (out.type == ServerTransportEvent::Type::Disconnected) {
        addresses_.erase(out.peer);
    }
    return true;
}

// With I/O threads this is a plain sleep of the full time and brings in no events; the threads
// read when Poll asks. Without them it pumps the only shard and returns early when something
// arrives.
void EnetServerTransport::Wait(std::uint32_t ms) {
    if (shards_.empty()) return;
    if (Threaded()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return;
    }
    std::vector<ServerTransportEvent> got;
    PumpShard(*shards_[0], ms, got);
    for (auto& e : got) events_.push_back(std::move(e));
}

double EnetServerTransport::Now() const {
    return SecondsSince(start_);
}

// Sums the CPU clocks of the running threads. It is 0 without I/O threads, and a thread that has
// been joined no longer counts, so the total falls back to 0 after CloseAll.
double EnetServerTransport::IoThreadCpuSeconds() const {
    double total = 0;
    for (const auto& shard : shards_) {
        clockid_t clock;
        if (!shard->thread.joinable() || pthread_getcpuclockid(shard->thread.native_handle(), &clock) != 0)
            continue;
        timespec ts{};
        clock_gettime(clock, &ts);
        total += static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
    }
    return total;
}

void EnetServerTransport::CloseAll(std::uint32_t lingerMs) {
    if (shards_.empty()) return;
    // Has to come before the threads stop: it moves `pending` into `queued`, the only list the
    // loop below looks at.
    Flush();
    StopThreads();  // from here on everything runs on this thread
    for (auto& shard : shards_) {
        for (auto& op : shard->queued) {  // what the threads had not sent yet
            auto it = shard->peers.find(op.peer);
            // Close requests are skipped because every remaining peer is disconnected just below,
            // with the shutting-down code.
            if (it != shard->peers.end() && !op.close)
                Queue(it->second.peer, op.channel, op.packet, settings_.maxPacketBytes);
        }
        shard->queued.clear();
        for (auto& [id, entry] : shard->peers) {
            entry.closing = true;
            // Goes after the leftover packets, so a farewell message queued by the caller is sent
            // ahead of the notice.
            enet_peer_disconnect_later(entry.peer, static_cast<enet_uint32>(EnetCloseCode::ShuttingDown));
        }
        enet_host_flush(shard->host);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(lingerMs);
    auto anyLeft = [&] {
        return std::any_of(shards_.begin(), shards_.end(), [](const auto& s) { return !s->peers.empty(); });
    };
    ENetEvent e;
    while (anyLeft() && std::chrono::steady_clock::now() < until) {
        for (auto& shard : shards_) {
            // A single host may wait 10 ms for traffic; with several, each gets 1 ms so that none
            // is left unserviced for long. The outer loop ends as soon as no peer is left, often
            // well before lingerMs.
            while (enet_host_service(shard->host, &e, shards_.size() == 1 ? 10 : 1) > 0) {
                if (e.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(e.packet);
                if (e.type == ENET_EVENT_TYPE_CONNECT) {
                    // Someone connecting during the shutdown is turned away at once and never
                    // entered in `peers`, so it does not prolong the wait.
                    e.peer->data = nullptr;
                    enet_peer_disconnect_now(e.peer, static_cast<enet_uint32>(EnetCloseCode::ShuttingDown));
                }
                if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                    // A refused peer carries no id, so the erase finds nothing for it.
                    shard->peers.erase(static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(e.peer->data)));
                    e.peer->data = nullptr;
                }
            }
        }
    }
    // Whoever has not taken the notice yet gets a last one that needs no answer.
    for (auto& shard : shards_) {
        for (auto& [id, entry] : shard->peers) {
            entry.peer->data = nullptr;
            enet_peer_disconnect_now(entry.peer, static_cast<enet_uint32>(EnetCloseCode::ShuttingDown));
        }
        shard->peers.clear();
    }
    // The counts are reset in one go instead of peer by peer, and the caller gets no Disconnected
    // events for these peers. The hosts themselves stay until the destructor.
    connected_ = 0;
    events_.clear();
    addresses_.clear();
    std::lock_guard lock(addressMutex_);
    perAddress_.clear();
}

}  // namespace net
