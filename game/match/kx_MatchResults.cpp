// kx_MatchResults: the results screen's maths and texts.
#include "game/match/kx_MatchResults.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TextUtility.h"
#include "game/hud/UiTextKeys.h"

namespace {

// Computes the figures of the results screen from one input struct, then formats them into its
// texts. The order matters: the bot rule settles the kills before the ratio uses them, and the
// total is ready before the coins are derived from it. Score sums are made in double and clamped
// to int at the end, so large values saturate instead of overflowing.
std::string Label(std::string_view key) {
    std::string text = PlayerPropertyExtensions::Localize(key);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The third figure goes into the format first: it is a number, so it cannot hold a placeholder.
std::string Fill(std::string_view format, std::string_view a, std::string_view b, std::string_view c) {
    std::string withThird(format);
    const std::string marker = "{2}";
    if (const auto at = withThird.find(marker); at != std::string::npos)
        withThird.replace(at, marker.size(), c);
    // With {2} already filled, the two-argument Format only has {0} and {1} left to replace.
    return TextUtility::Format(withThird, a, b);
}

std::string Num(long long n) {
    return std::to_string(n);
}

// The ratio is whole: a player without kills shows its deaths as a negative figure.
int KillDeathRatio(int kills, int deaths) {
    // 7 kills and 2 deaths give 3, 5 kills without deaths give 5, and 0 kills with 4 deaths give
    // -4. The check on deaths also keeps the division from meeting a zero.
    if (kills <= 0) return -deaths;
    if (deaths < 1) return kills;
    return kills / deaths;
}

int ClampToInt(double value) {
    // Clamped before the cast, because converting a double outside the int range is undefined.
    return static_cast<int>(std::clamp(value, -2147483648.0, 2147483647.0));
}

}  // namespace

MatchResults MatchResults::Compute(const MatchResultsInput& in) {
    MatchResults r;
    r.kills = in.kills;
    if (in.botRule == BotKillConsideration::OnlyAffectMatchScoreboard && std::isfinite(in.botKills) &&
        in.botKills > 0) {
        // Only whole bot kills are taken off: 10 kills with 2.7 bot kills leave 8, and the result
        // stops at 0.
        r.kills = std::max(0, ClampToInt(static_cast<double>(in.kills) - std::floor(in.botKills)));
    }
    r.deaths = in.deaths;
    r.kdr = KillDeathRatio(r.kills, r.deaths);
    // A negative or non-finite time counts as 0 seconds.
    const float played = std::isfinite(in.playedSeconds) ? std::max(0.0f, in.playedSeconds) : 0.0f;
    r.secondsPlayed = ClampToInt(std::nearbyint(static_cast<double>(played)));  // halves to even
    r.winBonus = in.won ? in.rewards.ScoreForWinMatch : 0;
    const double timeScore = static_cast<double>(r.secondsPlayed) * in.rewards.ScorePerTimePlayed;
    const double headshotScore = static_cast<double>(in.headshots) * in.rewards.ScorePerHeadShot;
    // With a score of 500 and 150 of it for head shots, this line shows 350, while the total below
    // starts from the full 500.
    r.score = ClampToInt(in.score - headshotScore);
    r.total = ClampToInt(timeScore + in.score + r.winBonus);
    // The total must exceed the score per coin: at 1000 per coin, 2500 gives 2 coins.
    r.coins = (r.total > 0 && in.coinScoreValue > 0 && r.total > in.coinScoreValue)
                  ? r.total / in.coinScoreValue
                  : 0;

    r.killsText = TextUtility::Format(kResultsValueFormat, Label(UiTextKeys::Kills), Num(r.kills));
    r.deathsText = TextUtility::Format(kResultsValueFormat, Label(UiTextKeys::Deaths), Num(r.deaths));
    r.scoreText = TextUtility::Format(kResultsValueFormat, Label(UiTextKeys::Score), Num(r.score));
    r.winScoreText = TextUtility::Format(Label(UiTextKeys::WinMatchBonus), Num(r.winBonus));
    r.kdrText = TextUtility::Format(kResultsKdrFormat, Num(r.kdr));
    const std::string clock = TextUtility::FormatTime(static_cast<float>(r.secondsPlayed / 60),
                                                      static_cast<float>(r.secondsPlayed % 60));
    r.timePlayedText =
        Fill(kResultsBonusFormat, Label(UiTextKeys::TimePlayed), clock, Num(ClampToInt(timeScore)));
    r.headshotsText = Fill(kResultsBonusFormat, Label(UiTextKeys::HeadShot), Num(in.headshots),
                           Num(ClampToInt(headshotScore)));
    r.totalScoreText = TextUtility::Format(kResultsTotalFormat, Num(r.total), Label(UiTextKeys::TotalScore));
    r.coinsText = TextUtility::Format(kResultsCoinsFormat, Num(r.coins));
    return r;
}

std::string MatchResults::RescuedHostagesText(int rescued, int toRescue) {
    if (rescued >= toRescue) return std::string(kAllHostagesRescuedText);
    return TextUtility::Format(kSomeHostagesRescuedFormat, Num(rescued), Num(toRescue));
}
