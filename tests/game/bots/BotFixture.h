// BotFixture: peers on the shipped Factory map (with its cover points) and the shipped bot template, a
// recording bot manager and a recording kill feed, for the bots' multi-peer tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/BotCharacter.h"
#include "game/bots/kx_AICoverPointBase.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/bots/kx_AIShooterAgent.h"
#include "game/bots/kx_AIShooterAttack.h"
#include "game/bots/kx_AIShooterHealth.h"
#include "game/bots/kx_AIShooterNetwork.h"
#include "game/bots/kx_AIShooterReferences.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/match/kx_KillFeedBase.h"
#include "net/Net.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {

// Records what the bots report and answers target requests with every enemy character in the scene.
class RecordingBotManager : public kx_AIManangerBase {
public:
    // Names are appended in the order reported and never removed, so tests can compare whole lists
    // and notice repeats. A bot's death can arrive by two calls, SetBotDeath into deaths and
    // OnBotDeath into botDeaths, which are kept apart so a test can tell which peer made which.
    std::vector<std::string> kills, deaths;
    std::vector<std::string> botDeaths;
    int lookEvery = 50;

    bool BotsActive() const override { return true; }
    int BotsStatisticsCount() const override { return 0; }
    int BotsInTeam(Team) const override { return 0; }
    void RespawnAllBots(bool) override {}
    int UpdateBotsLookAtEach() const override { return lookEvery; }
    // Rebuilds the caller's list on each request; without the clear, repeated requests would pile
    // up duplicates. Humans and bots are found through their common references base, so both count
    // as enemies when their team differs from the bot's. Nothing is filtered by distance, health
    // or visibility.
    void GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& targets) override {
        targets.clear();
        for (kx_PlayerReferencesCommon* refs : world().FindObjectsOfType<kx_PlayerReferencesCommon>()) {
            if (refs->gameObject() == bot->gameObject()) continue;
            if (refs->PlayerTeam() == bot->AITeam) continue;
            targets.emplace_back(refs->BotAimTarget());
        }
    }
    void SetBotKill(const std::string& name) override { kills.push_back(name); }
    void SetBotDeath(const std::string& name) override { deaths.push_back(name); }
    void OnBotDeath(kx_AIShooter* bot, kx_AIShooter*) override { botDeaths.push_back(bot->AIName()); }
};

class RecordingFeed : public kx_KillFeedBase {
public:
    // The two vectors grow together: senders[i] is the actor that sent entries[i]. The table is
    // copied because the message is only lent for the duration of the call.
    std::vector<net::Table> entries;
    std::vector<int> senders;
    void OnMessageReceive(const net::Table& data, int senderActor) override {
        entries.push_back(data);
        senders.push_back(senderActor);
    }
};

// One record per peer, filled by the event handlers that the BotPeers constructor subscribes in
// that peer's world.
struct BotPeerEvents {
    std::vector<KillInfo> kills;
    std::vector<DamageDealtInfo> dealt;
    int playersDied = 0;
};

class BotPeers {
public:
    // Builds the peers one after another, each with its own world current, so that the session,
    // game data and event hubs reached without naming a world are that peer's. Each pass appends
    // one item to each list, which makes the peer number the index into all of them. No room is
    // joined yet; Start does that.
    template <class F>
    BotPeers(int peers, F&& configure, FactoryFakeOptions options = {})
        : h_(peers), events_(static_cast<std::size_t>(peers)) {
        for (int i = 0; i < peers; ++i) {
            h_.InWorld(i, [&, i] {
                // The capture begins before the map loads, so messages logged during loading are
                // kept too.
                logs_.push_back(std::make_unique<engine::LogCapture>());
                fakes_.push_back(LoadFactoryWithFakes(h_.World(i), options));
                engine::World& w = h_.World(i);
                // The scene's fake bot manager must go before the recording one is added, or the
                // world would hold two. The pointer is cleared because its object no longer
                // exists.
                w.DestroyImmediate(fakes_.back().bots->gameObject());
                fakes_.back().bots = nullptr;
                fakes_.back().timer->state = RoomTimeState::Started;
                kx_NetSession::EnsureSession();
                w.CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
                feeds_.push_back(w.CreateGameObject("KillFeed")->AddComponent<RecordingFeed>());
                managers_.push_back(w.CreateGameObject("Bot Manager")->AddComponent<RecordingBotManager>());
                // The caller's changes land after the map is loaded but before a room is joined or
                // a character spawned.
                configure(*kx_GameData::Instance());
                // The handlers keep a reference to this element. That is valid because events_
                // gets its full size in the initialiser list and is not resized afterwards.
                BotPeerEvents& e = events_[static_cast<std::size_t>(i)];
                EventHub::LocalKillConfirmed().Add([&e](const KillInfo& k) { e.kills.push_back(k); });
                EventHub::LocalDamageDealt().Add([&e](const DamageDealtInfo& d) { e.dealt.push_back(d); });
                EventHub::PlayerDied().Add([&e](const std::shared_ptr<ZarnPlayer>&) { ++e.playersDied; });
            });
        }
    }
    explicit BotPeers(int peers) : BotPeers(peers, [](kx_GameData&) {}) {}
    // Each log capture is released inside the world in which it was created. Left to the member
    // destructors, they would be released with no peer's world entered.
    ~BotPeers() {
        for (int i = 0; i < h_.PeerCount(); ++i) h_.InWorld(i, [&] { logs_[i].reset(); });
    }

