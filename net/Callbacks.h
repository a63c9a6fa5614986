// Listener interfaces of the client library. Every hook has an empty default, so a listener overrides
// only what it needs. Hooks run on the world's thread, from the client's dispatch step (or at once, in
// offline mode, from the call that caused them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/RoomRecords.h"
#include "net/Types.h"
#include "net/Value.h"

namespace net {

class ConnectionCallbacks {
public:
    virtual ~ConnectionCallbacks() = default;
    virtual void OnConnected() {}
    virtual void OnConnectedToMaster() {}
    // ToString(cause) is the printable name.
    virtual void OnDisconnected(DisconnectCause /*cause*/) {}
    // After a ConnectToRegion, with the fixed region list (NetworkClient::Regions), right before
    // OnConnectedToMaster.
    virtual void OnRegionListReceived(const std::vector<std::string>& /*regions*/) {}
    // The server's authentication check accepted the client and answered data (before
    // OnConnectedToMaster), or refused it (before OnDisconnected(CustomAuthenticationFailed)).
    virtual void OnCustomAuthenticationResponse(const Table& /*data*/) {}
    virtual void OnCustomAuthenticationFailed(const std::string& /*message*/) {}
};

class MatchmakingCallbacks {
public:
    virtual ~MatchmakingCallbacks() = default;
    virtual void OnJoinedLobby() {}
    virtual void OnLeftLobby() {}
    // The rooms that changed: the whole list right after joining the lobby, then changes only. An entry
    // with removedFromList set is a room that went away (or became hidden).
    virtual void OnRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    // The answer to NetworkClient::FindFriends, one record per user id asked, in the order asked.
    virtual void OnFriendListUpdate(const std::vector<FriendInfo>& /*friends*/) {}
};

class InRoomCallbacks {
public:
    virtual ~InRoomCallbacks() = default;
    virtual void OnPlayerEnteredRoom(const Player& /*player*/) {}
    // Called for inactive leaves too (player.isInactive tells which); the record is gone after a final leave.
    virtual void OnPlayerLeftRoom(const Player& /*player*/) {}
    virtual void OnRoomPropertiesUpdate(const Table& /*changed*/) {}
    virtual void OnPlayerPropertiesUpdate(const Player& /*player*/, const Table& /*changed*/) {}
    virtual void OnMasterClientSwitched(const Player& /*newMaster*/) {}
};

// A raised event as it arrives. `sender` is stamped by the server from the connection.
struct EventData {
    std::uint8_t code = 0;
    Value content;
    int sender = 0;

    // The content as a table; an empty table when the content is something else.
    const Table& CustomData() const;
    bool HasTable() const { return content.Type() == ValueType::Table; }
};

class EventCallbacks {
public:
    virtual ~EventCallbacks() = default;
    virtual void OnEvent(const EventData& /*event*/) {}
};

}  // namespace net
