// RoomSetup: one room's setup, as the room creator builds it and as it is read back from a room.
#pragma once

#include <optional>
#include <string>

#include "game/core/GameEnums.h"
#include "game/core/MapInfo.h"
#include "net/RoomRecords.h"
#include "net/Types.h"
#include "net/Value.h"

struct RoomSetup {
    std::string roomName;
    std::string mapDisplayName;
    std::string sceneName;
    // Sent to the server as the join option it checks; it never appears in the room's properties,
    // so a setup read back from a room leaves it empty and reports hasPassword instead.
    std::string password;
    GameMode gameMode = GameMode::TDM;
    int gameGoal = 0;
    int timeLimit = 0;              // seconds
    int maxPing = 0;                // milliseconds
    std::optional<net::Room> room;  // the room it was read from
    int maxPlayers = 0;
    bool friendlyFire = false;
    bool withBots = false;
    bool autoTeamSelection = false;
    RoundStyle roundStyle = RoundStyle::Rounds;
    bool hasPassword = false;  // as the room reports it ("rPsw")

    RoomSetup() = default;
    // Every field read back from the room's properties; an unknown mode name reads as TDM with a warning.
    explicit RoomSetup(const net::Room& source);
    // The same from a room-list entry (only the lobby-listed keys are there).
    explicit RoomSetup(const net::RoomInfo& listed);

    // The configuration's map whose scene name is sceneName; null when none (or no configuration).
    const Zarn::Internal::Structures::MapInfo* GetMapInfo() const;

    // The eleven room properties, in the order every peer writes them: rTr, rGm, rLn, rGpr, rAt,
    // rCsn, rG, rFf, rMp, rPsw (whether a password is set), rWb.
    net::Table ToRoomProperties() const;

private:
    void ReadProperties(const net::Table& properties);
};
