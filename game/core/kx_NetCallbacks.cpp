// kx_NetCallbacks: the per-world lists and the service callbacks that raise them.
#include "game/core/kx_NetCallbacks.h"

#include "engine/World.h"

namespace {
// Passes each room callback of the service on to a handler list that belongs to the current world.
// The static accessors and the On methods reach the same struct through Lists(), so a handler
// added through an accessor is on the very list that the matching callback raises. The callbacks
// keep no state of their own.
struct NetCallbackLists {
    Multicast<void(const net::Player&, const net::Table&)> playerPropertiesUpdate;
    Multicast<void(const net::Player&)> playerLeftRoom;
    Multicast<void(const net::Player&)> playerEnteredRoom;
    Multicast<void(const net::Table&)> roomPropertiesUpdate;
    Multicast<void()> leftRoom;
    Multicast<void()> joinRoom;
    Multicast<void(const net::Player&)> masterClientSwitched;
};
// Looked up again on each call instead of being kept in a static reference, which would go on
// pointing at the first world's lists after a change of world.
NetCallbackLists& Lists() {
    return engine::PerWorld<NetCallbackLists>::Get();
}
}  // namespace

// Like the other accessors, returns a mutable reference: a handler added to a copy would not be on
// the list that gets raised.
Multicast<void(const net::Player&, const net::Table&)>& kx_NetCallbacks::PlayerPropertiesUpdate() {
    return Lists().playerPropertiesUpdate;
}
Multicast<void(const net::Player&)>& kx_NetCallbacks::PlayerLeftRoom() {
    return Lists().playerLeftRoom;
}
Multicast<void(const net::Player&)>& kx_NetCallbacks::PlayerEnteredRoom() {
    return Lists().playerEnteredRoom;
}
Multicast<void(const net::Table&)>& kx_NetCallbacks::RoomPropertiesUpdate() {
    return Lists().roomPropertiesUpdate;
}
Multicast<void()>& kx_NetCallbacks::LeftRoom() {
    return Lists().leftRoom;
}
Multicast<void()>& kx_NetCallbacks::JoinRoom() {
    return Lists().joinRoom;
}
Multicast<void(const net::Player&)>& kx_NetCallbacks::MasterClientSwitched() {
    return Lists().masterClientSwitched;
}

void kx_NetCallbacks::OnPlayerPropertiesUpdate(const net::Player& player, const net::Table& changed) {
    PlayerPropertiesUpdate().Raise(player, changed);
}
void kx_NetCallbacks::OnPlayerLeftRoom(const net::Player& player) {
    PlayerLeftRoom().Raise(player);
}
void kx_NetCallbacks::OnPlayerEnteredRoom(const net::Player& player) {
    PlayerEnteredRoom().Raise(player);
}
void kx_NetCallbacks::OnRoomPropertiesUpdate(const net::Table& changed) {
    RoomPropertiesUpdate().Raise(changed);
}
void kx_NetCallbacks::OnLeftRoom() {
    LeftRoom().Raise();
}
// This callback feeds the list called JoinRoom.
void kx_NetCallbacks::OnJoinedRoom() {
    JoinRoom().Raise();
}
void kx_NetCallbacks::OnMasterClientSwitched(const net::Player& newMaster) {
    MasterClientSwitched().Raise(newMaster);
}
