// kx_NetHelper: the network-aware base of the game's behaviours.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameEnums.h"
#include "net/NetworkBehaviour.h"
#include "net/RoomRecords.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace net {
class NetworkView;
}

// Every kx_Behaviour and many other behaviours derive from it, so the questions most game code asks
// of the network (own view, local player, teams, the room's game mode) are at hand everywhere. The
// queries read this behaviour's own world's client.
class kx_NetHelper : public net::NetworkBehaviour {
public:
    // Whether this object's network view is owned by the local client.
    bool isMine() const;
    bool isConnected() const;
    // Connected and in a room.
    bool isRoomReady() const;
    const net::Player* LocalPlayer() const;
    // The local nickname; "None" when there is no connection.
    std::string LocalName() const;

    // The local player's "Team" property.
    std::optional<std::string> myTeam() const;
    // The player's "Team" property; none for a null player, without a connection or without the key.
    std::optional<std::string> GetTeam(const net::Player* player) const;
    // Team1 or Team2 by the "Team" property; All for anything else, a null player or no connection.
    Team GetTeamEnum(const net::Player* player) const;
    // The room's players (in actor order) whose "Team" property is `teamName`. The list is kept and
    // refilled by the next call.
    const std::vector<const net::Player*>& GetPlayersInTeam(std::string_view teamName);

    // The room's mode ("rGm"), read until it is known and then kept. In offline mode the main-menu
    // mode (VisualStyle) decides: it is the single-player mission choice. FFA without a room.
    GameMode GetGameMode();
    bool isOneTeamMode();
    // The room's "rGm" read afresh, or the kept mode when it names no mode; no menu override.
    GameMode GetGameModeUpdated() const;
    bool isOneTeamModeUpdate() const;

    // On the master client, gives this object's view a room view identity when it has none yet.
    void CheckViewAllocation();

    net::NetworkView* FindPlayerView(int viewId) const;
    engine::GameObject* FindPlayerRoot(int viewId) const;
    // The active scene object named like the player's nickname, null when none.
    engine::GameObject* FindNetPlayerObject(const net::Player* player) const;
    // The view on the object, else the first one in its children.
    static net::NetworkView* GetNetView(engine::GameObject* object);
    engine::Transform* Root() const;
    engine::Transform* Parent() const;

protected:
    GameMode cachedGameMode = GameMode::FFA;
    bool gameModeResolved = false;
    std::vector<const net::Player*> teamPlayers;
};
