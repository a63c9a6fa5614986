// kx_OfflineRoom: plays a match scene without a server, in a local room with the lobby's properties.
#pragma once

#include <string>
#include <string_view>

#include "game/core/GameEnums.h"
#include "game/core/NetCallbackMembership.h"
#include "game/lobby/kx_OfflineRoomBase.h"
#include "net/Callbacks.h"
#include "net/Value.h"

inline constexpr std::string_view kOfflineRoomName = "Offline Room";
inline constexpr std::string_view kOfflineNickName = "YOU";

// Placed in a map scene. When offline play is on (the configuration's offlineMode or forceOffline)
// it switches the client to offline mode, names the player "YOU" and creates "Offline Room"; an
// online match already running is left alone. The game mode comes from the main-menu mode choice
// (VisualStyle) when it wakes.
//
// A headless driver: Create(settings) builds the object with its fields set before it wakes; it
// survives scene loads, so it can be made before the map scene and lasts the whole match.
class kx_OfflineRoom : public kx_OfflineRoomBase, public net::ConnectionCallbacks {
public:
    static kx_OfflineRoom* Instance();

    // Editor data (gameMode, forceOffline and maxPlayers are in the base).
    bool withBots = false;
    bool autoTeamSelection = true;
    bool friendlyFire = false;
    int MatchTime = 9989;  // seconds
    int gameModeGoal = 100;
    RoundStyle roundStyle = RoundStyle::OneMacht;
    std::string NetObject;  // template of the network session's object; empty: the session's default
    // The map scene the room names ("rLn"/"rCsn"); empty: the first map of the configuration's list.
    // A name that is not in the list falls back to the first map with a warning.
    std::string mapSceneName;

    struct Settings {
        bool forceOffline = true;
        std::string mapSceneName;  // empty: the first map
        int matchTime = 9989;
        int bots = 0;  // maxPlayers becomes 1 + bots; withBots when above 0
        int gameModeGoal = 100;
        RoundStyle roundStyle = RoundStyle::OneMacht;
    };
    static kx_OfflineRoom* Create(const Settings& settings);

    // The room properties this room is created with (after the map is resolved).
    net::Table BuildRoomProperties() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnConnectedToMaster() override;

private:
    Zarn::Internal::NetCallbackMembership callbacks_;
};
