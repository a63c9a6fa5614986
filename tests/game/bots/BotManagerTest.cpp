// The bot manager on one peer: the name pool and its fallback names, and the leading bot.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/bots/kx_AIMananger.h"
#include "game/content/ZarnContent.h"
#include "game/hud/UiTextKeys.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using Zarn::Runtime::AI::ZarnBotProperties;

// Runs the bot manager in one world and checks two of its choices: the name the next bot gets and
// the record that leads on score. SetUp registers the content, adds the manager and steps a frame,
// so the name pool is ready before a test body reads it. Both tests push records straight into
// BotsStatistics, the list that the name draw and the leader search both consult.
class BotManagerTest : public EngineTest {
protected:
    void SetUp() override {
        Zarn::Content::RegisterAll(world());
        manager = engine::GameObject::Create("Bot Manager")->AddComponent<kx_AIMananger>();
        Step();
    }
    // Records are appended in call order, and the leader test relies on that order to settle ties.
    void AddRecord(const std::string& name, int score) {
        ZarnBotProperties record;
        record.Name = name;
        record.Score = score;
        manager->BotsStatistics.push_back(record);
    }
    kx_AIMananger* manager = nullptr;
};

TEST_F(BotManagerTest, ThePoolHoldsEachNameOnceAndFallsBackToNumberedNames) {
    const std::set<std::string_view> unique(UiTextKeys::BotNames.begin(), UiTextKeys::BotNames.end());
    // Without a repeat in the source list, the size checks below would pass even if the pool kept
    // duplicates.
    ASSERT_LT(unique.size(), UiTextKeys::BotNames.size()) << "the text list repeats a name";
    EXPECT_EQ(manager->availableBotNames.size(), unique.size());
    EXPECT_EQ(
        std::set<std::string>(manager->availableBotNames.begin(), manager->availableBotNames.end()).size(),
        unique.size());

    // Drawing every pool name gives distinct names, then the fallback numbers them past those in use.
    std::set<std::string> drawn;
    // The bound is the count taken beforehand, because each draw takes its name out of the pool.
    for (std::size_t i = 0; i < unique.size(); ++i) {
        const std::string name = manager->NextBotName();
        EXPECT_TRUE(drawn.insert(name).second) << name;
        AddRecord(name, 0);
    }
    EXPECT_TRUE(manager->availableBotNames.empty());
    EXPECT_TRUE(drawn.count("BOT Morgan"));
    // Asking for a name does not reserve it: "BOT 1" counts as taken only once a record carries
    // it.
    EXPECT_EQ(manager->NextBotName(), "BOT 1") << "nothing recorded under it yet";
    AddRecord("BOT 1", 0);
    manager->removedBotNames.push_back("BOT 2");
    // "BOT 1" sits in BotsStatistics and "BOT 2" in removedBotNames, so 3 is the first free
    // number.
    EXPECT_EQ(manager->NextBotName(), "BOT 3") << "a name whose seat went to a player stays taken";

    // A pool name already carried by a bot (a master that took over) is passed over.
    manager->availableBotNames = {"Zed", "Yan"};
    AddRecord("BOT Zed", 0);
    EXPECT_EQ(manager->NextBotName(), "BOT Yan");
    // The skipped "Zed" stays in the pool; only the name handed out leaves it.
    EXPECT_EQ(manager->availableBotNames, std::vector<std::string>{"Zed"});
}

TEST_F(BotManagerTest, TheLeadingBotIsTheFirstWithTheStrictlyHighestScore) {
    struct Case {
        const char* what;
        std::vector<int> scores;
        std::string leader;
    };
    const std::vector<Case> cases = {
        {"no record", {}, "None"},
        {"all at zero: the first", {0, 0, 0}, "B0"},
        {"a tie: the first of them", {10, 40, 40}, "B1"},
        {"the highest", {5, 3, 9}, "B2"},
    };
    for (const Case& c : cases) {
        manager->BotsStatistics.clear();
        // Names follow the index, so {10, 40, 40} becomes B0, B1, B2, and B2's equal 40 does not
        // displace B1.
        for (std::size_t i = 0; i < c.scores.size(); ++i) AddRecord(engine::Str("B", i), c.scores[i]);
        const ZarnBotProperties leader = manager->GetBotWithMoreScore();
        EXPECT_EQ(leader.Name, c.leader) << c.what;
        if (c.scores.empty()) {
            EXPECT_EQ(leader.Team, Team::None);
        }
    }
}

}  // namespace
}  // namespace zarn::test