    // Must come before the spawn calls. The count may be lower than the number of peers built,
    // which leaves the rest outside the room.
    bool Start(int count, const std::string& mode = "TDM") {
        net::RoomOptions options;
        options.customRoomProperties.Set("rGm", net::Value(mode));
        return h_.StartRoomOf(count, "Match", options);
    }
    // A human character of the peer in its team; true once every peer in the room holds its copy.
    bool SpawnHuman(int peer, Team team) {
        bool ok = false;
        h_.InWorld(peer, [&] { ok = fakes_[peer].manager->SpawnPlayer(team); });
        h_.Step(10);
        return ok && HumanView(peer) > 0;
    }
    // Gives 0 while the owner has no local actor, which SpawnHuman treats as a failed spawn.
    int HumanView(int owner) {
        const auto& actor = fakes_[owner].manager->LocalActor();
        return actor ? actor->ActorViewID() : 0;
    }
    // The master (peer 0) spawns a bot of the shipped template as a room object, as the bot manager
    // does; returns its view id.
    int SpawnBot(const std::string& name, Team team, const engine::Vec3& at, float yaw = 0) {
        int id = 0;
        h_.InWorld(0, [&] {
            // Team 2 uses the second template; whatever other team is passed falls back to the
            // first.
            const std::string_view templateName = team == Team::Team2
                                                      ? Zarn::Content::kBotCharacterTemplates[1]
                                                      : Zarn::Content::kBotCharacterTemplates[0];
            // Name and team travel with the object as its instantiation data, so other peers can
            // set up their copies without another message. The order, name then team, is part of
            // that contract.
            engine::GameObject* bot = h_.Client(0).InstantiateRoomObject(
                templateName, at, engine::Quat::Euler(0, yaw, 0), 0,
                net::List{net::Value(name), net::Value(static_cast<std::int32_t>(team))});
            // A failed spawn leaves the id at 0, which the tests catch with ASSERT_GT(id, 0).
            if (!bot) return;
            // Init is called here on the master's bot only. The frames stepped afterwards let the
            // other peers create their copies before the id is used on them.
            bot->GetComponent<kx_AIShooterAgent>()->Init();
            id = bot->GetComponent<net::NetworkView>()->ViewID();
        });
        h_.Step(5);
        return id;
    }
    engine::GameObject* Object(int peer, int viewId) {
        net::NetworkView* view = h_.Client(peer).FindView(viewId);
        return view ? view->gameObject() : nullptr;
    }
    // Null has two meanings here: the peer has no object with that view id, or the object lacks
    // the component.
    template <class T>
    T* Get(int peer, int viewId) {
        engine::GameObject* o = Object(peer, viewId);
        return o ? o->GetComponent<T>() : nullptr;
    }
    kx_AIShooterAgent* Bot(int peer, int viewId) { return Get<kx_AIShooterAgent>(peer, viewId); }
    // Every bot on the master takes its enemies.
    void RefreshTargets() {
        h_.InWorld(0, [&] {
            for (kx_AIShooterAgent* bot : h_.World(0).FindObjectsOfType<kx_AIShooterAgent>())
                bot->UpdateTargetList();
        });
    }

    // decltype(auto) hands back exactly what the harness returns, references included, so a
    // lambda's result passes through unchanged.
    template <class F>
    decltype(auto) In(int peer, F&& fn) {
        return h_.InWorld(peer, std::forward<F>(fn));
    }
    void Step(int frames = 10) { h_.Step(frames); }
    NetHarness& Harness() { return h_; }
    kx_GameManager* Manager(int peer) { return fakes_[peer].manager; }
    MatchFakes& Fakes(int peer) { return fakes_[peer]; }
    RecordingBotManager& Bots(int peer) { return *managers_[peer]; }
    RecordingFeed& Feed(int peer) { return *feeds_[peer]; }
    BotPeerEvents& Events(int peer) { return events_[static_cast<std::size_t>(peer)]; }
    engine::LogCapture& Log(int peer) { return *logs_[peer]; }

private:
    // Declared first and so destroyed last: the feeds and managers below are plain pointers to
    // components owned by the harness's worlds.
    NetHarness h_;
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
    std::vector<MatchFakes> fakes_;
    std::vector<RecordingFeed*> feeds_;
    std::vector<RecordingBotManager*> managers_;
    std::vector<BotPeerEvents> events_;
};

}  // namespace zarn::test
