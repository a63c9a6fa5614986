// ZarnFeedPrinter: the kill feed of a headless match, printed as plain lines as the entries arrive.
#pragma once

#include <string>
#include <string_view>

#include "game/hud/kx_KillFeedUIBase.h"
#include "game/match/kx_KillFeedBase.h"

namespace zarn::app {

// Feed lines go through the world's log, so they keep their order among the program's own lines.
inline constexpr std::string_view kFeedLinePrefix = "feed: ";

// Rich text as words on one line: tags taken out, line breaks made spaces.
std::string PlainText(std::string_view text);

// Stands where the HUD's kill feed list would: the kill feed hands it every entry it shows, kills
// and notices alike, in the order all peers show them.
class ZarnFeedPrinter : public kx_KillFeedUIBase {
public:
    void SetKillFeed(const KillFeedEntry& entry) override;
    int Kills() const { return kills_; }

    // The line printed for an entry: rich-text tags and escapes taken out.
    static std::string Line(const KillFeedEntry& entry);

private:
    int kills_ = 0;
};

}  // namespace zarn::app
