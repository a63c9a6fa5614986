// InProcessNetwork: scheduled delivery with latency, jitter, loss, duplication and reordering.
#include "net/InProcessTransport.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/Log.h"

namespace net {

namespace detail {

// Simulates network links inside one process: a packet waits in its link's queue until the shared
// clock reaches its delivery time. Both ends send through Schedule, which works out delay, loss,
// duplication and reordering from one seeded random source. Pump first runs the server host, whose
// polling makes Collect turn due packets into server events, and then moves due packets toward the
// clients into their inboxes. A link lives in the core's map and in the client transport that
// opened it, and Pump erases it once both sides are finished with it.
struct ScheduledPacket {
    enum class Kind : std::uint8_t { Connect, Disconnect, Data };
    double at = 0;
    std::uint64_t seq = 0;
    Kind kind = Kind::Data;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> data;
};

struct InProcessLink {
    PeerId id = 0;
    LinkOptions options;
    bool clientOpen = false;    // the client connected and has not closed
    bool serverClosed = false;  // the server closed this peer
    std::vector<ScheduledPacket> toServer, toClient;
    // Latest delivery time given to a reliable or control packet in each direction; Schedule lets
    // no later one go below it.
    double lastReliable[2] = {0, 0};  // [0] toward the server, [1] toward the client
    // Events Pump has delivered, waiting for the client's Poll.
    std::deque<TransportEvent> inbox;
};

// Shared by the network and every client transport, so that either may go first.
struct InProcessCore {
    double now = 0;
    bool alive = true;
    engine::Random random{1};
    // One counter for all links, so packets with equal times are delivered in the order they were
    // scheduled, across links too.
    std::uint64_t seq = 0;
    PeerId nextPeer = 1;
    LinkOptions defaults;
    std::map<PeerId, std::shared_ptr<InProcessLink>> links;

    // The caller's `at` and `seq` are overwritten here, which is why callers pass zeros for them.
    void Schedule(InProcessLink& link, bool toClient, ScheduledPacket p) {
        const LinkOptions& o = link.options;
        auto& queue = toClient ? link.toClient : link.toServer;
        // A random number is drawn only for an option that is switched on, so changing one option
        // also shifts the later draws. With latency 0.05, jitter 0.02 and a draw of 0.5 the delay
        // is 0.06 s.
        double delay = o.latency + (o.jitter > 0 ? o.jitter * random.Value() : 0);
        if (p.kind == ScheduledPacket::Kind::Data && p.channel == Channel::Unreliable) {
            // Loss is decided first, so a lost packet leaves no duplicate behind.
            if (o.loss > 0 && random.Value() < o.loss) return;
            if (o.reorder > 0 && random.Value() < o.reorder) delay += o.reorderDelay * random.Value();
            if (o.duplicate > 0 && random.Value() < o.duplicate) {
                ScheduledPacket copy = p;
                // The copy draws its own jitter and takes no reorder delay, so it may arrive
                // before the original.
                copy.at = now + o.latency + (o.jitter > 0 ? o.jitter * random.Value() : 0);
                copy.seq = ++seq;
                queue.push_back(std::move(copy));
            }
            p.at = now + delay;
        } else {
            double& last = link.lastReliable[toClient ? 1 : 0];
            // Never earlier than the previous reliable packet: if that one is due at 1.15 and this
            // one works out to 1.12, it also gets 1.15 and the larger seq puts it second.
            p.at = std::max(now + delay, last);
            last = p.at;
        }
        p.seq = ++seq;
        queue.push_back(std::move(p));
    }

    // Takes the packets due by now, in delivery order.
    static std::vector<ScheduledPacket> TakeDue(std::vector<ScheduledPacket>& queue, double now) {
        std::vector<ScheduledPacket> due;
        // Packets not yet due move to the front and stay queued; the due ones end up behind
        // `split` and are moved out.
        auto split = std::stable_partition(queue.begin(), queue.end(),
                                           [&](const ScheduledPacket& p) { return p.at > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(queue.end()));
        queue.erase(split, queue.end());
        std::sort(due.begin(), due.end(), [](const ScheduledPacket& a, const ScheduledPacket& b) {
            return a.at != b.at ? a.at < b.at : a.seq < b.seq;
        });
        return due;
    }
};

}  // namespace detail

namespace {

using detail::InProcessCore;
using detail::InProcessLink;
using detail::ScheduledPacket;

class InProcessClientTransport final : public ClientTransport {
public:
    InProcessClientTransport(std::shared_ptr<InProcessCore> core, LinkOptions options)
        : core_(std::move(core)), options_(options) {}
    ~InProcessClientTransport() override { Disconnect(); }

