// kx_UIReferences: the hub's rules for team joining, menus, fades, the layer mask and leaving the match.
#include "game/hud/kx_UIReferences.h"

#include <string>

#include "engine/Coroutine.h"
#include "engine/Log.h"
#include "engine/ui/Text.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/GameUtility.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/hud/HudText.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_CanvasGroupFader.h"
#include "game/hud/kx_ConfirmationWindow.h"
#include "game/hud/kx_PlayerScoreboardBase.h"
#include "game/hud/kx_PlayerUIBank.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/settings/kx_GamePadPointerBase.h"
#include "game/settings/kx_Input.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "net/RoomRecords.h"

namespace {

// Accepts an unset reference, so callers can pass the hub's optional scene objects without testing
// them first.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetPauseMenuOpen(bool /*open*/) {
    // The match scene carries no pause menu yet; the scoreboard's join buttons stand on the HUD.
}

// Does nothing while the player is not on a gamepad, for hiding as well as showing. ShowMenu
// passes its own flag on to this, and the local player's spawn turns the pointer off.
void SetGamePadPointer(bool active) {
    if (!kx_Input::IsGamePad()) return;
    if (auto* pointer = Zarn::InputManager::kx_GamePadPointerBase::Instance()) pointer->SetActive(active);
}

const kx_GameData* Data() {
    return kx_GameData::Instance();
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_UIReferences::Awake() {
    kx_UIReferencesBase::Awake();
    // The room texts are written once, here. SetUpUI refreshes the kill goal separately, so a new
    // round updates the goal but not the name, mode or player limit.
    if (kx_NetSession::IsConnectedInRoom()) WriteRoomInformation();
}

// The opening fade waits for Start: the hub sits on the canvas root and wakes before the black
// screen below it, whose sequences cannot run until it is awake.
void kx_UIReferences::Start() {
    if (kx_NetSession::IsConnectedInRoom() && blackScreen) blackScreen->FadeOut(kHubFadeSeconds);
}

// Sets the widgets up before listening, so the handlers find them in their starting state. Each
// handler added here must have its matching Remove in OnDisable; otherwise the event would go on
// holding a disabled hub.
void kx_UIReferences::OnEnable() {
    kx_UIReferencesBase::OnEnable();
    SetUpUI();
    EventHub::LocalPlayerSpawned().Add(this, &kx_UIReferences::OnLocalPlayerSpawned);
    EventHub::HealthPickedUp().Add(this, &kx_UIReferences::OnHealthPickedUp);
    EventHub::RoundFinished().Add(this, &kx_UIReferences::OnRoundFinished);
    kx_NetCallbacks::LeftRoom().Add(this, &kx_UIReferences::OnLeftRoomRelay);
}

void kx_UIReferences::OnDisable() {
    EventHub::LocalPlayerSpawned().Remove(this, &kx_UIReferences::OnLocalPlayerSpawned);
    EventHub::HealthPickedUp().Remove(this, &kx_UIReferences::OnHealthPickedUp);
    EventHub::RoundFinished().Remove(this, &kx_UIReferences::OnRoundFinished);
    kx_NetCallbacks::LeftRoom().Remove(this, &kx_UIReferences::OnLeftRoomRelay);
    kx_UIReferencesBase::OnDisable();
}

// Fills the room name, mode and size texts from the current room. Each text is optional and is
// skipped on its own, and without a room nothing is written.
void kx_UIReferences::WriteRoomInformation() {
    const net::Room* room = kx_NetSession::CurrentRoom();
    if (!room) return;
    using Zarn::Runtime::UI::UpperCase;
    if (RoomNameText) RoomNameText->SetText(UpperCase(room->name));
    if (GameModeText)
        GameModeText->SetText(UpperCase(PlayerPropertyExtensions::GetGameModeName(GetGameMode())));
    if (MaxPlayerText) {
        const int max = room->maxPlayers;
        // With a limit of 12, a one-team mode reads "1 VS 11", the player against the rest, and a
        // two-team mode reads "6 VS 6". The halves come from integer division.
        MaxPlayerText->SetText(isOneTeamMode()
                                   ? TextUtility::Format(kOneTeamMaxPlayersFormat, std::to_string(max - 1))
                                   : TextUtility::Format(kTwoTeamMaxPlayersFormat, std::to_string(max / 2),
                                                         std::to_string(max / 2)));
    }
}

// Searches the children, inactive ones included, and keeps the result in the mutable handle, which
// is why a const method can fill it. As long as no bank is found, each call searches again and
// returns null, so callers test the result.
kx_PlayerUIBank* kx_UIReferences::PlayerUI() const {
    if (!playerUI_) playerUI_.Reset(GetComponentInChildren<kx_PlayerUIBank>(true));
    return playerUI_.Get();
}

engine::ui::Text* kx_UIReferences::RoundTimeText() const {
    const kx_PlayerUIBank* bank = PlayerUI();
    return bank ? bank->TimeText.Get() : nullptr;
}

// ---- mask ---------------------------------------------------------------------------------------

void kx_UIReferences::SetUIMask(RoomUILayers mask) {
    // Stored and applied before the event goes out, so a listener that reads UIMask() or looks at
    // the widgets already sees the new mask.
    m_uiMask = mask;
    UpdateDisplayUI();
    EventHub::RaiseUIMaskChanged(mask);
}

// Pushes the stored mask to the bank and the scoreboard without raising an event, which lets
// SetUpUI call it freely. Either of the two may be missing without stopping the part for the
// other, since the bank is handled first.
void kx_UIReferences::UpdateDisplayUI() {
    if (kx_PlayerUIBank* bank = PlayerUI()) bank->ApplyMask(m_uiMask);
    kx_PlayerScoreboardBase* board = playerScoreboards.Get();
    if (!board) return;
    const bool hasScoreboards = HasLayer(m_uiMask, RoomUILayers::Scoreboards);
    board->SetActive(hasScoreboards, false);
    // Blocking is the inverse of the Scoreboards layer. It is updated before the second SetActive,
    // the call that brings in the join buttons, so that call runs under the new block state.
    board->SetBlockScoreboards(!hasScoreboards);
    board->SetActive(hasScoreboards, CanShowJoinButtons());
}

// ---- menus and team choice ----------------------------------------------------------------------

bool kx_UIReferences::AutoTeamSelection() const {
    // Without room settings the answer is false, which the rest of the hub treats as the player
    // choosing a team by hand.
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    return settings && settings->AutoTeamSelection();
}

// As written this lets a player change once more than MaxChangeTeamTimes (the count is compared
// with <=); the match flow relies on that limit, so it stays.
bool kx_UIReferences::CanChangeTeamAfterJoin() {
    const kx_GameData* data = Data();
    return data && data->CanChangeTeam && !isOneTeamMode() && changeTeamCount_ <= data->MaxChangeTeamTimes &&
           kx_MatchTimeManagerBase::HaveTimeStarted();
}

// Refreshes everything that depends on the menu being opened or closed. The change-team and
// suicide buttons are worked out from the match state and not from the argument, so
// ShowMenu(false) can still leave them active.
void kx_UIReferences::ShowMenu(bool show) {
    SetPauseMenuOpen(show);
    const kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
    // Three conditions must hold together: the change rule allows it, teams are not placed
    // automatically, and the spectator mode, if there is one, lets a team be selected. A scene
    // without a spectator mode does not hide the button.
    SetActiveChangeTeamButton(CanChangeTeamAfterJoin() && !AutoTeamSelection() &&
                              (!spectator || spectator->CanSelectTeam()));
    ShowSuicideButton();
    SetGamePadPointer(show);
}

void kx_UIReferences::ShowSuicideButton() {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    const kx_GameManager* manager = kx_GameManager::Instance();
    // A missing settings object or game manager hides the button, as does a local player who is
    // not playing at the moment.
    SetActive(SuicideButton, settings && settings->canSuicide && manager && manager->IsLocalPlaying());
}

void kx_UIReferences::SetActiveChangeTeamButton(bool active) {
    SetActive(ChangeTeamButton, active);
}

void kx_UIReferences::ShowScoreboard(bool show) {
    if (playerScoreboards) playerScoreboards->SetActive(show, false);
}

// Brings the join buttons back for a player who already has a team. It goes straight to the
// scoreboard because CanShowJoinButtons refuses once hasJoinedTeam_ is set. The button that led
// here is hidden until JoinTeam or ShowMenu decides on it again.
void kx_UIReferences::ActiveChangeTeam() {
    if (playerScoreboards) playerScoreboards->SetActive(false, true);
    SetActiveChangeTeamButton(false);
}

void kx_UIReferences::CloseSpectatorUI() {
    if (kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance()) spectator->SetActiveUI(false);
    SetActive(SpectatorButton, false);
}

// Takes the team as a plain number, checks it and then hands the join to the room menu, or to the
// room settings when the scene has no menu. Afterwards it closes everything that belongs to the
// choice: the automatic panel, the spectator controls and the tables.
void kx_UIReferences::JoinTeam(int team) {
    // Checked before the cast, so a number outside Team1 to All does not become a Team value. Both
    // ends are accepted, and a refused number leaves the whole HUD as it was.
    if (team < static_cast<int>(Team::Team1) || team > static_cast<int>(Team::All)) {
        engine::Log::Warning(engine::Str(kJoinTeamOutOfRangeLog, team, "."));
        return;
    }
    const Team side = static_cast<Team>(team);
    // Read before the join: the spawn it starts can mark the player joined at once, and the first
    // join is no change of team.
    const bool changing = kx_GameManager::Joined();
    // The automatic placement may be counting down beside the buttons; it would spawn the player a
    // second time, perhaps in the other team.
    if (kx_RoomSettings* settings = kx_RoomSettings::Instance()) settings->CancelInvoke(kAutoJoinInvokeName);
    if (kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance()) {
        menu->JoinTeam(side);
    } else {
        kx_RoomSettings::JoinOrWait(side);
    }
    SetPauseMenuOpen(false);
    hasJoinedTeam_ = true;
    SetActive(AutoTeamUI, false);
    CloseSpectatorUI();
    // With no pause menu to close, the tables and their join buttons go away here.
    ShowScoreboard(false);
    // Counted before CanChangeTeamAfterJoin is asked, so the change just made already weighs in
    // the decision on the button. A first join leaves the count alone.
    if (changing) ++changeTeamCount_;
    if (CanChangeTeamAfterJoin()) SetActiveChangeTeamButton(true);
}

// Showing only opens the panel and, offline, sets its text. Hiding means the placement is over, so
// it runs the same closing steps as JoinTeam and marks the player as joined, which keeps later
// set-ups from offering the join buttons again.
void kx_UIReferences::AutoTeam(bool show) {
    SetActive(AutoTeamUI, show);
    if (!show) {
        SetPauseMenuOpen(false);
        CloseSpectatorUI();
        hasJoinedTeam_ = true;
        ShowScoreboard(false);  // as after a join by hand
        return;
    }
    // The panel keeps the text it has from the scene when the session is online.
    if (!kx_NetSession::OfflineMode() || !AutoTeamUI) return;
    if (auto* text = AutoTeamUI->GetComponentInChildren<engine::ui::Text>(true))
        text->SetText(PlayerPropertyExtensions::Localize(UiTextKeys::StartingOfflineRoom));
}

// A team already chosen rules the buttons out. Otherwise they show when the player chooses by
// hand, and under automatic selection only if the game does not use a waiting room.
bool kx_UIReferences::CanShowJoinButtons() const {
    if (hasJoinedTeam_) return false;
    return AutoTeamSelection() ? !GameContext::Lobby::UsesWaitingRoom() : true;
}

// The force flag overrides CanShowJoinButtons but not hasJoinedTeam_: a player who has a team gets
// no buttons either way.
void kx_UIReferences::SetUpJoinButtons(bool force) {
    kx_PlayerScoreboardBase* board = playerScoreboards.Get();
    if (!board) return;
    if (hasJoinedTeam_ || !(CanShowJoinButtons() || force)) {
        board->SetActiveJoinButtons(false);
    } else {
        board->SetActiveByTeamMode(true);
    }
}

// Puts the widgets into their state before a team is chosen. It runs on each enable and again from
// ResetRound, so each step has to stand being repeated.
void kx_UIReferences::SetUpUI() {
    if (!AutoTeamSelection()) SetPauseMenuOpen(true);
    // The board's object is activated first because the calls below act on the board itself.
    if (playerScoreboards) playerScoreboards->gameObject()->SetActive(true);
    SetActiveChangeTeamButton(false);
    if (kx_PlayerUIBank* bank = PlayerUI()) SetActive(bank->SpeakerIcon, false);
    SetUpJoinButtons(false);
    UpdateDisplayUI();
    ShowSuicideButton();
    if (kx_NetSession::IsConnectedInRoom() && MaxKillsText) {
        int goal = 0;
        // The goal text changes only when the room carries the property. A stored goal of 25 reads
        // "25 KILLS"; without the property the text stays as it was.
        if (const net::Room* room = kx_NetSession::CurrentRoom();
            room && room->customProperties.TryGet(RoomPropertyKeys::GameGoal, goal)) {
            MaxKillsText->SetText(TextUtility::Format(kMaxKillsFormat, std::to_string(goal)));
        }
    }
    // The rest applies to games with a waiting room, and is skipped offline when teams are chosen
    // by hand. It forces the join buttons on for a player without a team and refreshes the menu in
    // its closed state.
    if (!GameContext::Lobby::UsesWaitingRoom()) return;
    if (kx_NetSession::OfflineMode() && !AutoTeamSelection()) return;
    SetUpJoinButtons(true);
    SetActive(SpectatorButton, false);
    ShowMenu(false);
}

void kx_UIReferences::ResetRound() {
    if (kx_RoundFinishScreenBase* finish = kx_RoundFinishScreenBase::Instance()) finish->Hide();
    // Cleared before SetUpUI, because CanShowJoinButtons and SetUpJoinButtons read it there; set
    // later, the buttons would stay hidden for the new round. The count of team changes is left
    // alone and so carries on across rounds.
    hasJoinedTeam_ = false;
    if (blackScreen) blackScreen->FadeOut(kHubFadeSeconds);
    SetUpUI();
    ShowMenu(true);
    // With automatic selection there is no choice to offer, so the button reset is needed only
    // when teams are picked by hand.
    if (AutoTeamSelection()) return;
    if (playerScoreboards) playerScoreboards->ResetJoinButtons();
    SetUpJoinButtons(false);
}

void kx_UIReferences::Suicide() {
    // The pause toggle is raised here only when the call reports false. The menu is closed in both
    // cases.
    if (!GameContext::LocalPlayer::Suicide(true)) EventHub::RaisePauseMenuToggled(false);
    ShowMenu(false);
}

void kx_UIReferences::Resume() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    // Before the first spawn there is no play to go back to, so the request is ignored and the
    // menu and crosshair stay as they are.
    if (!manager || !manager->FirstSpawnDone()) return;
    ShowMenu(false);
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->Show(true);
    EventHub::RaisePauseMenuToggled(false);
}

