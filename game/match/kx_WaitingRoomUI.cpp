// kx_WaitingRoomUI: the waiting room's panel: room information, the player list and the buttons.
#include "game/match/kx_WaitingRoomUI.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameModeSettings.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameData.h"
#include "game/hud/kx_ConfirmationWindow.h"
#include "game/lobby/kx_LobbyUIBase.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/match/kx_WaitingPlayerUI.h"
#include "game/match/kx_WaitingRoomBase.h"
#include "net/NetworkClient.h"

namespace {

using L = PlayerPropertyExtensions;

// The cast to unsigned char matters: std::toupper is undefined for negative values, which bytes
// above 127 would give where char is signed.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// A reference that is unset or whose object is gone is skipped, so a scene may leave out any of
// these texts.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(value);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

void FadeLobby(bool toBlack, float seconds) {
    if (kx_LobbyUIBase* ui = kx_LobbyUIBase::Instance()) ui->FadeBlackScreen(toBlack, seconds);
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one matches everywhere.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

kx_WaitingRoomUI* kx_WaitingRoomUI::Instance() {
    return Zarn::Internal::SceneInstance<kx_WaitingRoomUI>();
}

// The panel starts hidden; JoinSequence shows it through SetActive once the player is in the room.
void kx_WaitingRoomUI::OnEnable() {
    SetShown(Content, false);
}

// Texts and rows are filled before the content is shown, so the panel doesn't appear with the
// previous room's data. Hiding it also fades the lobby back in, which undoes the fade to black
// from LeaveRoom.
void kx_WaitingRoomUI::SetActive(bool active) {
    if (active) {
        UpdateRoomInfoUI();
        InstancePlayerList();
    } else {
        FadeLobby(false, 0.5f);
    }
    SetShown(Content, active);
    SetShown(StartScreen, active);
}

void kx_WaitingRoomUI::ShowLoadingScreen(bool show) {
    SetShown(LoadingMapUI, show);
}

// Redraws everything that depends on the room's properties or on who is master, but not the rows;
// callers that need those call InstancePlayerList too. Outside a room the old texts stay.
void kx_WaitingRoomUI::UpdateRoomInfoUI() {
    const net::Room* room = Network().CurrentRoom();
    if (!room) return;
    const net::Table& props = room->customProperties;
    SetText(RoomNameText, Upper(room->name));
    const std::string scene = props.Get<std::string>(RoomPropertyKeys::SceneName, "");
    std::string mapName;
    if (const kx_GameData* data = kx_GameData::Instance()) {
        // The scene name is the key and ShowName the label. If no entry matches, mapName stays
        // empty and the fallback below applies.
        for (const auto& map : data->AllScenes) {
            if (map.RealSceneName == scene) mapName = map.ShowName;
        }
    }
    // A map this game does not know is named as the room has it, never as markup.
    SetText(MapNameText, Upper(mapName.empty() ? L::EscapeRichText(scene) : mapName));
    const GameMode mode = GetGameModeUpdated();
    SetText(GameModeText, Upper(L::GetGameModeName(mode)));
    // The property is in seconds and the label in whole minutes: 300 becomes "5:00".
    SetText(TimeText, std::to_string(props.Get<std::int32_t>(RoomPropertyKeys::RoundTime, 0) / 60) +
                          std::string(WaitingRoomTexts::TimeSuffix));
    // A missing property reads as off.
    auto onOff = [&](std::string_view key) {
        return std::string(props.Get<bool>(key, false) ? WaitingRoomTexts::On : WaitingRoomTexts::Off);
    };
    SetText(BotsText,
            TextUtility::Format(L::Localize(WaitingRoomTexts::Bots), onOff(RoomPropertyKeys::WithBots)));
    SetText(FriendlyFireText, TextUtility::Format(L::Localize(WaitingRoomTexts::FriendlyFire),
                                                  onOff(RoomPropertyKeys::FriendlyFire)));
    UpdatePlayerCount();
    const bool master = Network().IsMasterClient();
    // Exactly one of the two buttons is active: start for the master, ready for everyone else.
    // This has to run again whenever the master changes, which OnMasterSwitched sees to.
    if (engine::ui::Button* start = readyButtons[0].Get()) start->gameObject()->SetActive(master);
    if (engine::ui::Button* ready = readyButtons[1].Get()) ready->gameObject()->SetActive(!master);
    UpdateReadyLabel();
    const GameModeSettings* settings = L::GetGameModeSettings(mode);
    const std::string goalName = Upper(settings ? settings->GoalName : std::string());
    // A goal of 0, or none set, shows the name alone. With a goal of 50 and the name "Kills" the
    // text is "50 KILLS".
    const int goal = props.Get<std::int32_t>(RoomPropertyKeys::GameGoal, 0);
    SetText(GoalText, goal == 0 ? goalName : std::to_string(goal) + " " + goalName);
}

// Reads the local flag and not the ready list, so the label changes at once after a press. With no
// waiting room in the scene it shows Ready.
void kx_WaitingRoomUI::UpdateReadyLabel() {
    const kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance();
    SetText(ReadyButtonText,
            L::Localize(room && room->IsLocalReady() ? WaitingRoomTexts::Cancel : WaitingRoomTexts::Ready));
}

void kx_WaitingRoomUI::UpdatePlayerCount() {
    const net::Room* room = Network().CurrentRoom();
    if (!room) return;
    const int players = room->PlayerCount();
    const std::string maxPlayers = std::to_string(room->maxPlayers);
    const GameModeSettings* settings = L::GetGameModeSettings(GetGameModeUpdated());
    // An unknown mode counts as needing one player, which means no minimum is enforced.
    const int required = settings ? settings->RequiredPlayersToStart : 1;
    engine::ui::Button* start = readyButtons[0].Get();
    std::string text;
    if (required > 1) {
        // Start stays disabled until enough players are present. This is the panel's rule alone:
        // StartGame itself checks only for the master.
        if (start) start->SetInteractable(Network().IsMasterClient() && players >= required);
        // Format receives the values for {0} and {1}, and {2} is filled in afterwards. With 3
        // players, a maximum of 10 and 4 required, the English text reads "3 OF 4 PLAYERS (10
        // MAX)".
        text = ReplaceAll(TextUtility::Format(L::Localize(WaitingRoomTexts::PlayersOfRequired),
                                              std::to_string(players), maxPlayers),
                          "{2}", std::to_string(required));
        SetShown(waitingRequiredPlayersUI, players < required);
    } else {
        if (start) start->SetInteractable(true);
        SetShown(waitingRequiredPlayersUI, false);
        text =
            TextUtility::Format(L::Localize(WaitingRoomTexts::Players), std::to_string(players), maxPlayers);
    }
    // A spectator chose team None; a player who has just entered has no team yet and is not one.
    int spectators = 0;
    for (const net::Player* p : Network().PlayerList()) {
        const bool chose = p->customProperties.Has(PlayerPropertyKeys::Team);
        spectators += chose && L::GetPlayerTeam(p) == Team::None ? 1 : 0;
    }
    if (spectators > 0)
        text += TextUtility::Format(L::Localize(WaitingRoomTexts::Spectators), std::to_string(spectators));
    SetText(PlayerCountText, text);
}

// Rebuilds all rows from the current player list instead of patching them, so joins, departures
// and team changes share one path. Row references taken before this call are no longer valid after
// it.
void kx_WaitingRoomUI::InstancePlayerList() {
    engine::World& world = engine::World::Require();
    for (const auto& row : rows_) {
        if (kx_WaitingPlayerUI* r = row.Get()) world.Destroy(r->gameObject());
    }
    rows_.clear();
    const bool oneTeam = isOneTeamModeUpdate();
    for (const auto& header : PlayerListHeaders) SetShown(header, !oneTeam);
    // Position under the panel decides the layout. The first header goes to the top, Team1 rows
    // follow, the second header is then moved to the end, and Team2 rows are added after it.
    // Changing that order would put rows under the wrong header.
    if (engine::GameObject* first = PlayerListHeaders[0].Get()) first->transform()->SetAsFirstSibling();
    const std::vector<const net::Player*> players = Network().PlayerList();
    if (oneTeam) {
        for (const net::Player* p : players) {
            // A client writes only its own properties, so each peer moves its own player onto the
            // one team (a spectator stays one).
            if (p->isLocal) {
                const Team team = L::GetPlayerTeam(p);
                // Written only when the team really differs. A property change makes
                // kx_WaitingRoom rebuild this list, so an unconditional write would trigger itself
                // again and again.
                if (team != Team::All && team != Team::None) L::SetTeam(p, Team::All);
            }
            SetPlayerToList(*p);
        }
    } else {
        // Only Team1 and Team2 get rows in a team mode. Spectators appear just in the count,
        // whereas the one-team branch above lists everyone.
        for (const net::Player* p : players) {
            if (L::GetPlayerTeam(p) == Team::Team1) SetPlayerToList(*p);
        }
        if (engine::GameObject* second = PlayerListHeaders[1].Get()) second->transform()->SetAsLastSibling();
        for (const net::Player* p : players) {
            if (L::GetPlayerTeam(p) == Team::Team2) SetPlayerToList(*p);
        }
    }
    UpdatePlayerCount();
}

void kx_WaitingRoomUI::SetPlayerToList(const net::Player& player) {
    engine::GameObject* panel = PlayerListPanel.Get();
    // Calling an empty std::function throws, so a panel without its row template simply lists
    // nobody.
    if (!panel || !WaitingPlayerPrefab) return;
    kx_WaitingPlayerUI* row = WaitingPlayerPrefab(panel->transform());
    if (!row) return;
    row->gameObject()->SetName(std::string(kWaitingRowNamePrefix) + std::to_string(player.actorNumber));
    row->SetInfo(player);
    rows_.emplace_back(row);
}

// Refreshes the existing rows without rebuilding them, which is enough for a ready flag since it
// changes neither the players nor their order.
void kx_WaitingRoomUI::UpdateAllPlayersStates() {
    for (const auto& row : rows_) {
        if (kx_WaitingPlayerUI* r = row.Get()) r->UpdateState();
    }
    UpdateReadyLabel();
}

// ---- buttons ------------------------------------------------------------------------------------

void kx_WaitingRoomUI::SetLocalReady() {
    // The room flips its flag during this call, so the label has to be updated afterwards to show
    // the new state.
    if (kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance()) room->SetLocalPlayerReady();
    UpdateReadyLabel();
}

void kx_WaitingRoomUI::MasterStartTheGame() {
    if (kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance()) room->StartGame();
}

void kx_WaitingRoomUI::EnterAsSpectator() {
    auto* window = confirmation.Get();
    // Captures nothing and looks the room up when it runs, so it doesn't depend on this panel
    // still existing when the question is answered.
    auto enter = [] {
        if (kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance()) room->JoinToTeam(Team::None);
        // Must follow JoinToTeam, which resets this flag to false.
        kx_SpectatorModeBase::SetEnterAsSpectator(true);
    };
    // Without a confirmation window the choice takes effect at once.
    if (!window) {
        enter();
        return;
    }
    window->AskConfirmation(L::Localize(WaitingRoomTexts::AskSpectator), enter, {});
}

// Runs in two passes when there is a window: the first, with false, only asks, and a yes calls it
// again with true. Without a window even false leaves straight away.
void kx_WaitingRoomUI::LeaveRoom(bool confirmed) {
    auto* window = confirmation.Get();
    if (!confirmed && window) {
        // The answer may come after this panel was destroyed, so the callback holds a checked
        // reference instead of a bare this.
        engine::Ref<kx_WaitingRoomUI> self(this);
        window->AskConfirmation(L::Localize(WaitingRoomTexts::AskLeave),
                                [self] {
                                    if (self) self->LeaveRoom(true);
                                },
                                {});
        return;
    }
    FadeLobby(true, 0.5f);
    // Asked again here because the room may have been left or lost while the question was open.
    if (Network().InRoom()) Network().LeaveRoom();
}
