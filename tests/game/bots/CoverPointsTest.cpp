// Cover points: the empty-scene warning, nearest and radius queries on world positions, the usage
// check with neighbours, and the covers of the shipped Factory map.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/bots/kx_AICoverPoint.h"
#include "game/bots/kx_AICovertPointManager.h"
#include "game/content/MatchScene.h"
#include "game/content/ZarnContent.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

// Checks how the cover point manager picks a cover for a bot: by distance, within a radius, or
// through a neighbour when the first choice is busy. Every cover carries a lastUseTime, and it
// counts as busy until UsageTime has passed since then. GetCloseCover stamps the cover it returns,
// so the order of queries and the time stepped between them decide the later answers. The last
// test swaps the hand-placed covers for those of the Factory map.
class CoverPointsTest : public EngineTest {
protected:
    void SetUp() override {
        manager = engine::GameObject::Create("Cover Points")->AddComponent<kx_AICovertPointManager>();
        // A short period lets PassUsageTime outlast it in 90 steps.
        manager->UsageTime = 1.0f;
    }
    // The object is placed before the component is added, so the cover never exists at the origin
    // first.
    kx_AICoverPoint* Cover(const std::string& name, engine::Vec3 position) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        return object->AddComponent<kx_AICoverPoint>();
    }
    // Lets every cover's first usage period pass.
    void PassUsageTime() { Step(90); }

    kx_AICovertPointManager* manager = nullptr;
};

TEST_F(CoverPointsTest, AnEmptySceneWarnsForEveryQueryButTheExcludingOne) {
    engine::Transform* origin = engine::GameObject::Create("Bot")->transform();
    struct Case {
        const char* query;
        std::function<kx_AICoverPoint*()> run;
        bool warns;
    };
    // Each query is wrapped in a lambda so that it runs inside the loop, after the log has been
    // cleared.
    const std::vector<Case> cases = {
        {"close", [&] { return manager->GetCloseCover(origin); }, true},
        {"forced", [&] { return manager->GetCloseCoverForced(origin); }, true},
        {"radius", [&] { return manager->GetCoverOnRadius(origin, 10.0f); }, true},
        {"close excluding", [&] { return manager->GetCloseCover(origin, nullptr); }, false},
    };
    for (const Case& c : cases) {
        // Without this, a warning from an earlier row would still be found when the last row
        // expects none.
        log().Clear();
        EXPECT_EQ(c.run(), nullptr) << c.query;
        EXPECT_EQ(log().ContainsWarning(kNoCoverPointsLog), c.warns) << c.query;
    }
    // The loop compares the log with the constant itself, so only this check notices a change of
    // wording.
    EXPECT_EQ(std::string(kNoCoverPointsLog),
              "There is no Cover Points for bots in this scene, bots behave will be limited.");
}

TEST_F(CoverPointsTest, NearestQueriesMeasureWorldPositions) {
    // The bot sits under a moved parent: its local position is the origin, its world position is not.
    engine::GameObject* squad = engine::GameObject::Create("Squad");
    squad->transform()->SetPosition({50, 0, 0});
    engine::GameObject* bot = engine::GameObject::Create("Bot");
    // Passing false keeps the local position at zero, which puts the bot at world (50, 0, 0).
    bot->transform()->SetParent(squad->transform(), false);
    // From world x = 50, A is 3 away, B 6 and C about 50. Measured from the local origin, C would
    // win at a distance of 1, so a mix-up of the two spaces shows.
    kx_AICoverPoint* nearBot = Cover("A", {53, 0, 0});
    kx_AICoverPoint* second = Cover("B", {44, 0, 0});
    kx_AICoverPoint* atWorldOrigin = Cover("C", {0, 0, 1});
    Step();
    PassUsageTime();

    EXPECT_EQ(manager->GetCloseCover(bot->transform()), nearBot);
    EXPECT_EQ(manager->GetCloseCover(bot->transform(), nearBot), second);
    // Beyond MaxDistance only the forced search answers.
    bot->transform()->SetPosition({-110, 0, 1});  // world (-60, 0, 1): 60 from the cover at the origin
    EXPECT_EQ(manager->GetCloseCover(bot->transform()), nullptr);
    EXPECT_EQ(manager->GetCloseCoverForced(bot->transform()), atWorldOrigin);
    // The warning is about a scene without covers; a search that merely finds none in reach stays
    // silent.
    EXPECT_FALSE(log().ContainsWarning(kNoCoverPointsLog));
}

