// MatchSceneFakes: recording stand-ins for the match subsystems the match manager calls, and a
// Factory scene with them for one peer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/content/HumanCharacter.h"
#include "game/content/MatchHud.h"
#include "game/content/MatchScene.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetHelper.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/lobby/kx_RoomCameraBase.h"
#include "game/lobby/kx_RoomChatBase.h"
#include "game/match/SpectatingContent.h"
#include "game/match/kx_KillCamBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

namespace zarn::test {

// Characters take damage from their first frame and do not heal.
inline void NoProtectionNoRegeneration(kx_GameData& data) {
    data.SpawnProtectedTime = 0;
    data.HealthRegeneration = false;
}

class FakeHud : public kx_UIReferencesBase {
public:
    struct Fade {
        bool fadeIn;
        bool goToLobby;
        float delay;
        double at;  // game time of the request
    };
    std::string waitingText;
    bool waitingShown = false;
    std::vector<Fade> fades;

    void SetWaitingPlayersText(const std::string& text, bool show) override {
        waitingText = text;
        waitingShown = show;
    }
    engine::Coroutine FinalFade(bool fadeIn, bool goToLobby, float delay) override {
        fades.push_back({fadeIn, goToLobby, delay, engine::Time::State().time});
        co_return;
    }
};

// Records what the match manager asks of the timer; the rest of the contract does nothing.
class FakeTimer : public kx_MatchTimeManagerBase {
public:
    RoomTimeState state = RoomTimeState::None;
    int inits = 0;
    int initsAfterWaiting = 0;

    RoomTimeState TimeState() const override { return state; }
    bool IsInitialized() const override { return false; }
    void Init() override { ++inits; }
    void InitAfterWaiting() override { ++initsAfterWaiting; }
    void SetTimeState(RoomTimeState s, bool /*replicate*/) override { state = s; }

    float CurrentTime() const override { return 0; }
    void SetCurrentTime(float) override {}
    int RoundDuration() const override { return 0; }
    void SetRoundDuration(int) override {}
    void SetIsInitialized(bool) override {}
    void InitAfterCountdown() override {}
    void SetActive(bool) override {}
    void SetFinishRoundHandler(FinishRoundHandler) override {}
    void FinishRound(FinishRoundCause) override {}
    void RestartTime() override {}
    void Pause(bool) override {}
    void StartNewRound(const RoundStartOptions&) override {}
    void SetTimeTextRender(engine::ui::Text*, bool) override {}
    bool IsTimeUp() const override { return false; }
};

class FakeBots : public kx_AIManangerBase {
public:
    bool active = false;
    int team1 = 0;
    int team2 = 0;

