// kx_RoomMenu: the in-match controller for joining a team, pausing, holding the scoreboard open and
// leaving the room; it also switches the player HUD with the local character's life.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/match/kx_RoomMenuBase.h"

inline constexpr std::string_view kLocalClientLeftRoomLog = "Local client left the room";

class kx_RoomMenu : public kx_RoomMenuBase {
public:
    // Leave delay setting; the leave flows below do not wait for it.
    float DelayLeave = 1.5f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
    void OnUpdate() override;

    static kx_RoomMenu* Instance();

    // The pause menu is open.
    bool isPaused() const;
    bool isCursorLocked() const override { return isCursorLocked_; }
    bool isApplicationQuitting() const override { return isApplicationQuitting_; }
    ControlFocus CurrentControlFocus() const { return currentControlFocus_; }
    // The game input follows every change, so the gameplay queries close while a window holds the keys.
    void SetCurrentControlFocus(ControlFocus focus);

    // Announces the choice in the kill feed, then spawns in that team, or only joins it when the mode
    // makes a player wait for the round that is running to finish.
    void JoinTeam(Team team) override;
    void OnAutoTeam() override;
    // Nothing before the first spawn or after the game finished.
    void TogglePause();
    void LeaveRoom(bool becomeInactive) override;

private:
    void OnLocalPlayerSpawned();
    void OnLocalPlayerDied();
    void OnLeftRoom();

    bool isCursorLocked_ = true;
    bool isApplicationQuitting_ = false;
    ControlFocus currentControlFocus_ = ControlFocus::None;
    std::uint64_t leftRoomHandler_ = 0;
};
