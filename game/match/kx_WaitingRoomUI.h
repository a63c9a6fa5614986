// kx_WaitingRoomUI: the waiting room's panel: room information, the player list by team and the
// ready, start, spectate and leave buttons.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/match/kx_WaitingRoomUIBase.h"

namespace engine {
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine
namespace Zarn::Runtime::UI {
class kx_ConfirmationWindow;
}
class kx_WaitingPlayerUI;

// A row's object is this followed by its player's actor number.
inline constexpr std::string_view kWaitingRowNamePrefix = "Player ";

// Texts of the panel.
struct WaitingRoomTexts {
    static constexpr std::string_view TimeSuffix = ":00";
    static constexpr std::string_view Bots = "BOTS: {0}";
    static constexpr std::string_view FriendlyFire = "FRIENDLY FIRE: {0}";
    static constexpr std::string_view On = "ON";
    static constexpr std::string_view Off = "OFF";
    static constexpr std::string_view PlayersOfRequired = "{0} OF {2} PLAYERS ({1} MAX)";
    static constexpr std::string_view Players = "{0} PLAYERS ({1} MAX)";
    static constexpr std::string_view Spectators = " SPECTATORS {0}";
    static constexpr std::string_view Ready = "READY";
    static constexpr std::string_view Cancel = "CANCEL";
    static constexpr std::string_view AskSpectator = "Are you sure to enter as spectator?";
    static constexpr std::string_view AskLeave = "Are you sure to leave this room?";
};

class kx_WaitingRoomUI : public kx_WaitingRoomUIBase {
public:
    static kx_WaitingRoomUI* Instance();

    // ---- scene data ----
    engine::Ref<engine::GameObject> Content;
    // Builds one row under the given parent (the row template).
    std::function<kx_WaitingPlayerUI*(engine::Transform* parent)> WaitingPlayerPrefab;
    engine::Ref<engine::GameObject> LoadingMapUI;
    engine::Ref<engine::GameObject> StartScreen;
    engine::Ref<engine::GameObject> waitingRequiredPlayersUI;  // optional
    engine::Ref<engine::GameObject> PlayerListPanel;
    engine::Ref<engine::ui::Text> RoomNameText;
    engine::Ref<engine::ui::Text> MapNameText;
    engine::Ref<engine::ui::Text> GameModeText;
    engine::Ref<engine::ui::Text> TimeText;
    engine::Ref<engine::ui::Text> GoalText;
    engine::Ref<engine::ui::Text> BotsText;
    engine::Ref<engine::ui::Text> FriendlyFireText;
    engine::Ref<engine::ui::Text> PlayerCountText;
    engine::Ref<engine::ui::Image> MapPreview;
    std::array<engine::Ref<engine::GameObject>, 2> PlayerListHeaders;
    // 0: the master's start button, 1: everyone else's ready button.
    std::array<engine::Ref<engine::ui::Button>, 2> readyButtons;
    engine::Ref<engine::ui::Text> ReadyButtonText;
    // The lobby's yes/no question for spectating and leaving.
    engine::Ref<Zarn::Runtime::UI::kx_ConfirmationWindow> confirmation;

    void OnEnable() override;

    void UpdateAllPlayersStates() override;
    void ShowLoadingScreen(bool show) override;
    void SetActive(bool active) override;
    void UpdatePlayerCount() override;
    void InstancePlayerList() override;
    void UpdateRoomInfoUI() override;

    // ---- buttons ----
    void SetLocalReady();
    void MasterStartTheGame();
    void EnterAsSpectator();
    void LeaveRoom(bool confirmed);

    void SetPlayerToList(const net::Player& player);
    const std::vector<engine::Ref<kx_WaitingPlayerUI>>& rows() const { return rows_; }

private:
    void UpdateReadyLabel();

    std::vector<engine::Ref<kx_WaitingPlayerUI>> rows_;
};
