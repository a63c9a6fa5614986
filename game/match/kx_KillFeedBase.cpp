// kx_KillFeedBase: the custom icon list and the team-join notice shared by every kill feed.
#include "game/match/kx_KillFeedBase.h"

#include "engine/Log.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TextUtility.h"
#include "game/hud/UiTextKeys.h"

// New icons go to the end, so indexes already in use stay valid. That matters because a kill names
// its custom icon by index, through a negative GunId.
void kx_KillFeedBase::AddCustomIcon(const std::string& name, std::shared_ptr<engine::Sprite> icon) {
    if (GetCustomIconIndex(name) >= 0) return;
    customIcons.push_back({name, std::move(icon)});
}

int kx_KillFeedBase::GetCustomIconIndex(std::string_view name) const {
    for (std::size_t i = 0; i < customIcons.size(); ++i) {
        if (customIcons[i].Name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the vector itself, so it must not be kept across an AddCustomIcon, which
// may move the records.
const CustomIcons* kx_KillFeedBase::GetCustomIconByIndex(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= customIcons.size()) return nullptr;
    return &customIcons[static_cast<std::size_t>(index)];
}

std::shared_ptr<engine::Sprite> kx_KillFeedBase::GetCustomIcon(std::string_view name) const {
    // An unknown name gives index -1, which the range check turns into null, so one test covers
    // it.
    const CustomIcons* icon = GetCustomIconByIndex(GetCustomIconIndex(name));
    if (!icon) {
        engine::Log::Warning(engine::Str(kCustomIconMissingLogStart, name, kCustomIconMissingLogEnd));
        return nullptr;
    }
    return icon->Icon;
}

const CustomIcons* kx_KillFeedBase::GetCustomIconByGunId(int gunId) const {
    // -(n + 1) written as -1 - n so that the lowest identifier cannot overflow.
    if (gunId >= 0) return nullptr;
    // Identifier -3 gives index 2. The lowest int gives 2147483647, which the range check refuses.
    return GetCustomIconByIndex(-1 - gunId);
}

void kx_KillFeedBase::SendJoinedTeamNotice(const std::string& nickName, Team team, bool oneTeamMode) {
    // With one team there is no side to name, so a plain message without a team goes out.
    // Otherwise the nickname travels apart from the text, together with the team.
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
