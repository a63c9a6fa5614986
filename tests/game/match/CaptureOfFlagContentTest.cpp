// Where the match scene stands the capture of flag flags: the map's capture of flag section, the
// middle of each team's base when the section is missing or unusable, and no flag without either.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/core/MapLayout.h"
#include "game/match/CaptureOfFlagContent.h"
#include "game/match/kx_CaptureOfFlag.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using Zarn::Content::kMapWithoutFlagLog;

// Carries no trailing comma because it closes the map object; a section placed before it must
// bring its own.
constexpr const char* kBases = R"("bases": [{"team": "Team1", "center": [0, 1.5, -16], "size": [14, 3, 6]},
                                            {"team": "Team2", "center": [0, 1.5, 16], "size": [14, 3, 6]}])";

// Each Build call reads the map, builds the mode into the fixture's world and looks it up there,
// so the checks see what a scene search finds.
class CaptureOfFlagContentTest : public EngineTest {
protected:
    // A failed ASSERT here leaves only this function: the calling test runs on with mode_ as it
    // was before.
    void Build(const std::string& json) {
        auto map = MapLayout::FromJson(nlohmann::json::parse(json));
        ASSERT_NE(map, nullptr);
        Zarn::Content::BuildCaptureOfFlag(world(), *map);
        mode_ = world().FindObjectOfType<kx_CaptureOfFlag>(true);
    }
    // Null either when no mode was built or when the mode has no flag for the team.
    kx_FlagPoint* Flag(Team team) { return mode_ ? mode_->GetFlag(team) : nullptr; }

private:
    // Not owned: the world destroys it, so after that the pointer is stale until the next Build
    // looks it up again.
    kx_CaptureOfFlag* mode_ = nullptr;
};

TEST_F(CaptureOfFlagContentTest, TheMapsSectionPlacesTheFlagsElseTheyStandAtTheBases) {
    // `usable` tells whether a warning is expected, not whether the flags come from the section: a
    // map without one counts as usable.
    const struct {
        const char* name;
        std::string section;
        bool usable;
    } cases[] = {
        {"usable", R"("captureOfFlag": {"returnTime": 7, "flags": [{"team": "Team1", "position": [2, 0, -9]},
                                                                  {"team": "Team2", "position": [2, 0, 9]}]},)",
         true},
        {"no section", "", true},
        {"return time 0",
         R"("captureOfFlag": {"returnTime": 0, "flags": [{"team": "Team1", "position": [2, 0, -9]},
                                                                         {"team": "Team2", "position": [2, 0, 9]}]},)",
         false},
        {"one team's flag twice", R"("captureOfFlag": {"flags": [{"team": "Team1", "position": [2, 0, -9]},
                                                                 {"team": "Team1", "position": [2, 0, 9]}]},)",
         false},
        {"a position of two numbers", R"("captureOfFlag": {"flags": [{"team": "Team1", "position": [2, 0]},
                                                                     {"team": "Team2", "position": [2, 0, 9]}]},)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so a mode left from the case before could be the one Build
        // finds.
        for (kx_CaptureOfFlag* old : world().FindObjectsOfType<kx_CaptureOfFlag>(true))
            world().DestroyImmediate(old->gameObject());
        // Otherwise a warning from an earlier case would still count in this one.
        log().Clear();
        Build(std::string("{\"name\": \"Test\", ") + c.section + kBases + "}");
        ASSERT_NE(Flag(Team::Team1), nullptr);
        ASSERT_NE(Flag(Team::Team2), nullptr);
        // The section counts all or nothing: in the two-number case Team2's position is valid, yet
        // both flags are expected at the bases.
        const bool placed = !c.section.empty() && c.usable;
        // Height 0 matches the bottom of the base's box: centre 1.5 less half of size 3.
        const engine::Vec3 team1 = placed ? engine::Vec3(2, 0, -9) : engine::Vec3(0, 0, -16);
        const engine::Vec3 team2 = placed ? engine::Vec3(2, 0, 9) : engine::Vec3(0, 0, 16);
        EXPECT_LT(engine::Vec3::Distance(Flag(Team::Team1)->transform()->position(), team1), 1e-4f);
        EXPECT_LT(engine::Vec3::Distance(Flag(Team::Team2)->transform()->position(), team2), 1e-4f);
        EXPECT_EQ(Flag(Team::Team1)->flagTeam, Team::Team1);
        EXPECT_EQ(Flag(Team::Team2)->flagTeam, Team::Team2);
        // With a rejected or absent section the time is a new flag point's default; only the first
        // case expects its own 7.
        EXPECT_FLOAT_EQ(Flag(Team::Team1)->ReturnTime, placed ? 7.0f : kx_FlagPoint{}.ReturnTime);
        EXPECT_EQ(log().ContainsWarning(kBadMapCaptureOfFlagLog), !c.usable);
    }
}

TEST_F(CaptureOfFlagContentTest, ATeamWithNeitherAFlagNorABaseGetsNoFlagAndAWarning) {
    Build(R"({"name": "Half", "bases": [{"team": "Team2", "center": [0, 1, 5], "size": [2, 2, 2]}]})");
    EXPECT_EQ(Flag(Team::Team1), nullptr);
    ASSERT_NE(Flag(Team::Team2), nullptr);
    // Again the box's bottom: 1 less half of 2 gives 0.
    EXPECT_LT(engine::Vec3::Distance(Flag(Team::Team2)->transform()->position(), engine::Vec3(0, 0, 5)),
              1e-4f);
    // The warning starts with the map's name and ends with the team left without a flag.
    EXPECT_TRUE(log().ContainsWarning(std::string("Half") + std::string(kMapWithoutFlagLog) + "Team1."));
}

}  // namespace
}  // namespace zarn::test
