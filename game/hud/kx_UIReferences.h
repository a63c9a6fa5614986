// kx_UIReferences: the match HUD's reference hub: room texts, team joining, fades, mask and leave question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/hud/kx_UIReferencesBase.h"

class kx_PlayerScoreboardBase;
class kx_PlayerUIBank;
namespace Zarn::Tween {
class kx_CanvasGroupFader;
}
namespace Zarn::Runtime::UI {
class kx_ConfirmationWindow;
}

inline constexpr std::string_view kSpawnProtectionFormat = "SPAWN PROTECTION DISABLE IN: <b>{0}</b>";
inline constexpr std::string_view kOneTeamMaxPlayersFormat = "1 VS {0}";
inline constexpr std::string_view kTwoTeamMaxPlayersFormat = "{0} VS {1}";
inline constexpr std::string_view kMaxKillsFormat = "{0} KILLS";
inline constexpr std::string_view kHealthPickedUpFormat = "+{0} Health";
inline constexpr std::string_view kLeaveMatchQuestion = "ARE YOU SURE TO LEAVE THE MATCH?";
inline constexpr std::string_view kLeaveMatchQuestionKey = "areusulega";
inline constexpr std::string_view kJoinTeamOutOfRangeLog = "HUD: join request for an unknown team ";
inline constexpr float kHubFadeSeconds = 1.0f;

class kx_UIReferences : public kx_UIReferencesBase {
public:
    // Scene data; every reference is optional.
    RoomUILayers m_uiMask = static_cast<RoomUILayers>(0xFFu);
    engine::Ref<kx_PlayerScoreboardBase> playerScoreboards;
    engine::Ref<engine::GameObject> SuicideButton;
    engine::Ref<engine::GameObject> AutoTeamUI;
    engine::Ref<engine::GameObject> SpectatorButton;
    engine::Ref<engine::GameObject> ChangeTeamButton;
    engine::Ref<engine::ui::Text> SpawnProtectionText;
    engine::Ref<engine::ui::Text> RoomNameText;
    engine::Ref<engine::ui::Text> GameModeText;
    engine::Ref<engine::ui::Text> MaxPlayerText;
    engine::Ref<engine::ui::Text> MaxKillsText;
    engine::Ref<engine::ui::Text> WaitingPlayersText;  // its parent is shown and hidden with it
    engine::Ref<Zarn::Tween::kx_CanvasGroupFader> blackScreen;
    engine::Ref<Zarn::Runtime::UI::kx_ConfirmationWindow> leaveRoomConfirmation;
    std::vector<engine::Ref<engine::GameObject>> addonReferences;  // slots for extensions

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The bank among the hub's children (inactive included), found once and kept.
    kx_PlayerUIBank* PlayerUI() const;

    RoomUILayers UIMask() const override { return m_uiMask; }
    // Applies the mask, then raises UIMaskChanged once.
    void SetUIMask(RoomUILayers mask);
    void UpdateDisplayUI();

    void ShowMenu(bool show) override;
    void SetActiveChangeTeamButton(bool active) override;
    void ShowScoreboard(bool show) override;
    void ActiveChangeTeam();
    // Team is Team1, Team2 or All (one-team modes).
    void JoinTeam(int team);
    void AutoTeam(bool show) override;
    bool CanShowJoinButtons() const;
    void SetUpJoinButtons(bool force) override;
    void SetUpUI() override;
    void ResetRound() override;
    void Suicide();
    void Resume();
    // Immediate leaves at once; otherwise the player is asked first.
    void LeftRoom(bool immediate) override;
    engine::Coroutine FinalFade(bool fadeIn, bool goToLobby, float delay) override;
    void SetWaitingPlayersText(const std::string& text, bool show) override;
    void SetActiveTimeUI(bool active);
    void SetActiveMaxKillsUI(bool active);
    void OnSpawnCount(int seconds) override;
    engine::ui::Text* RoundTimeText() const override;

    bool hasJoinedTeam() const { return hasJoinedTeam_; }
    int changeTeamCount() const { return changeTeamCount_; }

private:
    void WriteRoomInformation();
    bool AutoTeamSelection() const;
    // The rule the change-team button follows after a join.
    bool CanChangeTeamAfterJoin();
    void ShowSuicideButton();
    void CloseSpectatorUI();

    void OnLocalPlayerSpawned();
    void OnHealthPickedUp(int amount);
    void OnRoundFinished();
    void OnLeftRoomRelay();

    bool hasJoinedTeam_ = false;
    int changeTeamCount_ = 0;
    mutable engine::Ref<kx_PlayerUIBank> playerUI_;  // found on first use
};
