// kx_KillFeedBase: the companion base through which other subsystems reach the match's kill feed, its
// records and its custom icon list.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"
#include "game/core/GameEnums.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/SceneInstance.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_NetHelper.h"
#include "game/hud/UiTextKeys.h"
#include "net/Value.h"

namespace engine {
class Sprite;
}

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

// What a sender fills for a kill. A kill carries the extra entries "gunid" (int) and "headshot" (bool).
struct FeedData {
    std::string LeftText;    // the killer's name
    std::string MiddleText;  // spare; the kill feed does not read it
    std::string RightText;   // the victim's name
    ::Team Team = ::Team::None;
    net::Table Data;

    void AddData(std::string_view key, net::Value value) { Data.Set(key, std::move(value)); }
};

// One decoded entry, as the kill feed UI draws it. Texts are safe to put into rich text: the kill
// feed escapes whatever arrived from the network.
//
// GunId: 0 or more is an index into the configuration's weapon list; a negative n names the custom
// icon with index -(n + 1), so custom icon 0 is -1 and icon 1 is -2.
struct KillFeedEntry {
    std::string Killer;
    std::string Killed;
    std::string Message;
    bool HeadShot = false;
    int GunId = 0;
    ::Team Team = ::Team::None;
    KillFeedMessageType Type = KillFeedMessageType::Message;
};

// A named icon that stands in for a weapon icon.
struct CustomIcons {
    std::string Name;
    std::shared_ptr<engine::Sprite> Icon;
};

inline constexpr std::string_view kCustomIconMissingLogStart = "Custom icon ";
inline constexpr std::string_view kCustomIconMissingLogEnd =
    " has not been register in the custom icons list";
// "{0} {1}": a name and the text that follows it (joined, left, "Join in " and a team name).
inline constexpr std::string_view kKillFeedNoticeFormat = "{0} {1}";

class kx_KillFeedBase : public kx_NetHelper {
public:
    // The kill feed of the current world's scene, found on first use; null when there is none.
    static kx_KillFeedBase* Instance() { return Zarn::Internal::SceneInstance<kx_KillFeedBase>(); }

    // Set up in the scene, or added through AddCustomIcon.
    std::vector<CustomIcons> customIcons;

    // Broadcasts a kill; does nothing until the kill feed implements it.
    virtual void SendKillMessageEvent(const FeedData& /*data*/) {}
    // A plain notice, shown on this peer only or raised to every peer; does nothing until the kill
    // feed implements it.
    virtual void SendMessageEvent(const std::string& /*message*/, bool /*localOnly*/) {}
    // A notice coloured for a team, raised to every peer; does nothing until the kill feed
    // implements it.
    virtual void SendTeamHighlightMessage(const std::string& /*name*/, const std::string& /*message*/,
                                          Team /*team*/) {}
    // Decodes one received kill feed event (code 106). `senderActor` is the sender as the server
    // stamped it.
    virtual void OnMessageReceive(const net::Table& data, int senderActor) = 0;

    // Registers the icon unless one with that name exists (the first registration wins).
    void AddCustomIcon(const std::string& name, std::shared_ptr<engine::Sprite> icon);
    // The index of the first icon with that name; -1 when none.
    int GetCustomIconIndex(std::string_view name) const;
    // The record at that index; null outside the list.
    const CustomIcons* GetCustomIconByIndex(int index) const;
    // The icon, or null with one warning when no icon has that name.
    std::shared_ptr<engine::Sprite> GetCustomIcon(std::string_view name) const;
    // The custom icon a negative weapon identifier names (-1 is icon 0); null for other identifiers.
    const CustomIcons* GetCustomIconByGunId(int gunId) const;

    // The notice of a player choosing a side: "{0} {1}" of the nickname and "Joined in the match" to
    // everyone in a one-team mode, otherwise a highlight of that side reading "Join in " and the
    // side's name. `nickName` must already be safe for rich text.
    void SendJoinedTeamNotice(const std::string& nickName, Team team, bool oneTeamMode);
};

// Header-only, so that the subsystems below the match that reach the kill feed link nothing of it.

inline void kx_KillFeedBase::AddCustomIcon(const std::string& name, std::shared_ptr<engine::Sprite> icon) {
    if (GetCustomIconIndex(name) >= 0) return;
    customIcons.push_back({name, std::move(icon)});
}

inline int kx_KillFeedBase::GetCustomIconIndex(std::string_view name) const {
    for (std::size_t i = 0; i < customIcons.size(); ++i) {
        if (customIcons[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

inline const CustomIcons* kx_KillFeedBase::GetCustomIconByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= customIcons.size()) return nullptr;
    return &customIcons[static_cast<std::size_t>(index)];
}

inline std::shared_ptr<engine::Sprite> kx_KillFeedBase::GetCustomIcon(std::string_view name) const {
    const CustomIcons* icon = GetCustomIconByIndex(GetCustomIconIndex(name));
    if (!icon) {
        engine::Log::Warning(engine::Str(kCustomIconMissingLogStart, name, kCustomIconMissingLogEnd));
        return nullptr;
    }
    return icon->Icon;
}

inline const CustomIcons* kx_KillFeedBase::GetCustomIconByGunId(int gunId) const {
    // -(n + 1) written as -1 - n so that the lowest identifier cannot overflow.
    if (gunId >= 0) return nullptr;
    return GetCustomIconByIndex(-1 - gunId);
}

inline void kx_KillFeedBase::SendJoinedTeamNotice(const std::string& nickName, Team team, bool oneTeamMode) {
    if (oneTeamMode) {
        SendMessageEvent(TextUtility::Format(kKillFeedNoticeFormat, nickName,
                                             PlayerPropertyExtensions::Localize(UiTextKeys::JoinedInMatch)),
                         false);
        return;
    }
    SendTeamHighlightMessage(
        nickName,
        TextUtility::Format(kKillFeedNoticeFormat, PlayerPropertyExtensions::Localize(UiTextKeys::JoinIn),
                            PlayerPropertyExtensions::GetTeamName(team)),
        team);
}
