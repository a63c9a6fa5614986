// kx_Lobby: the lobby scene's controller, from start-up to standing in a match room.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "game/core/GameEnums.h"
#include "game/core/GameModeSettings.h"
#include "game/core/NetCallbackMembership.h"
#include "game/core/PropertyKeys.h"
#include "game/core/RoomSetup.h"
#include "game/core/kx_NetHelper.h"
#include "game/hud/UiTextKeys.h"
#include "net/Callbacks.h"
#include "net/Types.h"

// Room keys that only the master client may write in a room the lobby creates; the server refuses
// anyone else's write. Every room key the game has is one: each is written by the master alone.
//   match state: RoomTime (the round's start stamp), rTs (time state), WaitingState, rTs1 and rTs2
//     (team scores): a non-master writing these could end or restart a round, or decide it;
//   room setup: rGm (mode), rTr (round time), rLn (scene), rGpr (round style), rAt (auto team),
//     rCsn (map name), rG (goal), rFf (friendly fire), rMp (max ping), rPsw (has password), rWb (bots):
//     set at creation, shown in the lobby and in summaries, never changed by a player.
inline constexpr std::string_view kMasterOnlyRoomKeys[] = {
    RoomPropertyKeys::RoomTime,     RoomPropertyKeys::TimeState,  RoomPropertyKeys::WaitingState,
    RoomPropertyKeys::Team1Score,   RoomPropertyKeys::Team2Score, RoomPropertyKeys::GameMode,
    RoomPropertyKeys::RoundTime,    RoomPropertyKeys::SceneName,  RoomPropertyKeys::RoundStyle,
    RoomPropertyKeys::AutoTeam,     RoomPropertyKeys::MapName,    RoomPropertyKeys::GameGoal,
    RoomPropertyKeys::FriendlyFire, RoomPropertyKeys::MaxPing,    RoomPropertyKeys::HasPassword,
    RoomPropertyKeys::WithBots,
};

// Region codes as stored; the drop-down lists them in this order without `none`.
enum class SeverRegionCode {
    eu = 0,
    us = 1,
    asia = 2,
    jp = 3,
    none = 4,
    au = 5,
    usw = 6,
    sa = 7,
    cae = 8,
    kr = 9,
    in = 10,
    ru = 11,
    rue = 12,
    za = 13
};
ZARN_ENUM_NAMES(SeverRegionCode, {SeverRegionCode::eu, "eu"}, {SeverRegionCode::us, "us"},
                {SeverRegionCode::asia, "asia"}, {SeverRegionCode::jp, "jp"}, {SeverRegionCode::none, "none"},
                {SeverRegionCode::au, "au"}, {SeverRegionCode::usw, "usw"}, {SeverRegionCode::sa, "sa"},
                {SeverRegionCode::cae, "cae"}, {SeverRegionCode::kr, "kr"}, {SeverRegionCode::in, "in"},
                {SeverRegionCode::ru, "ru"}, {SeverRegionCode::rue, "rue"}, {SeverRegionCode::za, "za"});

enum class LobbyConnectionState {
    Disconnected = 0,
    Connected = 1,
    Connecting = 2,
    Authenticating = 3,
    WaitingForUserName = 4,
    ChangingRegion = 5
};
ZARN_ENUM_NAMES(LobbyConnectionState, {LobbyConnectionState::Disconnected, "Disconnected"},
                {LobbyConnectionState::Connected, "Connected"},
                {LobbyConnectionState::Connecting, "Connecting"},
                {LobbyConnectionState::Authenticating, "Authenticating"},
                {LobbyConnectionState::WaitingForUserName, "WaitingForUserName"},
                {LobbyConnectionState::ChangingRegion, "ChangingRegion"});

// Preference keys (below company and product).
struct LobbyPrefsKeys {
    static constexpr std::string_view RememberNick = "remembernick";
    static constexpr std::string_view PlayerName = "playername";
    static constexpr std::string_view PreferredRegion = "preferredregion";
};

// Texts the lobby shows or logs (the shared ones come from the UI texts).
struct LobbyTexts {
    static constexpr std::string_view LoadingLocalContent = UiTextKeys::LoadingLocalContent;
    static constexpr std::string_view ConnectingToServer = UiTextKeys::ConnectingToServer;
    static constexpr std::string_view VerifyingSession = "VERIFYING PLAYER SESSION...";
    static constexpr std::string_view FinishingUp = "FINISHING UP...";
    static constexpr std::string_view CouldNotConnect = UiTextKeys::CouldNotConnect;
    static constexpr std::string_view SessionOpen = "Your account has connected from another game session.";
    static constexpr std::string_view PublicRoomName = "[PUBLIC] {0}{1}";
    static constexpr std::string_view NoValidMatch =
        "NO MAP AND GAME MODE CAN BE PLAYED; CHECK THE GAME SETTINGS.";
    static constexpr std::string_view CreateFailed = "COULD NOT CREATE THE ROOM.\nCAUSE: {0}";
    static constexpr std::string_view JoinFailed = "COULD NOT JOIN THE ROOM.\nCAUSE: {0}";
    static constexpr std::string_view UnknownMap = "THIS ROOM PLAYS A MAP THAT THIS GAME DOES NOT HAVE: {0}";
    static constexpr std::string_view PingOverLimit = "YOUR PING IS TOO HIGH FOR THIS ROOM (LIMIT {0} MS).";
    static constexpr std::string_view WrongRoomPassword = "Wrong room password";
    static constexpr std::string_view RoomIsFull = "THE ROOM IS FULL.";
};

