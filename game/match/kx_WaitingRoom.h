// kx_WaitingRoom: the pre-match room in the lobby scene: ready flags, teams, the start and the map load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "game/match/kx_WaitingRoomBase.h"
#include "net/Value.h"

// Keys of events 102 and 103 (wire format).
inline constexpr std::string_view kWaitingStateKey = "WaitingState";
inline constexpr std::string_view kWaitingPlayerIdKey = "playerID";
inline constexpr char kWaitingListSeparator = ',';
// The longest ready list event 103 may carry; a room's actor numbers fit easily.
inline constexpr std::size_t kWaitingListMaxLength = 2048;

inline constexpr std::string_view kWaitingReadyNotOwnLog =
    "Waiting room: a ready flag for another player was ignored; sender ";
inline constexpr std::string_view kWaitingReadyBadLog =
    "Waiting room: a ready flag without a 0 or 1 was ignored.";
inline constexpr std::string_view kWaitingListNotFromMasterLog =
    "Waiting room: a ready list was ignored: only the master client sends it; sender ";
inline constexpr std::string_view kWaitingListBadLog = "Waiting room: a malformed ready list was ignored.";
inline constexpr std::string_view kWaitingUnknownMapLog = "Waiting room: the room names the map '";
inline constexpr std::string_view kDisconnectedFromPreMatchLog = "Disconnected from Pre-Match";
inline constexpr std::string_view kLeftPreMatchInLobbyLog = "Leave Pre Match but already connected to lobby.";

// Lives in the lobby scene and follows the room from creation until it is disabled, when the
// configuration's lobby join method is WaitingRoom.
//
// Trust: the ready flag of event 102 belongs to the event's sender as the server stamped it; one
// naming another player is ignored. The ready list (event 103) is taken only from the current master
// client, and only for players in the room. "WaitingState" is a room property: rooms the lobby makes
// list it as master-only, so the server refuses anyone else's write. In a room made without that list
// a client could write it, and peers cannot tell who did (property changes carry no writer), a known
// limit of client-written room properties; even then only a map of the configuration is loaded.
class kx_WaitingRoom : public kx_WaitingRoomBase {
public:
    static kx_WaitingRoom* Instance();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartGame() override;
    void JoinToTeam(Team team) override;
    void SetLocalPlayerReady() override;
    bool IsPlayerReady(const net::Player* player) const override;
    bool IsLocalReady() const override { return localReady_; }

    // Team2 when it has fewer players than Team1, else Team1; All in a one-team mode.
    void AutoJoinToTeam();
    // Loads the room's map when it is one of the configuration's; otherwise leaves the room.
    void LoadMap();
    // The team a newcomer is put in, by the players already in each team.
    static Team ChooseTeam(bool oneTeamMode, int team1Players, int team2Players);

    const std::vector<int>& readyPlayers() const { return readyPlayers_; }

    void OnReadyEvent(const net::Table& data, int senderActor);
    void OnReadyListEvent(const net::Table& data, int senderActor);

private:
    engine::Coroutine JoinSequence();
    engine::Coroutine MapLoading();
    void SetWaitingState(WaitingState state);
    void OnJoinedRoom();
    void OnLeftRoom();
    void OnPlayerEntered(const net::Player& player);
    void OnPlayerLeft(const net::Player& player);
    void OnPlayerPropertiesUpdate(const net::Player& player, const net::Table& changed);
    void OnRoomPropertiesUpdate(const net::Table& changed);
    void OnMasterSwitched(const net::Player& master);
    void SetReady(int actor, bool ready);

    std::vector<int> readyPlayers_;
    bool localReady_ = false;
    bool loadingMap_ = false;
    std::vector<std::uint64_t> roomHandlers_;
};
