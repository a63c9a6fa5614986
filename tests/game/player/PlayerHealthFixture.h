// PlayerHealthFixture: peers on the Factory map with a session, a dispatcher, a recording kill feed
// and the health events each peer saw, for the health manager's multi-peer tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "net/Net.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {

// Runs several networked peers in one process, each with its own world, and records what each one
// saw of hits, deaths and kills. The constructor prepares the worlds, then Start or Join brings
// peers into the room and Spawn gives them characters. A test acts inside one peer's world through
// In, steps the harness so that messages arrive, and compares the copies that Health finds for
// each viewer. Logs, fakes, feeds and events are all indexed by peer number, counted from 0.
class RecordingKillFeed : public kx_KillFeedBase {
public:
    std::vector<net::Table> entries;
    // Filled in step with entries, so senders[i] is the actor that sent entries[i].
    std::vector<int> senders;
    void OnMessageReceive(const net::Table& data, int senderActor) override {
        entries.push_back(data);
        senders.push_back(senderActor);
    }
};

// What one peer's event hub reported.
struct HealthEvents {
    // The victim's own peer counts a death here, while the other peers count it in playersDied.
    int localDied = 0;
    int playersDied = 0;
    std::vector<int> localDamaged;
    std::vector<DamageDealtInfo> dealt;
    std::vector<KillInfo> kills;
};

class HealthPeers {
public:
    // `configure` runs on every peer's configuration before anything spawns.
    template <class F>
    HealthPeers(int peers, F&& configure) : h_(peers), events_(static_cast<std::size_t>(peers)) {
        for (int i = 0; i < peers; ++i) {
            h_.InWorld(i, [&, i] {
                // Created first in each world, so warnings logged while the scene loads are
                // captured as well.
                logs_.push_back(std::make_unique<engine::LogCapture>());
                fakes_.push_back(LoadFactoryWithFakes(h_.World(i)));
                kx_NetSession::EnsureSession();
                engine::World& w = h_.World(i);
                w.CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
                feeds_.push_back(w.CreateGameObject("KillFeed")->AddComponent<RecordingKillFeed>());
                configure(*kx_GameData::Instance());
                // The handlers below keep this reference, so events_ gets its full size in the
                // initializer list and must not grow later; a reallocation would leave them
                // dangling.
                HealthEvents& e = events_[static_cast<std::size_t>(i)];
                EventHub::LocalPlayerDied().Add([&e] { ++e.localDied; });
                EventHub::PlayerDied().Add([&e](const std::shared_ptr<ZarnPlayer>&) { ++e.playersDied; });
                EventHub::LocalPlayerDamaged().Add([&e](int d) { e.localDamaged.push_back(d); });
                EventHub::LocalDamageDealt().Add([&e](const DamageDealtInfo& d) { e.dealt.push_back(d); });
                EventHub::LocalKillConfirmed().Add([&e](const KillInfo& k) { e.kills.push_back(k); });
            });
        }
    }
    ~HealthPeers() {
        // Each capture is released inside the world that created it, which the members' own
        // destruction would not ensure.
        for (int i = 0; i < h_.PeerCount(); ++i) h_.InWorld(i, [&] { logs_[i].reset(); });
    }

    // The count may be smaller than the number of peers; the rest stay outside until Join, as the
    // late joiner tests need.
    bool Start(int count) {
        net::RoomOptions options;
        options.customRoomProperties.Set("rGm", net::Value(std::string("TDM")));
        return h_.StartRoomOf(count, "Match", options);
    }
    bool Join(int peer) { return h_.ConnectAndJoin(peer, "Match"); }
    // The peer's character in its team; true once every peer in the room has built its copy.
    bool Spawn(int peer, Team team) {
        bool ok = false;
        h_.InWorld(peer, [&] { ok = fakes_[peer].manager->SpawnPlayer(team); });
        // Gives the spawn time to reach the other peers before a test looks for their copies.
        h_.Step(10);
        return ok && ViewID(peer) > 0;
    }
    int ViewID(int owner) {
        // Read from the owner's manager, with 0 for no character. A respawn brings a new ID, so
        // save the old one to check that a dead character is gone.
        const auto& actor = fakes_[owner].manager->LocalActor();
        return actor ? actor->ActorViewID() : 0;
    }
    // The owner's character as the viewer's world holds it; null when there is none.
    engine::GameObject* Character(int viewer, int owner) {
        // The ID comes from the owner but is looked up in the viewer's client, which yields that
        // peer's own copy.
        net::NetworkView* view = h_.Client(viewer).FindView(ViewID(owner));
        return view ? view->gameObject() : nullptr;
    }
    kx_PlayerHealthManager* Health(int viewer, int owner) {
        engine::GameObject* character = Character(viewer, owner);
        // Look this up again after a death, since the respawned character has a different
        // component.
        return character ? character->GetComponent<kx_PlayerHealthManager>() : nullptr;
    }
    // Passes on the result of fn with its exact type, references included.
    template <class F>
    decltype(auto) In(int peer, F&& fn) {
        return h_.InWorld(peer, std::forward<F>(fn));
    }
    void Step(int frames = 10) { h_.Step(frames); }
    NetHarness& Harness() { return h_; }
    kx_GameManager* Manager(int peer) { return fakes_[peer].manager; }
    MatchFakes& Fakes(int peer) { return fakes_[peer]; }
    RecordingKillFeed& Feed(int peer) { return *feeds_[peer]; }
    HealthEvents& Events(int peer) { return events_[static_cast<std::size_t>(peer)]; }
    engine::LogCapture& Log(int peer) { return *logs_[peer]; }
    const net::Player* Local(int peer) { return h_.Client(peer).LocalPlayer(); }

private:
    NetHarness h_;
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
    std::vector<MatchFakes> fakes_;
    std::vector<RecordingKillFeed*> feeds_;
    std::vector<HealthEvents> events_;
};

}  // namespace zarn::test