// Derived from the network-aware base; it is a callback target of its world's client from when it
// wakes until it is disabled. One instance per lobby scene.
//
// Driving it without a view (a headless program): wait until connectionState() is
// WaitingForUserName (the start-up sequence has loaded the configuration), then SetPlayerName;
// once connectionState() is Connected the lobby is joined: RoomList(), CreateRoom(setup),
// JoinRoom(name, password) and AutoMatch() work, and joining a room loads its match scene
// (unless the configuration sends players to the waiting room).
class kx_Lobby : public kx_NetHelper, public net::ConnectionCallbacks, public net::MatchmakingCallbacks {
public:
    static kx_Lobby* Instance();

    // ---- editor data ----
    SeverRegionCode DefaultServer = SeverRegionCode::usw;
    bool ShowNetStatistics = false;
    std::vector<int> MaxPing{100, 200, 500, 1000};
    std::function<void()> onShowMenu;

    // ---- regions ----
    // Drop-down index (the codes without `none`) to code, and back; -1 for `none` or an unknown index.
    static int RegionIndexToCode(int index);
    static int RegionCodeToIndex(SeverRegionCode code);
    // The code name of a drop-down index; empty for an index out of range.
    static std::string RegionIndexToName(int index);

    // ---- operations ----
    void ConnectNet();
    void ConnectToServerRegion(int regionIndex, bool initialConnection);
    void SetPlayerName(std::string name);
    void SetNickName(std::string name);
    bool EnterPassword(std::string_view password);
    void SetRememberMe(bool remember);
    bool rememberMe() const { return rememberMe_; }
    void SignOut();
    void Disconect();
    // From the room creator's current choices; a warning and nothing without a creator.
    void CreateRoom();
    void CreateRoom(const RoomSetup& setup);
    void AutoMatch();
    void CheckRoomPassword(const net::RoomInfo& room);
    bool SetRoomPassworld(std::string_view password);
    // Joins a listed room by name (the room list item and the friend list use it too); the server
    // checks the password. False when the request could not be sent.
    bool JoinRoom(const std::string& roomName, const std::string& password = {});
    void LoadLocalLevel(const std::string& sceneName);
    void ServerList(const std::vector<net::RoomInfo>& rooms);

    // A setup for a map scene of the configuration and one of its modes, with each option list's
    // first entry; none (with a warning) when the map or the mode is not configured or not allowed there.
    std::optional<RoomSetup> MakeRoomSetup(const std::string& roomName, const std::string& sceneName,
                                           GameMode mode) const;
    // The rooms the lobby lists now (open, visible, not removed).
    std::vector<net::RoomInfo> RoomList() const;
    // Whether the full room list has arrived since the lobby was last joined (the server sends it
    // right after the join; later updates only carry changes).
    bool RoomListReceived() const { return roomListReceived_; }

    // The maps of the configuration's list whose match scene this game can load, in list order. A
    // listed map without a scene is never offered, drawn by matchmaking or made into a room.
    static std::vector<const Zarn::Internal::Structures::MapInfo*> PlayableMaps();
    // The playable map with this scene name; null when it is not listed or has no scene.
    static const Zarn::Internal::Structures::MapInfo* FindPlayableMap(std::string_view sceneName);

    // ---- state ----
    LobbyConnectionState connectionState() const { return connectionState_; }
    int CurrentMaxPing = 0;
    int ServerRegionID = -1;
    const std::vector<GameModeSettings>& GameModes() const { return gameModes_; }
    const std::string& justCreatedRoomName() const { return justCreatedRoomName_; }
    const std::string& CachePlayerName() const { return cachePlayerName_; }
    void SetCachePlayerName(std::string name) { cachePlayerName_ = std::move(name); }
    bool isSeekingMatch() const { return isSeekingMatch_; }
    // The last failure the lobby showed (create, join, password, connection); empty when none.
    const std::string& lastMessage() const { return lastMessage_; }

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    // ---- service callbacks ----
    void OnConnected() override;
    void OnConnectedToMaster() override;
    void OnDisconnected(net::DisconnectCause cause) override;
    void OnCustomAuthenticationResponse(const net::Table& data) override;
    void OnCustomAuthenticationFailed(const std::string& message) override;
    void OnJoinedLobby() override;
    void OnRoomListUpdate(const std::vector<net::RoomInfo>& rooms) override;
    void OnFriendListUpdate(const std::vector<net::FriendInfo>& friends) override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override;

private:
    engine::Coroutine StartUp();
    engine::Coroutine SeekMatch();
    engine::Coroutine LoadMatchScene();
    void RequestPlayerName();
    void EnterLobby();
    void ResetRoomCreator();
    void ConnectLobbyChat();
    void DisconnectLobbyChat();
    void OnNoRoomsToJoin();
    // Connects the client to the server of a region code (empty: a plain connection).
    bool OpenConnection(const std::string& regionCode);
    // Ends the black screen, brings the chat and music back and shows why.
    void RecoverFromRoomFailure(const std::string& text);
    void ShowMessage(const std::string& text);
    void ShowLoading(std::string_view text);
    void HideLoading(float delay);
    std::string GameVersion() const;
    std::string FixedRegionName() const;

    LobbyConnectionState connectionState_ = LobbyConnectionState::Disconnected;
    std::vector<GameModeSettings> gameModes_;
    bool rememberMe_ = false;
    std::string justCreatedRoomName_;
    std::string cachePlayerName_;
    std::optional<net::RoomInfo> checkingRoom_;
    bool isQuitting_ = false;
    bool isSeekingMatch_ = false;
    bool homeShown_ = false;
    Zarn::Internal::NetCallbackMembership callbacks_;
    std::string lastMessage_;
    bool roomListReceived_ = false;
};
