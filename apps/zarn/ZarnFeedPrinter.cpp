// ZarnFeedPrinter: one plain line per kill feed entry.
#include "apps/zarn/ZarnFeedPrinter.h"

#include <cstdio>

#include "engine/Log.h"
#include "game/core/kx_GameData.h"

namespace zarn::app {

namespace {

// What a kill was made with: the weapon's name, the custom icon's, or nothing when the identifier
// names neither (the line is still printed without it).
std::string WeaponName(int gunId) {
    // The sign of the identifier picks the lookup: 0 and above index AllWeapons directly, while
    // negative ones are looked up among the kill feed's custom icons.
    if (gunId >= 0) {
        const kx_GameData* data = kx_GameData::Instance();
        if (data && gunId < static_cast<int>(data->AllWeapons.size()))
            return data->AllWeapons[static_cast<std::size_t>(gunId)].Name;
        return {};
    }
    const kx_KillFeedBase* feed = kx_KillFeedBase::Instance();
    const CustomIcons* icon = feed ? feed->GetCustomIconByGunId(gunId) : nullptr;
    return icon ? icon->Name : std::string();
}

}  // namespace

// A two-state scan: everything from '<' to the next '>' is dropped, and a '>' outside a tag is
// kept as text. A '<' that is never closed drops the rest of the string.
std::string PlainText(std::string_view text) {
    std::string out;
    bool inTag = false;
    for (char c : text) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            if (c == '\n') {
                // Breaks at the start vanish and runs of them collapse, so "\na\n\nb" becomes "a
                // b" rather than gaining a space for each break.
                if (!out.empty() && out.back() != ' ') out += ' ';
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string ZarnFeedPrinter::Line(const KillFeedEntry& entry) {
    switch (entry.Type) {
        case KillFeedMessageType::WeaponKillEvent: {
            std::string line = PlainText(entry.Killer) + " killed " + PlainText(entry.Killed);
            const std::string weapon = WeaponName(entry.GunId);
            // With an empty weapon name the line simply ends after the killed player, plus the
            // headshot mark if there is one.
            if (!weapon.empty()) line += " with " + weapon;
            if (entry.HeadShot) line += " (headshot)";
            return line;
        }
        case KillFeedMessageType::TeamHighlightMessage:
            return PlainText(entry.Killer) + " " + PlainText(entry.Message);
        default:
            return PlainText(entry.Message);
    }
}

void ZarnFeedPrinter::SetKillFeed(const KillFeedEntry& entry) {
    // Other entry types are printed too but leave the count alone.
    if (entry.Type == KillFeedMessageType::WeaponKillEvent) ++kills_;
    engine::Log::Info(engine::Str(kFeedLinePrefix, Line(entry)));
}

}  // namespace zarn::app
