// NetHarness: several peers (one engine world and network client each) and one in-process room server,
// stepped together and deterministically, for multi-peer tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "net/Net.h"

namespace zarn::test {

class NetHarness {
public:
    struct Options {
        int peers = 2;
        std::uint64_t seed = 1;
        net::LinkOptions link;       // every peer's link
        net::ServerSettings server;  // appVersion defaults to the clients' version below
        std::string appVersion = "zarn-test";
    };

    explicit NetHarness(int peers = 2);
    explicit NetHarness(const Options& options);
    ~NetHarness();
    NetHarness(const NetHarness&) = delete;
    NetHarness& operator=(const NetHarness&) = delete;

    int PeerCount() const { return static_cast<int>(worlds_.size()); }
    engine::World& World(int peer) { return *worlds_.at(peer); }
    net::NetworkClient& Client(int peer);
    net::InProcessNetwork& Network() { return *network_; }
    net::RoomServer& Server() { return network_->Server(); }

    // A new peer: its own world (seeded from the harness seed), a client named "Player<n>" with user id
    // "user<n>", wired to the server but not connected. Returns its index.
    int AddPeer();
    int AddPeer(const net::LinkOptions& link);
    // Destroys a peer's world (its client drops the connection as a crashed process would).
    void DropPeer(int peer);
    bool HasPeer(int peer) const { return peer < PeerCount() && worlds_[peer] != nullptr; }

    // Registers a template on every peer, present and future.
    void RegisterTemplate(const std::string& name, engine::Resources::Recipe recipe);

    // One frame of every live world in index order, then the network advances by the same time.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps until `done` holds (checked before each frame); false after maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600, float dt = 1.0f / 60.0f);

    bool Connect(int peer);
    bool ConnectAll();
    bool CreateRoom(int peer, const std::string& name, const net::RoomOptions& options = {},
                    const std::string& password = {});
    bool JoinRoom(int peer, const std::string& name, const std::string& password = {});
    // Peer 0 creates the room, the others join in index order; true once everyone sees everyone.
    bool StartRoom(const std::string& name = "Room", const net::RoomOptions& options = {});
    // The first `count` peers in one room: peer 0 creates it, the others join in index order.
    bool StartRoomOf(int count, const std::string& name, const net::RoomOptions& options = {});
    // Connects the peer when it is not, joins the room and lets the arrival settle for a few frames.
    bool ConnectAndJoin(int peer, const std::string& name);

    // Runs `fn` with the peer's world current (for code that uses the engine's shorthands).
    template <class F>
    decltype(auto) InWorld(int peer, F&& fn) {
        engine::World::Scope scope(World(peer));
        return fn();
    }

private:
    Options options_;
    std::unique_ptr<net::InProcessNetwork> network_;
    std::vector<std::unique_ptr<engine::World>> worlds_;
    std::vector<std::pair<std::string, engine::Resources::Recipe>> templates_;
    int created_ = 0;
};

}  // namespace zarn::test
