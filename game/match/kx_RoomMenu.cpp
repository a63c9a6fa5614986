// kx_RoomMenu: team joining, the pause toggle, the held scoreboard, leaving, and the HUD's life switch.
#include "game/match/kx_RoomMenu.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/hud/kx_PauseMenuBase.h"
#include "game/hud/kx_PlayerUIBankBase.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/lobby/kx_RoomCameraBase.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/settings/GameInput.h"
#include "game/weapons/kx_CrosshairBase.h"

namespace {
// Links the local player's match events and key presses to the HUD, the pause menu and the
// session. OnEnable subscribes to spawn, death and room-left events, and OnDisable drops them
// again. Spawn and death switch the character HUD and the game manager's playing flag together.
// OnUpdate polls the pause and scoreboard keys. Leaving has two stages: LeaveRoom asks the session
// to leave, and OnLeftRoom then shuts the match view down when the callback arrives.
void SetPlayerUIEnabled(bool enabled) {
    if (kx_PlayerUIBankBase* bank = kx_PlayerUIBankBase::Instance()) bank->SetPlayerUIEnabled(enabled);
}
}  // namespace

kx_RoomMenu* kx_RoomMenu::Instance() {
    return Zarn::Internal::SceneInstance<kx_RoomMenu>();
}

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_RoomMenu::Awake() {
    kx_RoomMenuBase::Awake();
    // The HUD of a character stays off until there is one.
    if (isConnected()) SetPlayerUIEnabled(false);
}

void kx_RoomMenu::OnEnable() {
    kx_RoomMenuBase::OnEnable();
    EventHub::LocalPlayerSpawned().Add(this, &kx_RoomMenu::OnLocalPlayerSpawned);
    EventHub::LocalPlayerDied().Add(this, &kx_RoomMenu::OnLocalPlayerDied);
    // Zero means not subscribed. The check keeps a second enable from adding another handler and
    // losing the id needed to remove the first.
    if (leftRoomHandler_ == 0)
        leftRoomHandler_ = kx_NetCallbacks::LeftRoom().Add(this, &kx_RoomMenu::OnLeftRoom);
}

void kx_RoomMenu::OnDisable() {
    EventHub::LocalPlayerSpawned().Remove(this, &kx_RoomMenu::OnLocalPlayerSpawned);
    EventHub::LocalPlayerDied().Remove(this, &kx_RoomMenu::OnLocalPlayerDied);
    kx_NetCallbacks::LeftRoom().Remove(leftRoomHandler_);
    // Back to zero so that the next OnEnable subscribes again.
    leftRoomHandler_ = 0;
    kx_RoomMenuBase::OnDisable();
}

void kx_RoomMenu::OnApplicationQuit() {
    isApplicationQuitting_ = true;
}

void kx_RoomMenu::SetCurrentControlFocus(ControlFocus focus) {
    // The local copy and the input system's focus must change together: OnUpdate tests the copy,
    // while key queries go through GameInput.
    currentControlFocus_ = focus;
    GameInput::SetControlFocus(focus);
}

bool kx_RoomMenu::isPaused() const {
    // Asks the pause menu each time and keeps no copy, so the answer holds however the menu was
    // opened or closed.
    return kx_PauseMenuBase::IsMenuOpen();
}

// ---- per frame ----------------------------------------------------------------------------------

void kx_RoomMenu::OnUpdate() {
    isCursorLocked_ = true;  // the touch platform never frees the view
    // While a key is being bound, the pause key must not open the menu. Chat focus does not block
    // it here.
    if (currentControlFocus_ != ControlFocus::InputBinding && GameInput::Pause(PressType::Down))
        TogglePause();

    const kx_GameManager* manager = kx_GameManager::Instance();
    // Placed after the pause key, so the menu can still be toggled while paused, but the
    // scoreboard keys are not handled then or after the game has finished.
    if ((manager && manager->GameFinish()) || isPaused()) return;
    kx_PauseMenuBase* menu = kx_PauseMenuBase::Instance();
    if (!menu) return;
    // The window is held open: the press selects the Body layout and opens it, and the release
    // closes it by the same name.
    if (GameInput::Scoreboard(PressType::Down)) {
        menu->SetActiveLayouts(PauseMenuLayout::Body);
        menu->OpenWindow(std::string(kScoreboardWindowName));
    } else if (GameInput::Scoreboard(PressType::Up)) {
        menu->CloseWindow(std::string(kScoreboardWindowName));
    }
}

// ---- operations ---------------------------------------------------------------------------------

void kx_RoomMenu::JoinTeam(Team team) {
    // The kill feed is optional; without one only the notice is lost and the join below still
    // happens.
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance()) {
        feed->SendJoinedTeamNotice(PlayerPropertyExtensions::GetNickName(LocalPlayer()), team,
                                   isOneTeamMode());
    }
    kx_RoomSettings::JoinOrWait(team);
}

void kx_RoomMenu::OnAutoTeam() {
    // Sets the same flag as a spawn does. The team itself was already assigned, so no join is made
    // here.
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetIsLocalPlaying(true);
}

void kx_RoomMenu::TogglePause() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    // A missing manager counts as not ready, so the menu stays as it is.
    if (!manager || !manager->FirstSpawnDone() || manager->GameFinish()) return;
    // Read once before ShowMenu, which may change what isPaused returns. When the menu was closed,
    // open is false: the menu is shown, the crosshair hidden and the event raised with true.
    const bool open = isPaused();
    if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) hud->ShowMenu(!open);
    kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance();
    // A blocked crosshair is left alone, so closing the menu does not bring it back.
    if (crosshair && !crosshair->Block()) crosshair->Show(open);
    EventHub::RaisePauseMenuToggled(!open);
}

void kx_RoomMenu::LeaveRoom(bool becomeInactive) {
    // With no room to leave there is no callback to wait for, so the main menu loads directly. If
    // the game data is missing, a default-constructed one supplies the scene name.
    if (!kx_NetSession::IsConnectedInRoom()) {
        const kx_GameData* data = kx_GameData::Instance();
        world().scenes().LoadScene(data ? data->MainMenuScene : kx_GameData().MainMenuScene);
        return;
    }
    // Cleaning the buffer comes first, while the client is still in the room.
    kx_NetSession::CleanBuffer();
    kx_NetSession::LeaveRoom(becomeInactive);
}

// ---- callbacks ----------------------------------------------------------------------------------

void kx_RoomMenu::OnLocalPlayerSpawned() {
    // Undone by OnLocalPlayerDied; the two must change the same pair of settings, or the HUD and
    // the playing flag drift apart between lives.
    SetPlayerUIEnabled(true);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetIsLocalPlaying(true);
}

void kx_RoomMenu::OnLocalPlayerDied() {
    SetPlayerUIEnabled(false);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetIsLocalPlaying(false);
}

// Runs once the session reports that the room was left. The room camera is turned on, the message
// queue stopped and the match clock deactivated, so that no round can finish during the fade. The
// fade is a coroutine of this object. Each scene object is optional and skipped when absent.
void kx_RoomMenu::OnLeftRoom() {
    engine::Log::Info(kLocalClientLeftRoomLog);
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(true);
    kx_NetSession::SetIsMessageQueueRunning(false);
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance()) timer->SetActive(false);
    if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance())
        StartCoroutine(hud->FinalFade(true, true, 0.0f));
}
