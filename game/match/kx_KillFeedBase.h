// kx_KillFeedBase: the companion base through which other subsystems reach the match's kill feed.
#pragma once

#include <string>

#include <string>
#include <string_view>
#include "game/core/GameEnums.h"

#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"
#include "net/Value.h"

// A kill made by the local player, as the local kill notifier is told of it.
struct KillInfo {
    std::string Killer;
    std::string Killed;
    std::string KillMethod;  // the weapon's or the cause's name
    bool byHeadShot = false;
};

enum class KillFeedMessageType { WeaponKillEvent = 0, TeamHighlightMessage = 1, Message = 2 };

// The keys of event 106 (wire format).
struct KillFeedKeys {
    static constexpr std::string_view MessageType = "mt";  // KillFeedMessageType as int
    static constexpr std::string_view Killer = "killer";
    static constexpr std::string_view Killed = "killed";
    static constexpr std::string_view GunId = "gunid";
    static constexpr std::string_view Team = "team";  // Team as int
    static constexpr std::string_view HeadShot = "headshot";
    static constexpr std::string_view Message = "message";
};

class kx_KillFeedBase : public kx_NetHelper {
public:
    // The kill feed of the current world's scene, found on first use; null when there is none.
    static kx_KillFeedBase* Instance() { return Zarn::Internal::SceneInstance<kx_KillFeedBase>(); }

    // Decodes one received kill feed event (code 106). `senderActor` is the sender as the server
    // stamped it.
    virtual void OnMessageReceive(const net::Table& data, int senderActor) = 0;
    // A plain notice, shown on this peer only or raised to every peer; does nothing until the kill
    // feed implements it.
    virtual void SendMessageEvent(const std::string& /*message*/, bool /*localOnly*/) {}
    // A notice coloured for a team, raised to every peer; does nothing until the kill feed
    // implements it.
    virtual void SendTeamHighlightMessage(const std::string& /*name*/, const std::string& /*message*/,
                                          Team /*team*/) {}
};