    bool Connect() override {
        // One link at a time: a second Connect is refused until Disconnect, or until Poll has
        // handed out the Disconnected event.
        if (!core_->alive || link_) return false;
        link_ = std::make_shared<InProcessLink>();
        link_->id = core_->nextPeer++;
        link_->options = options_;
        link_->clientOpen = true;
        core_->links[link_->id] = link_;
        core_->Schedule(*link_, false, {0, 0, ScheduledPacket::Kind::Connect, Channel::Reliable, {}});
        return true;
    }
    void Disconnect() override {
        if (!link_) return;
        if (core_->alive && link_->clientOpen && !link_->serverClosed) {
            // The notice travels as a control packet, so reliable data sent earlier still reaches
            // the server first. Nothing is sent when the server has already closed the link.
            core_->Schedule(*link_, false, {0, 0, ScheduledPacket::Kind::Disconnect, Channel::Reliable, {}});
        }
        link_->clientOpen = false;
        link_->inbox.clear();
        link_.reset();  // the network drops the link once its last packets are delivered
    }
    void Send(Channel channel, std::vector<std::uint8_t> packet) override {
        if (!link_ || !core_->alive || link_->serverClosed) return;
        core_->Schedule(*link_, false, {0, 0, ScheduledPacket::Kind::Data, channel, std::move(packet)});
    }
    bool Poll(TransportEvent& out) override {
        if (!link_ || link_->inbox.empty()) return false;
        out = std::move(link_->inbox.front());
        link_->inbox.pop_front();
        if (out.type == TransportEvent::Type::Disconnected) {
            link_->clientOpen = false;
            // Letting go of the link allows a new Connect and lets Pump erase the entry.
            link_.reset();
        }
        return true;
    }
    double Now() const override { return core_->now; }

private:
    std::shared_ptr<InProcessCore> core_;
    LinkOptions options_;
    std::shared_ptr<InProcessLink> link_;
};

class InProcessServerSide final : public ServerTransport {
public:
    explicit InProcessServerSide(std::shared_ptr<InProcessCore> core) : core_(std::move(core)) {}

    void Send(PeerId peer, Channel channel, std::vector<std::uint8_t> packet) override {
        auto it = core_->links.find(peer);
        if (it == core_->links.end() || it->second->serverClosed || !it->second->clientOpen) return;
        core_->Schedule(*it->second, true, {0, 0, ScheduledPacket::Kind::Data, channel, std::move(packet)});
    }
    void Close(PeerId peer) override {
        auto it = core_->links.find(peer);
        if (it == core_->links.end() || it->second->serverClosed) return;
        // The notice queues behind reliable packets already sent to this client. From then on
        // sends from either side are ignored, and data still on its way to the server is discarded
        // in Collect.
        core_->Schedule(*it->second, true, {0, 0, ScheduledPacket::Kind::Disconnect, Channel::Reliable, {}});
        it->second->serverClosed = true;
    }
    bool Poll(ServerTransportEvent& out) override {
        // A new batch is collected only when the last one is used up, so its delivery order is
        // kept.
        if (due_.empty()) Collect();
        if (due_.empty()) return false;
        out = std::move(due_.front());
        due_.pop_front();
        return true;
    }
    double Now() const override { return core_->now; }

private:
    // Due packets of all links, merged in delivery order.
    void Collect() {
        std::vector<std::pair<PeerId, ScheduledPacket>> all;
        for (auto& [id, link] : core_->links) {
            for (auto& p : InProcessCore::TakeDue(link->toServer, core_->now))
                all.emplace_back(id, std::move(p));
        }
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
            return a.second.at != b.second.at ? a.second.at < b.second.at : a.second.seq < b.second.seq;
        });
        for (auto& [id, p] : all) {
            // The entry must exist: links are erased only in Pump, after the host has run.
            auto it = core_->links.find(id);
            InProcessLink& link = *it->second;
            ServerTransportEvent e;
            e.peer = id;
            switch (p.kind) {
                case ScheduledPacket::Kind::Connect:
                    e.type = ServerTransportEvent::Type::Connected;
                    // The server's acceptance takes the trip back. With latency 0.05, a Connect at
                    // 1.00 reaches the server at 1.05 and the client hears Connected at 1.10,
                    // given pumps at those times.
                    if (link.clientOpen) {
                        core_->Schedule(link, true,
                                        {0, 0, ScheduledPacket::Kind::Connect, Channel::Reliable, {}});
                    }
                    break;
                case ScheduledPacket::Kind::Disconnect:
                    e.type = ServerTransportEvent::Type::Disconnected;
                    break;
                case ScheduledPacket::Kind::Data:
                    if (link.serverClosed) continue;
                    e.type = ServerTransportEvent::Type::Received;
                    e.channel = p.channel;
                    e.data = std::move(p.data);
                    break;
            }
            due_.push_back(std::move(e));
        }
    }