    bool BotsActive() const override { return active; }
    int BotsStatisticsCount() const override { return team1 + team2; }
    int BotsInTeam(Team team) const override {
        return team == Team::Team1 ? team1 : team == Team::Team2 ? team2 : 0;
    }
    std::vector<bool> respawns;
    void RespawnAllBots(bool forcedRespawn) override { respawns.push_back(forcedRespawn); }
};

class FakeRoomCamera : public kx_RoomCameraBase {
public:
    std::vector<bool> calls;
    RoomCameraMode mode = RoomCameraMode::MapPreview;
    int resets = 0;
    void SetActive(bool active) override { calls.push_back(active); }
    RoomCameraMode GetCameraMode() const override { return mode; }
    void SetCameraMode(RoomCameraMode m) override { mode = m; }
    void ResetCamera() override {
        mode = RoomCameraMode::MapPreview;
        ++resets;
    }
};

class FakeKillCam : public kx_KillCamBase {
public:
    std::vector<bool> calls;
    std::vector<KillCamInfo> targets;
    void SetActive(bool active) override { calls.push_back(active); }
    kx_KillCamBase* SetTarget(const KillCamInfo& info) override {
        targets.push_back(info);
        return this;
    }
};

class FakeChat : public kx_RoomChatBase {
public:
    std::vector<std::string> lines;
    void SetChatLocally(const std::string& text) override { lines.push_back(text); }
};

// Stands in for the character settings' announcement (remote set-up and destruction of a remote
// character), which the match manager's registry follows.
class RemoteActorAnnouncer : public kx_NetHelper {
public:
    void Awake() override {
        net::NetworkView* view = NetView();
        if (!view || view->IsMine()) return;
        const net::Player* owner = view->Owner();
        gameObject()->SetName(owner ? owner->nickName : "Remote");
        auto record = std::make_shared<ZarnPlayer>();
        record->Init(view, true, true);
        record->Actor.Reset(transform());
        announced_ = true;
        EventHub::RaiseRemoteActorChanged({gameObject()->name(), record, true, view->ViewID()});
    }
    void OnDestroy() override {
        if (announced_) EventHub::RaiseRemoteActorChanged({gameObject()->name(), nullptr, false, 0});
    }

private:
    bool announced_ = false;
};

// The recording stand-ins of one match scene.
struct MatchFakes {
    FakeHud* hud = nullptr;
    FakeTimer* timer = nullptr;
    FakeBots* bots = nullptr;
    FakeRoomCamera* roomCamera = nullptr;
    FakeKillCam* killCam = nullptr;
    FakeChat* chat = nullptr;
    kx_GameManager* manager = nullptr;
};

// Registers the game's content in the current world, with the human characters announcing
// themselves as remote characters, loads the Factory map and adds the stand-ins.
// What of the real match scene stays beside the stand-ins. The real round clock never does: the
// recording timer takes its place. The real room settings reset the local team when they wake
// (offline they always set "None"), so tests of the match manager's own team handling leave them out.
// The shipped kill feed, room menu and kill camera make way for the recording ones the tests add,
// which the scene's singletons would otherwise never find.
struct FactoryFakeOptions {
    bool roomSettings = true;
    // Keeps the shipped kill camera in place of the recording one.
    bool shippedKillCam = false;
};

inline MatchFakes LoadFactoryWithFakes(engine::World& world, FactoryFakeOptions options = {}) {
    Zarn::Content::RegisterAll(world);
    world.scenes().RegisterScene("Factory", [options](engine::World& w) {
        Zarn::Content::BuildMatchScene(w, std::string_view("Factory"));
        // The recording stand-ins take the place of the real timer, bot manager, hub, kill feed and
        // room menu.
        for (std::string_view name :
             {Zarn::Content::kMatchTimeObjectName, Zarn::Content::kBotManagerObjectName,
              Zarn::Content::HudPaths::Root, Zarn::Content::kKillFeedObjectName,
              Zarn::Content::kRoomMenuObjectName}) {
            if (engine::GameObject* object = w.FindByName(name, true)) w.DestroyImmediate(object);
        }
        if (!options.shippedKillCam)
            if (engine::GameObject* camera = w.FindByName(Zarn::Content::kKillCameraObjectName, true))
                w.DestroyImmediate(camera);
        if (!options.roomSettings)
            if (engine::GameObject* room = w.FindByName(Zarn::Content::kRoomSettingsObjectName, true))
                w.DestroyImmediate(room);
    });
    for (std::string_view name : Zarn::Content::kHumanCharacterTemplates) {
        world.resources().RegisterTemplate(std::string(name), [](engine::World& w) {
            engine::GameObject* root = Zarn::Content::BuildHumanCharacter(w);
            root->AddComponent<RemoteActorAnnouncer>();
            return root;
        });
    }
    world.scenes().LoadScene("Factory");
    MatchFakes fakes;
    {
        engine::World::BuildBatch batch(world);
        fakes.hud = world.CreateGameObject("HUD")->AddComponent<FakeHud>();
        fakes.timer = world.CreateGameObject("Timer")->AddComponent<FakeTimer>();
        fakes.bots = world.CreateGameObject("Bots")->AddComponent<FakeBots>();
        fakes.roomCamera = world.CreateGameObject("RoomCamera")->AddComponent<FakeRoomCamera>();
        if (!options.shippedKillCam)
            fakes.killCam = world.CreateGameObject("KillCam")->AddComponent<FakeKillCam>();
        fakes.chat = world.CreateGameObject("Chat")->AddComponent<FakeChat>();
    }
    fakes.manager = kx_GameManager::Instance();
    return fakes;
}

}  // namespace zarn::test