// Works in two passes. The first call, with false, opens the question; the confirming answer calls
// this method again with true, which really leaves, through the room menu if there is one and
// otherwise through the session.
void kx_UIReferences::LeftRoom(bool immediate) {
    if (immediate) {
        if (kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance()) {
            menu->LeaveRoom(true);
        } else {
            kx_NetSession::LeaveRoom(true);
        }
        return;
    }
    // Without a confirmation window the polite request does nothing; only the immediate form
    // leaves.
    if (!leaveRoomConfirmation) return;
    // The answer may come after the hub has been destroyed, so the callback holds a checked handle
    // and not a bare this.
    engine::Ref<kx_UIReferences> self(this);
    leaveRoomConfirmation->AskConfirmation(
        PlayerPropertyExtensions::Localize(kLeaveMatchQuestion, kLeaveMatchQuestionKey),
        [self] {
            if (self) self->LeftRoom(true);
        },
        [] {});
}

// ---- fades and texts ----------------------------------------------------------------------------

// Runs as a sequence of the caller, which may outlive the hub: nothing of the hub is touched after
// a wait, only the fader, through a checked handle.
engine::Coroutine kx_UIReferences::FinalFade(bool fadeIn, bool goToLobby, float delay) {
    engine::Ref<Zarn::Tween::kx_CanvasGroupFader> fader(blackScreen.Get());
    const kx_GameManager* manager = kx_GameManager::Instance();
    // Once the game has finished, a fade that does not lead to the lobby is dropped and the screen
    // cleared at once. This is tested before the delay, while the manager pointer is still fresh.
    if (!goToLobby && manager && manager->GameFinish()) {
        if (fader) fader->SetAlpha(0);
        co_return;
    }
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // Tested again because the fader can be destroyed during the delay.
    if (!fader) co_return;
    if (!fadeIn) {
        fader->FadeOut(kHubFadeSeconds);
        co_return;
    }
    // Only fading in is waited for: the scene change must come after the screen is fully black, or
    // the player would see the swap. Fading out is started and left to run by itself.
    const engine::CoroutineHandle fade = fader->FadeIn(kHubFadeSeconds);
    while (fade.IsRunning()) co_await engine::NextFrame();
    if (!goToLobby) co_return;
    if (const kx_GameData* data = Data()) GameUtility::LoadScene(data->MainMenuScene);
}

