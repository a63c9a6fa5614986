// InProcessNetwork: one room server and any number of client links in one process, pumped explicitly.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/Random.h"
#include "net/RoomServer.h"
#include "net/ServerHost.h"
#include "net/Transport.h"

namespace net {

// Conditions of one link, applied in both directions. Latency and jitter delay every packet; the
// reliable channel (and connection control) still arrives in order and exactly once, as a resending
// transport would deliver it. Loss, duplication and reordering touch only the unreliable channel.
struct LinkOptions {
    double latency = 0;    // seconds, one way
    double jitter = 0;     // up to this many extra seconds per packet, drawn uniformly
    double loss = 0;       // probability that an unreliable packet is dropped
    double duplicate = 0;  // probability that an unreliable packet arrives twice
    double reorder = 0;    // probability that an unreliable packet is held back by up to reorderDelay
    double reorderDelay = 0.1;
};

namespace detail {
struct InProcessLink;
struct InProcessCore;
}  // namespace detail

// Deterministic: the same seed, options and call order give the same deliveries. Nothing moves
// between Pump calls; the clock moves only through Advance.
class InProcessNetwork {
public:
    explicit InProcessNetwork(ServerSettings settings = {}, std::uint64_t seed = 1);
    ~InProcessNetwork();
    InProcessNetwork(const InProcessNetwork&) = delete;
    InProcessNetwork& operator=(const InProcessNetwork&) = delete;

    RoomServer& Server() { return server_; }
    double Now() const;

    // A new client end. Each transport gets its own link (and peer id once it connects), with the
    // default options or the given ones.
    std::unique_ptr<ClientTransport> CreateClientTransport();
    std::unique_ptr<ClientTransport> CreateClientTransport(const LinkOptions& options);
    void SetDefaultLinkOptions(const LinkOptions& options);
    // Changes the conditions of every link (existing and new).
    void SetAllLinkOptions(const LinkOptions& options);

    // Moves the clock by `seconds`, then pumps.
    void Advance(double seconds);
    // Delivers everything due by now: client packets to the server, a server tick, the server's
    // answers to the clients' inboxes (a zero-latency round trip completes within one pump).
    void Pump();

private:
    std::shared_ptr<detail::InProcessCore> core_;
    RoomServer server_;
    std::unique_ptr<ServerTransport> serverSide_;
    std::unique_ptr<ServerHost> host_;
};

}  // namespace net
