// UdpHarness: an ENet room and chat server on a free loopback port, and client worlds that reach it
// over UDP, all stepped in one thread.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "net/EnetServer.h"
#include "net/Net.h"

namespace zarn::test {

// Runs an ENet server and a set of client worlds as one frame loop. The constructor starts the
// server and adds the peers; ConnectAll and StartRoom then issue client requests and pump Step
// through StepUntil until the clients' own state shows the result. A test checks Started() before
// either of them. A peer is known by its index in worlds_, and dropping one leaves a null slot, so
// the other indexes stay valid.
class UdpHarness {
public:
    struct Options {
        int peers = 2;
        net::EnetServerOptions server;
        std::string appVersion = "zarn-udp";
        // Real time slept per frame, so that ENet's clocks move along with the frames.
        int sleepMs = 1;
    };

    explicit UdpHarness(int peers) : UdpHarness(WithPeers(peers)) {}
    explicit UdpHarness(Options options) : options_(std::move(options)) {
        options_.server.transport.port = 0;  // a free port: parallel tests never collide
        // When the server names no version it takes the clients' one; a test that wants the two to
        // differ sets server.rooms.appVersion itself.
        if (options_.server.rooms.appVersion.empty()) options_.server.rooms.appVersion = options_.appVersion;
        server_ = std::make_unique<net::EnetServer>(options_.server);
        started_ = server_->Start(error_);
        for (int i = 0; i < options_.peers; ++i) AddPeer();
    }
    ~UdpHarness() {
        // Clients go before the server, so each closes its link while the server object still
        // exists.
        for (auto& w : worlds_) w.reset();
        server_.reset();
    }
    UdpHarness(const UdpHarness&) = delete;
    UdpHarness& operator=(const UdpHarness&) = delete;

    bool Started() const { return started_; }
    const std::string& Error() const { return error_; }
    net::EnetServer& Server() { return *server_; }
    int PeerCount() const { return static_cast<int>(worlds_.size()); }
    bool HasPeer(int i) const { return i < PeerCount() && worlds_[i] != nullptr; }
    // An index out of range throws from at(), but a dropped slot is null and must be ruled out
    // with HasPeer first.
    engine::World& World(int i) { return *worlds_.at(i); }
    net::NetworkClient& Client(int i) { return World(i).Service<net::NetworkClient>(); }

    net::EnetClientSettings ClientSettings() const {
        net::EnetClientSettings s;
        // The options ask for port 0, so the real port is known only from the started server.
        s.port = server_->Port();
        return s;
    }

    int AddPeer() {
        const int index = PeerCount();
        auto world = std::make_unique<engine::World>(1000 + static_cast<std::uint64_t>(index));
        // Stays open to the end of the function; moving the unique_ptr into worlds_ leaves the
        // world itself at the same address.
        engine::World::Scope scope(*world);
        // Replays templates registered before this peer existed; RegisterTemplate covers the
        // worlds already there.
        for (const auto& [name, recipe] : templates_) world->resources().RegisterTemplate(name, recipe);
        net::NetworkClient& c = world->Service<net::NetworkClient>();
        c.SetAppVersion(options_.appVersion);
        c.SetNickName("Player" + std::to_string(index + 1));
        c.SetUserId("user" + std::to_string(index + 1));
        c.SetTransport(std::make_unique<net::EnetClientTransport>(ClientSettings()));
        worlds_.push_back(std::move(world));
        return index;
    }
    // Destroys a peer's world; its client closes the link as it goes.
    void DropPeer(int i) { worlds_.at(i).reset(); }

    void RegisterTemplate(const std::string& name, engine::Resources::Recipe recipe) {
        templates_.emplace_back(name, recipe);
        for (auto& w : worlds_) {
            if (w) w->resources().RegisterTemplate(name, recipe);
        }
    }

    template <class F>
    decltype(auto) InWorld(int peer, F&& fn) {
        engine::World::Scope scope(World(peer));
        return fn();
    }

    // One frame: a server tick, then every live world in index order.
    void Step(int frames = 1) {
        for (int f = 0; f < frames; ++f) {
            server_->Tick();
            for (auto& w : worlds_) {
                // Simulated time advances a fixed 1/60 s whatever sleepMs is, so sixty frames make
                // one game second.
                if (w) w->Step(1.0f / 60.0f);
            }
            if (options_.sleepMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(options_.sleepMs));
        }
    }
    // Steps until `done` holds; false after `seconds` of wall time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // Tested before the deadline and before the first frame, so a condition that already holds
        // costs no step.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Step();
        }
        return true;
    }

    bool ConnectAll() {
        // Starts the connections before waiting, so the peers connect during the same frames
        // rather than one after another.
        for (int i = 0; i < PeerCount(); ++i) {
            if (HasPeer(i) && !Client(i).Connect()) return false;
        }
        return StepUntil([&] {
            for (int i = 0; i < PeerCount(); ++i) {
                if (HasPeer(i) && !Client(i).IsConnectedAndReady()) return false;
            }
            return true;
        });
    }
    // Peer 0 creates the room, the others join; true once everyone sees everyone.
    bool StartRoom(const std::string& name = "Room", const net::RoomOptions& options = {}) {
        if (!ConnectAll()) return false;
        // The others join by name, so the room has to exist first.
        if (!Client(0).CreateRoom(name, options) || !StepUntil([&] { return Client(0).InRoom(); }))
            return false;
        for (int i = 1; i < PeerCount(); ++i) {
            if (HasPeer(i) && !Client(i).JoinRoom(name)) return false;
        }
        return StepUntil([&] {
            for (int i = 0; i < PeerCount(); ++i) {
                if (!HasPeer(i)) continue;
                const net::Room* r = Client(i).CurrentRoom();
                // Reads the count as each client sees it, so the wait lasts until the joins are
                // known to everyone.
                if (!r || r->playerCount != PeerCount()) return false;
            }
            return true;
        });
    }

private:
    static Options WithPeers(int peers) {
        Options o;
        o.peers = peers;
        return o;
    }

    Options options_;
    std::unique_ptr<net::EnetServer> server_;
    bool started_ = false;
    std::string error_;
    std::vector<std::unique_ptr<engine::World>> worlds_;
    std::vector<std::pair<std::string, engine::Resources::Recipe>> templates_;
};

}  // namespace zarn::test
