// kx_MatchResults: the figures and texts of the match results screen, computed from the local
// player's counters, the rewards and the winner flag.
#pragma once

#include <string>
#include <string_view>

#include "game/core/kx_GameData.h"

inline constexpr std::string_view kResultsValueFormat = "{0}: <b>{1}</b>";
inline constexpr std::string_view kResultsKdrFormat = "{0}\n<size=10>KDR</size>";
inline constexpr std::string_view kResultsBonusFormat = "{0} <b>{1}</b> +{2}";
inline constexpr std::string_view kResultsTotalFormat = "{0}\n<size=9>{1}</size>";
inline constexpr std::string_view kResultsCoinsFormat = "+{0}\n<size=9>COINS</size>";
inline constexpr std::string_view kSomeHostagesRescuedFormat = "Only {0}/{1} hostages rescued!";
inline constexpr std::string_view kAllHostagesRescuedText = "All hostages're rescued!";

struct MatchResultsInput {
    int kills = 0;
    int deaths = 0;
    int score = 0;
    int headshots = 0;
    float playedSeconds = 0;
    bool won = false;
    float botKills = 0;  // the room's stored count of bot eliminations
    BotKillConsideration botRule = BotKillConsideration::SameAsRealPlayers;
    kx_GameData::ScoreRewards rewards;
    int coinScoreValue = 1000;
};

struct MatchResults {
    int kills = 0;
    int deaths = 0;
    int score = 0;  // without the head-shot bonuses, which have their own line
    int kdr = 0;
    int secondsPlayed = 0;
    int winBonus = 0;
    int total = 0;
    int coins = 0;

    std::string killsText, deathsText, scoreText, winScoreText, kdrText, timePlayedText, headshotsText,
        totalScoreText, coinsText;

    static MatchResults Compute(const MatchResultsInput& in);
    // "Only {0}/{1} hostages rescued!" or, with all of them, the all-rescued text.
    static std::string RescuedHostagesText(int rescued, int toRescue);
};
