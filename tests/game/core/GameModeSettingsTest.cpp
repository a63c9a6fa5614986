// Mode settings operations and the team-score winner rule.
#include <gtest/gtest.h>

#include "game/core/GameModeSettings.h"
#include "game/match/TeamScoreRule.h"

namespace {

TEST(GameModeSettings, RoundStyleFollowsTheRule) {
    struct Case {
        RoundStyleRule rule;
        RoundStyle style;
        bool fixed;
    };
    // AllowBoth is the one rule that leaves the style unfixed; a default-constructed settings
    // object then reports OneMacht. The other three rules each dictate the style, so
    // HasFixedRoundStyle must be true for them.
    const Case cases[] = {
        {RoundStyleRule::AllowBoth, RoundStyle::OneMacht, false},
        {RoundStyleRule::RoundModeOnly, RoundStyle::Rounds, true},
        {RoundStyleRule::SingleRoundOnly, RoundStyle::OneMacht, true},
        {RoundStyleRule::OneRoundOfMultipleRoundsOnly, RoundStyle::OneMacht, true},
    };
    for (const Case& c : cases) {
        GameModeSettings s;
        s.RoundModeAllowed = c.rule;
        EXPECT_EQ(s.GetRoundStyle(), c.style) << EnumToString(c.rule);
        EXPECT_EQ(s.HasFixedRoundStyle(), c.fixed) << EnumToString(c.rule);
    }
}

TEST(GameModeSettings, GoalOptionClampsTheIndex) {
    GameModeSettings s;
    EXPECT_EQ(s.GetGoalOption(0), 50);
    EXPECT_EQ(s.GetGoalOption(2), 150);
    // An index outside the default list goes to its nearest end: 7 gives the last goal, 200, and
    // -3 gives the first, 50.
    EXPECT_EQ(s.GetGoalOption(7), 200);
    EXPECT_EQ(s.GetGoalOption(-3), 50);
    // An empty list has no nearest entry to clamp to, so the lookup must answer 0 for whatever
    // index it is given.
    s.GameGoalsOptions.clear();
    EXPECT_EQ(s.GetGoalOption(0), 0);
    EXPECT_EQ(s.GetGoalOption(5), 0);
}

TEST(TeamScoreRule, HigherScoreWinsAndATieHasNoWinner) {
    using Zarn::GameModes::GetWinnerTeam;
    EXPECT_EQ(GetWinnerTeam(3, 1), Team::Team1);
    EXPECT_EQ(GetWinnerTeam(0, 1), Team::Team2);
    EXPECT_EQ(GetWinnerTeam(4, 4), Team::None);
    EXPECT_EQ(GetWinnerTeam(0, 0), Team::None);
    EXPECT_EQ(GetWinnerTeam(nullptr), Team::None);
}

}  // namespace
