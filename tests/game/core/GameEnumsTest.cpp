// Names of the shared enumerations: Team and GameMode travel by name, so their names are wire format.
#include <gtest/gtest.h>

#include "game/core/GameEnums.h"

namespace {

TEST(GameEnumsTest, WireNamesRoundTripAndUnknownNamesAreRefused) {
    for (const auto& [value, name] : EnumNames<GameMode>::kNames) {
        GameMode parsed = GameMode::TDM;
        EXPECT_TRUE(TryParseEnum(name, parsed)) << name;
        EXPECT_EQ(parsed, value);
        EXPECT_EQ(EnumToString(value), name);
    }
    EXPECT_EQ(EnumToString(GameMode::RH), "RH");
    EXPECT_EQ(static_cast<int>(GameMode::RH), 10);
    EXPECT_EQ(EnumToString(Team::Team2), "Team2");
    EXPECT_EQ(EnumToString(RoundStyle::OneMacht), "OneMacht");

    Team team = Team::All;
    EXPECT_FALSE(TryParseEnum("team1", team));  // names are case-sensitive
    EXPECT_FALSE(TryParseEnum("", team));
    EXPECT_EQ(team, Team::All);
    EXPECT_EQ(EnumToString(static_cast<GunType>(42)), "");
}

}  // namespace
