// Room and player records as the client library keeps them for the current room.
#pragma once

#include <string>
#include <vector>

#include "net/Value.h"

namespace net {

// One player of the current room. The client owns these records: a pointer stays valid until that
// player leaves for good or the local client leaves the room, so keep actor numbers across frames.
struct Player {
    int actorNumber = 0;
    std::string nickName;
    std::string userId;  // empty unless the room publishes user ids (the local player always knows its own)
    Table customProperties;
    bool isLocal = false;
    bool isInactive = false;  // left as inactive; may come back under the same actor number
    bool isMasterClient = false;

    int ActorNumber() const { return actorNumber; }
    const std::string& NickName() const { return nickName; }
    const Table& CustomProperties() const { return customProperties; }
    bool IsLocal() const { return isLocal; }
    bool IsMasterClient() const { return isMasterClient; }
};

// A user as the friend look-up reports it.
struct FriendInfo {
    std::string userId;
    bool isOnline = false;
    std::string room;  // empty when not in a room (or in one hidden from the room list)

    const std::string& UserId() const { return userId; }
    bool IsOnline() const { return isOnline; }
    bool IsInRoom() const { return !room.empty(); }
    const std::string& Room() const { return room; }
};

// The current room as the client sees it.
struct Room {
    std::string name;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    Table customProperties;
    std::vector<std::string> propertiesListedInLobby;
    std::vector<std::string> masterOnlyKeys;
    bool cleanupCacheOnLeave = true;
    bool publishUserId = false;
    bool broadcastPropsChangeToAll = true;
    double emptyRoomTtl = 0;
    double playerTtl = 0;
    int masterClientId = 0;
    int playerCount = 0;  // active players

    const std::string& Name() const { return name; }
    int MaxPlayers() const { return maxPlayers; }
    int PlayerCount() const { return playerCount; }
    bool IsOpen() const { return isOpen; }
    bool IsVisible() const { return isVisible; }
    const Table& CustomProperties() const { return customProperties; }
};

}  // namespace net
