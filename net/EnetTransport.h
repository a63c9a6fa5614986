// ENet transports: the client and server ends of the service's links over UDP, with their limits.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/Transport.h"

struct _ENetHost;
struct _ENetPeer;

namespace net {

// ENet channel 0 carries Channel::Reliable (reliable, ordered); channel 1 carries Channel::Unreliable
// (unreliable and sequenced: ENet drops a packet older than one already delivered on that channel).
//
// Limits, and why:
// - One ENet packet holds one protocol packet. A protocol packet larger than maxPacketBytes is split
//   at message boundaries into several, so the limit bounds a single message: 64 KiB, the decoder's
//   message limit, plus the few bytes of packet header. A single message that does not fit is dropped
//   with a warning. ENet refuses bigger incoming packets before any of it is buffered.
// - maxWaitingData bounds what one peer may hold in ENet's reassembly and reordering buffers (ENet's
//   default of 32 MiB per peer would let a few hostile peers take the server's memory).
// - ENet's packet throttle drops unreliable packets silently when it reads round-trip jitter as
//   congestion; a busy server's own latency looks like that, and state then vanishes with nothing to
//   show for it. It is off by default (throttleUnreliable); loss is measured, not hidden.
struct EnetLinkSettings {
    std::size_t maxPacketBytes = 64 * 1024 + 16;
    std::size_t maxWaitingData = 1024 * 1024;
    // ENet's time-out: a peer whose reliable packets go unacknowledged `timeoutLimit` times and for at
    // least timeoutMinimumMs (or for timeoutMaximumMs at all) is dropped. The same time bounds a
    // connection attempt.
    std::uint32_t timeoutLimit = 32;
    std::uint32_t timeoutMinimumMs = 5000;
    std::uint32_t timeoutMaximumMs = 10000;
    std::uint32_t pingIntervalMs = 500;
    bool throttleUnreliable = false;
    // Kernel socket buffers, in bytes (0 keeps ENet's 256 KiB). The server's receive buffer must hold a
    // whole tick of datagrams from every peer, or the kernel drops them before ENet sees them.
    int socketReceiveBuffer = 0;
    int socketSendBuffer = 0;
};

struct EnetClientSettings : EnetLinkSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
};

struct EnetServerSettings : EnetLinkSettings {
    EnetServerSettings() {
        socketReceiveBuffer = 4 * 1024 * 1024;
        socketSendBuffer = 4 * 1024 * 1024;
    }
    std::string bindAddress = "127.0.0.1";
    std::uint16_t port = 0;  // 0: any free port (see EnetServerTransport::Port)
    // Connected peers at most. A peer over the limit is told the server is full and closed; ENet keeps a
    // few spare slots so that it can be told. ENet itself allows at most 4095 peers per host.
    int maxPeers = 1024;
    // Connected peers from one IP address at most (players behind one NAT share an address; one host
    // opening hundreds of links is an attack on the slots). Over it a peer is told AddressLimit.
    int maxPeersPerAddress = 32;
    // Packets one peer may have waiting in one pump (one tick) at most. ENet's own bound, maxWaitingData,
    // counts bytes only, so a flood of tiny packets could queue millions; a peer over this count is
    // disconnected at once and its queues freed (dropping some of its reliable packets instead would
    // break the order its other packets rely on). Legitimate clients send a few dozen per tick.
    int maxPacketsPerPeerPerPump = 4096;
    // Threads that run the sockets; 0 runs them on the calling thread. More threads share the kernel's
    // per-datagram cost, which is most of what relaying costs, over as many cores. Note: the sockets
    // share their port through SO_REUSEPORT, so another server of the same user that does the same
    // could bind that port too.
    int ioThreads = 0;
};

// What the disconnect notice of each side carries, so the other side can tell why a link ended.
enum class EnetCloseCode : std::uint32_t {
    None = 0,  // no notice: the link timed out
    Closed = 1,
    ServerFull = 2,
    ShuttingDown = 3,
    Refused = 4,       // not a peer of this service (wrong connect magic)
    AddressLimit = 5,  // too many connections from the peer's address
};

// The value every client sends with its connect request; anything else is refused at once.
inline constexpr std::uint32_t kEnetConnectMagic = 0x5A524E01;

// Splits a protocol packet into packets of at most maxBytes, at message boundaries, in order. A
// message that cannot fit even alone is left out and counted in `dropped`. A packet that does not
// parse as a sequence of length-prefixed messages is returned unsplit only if it already fits.
std::vector<std::vector<std::uint8_t>> SplitPacket(std::span<const std::uint8_t> packet, std::size_t maxBytes,
                                                   int& dropped);

