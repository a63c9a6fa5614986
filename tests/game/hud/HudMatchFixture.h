// HudMatchFixture: one peer on the in-process server, in a room of a chosen mode, with the shipped
// Factory match scene loaded, and a UI driver to play its HUD as a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UiDriver.h"
#include "game/content/MatchHud.h"
#include "game/content/ZarnContent.h"
#include "game/core/GameEnums.h"
#include "game/core/RoomSetup.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/hud/kx_UIReferences.h"
#include "net/NetworkClient.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {

namespace HudPaths = Zarn::Content::HudPaths;

struct HudRoom {
    GameMode mode = GameMode::TDM;
    bool autoTeam = false;
    bool waitingRoom = false;  // entered through the waiting room instead of straight to the map
    int maxPlayers = 8;
    int goal = 50;
    int roundSeconds = 300;
    std::string name = "Hud Room";
};

class HudMatchTest : public ::testing::Test {
protected:
    HudMatchTest()
        : scope_(harness_.World(0)), log_(std::make_unique<engine::LogCapture>()), ui_(harness_.World(0)) {
        Zarn::Content::RegisterAll(world());
        kx_NetSession::EnsureSession();
        engine::GameObject* dispatcher = world().CreateGameObject("Update Manager");
        dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
        world().MarkSurvivor(dispatcher);
    }
    ~HudMatchTest() override { log_.reset(); }

    engine::World& world() { return harness_.World(0); }
    engine::LogCapture& log() { return *log_; }
    engine::ui::UiDriver& ui() { return ui_; }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { harness_.Step(frames, dt); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return harness_.StepUntil(done, maxFrames);
    }

    // The program's join road (straight to the map unless the room says otherwise) and the room's properties
    // as the lobby writes them.
    void Prepare(const HudRoom& room, net::RoomOptions& options) {
        kx_GameData* data = kx_GameData::Instance();
        ASSERT_NE(data, nullptr);
        data->lobbyJoinMethod =
            room.waitingRoom ? LobbyJoinMethod::WaitingRoom : LobbyJoinMethod::DirectToMap;
        RoomSetup setup;
        setup.roomName = room.name;
        setup.sceneName = "Factory";
        setup.gameMode = room.mode;
        setup.autoTeamSelection = room.autoTeam;
        setup.gameGoal = room.goal;
        setup.timeLimit = room.roundSeconds;
        setup.maxPlayers = room.maxPlayers;
        options.maxPlayers = room.maxPlayers;
        options.customRoomProperties = setup.ToRoomProperties();
    }

    // Enters the room as the program does (straight to the map, no waiting room) and loads the map.
    void Start(const HudRoom& room) {
        net::RoomOptions options;
        ASSERT_NO_FATAL_FAILURE(Prepare(room, options));
        ASSERT_TRUE(harness_.StartRoomOf(1, room.name, options));
        ASSERT_TRUE(world().scenes().LoadScene("Factory"));
        Step(2);
        ASSERT_NE(Hub(), nullptr);
    }

    // The same offline, as the single-player road enters its room; the main-menu choice decides the mode.
    void StartOffline(const HudRoom& room) {
        net::RoomOptions options;
        ASSERT_NO_FATAL_FAILURE(Prepare(room, options));
        net::NetworkClient& client = harness_.Client(0);
        client.SetNickName("YOU");
        ASSERT_TRUE(client.SetOfflineMode(true));
        ASSERT_TRUE(client.CreateRoom(room.name, options));
        ASSERT_TRUE(world().scenes().LoadScene("Factory"));
        Step(2);
        ASSERT_NE(Hub(), nullptr);
    }

    kx_UIReferences* Hub() { return dynamic_cast<kx_UIReferences*>(kx_UIReferencesBase::Instance()); }
    engine::GameObject* LocalCharacter() {
        const kx_GameManager* manager = kx_GameManager::Instance();
        return manager ? manager->LocalPlayer() : nullptr;
    }
    bool Visible(std::string_view path) { return ui().IsVisible(path); }

private:
    NetHarness harness_{1};
    engine::World::Scope scope_;
    std::unique_ptr<engine::LogCapture> log_;
    engine::ui::UiDriver ui_;
};

}  // namespace zarn::test
