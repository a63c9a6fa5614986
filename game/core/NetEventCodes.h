// NetEventCodes: the one-byte codes of the game's raised events; each event's keys belong to its owner.
#pragma once

#include <cstdint>

struct NetEventCodes {
    static constexpr std::uint8_t Kick = 101;                    // to the kicked player only; no keys
    static constexpr std::uint8_t WaitingState = 102;            // a player's waiting-room ready flag
    static constexpr std::uint8_t WaitingList = 103;             // the ready list, to a player who entered
    static constexpr std::uint8_t RoomChat = 105;                // a room chat line
    static constexpr std::uint8_t KillFeed = 106;                // a kill feed entry
    static constexpr std::uint8_t NetworkItemInstantiate = 111;  // a network item was created
    static constexpr std::uint8_t NetworkItemState = 112;        // a network item's state
    static constexpr std::uint8_t GunPickUp = 113;               // a weapon picked up or thrown
    static constexpr std::uint8_t KickVoting = 114;              // kick voting
    static constexpr std::uint8_t CaptureOfFlag = 117;           // capture of flag
    static constexpr std::uint8_t SupplyDrop = 118;              // a supply drop
    static constexpr std::uint8_t Doors = 119;                   // doors
    static constexpr std::uint8_t Countdown = 120;               // the start countdown
    static constexpr std::uint8_t HostageRescue = 121;           // hostage rescue
    static constexpr std::uint8_t TeamPoint = 122;               // a kill's team point, asked of the master
};
