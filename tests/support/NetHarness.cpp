// NetHarness: peer set-up, lock-step stepping and the usual connect and room sequences.
#include "tests/support/NetHarness.h"

namespace zarn::test {

namespace {
NetHarness::Options WithPeers(int peers) {
    NetHarness::Options o;
    o.peers = peers;
    return o;
}
}  // namespace

NetHarness::NetHarness(int peers) : NetHarness(WithPeers(peers)) {}

// The network must exist before the first AddPeer, which takes a client transport from it. The
// server settings are copied, so filling in an empty version leaves options_ as given.
NetHarness::NetHarness(const Options& options) : options_(options) {
    net::ServerSettings server = options_.server;
    if (server.appVersion.empty()) server.appVersion = options_.appVersion;
    network_ = std::make_unique<net::InProcessNetwork>(server, options_.seed);
    network_->SetDefaultLinkOptions(options_.link);
    for (int i = 0; i < options_.peers; ++i) AddPeer();
}

NetHarness::~NetHarness() {
    // Worlds first: their clients close their links while the network still exists.
    for (auto& w : worlds_) w.reset();
    network_.reset();
}

// The peer must be live: `at` throws for an index out of range, but a dropped peer's slot holds
// null. HasPeer tells them apart.
net::NetworkClient& NetHarness::Client(int peer) {
    return World(peer).Service<net::NetworkClient>();
}

int NetHarness::AddPeer() {
    return AddPeer(options_.link);
}

int NetHarness::AddPeer(const net::LinkOptions& link) {
    const int index = PeerCount();
    ++created_;
    // Seeds differ per peer and repeat from run to run: harness seed 1 gives 7920, 7921 and so on,
    // and seed 2 starts at 15839.
    auto world = std::make_unique<engine::World>(options_.seed * 7919 + static_cast<std::uint64_t>(created_));
    engine::World::Scope scope(*world);
    // Replays earlier registrations, so a late peer knows the same templates as the others.
    for (const auto& [name, recipe] : templates_) world->resources().RegisterTemplate(name, recipe);
    net::NetworkClient& c = world->Service<net::NetworkClient>();
    c.SetAppVersion(options_.appVersion);
    c.SetNickName("Player" + std::to_string(created_));
    c.SetUserId("user" + std::to_string(created_));
    c.SetTransport(network_->CreateClientTransport(link));
    // Only the pointer moves; the world keeps its address, so `scope` stays valid until the
    // return.
    worlds_.push_back(std::move(world));
    return index;
}

void NetHarness::DropPeer(int peer) {
    // The slot stays, now null, so the other peers keep their indices. Dropping peer 1 of three
    // leaves 0 and 2 valid and PeerCount() at 3.
    worlds_.at(peer).reset();
}

void NetHarness::RegisterTemplate(const std::string& name, engine::Resources::Recipe recipe) {
    // Kept for peers added later; the loop serves those already live.
    templates_.emplace_back(name, recipe);
    for (auto& w : worlds_) {
        if (w) w->resources().RegisterTemplate(name, recipe);
    }
}

void NetHarness::Step(int frames, float dt) {
    for (int f = 0; f < frames; ++f) {
        for (auto& w : worlds_) {
            if (w) w->Step(dt);
        }
        network_->Advance(dt);
    }
}

bool NetHarness::StepUntil(const std::function<bool()>& done, int maxFrames, float dt) {
    for (int f = 0; f < maxFrames; ++f) {
        if (done()) return true;
        Step(1, dt);
    }
    // One last check, so a condition met by the final frame counts. With maxFrames 0 nothing is
    // stepped and `done` is still asked once.
    return done();
}

bool NetHarness::Connect(int peer) {
    net::NetworkClient& c = Client(peer);
    if (!c.Connect()) return false;
    return StepUntil([&] { return c.State() == net::ClientState::ConnectedToMaster; });
}

bool NetHarness::ConnectAll() {
    // All attempts start before any stepping, so the handshakes advance side by side.
    for (int i = 0; i < PeerCount(); ++i) {
        if (HasPeer(i) && !Client(i).Connect()) return false;
    }
    return StepUntil([&] {
        for (int i = 0; i < PeerCount(); ++i) {
            if (HasPeer(i) && Client(i).State() != net::ClientState::ConnectedToMaster) return false;
        }
        return true;
    });
}

bool NetHarness::CreateRoom(int peer, const std::string& name, const net::RoomOptions& options,
                            const std::string& password) {
    net::NetworkClient& c = Client(peer);
    if (!c.CreateRoom(name, options, password)) return false;
    // Leaving the Joining state without a room means failure, which ends the wait early instead of
    // using up all frames. The final InRoom() separates the two outcomes.
    return StepUntil([&] { return c.InRoom() || c.State() != net::ClientState::Joining; }) && c.InRoom();
}

bool NetHarness::JoinRoom(int peer, const std::string& name, const std::string& password) {
    net::NetworkClient& c = Client(peer);
    if (!c.JoinRoom(name, password)) return false;
    return StepUntil([&] { return c.InRoom() || c.State() != net::ClientState::Joining; }) && c.InRoom();
}

bool NetHarness::StartRoomOf(int count, const std::string& name, const net::RoomOptions& options) {
    for (int i = 0; i < count; ++i) {
        if (!Connect(i)) return false;
    }
    if (!CreateRoom(0, name, options)) return false;
    for (int i = 1; i < count; ++i) {
        // These peers are already connected, so ConnectAndJoin goes straight to the join.
        if (!ConnectAndJoin(i, name)) return false;
    }
    return true;
}

bool NetHarness::ConnectAndJoin(int peer, const std::string& name) {
    if (Client(peer).State() == net::ClientState::Disconnected && !Connect(peer)) return false;
    if (!JoinRoom(peer, name)) return false;
    // Five frames, about 83 ms of simulated time, give the others a chance to hear of the arrival;
    // nothing here checks that they did.
    Step(5);
    return true;
}

bool NetHarness::StartRoom(const std::string& name, const net::RoomOptions& options) {
    if (!ConnectAll() || !CreateRoom(0, name, options)) return false;
    for (int i = 1; i < PeerCount(); ++i) {
        if (HasPeer(i) && !JoinRoom(i, name)) return false;
    }
    // A finished join says only that the joiner is in. Every live peer's own room copy must show
    // the full count, so with two peers both must report 2.
    return StepUntil([&] {
        for (int i = 0; i < PeerCount(); ++i) {
            if (!HasPeer(i)) continue;
            const net::Room* r = Client(i).CurrentRoom();
            if (!r || r->PlayerCount() != PeerCount()) return false;
        }
        return true;
    });
}

}  // namespace zarn::test
