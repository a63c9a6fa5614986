// MatchModePeers: peers in one room, each on the shipped Factory match scene (kill feed, room menu,
// modes, round clock), with recording stand-ins for what the HUD and the bot manager show.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/content/MatchHud.h"
#include "game/content/MatchScene.h"
#include "game/content/ZarnContent.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_UpdateManager.h"
#include "game/extras/RatingListManagerBase.h"
#include "game/hud/kx_KillFeedUIBase.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/lobby/kx_Lobby.h"
#include "net/Net.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {

class RecordingFeedUI : public kx_KillFeedUIBase {
public:
    std::vector<KillFeedEntry> entries;
    void SetKillFeed(const KillFeedEntry& entry) override { entries.push_back(entry); }
};

class RecordingFinishScreen : public kx_RoundFinishScreenBase {
public:
    std::vector<std::string> shown;
    void Show(const std::string& winner) override { shown.push_back(winner); }
    void Hide() override {}
    void SetCountdown(int) override {}
};

class RecordingRatings : public RatingListManagerBase {
public:
    int shown = 0;
    void ShowRatingList() override { ++shown; }
};

// Holds bot statistics as the bot manager does on every peer; a test applies each change on every
// peer, as the master's statistics messages would.
class BotStatistics : public kx_AIManangerBase {
public:
    std::vector<ZarnBotProperties> records;

    bool BotsActive() const override { return true; }
    int BotsStatisticsCount() const override { return static_cast<int>(records.size()); }
    int BotsInTeam(Team team) const override {
        int n = 0;
        for (const auto& r : records) n += r.Team == team ? 1 : 0;
        return n;
    }
    void RespawnAllBots(bool) override {}
    std::vector<ZarnBotProperties> GetBotsStatistics() const override { return records; }

    void Add(const std::string& name, Team team) {
        ZarnBotProperties record;
        record.Name = name;
        record.Team = team;
        records.push_back(record);
        RaiseBotStatisticsChanged();
    }
    void Kill(const std::string& name, int kills = 1) {
        for (auto& r : records) {
            if (r.Name != name) continue;
            r.Kills += kills;
            r.Score += 10 * kills;
        }
        RaiseBotStatisticsChanged();
    }
};

// Registers the game's content, starts the round without a countdown (which holds every round end
// back while it counts) and loads the shipped Factory match scene. The dispatcher outlives scenes, as
// in the game: a behaviour that wakes without one is never called.
inline void LoadShippedMatchScene(engine::World& w) {
    Zarn::Content::RegisterAll(w);
    kx_GameData::Instance()->useCountDownOnStart = false;
    engine::GameObject* dispatcher = w.CreateGameObject("UpdateManager");
    dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
    w.MarkSurvivor(dispatcher);
    w.scenes().RegisterScene("Factory", [](engine::World& world) {
        Zarn::Content::BuildMatchScene(world, std::string_view("Factory"));
        // The statistics and HUD stand-ins a test adds are the ones the modes and the menu must find.
        for (std::string_view name : {Zarn::Content::kBotManagerObjectName, Zarn::Content::HudPaths::Root}) {
            if (engine::GameObject* object = world.FindByName(name, true)) world.DestroyImmediate(object);
        }
    });
    w.scenes().LoadScene("Factory");
}

struct ModePeer {
    std::unique_ptr<engine::LogCapture> log;
    RecordingFeedUI* feed = nullptr;
    RecordingFinishScreen* screen = nullptr;
    RecordingRatings* ratings = nullptr;
    BotStatistics* bots = nullptr;
    kx_GameManager* manager = nullptr;
};

class MatchModePeers {
public:
    // Peer 0 creates the room with these properties, the others join; then every peer loads the scene.
    MatchModePeers(int peers, const net::Table& roomProperties)
        : h_(peers), peers_(static_cast<std::size_t>(peers)) {
        net::RoomOptions options;
        options.customRoomProperties = roomProperties;
        // A round with no time limit would be over as soon as it starts.
        if (!roomProperties.Find(RoomPropertyKeys::RoundTime))
            options.customRoomProperties.Set(RoomPropertyKeys::RoundTime, net::Value(600));
        // As the lobby makes rooms: the room's keys (the team scores among them) are the master's.
        for (std::string_view key : kMasterOnlyRoomKeys) options.masterOnlyKeys.emplace_back(key);
        started_ = h_.StartRoom("Match", options);
        for (int i = 0; i < peers; ++i) h_.InWorld(i, [&, i] { Load(i); });
        h_.Step(10);
    }
    ~MatchModePeers() {
        for (int i = 0; i < h_.PeerCount(); ++i)
            h_.InWorld(i, [&] { peers_[static_cast<std::size_t>(i)].log.reset(); });
    }

    bool Started() const { return started_; }
    ModePeer& operator[](int peer) { return peers_[static_cast<std::size_t>(peer)]; }
    int Count() const { return static_cast<int>(peers_.size()); }
    template <class F>
    decltype(auto) In(int peer, F&& fn) {
        return h_.InWorld(peer, std::forward<F>(fn));
    }
    // Runs `fn` on every peer in turn, then lets the network settle.
    template <class F>
    void OnEvery(F&& fn) {
        for (int i = 0; i < Count(); ++i) h_.InWorld(i, [&] { fn(i); });
        Step();
    }
    void Step(int frames = 10) { h_.Step(frames); }
    NetHarness& Harness() { return h_; }
    const net::Player* Local(int peer) { return h_.Client(peer).LocalPlayer(); }
    std::string Nick(int peer) { return h_.Client(peer).NickName(); }
    void ClearFeeds() {
        for (auto& p : peers_) p.feed->entries.clear();
    }

private:
    void Load(int i) {
        engine::World& w = h_.World(i);
        ModePeer& p = peers_[static_cast<std::size_t>(i)];
        p.log = std::make_unique<engine::LogCapture>();
        LoadShippedMatchScene(w);
        engine::World::BuildBatch batch(w);
        p.feed = w.CreateGameObject("FeedUI")->AddComponent<RecordingFeedUI>();
        p.screen = w.CreateGameObject("FinishScreen")->AddComponent<RecordingFinishScreen>();
        p.ratings = w.CreateGameObject("Ratings")->AddComponent<RecordingRatings>();
        p.bots = w.CreateGameObject("Bots")->AddComponent<BotStatistics>();
        p.manager = kx_GameManager::Instance();
    }

    NetHarness h_;
    std::vector<ModePeer> peers_;
    bool started_ = false;
};

}  // namespace zarn::test