void kx_UIReferences::SetWaitingPlayersText(const std::string& text, bool show) {
    if (!WaitingPlayersText) return;
    WaitingPlayersText->SetText(text);
    // The parent is switched, not the text alone, so whatever surrounds the line appears and goes
    // with it. A text at the root of the scene has no parent and keeps its visibility.
    if (engine::Transform* parent = WaitingPlayersText->transform()->parent())
        parent->gameObject()->SetActive(show);
}

void kx_UIReferences::SetActiveTimeUI(bool active) {
    if (kx_PlayerUIBank* bank = PlayerUI()) SetActive(bank->TimeUIRoot, active);
}

void kx_UIReferences::SetActiveMaxKillsUI(bool active) {
    if (kx_PlayerUIBank* bank = PlayerUI()) SetActive(bank->MaxKillsUI, active);
}

void kx_UIReferences::OnSpawnCount(int seconds) {
    if (!SpawnProtectionText) return;
    SpawnProtectionText->SetText(TextUtility::Format(kSpawnProtectionFormat, std::to_string(seconds)));
    // The text is written first, so 3 shows the line with "3" in it, while 0 writes a zero that is
    // hidden in the same call.
    SpawnProtectionText->gameObject()->SetActive(seconds > 0);
}

// ---- events -------------------------------------------------------------------------------------

void kx_UIReferences::OnLocalPlayerSpawned() {
    SetGamePadPointer(false);
}

void kx_UIReferences::OnHealthPickedUp(int amount) {
    RoomNotification notification(TextUtility::Format(kHealthPickedUpFormat, std::to_string(amount)));
}

void kx_UIReferences::OnRoundFinished() {
    // Hides the join buttons, stops the hub's own sequences and then clears the black screen. The
    // order matters for the last two: a sequence still running could otherwise change the screen
    // after it was cleared.
    if (playerScoreboards) playerScoreboards->SetActiveByTeamMode(false);
    StopAllCoroutines();
    if (blackScreen) blackScreen->SetAlpha(0);
}

void kx_UIReferences::OnLeftRoomRelay() {
    // Leaving the room closes the menu and re-evaluates its buttons against the state that is
    // left.
    ShowMenu(false);
}