class EnetClientTransport final : public ClientTransport {
public:
    explicit EnetClientTransport(EnetClientSettings settings);
    ~EnetClientTransport() override;
    EnetClientTransport(const EnetClientTransport&) = delete;
    EnetClientTransport& operator=(const EnetClientTransport&) = delete;

    // False (with a warning) when the host name does not resolve or no socket can be had.
    bool Connect() override;
    void Disconnect() override;
    void Send(Channel channel, std::vector<std::uint8_t> packet) override;
    void Flush() override;
    // Takes what ENet has once per drain (a call that returns false ends one), in arrival order.
    bool Poll(TransportEvent& out) override;
    double Now() const override;

    // Blocks up to `ms` for traffic (for programs without a frame loop); what arrives waits for Poll.
    void Wait(std::uint32_t ms);
    bool IsConnected() const { return connected_; }
    // ENet's smoothed round trip, in milliseconds; 0 without a connection.
    std::uint32_t RoundTripMs() const;
    // The socket, for programs that wait on many links at once; -1 without a connection.
    int SocketHandle() const;
    const EnetClientSettings& Settings() const { return settings_; }

private:
    void Pump(std::uint32_t waitMs);
    void Destroy();

    EnetClientSettings settings_;
    std::chrono::steady_clock::time_point start_;
    _ENetHost* host_ = nullptr;
    _ENetPeer* peer_ = nullptr;
    bool connected_ = false;
    bool pumped_ = false;
    std::deque<TransportEvent> events_;
};

// I/O runs on the calling thread, or (ioThreads > 0) on that many threads, each with its own socket on
// the same port (the kernel spreads clients over the sockets by address and keeps each client on one).
// With I/O threads the calls stay single-threaded for the caller: Poll has every thread read its socket
// and takes what they read; Send and Close wait for Flush, which hands them over to be sent at once.
class EnetServerTransport final : public ServerTransport {
public:
    explicit EnetServerTransport(EnetServerSettings settings);
    ~EnetServerTransport() override;
    EnetServerTransport(const EnetServerTransport&) = delete;
    EnetServerTransport& operator=(const EnetServerTransport&) = delete;

    // Binds the socket(s) and starts the I/O threads. False with the reason in `error` (address in use...).
    bool Start(std::string& error);
    bool Started() const { return !shards_.empty(); }
    std::uint16_t Port() const { return port_; }
    // "address:port" as bound.
    std::string Address() const;
    // The receive buffer the kernel granted for each socket (it may cap what was asked).
    int ReceiveBufferBytes() const { return receiveBuffer_; }

    void Send(PeerId peer, Channel channel, std::vector<std::uint8_t> packet) override;
    void Close(PeerId peer) override;
    void Flush() override;
    // Takes what arrived once per drain (a call that returns false ends one), in arrival order per peer.
    bool Poll(ServerTransportEvent& out) override;
    double Now() const override;

    // Blocks up to `ms` for traffic; what arrives waits for Poll.
    void Wait(std::uint32_t ms);
    // Tells every peer the server goes (their links end with ClosedByRemote), then waits up to
    // `lingerMs` for the notices to be acknowledged. No events are reported afterwards.
    void CloseAll(std::uint32_t lingerMs);
    std::size_t ConnectedPeers() const { return connected_.load(); }
    // Peers disconnected so far for being over maxPacketsPerPeerPerPump.
    std::uint64_t FloodDisconnects() const { return floodDisconnects_.load(); }
    // "address:port" of a connected peer, for logs; empty when unknown.
    std::string PeerAddress(PeerId peer) const;
    // CPU seconds the I/O threads have used so far (0 without them), for load measurements.
    double IoThreadCpuSeconds() const;

private:
    struct Shard;
    static constexpr PeerId kMaxShards = 16;  // a peer's shard is its id modulo this
    void PumpShard(Shard& shard, std::uint32_t waitMs, std::vector<ServerTransportEvent>& out);
    void RunShard(Shard& shard);
    void StopThreads();
    void ReleaseAddress(std::uint32_t host);
    bool Threaded() const { return settings_.ioThreads > 0; }

    EnetServerSettings settings_;
    std::chrono::steady_clock::time_point start_;
    std::vector<std::unique_ptr<Shard>> shards_;
    std::uint16_t port_ = 0;
    int receiveBuffer_ = 0;
    bool pumped_ = false;
    std::atomic<PeerId> nextSerial_{1};
    std::atomic<std::size_t> connected_{0};
    std::atomic<std::uint64_t> floodDisconnects_{0};
    // Connections per source address, shared by the shards (one address's ports may land on several).
    std::mutex addressMutex_;
    std::unordered_map<std::uint32_t, int> perAddress_;
    std::deque<ServerTransportEvent> events_;
    std::unordered_map<PeerId, std::string> addresses_;
};

}  // namespace net
