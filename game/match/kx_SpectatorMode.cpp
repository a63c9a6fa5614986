// kx_SpectatorMode: entering and leaving the spectator mode, and the spectator from the waiting room.
#include "game/match/kx_SpectatorMode.h"

#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/hud/kx_PauseMenuBase.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/lobby/kx_RoomCameraBase.h"
#include "game/match/kx_KillCamBase.h"
#include "game/settings/GameInput.h"

namespace {

LeaveSpectatorModeAction LeaveAction() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->onLeaveSpectatorMode : LeaveSpectatorModeAction::AllowSelectTeam;
}

}  // namespace

void kx_SpectatorMode::Awake() {
    kx_SpectatorModeBase::Awake();
    if (!EnterAsSpectator()) {
        SetActiveUI(false);
        return;
    }
    SetEnterAsSpectator(false);
    // The pause menu opens only after a first spawn; a spectator never spawns.
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetFirstSpawnDone(true);
    SetActiveSpectatorMode(true);
}

void kx_SpectatorMode::OnEnable() {
    kx_SpectatorModeBase::OnEnable();
    EventHub::LocalPlayerSpawned().Add(this, &kx_SpectatorMode::OnLocalPlayerSpawned);
}

void kx_SpectatorMode::OnDisable() {
    EventHub::LocalPlayerSpawned().Remove(this, &kx_SpectatorMode::OnLocalPlayerSpawned);
    kx_SpectatorModeBase::OnDisable();
}

// Only while spectating: Escape is also the pause key of a player in the match.
void kx_SpectatorMode::OnUpdate() {
    if (leaveSpectatorWithEscape && isActive() && GameInput::Pause(PressType::Down))
        SetActiveSpectatorMode(false);
}

void kx_SpectatorMode::SetActiveUI(bool active) {
    if (content) content->SetActive(active);
}

void kx_SpectatorMode::SetActiveSpectatorMode(bool active) {
    kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance();
    kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance();
    kx_PauseMenuBase* pause = kx_PauseMenuBase::Instance();
    if (active) {
        SetActiveUI(true);
        if (camera) {
            camera->SetCameraMode(RoomCameraMode::Spectator);
            camera->SetActive(true);
        }
        if (hud) {
            hud->ShowMenu(false);
            // The scoreboard with its join buttons stands on the HUD itself, not in the pause menu.
            hud->ShowScoreboard(false);
            hud->SetActiveChangeTeamButton(false);
        }
        if (pause) pause->CloseMenu();
        SetisActive(true);
        return;
    }
    if (LeaveAction() == LeaveSpectatorModeAction::ReturnToLobby) {
        // The overlay stays until the player confirms: a cancel keeps them spectating.
        if (hud) hud->LeftRoom(false);
        return;
    }
    SetActiveUI(false);
    if (hud) hud->SetActiveChangeTeamButton(true);
    if (camera) camera->ResetCamera();
    if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) killCam->SetActive(false);
    if (hud && !kx_GameManager::Joined()) {
        hud->ShowMenu(true);
        hud->SetUpJoinButtons(true);
    }
    if (pause) pause->OpenMenu("");
    SetisActive(false);
}

// A player who takes part is no longer watching (the overlay was already closed by the team choice).
void kx_SpectatorMode::OnLocalPlayerSpawned() {
    SetActiveUI(false);
    SetisActive(false);
}
