// LobbyFixture: recording stand-ins for the lobby's view, room list, chat and music, and peers that
// each run a lobby scene against the harness's in-process server.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/content/ZarnContent.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_UpdateManager.h"
#include "game/lobby/kx_Lobby.h"
#include "game/lobby/kx_LobbyChatBase.h"
#include "game/lobby/kx_LobbyRoomListBase.h"
#include "game/lobby/kx_LobbyUIBase.h"
#include "game/lobby/kx_ServerSettings.h"
#include "game/settings/kx_AudioControllerBase.h"
#include "net/Net.h"
#include "tests/support/NetHarness.h"

namespace zarn::test {

// The view records what the lobby asks of it. ChangeWindow and ShowPopUpWindow write to the same
// list, so windows.back() is the latest of either kind, and the "popup:" prefix tells them apart.
class FakeLobbyUI : public kx_LobbyUIBase {
public:
    struct Popup {
        std::string text, label;
        // The callback is stored and not run, so a test can check the state while the popup is
        // open and then press the button itself.
        std::function<void()> confirm;
    };
    std::vector<std::string> windows, messages, passwordLog;
    std::vector<Popup> popups;
    std::vector<bool> fades;  // true: to black
    int homes = 0;
    bool seeking = false;
    int* seekingShown = nullptr;  // outlives the view, which the map's load destroys

    void InitialSetup() override {}
    void Setup() override {}
    void Home() override { ++homes; }
    void ChangeWindow(const std::string& name) override { windows.push_back(name); }
    void ShowPopUpWindow(const std::string& name) override { windows.push_back("popup:" + name); }
    void SetPlayerNameField(const std::string&) override {}
    void SetSeekingMatch(bool show) override {
        seeking = show;
        // Hiding is not counted, so one search gives 1 even when the seeking display is switched
        // off again. The pointer is optional, and a null one leaves the count out.
        if (show && seekingShown) ++*seekingShown;
    }
    void FadeBlackScreen(bool fadeIn, float) override { fades.push_back(fadeIn); }
    void AskConnectionPopup(const std::string& text, const std::string& label,
                            std::function<void()> onConfirm) override {
        popups.push_back({text, label, std::move(onConfirm)});
    }
    void ShowOverAllMessage(const std::string& text) override { messages.push_back(text); }
    void SetPasswordLog(const std::string& text) override { passwordLog.push_back(text); }
};

class FakeRoomList : public kx_LobbyRoomListBase {
public:
    int updates = 0, clears = 0;
    void SetRoomList(const std::vector<net::RoomInfo>&) override { ++updates; }
    void ClearList() override { ++clears; }
};

// Connect and Disconnect take effect at once, so isConnected() agrees with the latest call without
// a step in between.
class FakeLobbyChat : public kx_LobbyChatBase {
public:
    int connects = 0, disconnects = 0;
    bool connected = false;
    void Connect(const std::string&) override {
        ++connects;
        connected = true;
    }
    void Disconnect() override {
        ++disconnects;
        connected = false;
    }
    bool isConnected() const override { return connected; }
};

class FakeMusic : public Zarn::Audio::kx_AudioControllerBase {
public:
    int plays = 0, stops = 0;
    void PlayBackground() override { ++plays; }
    void StopBackground() override { ++stops; }
};

// These pointers do not own anything: the components belong to the peer's world and go when the
// map replaces the lobby scene. Read them before that load, or copy what is needed later.
struct LobbyScene {
    kx_Lobby* lobby = nullptr;
    FakeLobbyUI* ui = nullptr;
    FakeRoomList* list = nullptr;
    FakeLobbyChat* chat = nullptr;
    FakeMusic* music = nullptr;
};

// Prepares the current world to play: game content registered, players go straight to the map,
// links come from the harness, and `configure` may change the configuration before the lobby wakes.
inline LobbyScene BuildLobbyScene(NetHarness& h, std::vector<ServerAddress>* asked = nullptr,
                                  const std::function<void(kx_GameData&)>& configure = {}) {
    // Require() works on the current world, so tests with several peers must call this function
    // through InWorld of the peer that is to own the scene.
    engine::World& world = engine::World::Require();
    Zarn::Content::RegisterAll(world);
    kx_GameData* data = kx_GameData::Instance();
    data->lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
    if (configure) configure(*data);
    kx_ServerSettings::SetGameVersion("zarn-test");
    // The factory stays in the settings after this function returns and holds h by reference and
    // asked by pointer, so both must outlive the peer's last connection. The address is just
    // noted: the link comes from the harness whichever server was chosen, which lets a test check
    // the choice without real servers.
    kx_ServerSettings::SetTransportFactory([&h, asked](const ServerAddress& address) {
        if (asked) asked->push_back(address);
        return h.Network().CreateClientTransport();
    });
    // With an empty nickname the lobby stops and waits for a name, which the sign-in steps of the
    // tests depend on.
    world.Service<net::NetworkClient>().SetNickName("");
    LobbyScene s;
    // The batch stays open until the function returns, so the lobby, created last, starts with its
    // view, room list, chat and music already in the world.
    engine::World::BuildBatch batch(world);
    world.CreateGameObject("Update Manager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
    s.ui = world.CreateGameObject("Lobby UI")->AddComponent<FakeLobbyUI>();
    s.list = world.CreateGameObject("Room List")->AddComponent<FakeRoomList>();
    s.chat = world.CreateGameObject("Lobby Chat")->AddComponent<FakeLobbyChat>();
    s.music = world.CreateGameObject("Audio")->AddComponent<FakeMusic>();
    s.lobby = world.CreateGameObject("Lobby")->AddComponent<kx_Lobby>();
    return s;
}

}  // namespace zarn::test
