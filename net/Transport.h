// Transport interfaces: what a client and the room server need from a link (in-process or UDP).
#pragma once

#include <cstdint>
#include <vector>

namespace net {

// Every transport offers two channels. Reliable: every packet arrives once, in the order sent (a
// transport that loses packets resends them, so loss shows up as latency). Unreliable: packets may be
// lost, duplicated or reordered; receivers that care drop stale data by sequence numbers of their own.
enum class Channel : std::uint8_t { Reliable = 0, Unreliable = 1 };

using PeerId = std::uint32_t;

enum class LinkEndReason : std::uint8_t {
    Closed = 0,      // this side asked for it
    ClosedByRemote,  // the other side closed the connection
    Unreachable,     // the connection could not be made
    Timeout,         // the link went silent
    ServerFull,      // the server refused the connection: it has no room for another peer
};

struct TransportEvent {
    enum class Type : std::uint8_t { Connected, Disconnected, Received };
    Type type = Type::Received;
    Channel channel = Channel::Reliable;
    LinkEndReason reason = LinkEndReason::Closed;
    std::vector<std::uint8_t> data;
};

// The client's side of one connection. All calls happen on the thread that steps the client's world.
class ClientTransport {
public:
    virtual ~ClientTransport() = default;
    // Starts connecting; a Connected or a Disconnected(Unreachable) event follows. False when the
    // attempt cannot even start.
    virtual bool Connect() = 0;
    // Closes the link; no event follows for a link this side closed.
    virtual void Disconnect() = 0;
    virtual void Send(Channel channel, std::vector<std::uint8_t> packet) = 0;
    // Puts what Send queued on the wire. A transport that batches sends (UDP: one datagram per tick
    // instead of one per packet) waits for this; the client calls it once after each send tick.
    virtual void Flush() {}
    // Takes the next event, in arrival order; false when none is waiting.
    virtual bool Poll(TransportEvent& out) = 0;
    // The local clock, in seconds, that round trips and the server time estimate are measured on.
    virtual double Now() const = 0;
};

struct ServerTransportEvent {
    enum class Type : std::uint8_t { Connected, Disconnected, Received };
    Type type = Type::Received;
    PeerId peer = 0;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> data;
};

// The server's side: many peers, each with an id the transport gives out and never reuses.
class ServerTransport {
public:
    virtual ~ServerTransport() = default;
    virtual void Send(PeerId peer, Channel channel, std::vector<std::uint8_t> packet) = 0;
    // Closes a peer's connection after the packets already sent to it.
    virtual void Close(PeerId peer) = 0;
    // Puts what Send queued on the wire; the host calls it once per server tick.
    virtual void Flush() {}
    virtual bool Poll(ServerTransportEvent& out) = 0;
    // Seconds since the server started: the clock of the room server.
    virtual double Now() const = 0;
};

}  // namespace net
