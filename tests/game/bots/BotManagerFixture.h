// BotManagerFixture: a recording stand-in bot registered under the configured bot templates, and
// peers on the shipped Factory match scene that load it after joining the room, as the lobby does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/kx_AIMananger.h"
#include "game/bots/kx_AIShooter.h"
#include "game/content/MatchScene.h"
#include "game/content/ZarnContent.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "net/Net.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {

// Takes its name and team from the creation data (as the bot's network component does) and records
// what the manager asks of it.
class RecordingBot : public kx_AIShooter {
public:
    int inits = 0;
    int respawns = 0;
    int targetUpdates = 0;
    int targetChecks = 0;

    void Awake() override {
        kx_AIShooter::Awake();
        SetAgent(GetComponent<engine::NavMeshAgent>());
        net::NetworkView* view = NetView();
        if (!view || view->InstantiationData().size() < 2) return;
        SetAIName(view->InstantiationData()[0].Get<std::string>());
        AITeam = static_cast<Team>(view->InstantiationData()[1].Get<std::int32_t>());
    }
    void Respawn() override { ++respawns; }
    void Init() override { ++inits; }
    void CheckTargets() override { ++targetChecks; }
    void UpdateTargetList() override { ++targetUpdates; }
    void SetCachedTargetDistance(float distance) override { distance_ = distance; }
    float CachedTargetDistance() const override { return distance_; }
    void OnGetHit(const engine::Vec3&) override {}

private:
    float distance_ = 0;
};

// The bot's health: destroying it removes the network object, as the real one's buffered call does.
class RecordingBotHealth : public kx_PlayerHealthManagerBase {
public:
    int destroys = 0;
    void DoDamage(const DamageInfo&) override {}
    void DoFallDamage(int) override {}
    bool Suicide() override { return false; }
    int GetHealth() override { return 100; }
    int GetMaxHealth() override { return 100; }
    void SetHealth(int, bool) override {}
    void CancelRepetingDamage() override {}
    void DestroyEntity() override {
        ++destroys;
        Network().Destroy(gameObject());
    }
    bool IsDeath() override { return false; }
};

inline engine::GameObject* BuildRecordingBot(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject("Bot");
    root->SetTag("AI");
    root->AddComponent<net::NetworkView>();
    root->AddComponent<engine::NavMeshAgent>();
    root->AddComponent<RecordingBot>();
    root->AddComponent<RecordingBotHealth>();
    return root;
}

struct BotRoom {
    GameMode mode = GameMode::TDM;
    int maxPlayers = 5;
    bool withBots = true;
};

class ManagedBotPeers {
public:
    // With `shippedBots` the configured bot templates stay the game's own bot character.
    explicit ManagedBotPeers(int peers, bool shippedBots = false) : h_(peers) {
        for (int i = 0; i < peers; ++i) Prepare(i);
        if (shippedBots) return;
        h_.RegisterTemplate("Realistic_BotTeam1", BuildRecordingBot);
        h_.RegisterTemplate("Realistic_BotTeam2", BuildRecordingBot);
    }
    ~ManagedBotPeers() {
        for (std::size_t i = 0; i < logs_.size(); ++i)
            if (logs_[i]) h_.InWorld(static_cast<int>(i), [&] { logs_[i].reset(); });
    }

    // The first `count` peers meet in the room, then each loads the match scene.
    bool Start(int count, BotRoom room = {}) {
        net::RoomOptions options;
        options.maxPlayers = room.maxPlayers;
        options.customRoomProperties.Set(RoomPropertyKeys::GameMode, net::Value(EnumToString(room.mode)));
        options.customRoomProperties.Set(RoomPropertyKeys::WithBots, net::Value(room.withBots));
        if (!h_.StartRoomOf(count, "Bots", options)) return false;
        for (int i = 0; i < count; ++i) LoadScene(i);
        return true;
    }
    // A late joiner: like the lobby, it holds the room's messages until its match scene is up.
    bool Join(int peer) {
        h_.InWorld(peer, [&] {
            kx_NetCallbacks::JoinRoom().Add([this, peer] { h_.Client(peer).SetMessageQueueRunning(false); });
        });
        if (!h_.ConnectAndJoin(peer, "Bots")) return false;
        LoadScene(peer);
        return true;
    }
    // A new peer, not yet connected.
    int AddPeer() {
        const int peer = h_.AddPeer();
        Prepare(peer);
        return peer;
    }
    // The peer's process ends without leaving the room.
    void DropPeer(int peer) {
        h_.InWorld(peer, [&] { logs_[static_cast<std::size_t>(peer)].reset(); });
        h_.DropPeer(peer);
    }
    void LoadScene(int peer) {
        h_.InWorld(peer, [&] { h_.World(peer).scenes().LoadScene("Factory"); });
    }

    template <class F>
    decltype(auto) In(int peer, F&& fn) {
        return h_.InWorld(peer, std::forward<F>(fn));
    }
    void Step(int frames = 10) { h_.Step(frames); }
    bool StepUntil(const std::function<bool()>& done, int frames = 900) { return h_.StepUntil(done, frames); }
    NetHarness& Harness() { return h_; }
    engine::LogCapture& Log(int peer) { return *logs_[static_cast<std::size_t>(peer)]; }

    kx_AIMananger* Bots(int peer) {
        return In(peer, [] { return kx_AIMananger::Instance(); });
    }
    kx_GameManager* Game(int peer) {
        return In(peer, [] { return kx_GameManager::Instance(); });
    }
    std::vector<RecordingBot*> BotObjects(int peer) {
        return In(peer, [&] {
            std::vector<RecordingBot*> out;
            for (RecordingBot* bot : h_.World(peer).FindObjectsOfType<RecordingBot>(true))
                if (!bot->gameObject()->IsBeingDestroyed()) out.push_back(bot);
            return out;
        });
    }
    std::vector<kx_AIShooter*> AnyBots(int peer) {
        return In(peer, [&] {
            std::vector<kx_AIShooter*> out;
            for (kx_AIShooter* bot : h_.World(peer).FindObjectsOfType<kx_AIShooter>(true))
                if (!bot->gameObject()->IsBeingDestroyed()) out.push_back(bot);
            return out;
        });
    }
    RecordingBot* BotObject(int peer, const std::string& name) {
        for (RecordingBot* bot : BotObjects(peer))
            if (bot->AIName() == name) return bot;
        return nullptr;
    }
    const Zarn::Runtime::AI::ZarnBotProperties* Record(int peer, const std::string& name) {
        kx_AIMananger* bots = Bots(peer);
        return bots ? In(peer, [&] { return bots->GetBotStatistics(name); }) : nullptr;
    }

private:
    void Prepare(int peer) {
        h_.InWorld(peer, [&] {
            engine::World& w = h_.World(peer);
            logs_.push_back(std::make_unique<engine::LogCapture>());
            Zarn::Content::RegisterAll(w);
            kx_NetSession::EnsureSession();
            // The round clock and the room settings stay out: no countdown and no automatic team, so
            // each test decides who plays where.
            w.scenes().RegisterScene("Factory", [](engine::World& scene) {
                Zarn::Content::BuildMatchScene(scene, std::string_view("Factory"));
                for (std::string_view name :
                     {Zarn::Content::kMatchTimeObjectName, Zarn::Content::kRoomSettingsObjectName})
                    if (engine::GameObject* object = scene.FindByName(name, true))
                        scene.DestroyImmediate(object);
                scene.CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
            });
        });
    }

    NetHarness h_;
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
};

}  // namespace zarn::test