TEST_F(CoverPointsTest, ABusyCoverGivesWayToAFreeNeighbourOrIsRefused) {
    engine::Transform* bot = engine::GameObject::Create("Bot")->transform();
    kx_AICoverPoint* main = Cover("Main", {1, 0, 0});
    kx_AICoverPoint* left = Cover("Left", {10, 0, 0});
    kx_AICoverPoint* right = Cover("Right", {12, 0, 0});
    // The first slot is left empty on purpose, to show that both the ordered search and the random
    // draw cope with it.
    main->NeighbordPoints = {engine::Ref<kx_AICoverPoint>(), engine::Ref<kx_AICoverPoint>(left),
                             engine::Ref<kx_AICoverPoint>(right)};
    kx_AICoverPoint* lonely = Cover("Lonely", {-30, 0, 0});
    Step();

    // At the start every cover has just been "used": the lonely one is refused, the main one gives a
    // random neighbour (all of them busy), or nothing when the draw is the empty slot.
    EXPECT_EQ(manager->CheckCoverUsage(lonely), nullptr);
    // With the flag off a busy cover is handed out anyway. It is switched back on because the
    // checks below depend on refusals.
    manager->onlyAllowOneBotPerCover = false;
    EXPECT_EQ(manager->CheckCoverUsage(lonely), lonely) << "several bots may share a cover";
    manager->onlyAllowOneBotPerCover = true;

    PassUsageTime();
    EXPECT_EQ(manager->GetCloseCover(bot), main);
    // The returned cover is stamped with the current time. No step follows, so it stays busy for
    // the next two queries.
    EXPECT_EQ(main->lastUseTime, engine::Time::time());
    EXPECT_EQ(manager->GetCloseCover(bot), left) << "the first free neighbour, skipping the empty slot";
    // Main and Left were both stamped by the calls before, which leaves Right as the only free
    // neighbour.
    EXPECT_EQ(manager->GetCloseCover(bot), right);
    std::set<kx_AICoverPoint*> drawn;
    // Three slots are drawn from 40 times; if they are equally likely, the chance of missing one
    // of them is below one in a million.
    for (int i = 0; i < 40; ++i) drawn.insert(manager->CheckCoverUsage(main));
    EXPECT_EQ(drawn, (std::set<kx_AICoverPoint*>{nullptr, left, right})) << "all busy: a random neighbour";
    EXPECT_EQ(manager->CheckCoverUsage(nullptr), nullptr);
}

TEST_F(CoverPointsTest, ARadiusQueryDrawsWithinTheRadiusElseAnywhereAndMarksNothing) {
    engine::Transform* bot = engine::GameObject::Create("Bot")->transform();
    // The bot stands at the origin, so the distances are 2, 4 and 40.
    std::vector<kx_AICoverPoint*> covers = {Cover("Near1", {2, 0, 0}), Cover("Near2", {0, 0, 4}),
                                            Cover("Far", {40, 0, 0})};
    Step();
    std::set<kx_AICoverPoint*> nearDraws;
    std::set<kx_AICoverPoint*> anyDraws;
    for (int i = 0; i < 40; ++i) {
        // These covers are still within their first usage period, yet they are drawn: a radius
        // query does not ask whether a cover is busy.
        nearDraws.insert(manager->GetCoverOnRadius(bot, 4.0f));
        // No cover lies within 1, so the draw falls back to all three, Far included.
        anyDraws.insert(manager->GetCoverOnRadius(bot, 1.0f));
    }
    EXPECT_EQ(nearDraws, (std::set<kx_AICoverPoint*>{covers[0], covers[1]})) << "a distance of 4 is within 4";
    EXPECT_EQ(anyDraws, (std::set<kx_AICoverPoint*>(covers.begin(), covers.end())));
    // Unlike GetCloseCover, this query leaves lastUseTime alone, so drawing a cover does not make
    // it busy for other bots.
    for (kx_AICoverPoint* cover : covers) EXPECT_EQ(cover->lastUseTime, 0.0f);
}

TEST_F(CoverPointsTest, TheFactoryMapShipsLinkedCoverPoints) {
    // The fixture's manager has to go at once, so that Instance below can only be the one the map
    // brings.
    world().DestroyImmediate(manager->gameObject());
    Zarn::Content::RegisterAll(world());
    world().scenes().RegisterScene(
        "Factory", [](engine::World& w) { Zarn::Content::BuildMatchScene(w, std::string_view("Factory")); });
    world().scenes().LoadScene("Factory");
    Step();
    kx_AICovertPointManager* shipped = kx_AICovertPointManager::Instance();
    ASSERT_NE(shipped, nullptr);
    const std::vector<kx_AICoverPoint*> covers = kx_AICovertPointManager::AllCovers();
    ASSERT_EQ(covers.size(), 8u);
    for (kx_AICoverPoint* cover : covers)
        EXPECT_EQ(cover->NeighbordPoints.size(), 1u) << cover->gameObject()->name();

    engine::Transform* bot = engine::GameObject::Create("Bot")->transform();
    bot->SetPosition({5, 0, -12});
    // 40 steps of a third of a second make about 13.3 seconds, so the map's covers are free again.
    Step(40, 1.0f / 3.0f);  // past the map's usage time of 10 seconds
    kx_AICoverPoint* first = shipped->GetCloseCoverForced(bot);
    ASSERT_NE(first, nullptr);
    // The bot at z = -12 is 1.2 away from this cover, the closest of the eight.
    EXPECT_EQ(first->Position(), engine::Vec3(5, 0, -10.8f));
    EXPECT_TRUE(first->Crouch) << "behind a low wall";
    // The forced query has just made the first cover busy, so the same spot now yields the linked
    // one, about 10 away.
    EXPECT_EQ(shipped->GetCloseCover(bot)->Position(), engine::Vec3(-5, 0, -10.8f)) << "its neighbour";
}

}  // namespace
}  // namespace zarn::test