    std::shared_ptr<InProcessCore> core_;
    std::deque<ServerTransportEvent> due_;
};

}  // namespace

InProcessNetwork::InProcessNetwork(ServerSettings settings, std::uint64_t seed)
    : core_(std::make_shared<InProcessCore>()), server_(std::move(settings)) {
    core_->random.SetSeed(seed);
    serverSide_ = std::make_unique<InProcessServerSide>(core_);
    host_ = std::make_unique<ServerHost>(server_, *serverSide_);
}

InProcessNetwork::~InProcessNetwork() {
    // Client transports may outlive the network, since they share the core. Their Connect then
    // fails, Send does nothing and Poll finds an empty inbox.
    core_->alive = false;
    for (auto& [id, link] : core_->links) {
        link->serverClosed = true;
        link->inbox.clear();
    }
}

double InProcessNetwork::Now() const {
    return core_->now;
}

std::unique_ptr<ClientTransport> InProcessNetwork::CreateClientTransport() {
    return std::make_unique<InProcessClientTransport>(core_, core_->defaults);
}

std::unique_ptr<ClientTransport> InProcessNetwork::CreateClientTransport(const LinkOptions& options) {
    return std::make_unique<InProcessClientTransport>(core_, options);
}

void InProcessNetwork::SetDefaultLinkOptions(const LinkOptions& options) {
    core_->defaults = options;
}

void InProcessNetwork::SetAllLinkOptions(const LinkOptions& options) {
    core_->defaults = options;
    // Packets already scheduled keep their delivery times.
    for (auto& [id, link] : core_->links) link->options = options;
}

void InProcessNetwork::Advance(double seconds) {
    // Zero or negative seconds leave the clock alone but still pump.
    if (seconds > 0) core_->now += seconds;
    Pump();
}

void InProcessNetwork::Pump() {
    // The host goes first, so that answers sent with no latency are due in the loop below.
    host_->Service();
    std::vector<PeerId> finished;
    for (auto& [id, link] : core_->links) {
        for (auto& p : InProcessCore::TakeDue(link->toClient, core_->now)) {
            // Packets for a client that has left are taken and thrown away, which lets the queue
            // drain.
            if (!link->clientOpen) continue;
            TransportEvent e;
            switch (p.kind) {
                case ScheduledPacket::Kind::Connect:
                    e.type = TransportEvent::Type::Connected;
                    break;
                case ScheduledPacket::Kind::Disconnect:
                    e.type = TransportEvent::Type::Disconnected;
                    e.reason = LinkEndReason::ClosedByRemote;
                    break;
                case ScheduledPacket::Kind::Data:
                    e.type = TransportEvent::Type::Received;
                    e.channel = p.channel;
                    e.data = std::move(p.data);
                    break;
            }
            link->inbox.push_back(std::move(e));
        }
        const bool drained = link->toServer.empty() && link->toClient.empty();
        // A use count of 1 means only this map still holds the link. After a server close, the
        // client keeps its pointer until it has polled the Disconnected event.
        if (drained && (!link->clientOpen || link->serverClosed) && link.use_count() == 1)
            finished.push_back(id);
    }
    // Erased after the loop, because erasing inside it would invalidate the iterator.
    for (PeerId id : finished) core_->links.erase(id);
}

}  // namespace net
