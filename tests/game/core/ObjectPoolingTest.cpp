// Object pooling: ring hand-out order, re-creation of destroyed copies, and the refused registrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/kx_ObjectPooling.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::GameObject;
using engine::LogLevel;
using engine::Quat;
using engine::Vec3;

// Builds a pool from a list of entries in a test world and compares what Instantiate returns with
// the number of live objects of each name. The world, its log and its frame steps come from
// EngineTest, and a "Spark" template is registered before each test, so an entry can name it.
// Tests create the pool through MakePool, then look at it from two sides: the slots that FindPool
// exposes and the objects counted in the world. The log is the third witness, since a refused
// entry or request answers with null and a message.
class ObjectPoolingTest : public EngineTest {
protected:
    void SetUp() override {
        world().resources().RegisterTemplate("Spark",
                                             [](engine::World& w) { return w.CreateGameObject("Spark"); });
    }

    // The batch stays open until this function returns. That is what lets pooledPrefabs be filled
    // after AddComponent: the pool registers its entries when the batch closes, so the caller
    // receives a pool whose copies already exist.
    kx_ObjectPooling* MakePool(std::vector<kx_ObjectPooling::PreRegister> entries) {
        engine::World::BuildBatch batch(world());
        auto* pool = world().CreateGameObject("Pool")->AddComponent<kx_ObjectPooling>();
        pool->pooledPrefabs = std::move(entries);
        return pool;
    }

    int CountNamed(const std::string& name) {
        int n = 0;
        for (const auto& go : world().Objects()) {
            // Objects marked for destruction may still be in the list, so they are left out along
            // with empty entries.
            if (go && !go->IsBeingDestroyed() && go->name() == name) ++n;
        }
        return n;
    }

    // Level and whole text must both match; the same words logged as a warning do not count.
    bool LoggedError(const std::string& text) {
        for (const auto& line : log().Lines()) {
            if (line.level == LogLevel::Error && line.text == text) return true;
        }
        return false;
    }
};

TEST_F(ObjectPoolingTest, HandsOutTheRingInTurnAndTakesTheOldestBack) {
    kx_ObjectPooling* pool = MakePool({{"spark", "Spark", 3}});
    ASSERT_EQ(kx_ObjectPoolingBase::Instance(), pool);
    EXPECT_EQ(CountNamed("Spark"), 3);
    // All copies are made up front, inactive and parented to the pool, before anything is
    // requested.
    for (const auto& copy : pool->FindPool("spark")->objects) {
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->transform()->parent(), pool->transform());
    }

    std::vector<GameObject*> handed;
    // Three copies serve four requests: requests 0, 1 and 2 take slots 0, 1 and 2, and request 3
    // wraps round to slot 0. The x coordinate is the request number, so a copy's position tells
    // which request placed it last: 3 for the first copy, 2 for the third.
    for (int i = 0; i < 4; ++i)
        handed.push_back(pool->Instantiate("spark", Vec3(float(i), 2, 0), Quat::Identity()));
    ASSERT_NE(handed[0], nullptr);
    EXPECT_NE(handed[0], handed[1]);
    EXPECT_NE(handed[1], handed[2]);
    EXPECT_NE(handed[0], handed[2]);
    // The fourth request moves the first copy, still active, to the new place.
    EXPECT_EQ(handed[3], handed[0]);
    EXPECT_TRUE(handed[0]->activeSelf());
    EXPECT_EQ(handed[0]->transform()->position(), Vec3(3, 2, 0));
    EXPECT_EQ(handed[2]->transform()->position(), Vec3(2, 2, 0));
    EXPECT_EQ(CountNamed("Spark"), 3);  // nothing was created per request
}

TEST_F(ObjectPoolingTest, ACopyDestroyedByItsUserIsRecreatedInItsSlot) {
    kx_ObjectPooling* pool = MakePool({{"spark", "Spark", 2}});
    GameObject* first = pool->Instantiate("spark", Vec3::Zero(), Quat::Identity());
    ASSERT_NE(first, nullptr);
    world().Destroy(first);
    // The step lets the destruction finish, so slot 0 refers to an object that is really gone and
    // not just marked.
    Step();
    EXPECT_EQ(CountNamed("Spark"), 1);

    // The ring has already moved on to slot 1, so this request gets the surviving copy; only the
    // next one comes back to the empty slot.
    GameObject* second = pool->Instantiate("spark", Vec3::Zero(), Quat::Identity());
    GameObject* again = pool->Instantiate("spark", Vec3(5, 0, 0), Quat::Identity());  // slot 0's turn
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, second);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->parent(), pool->transform());
    EXPECT_EQ(again->transform()->position(), Vec3(5, 0, 0));
    // The new copy takes over the old slot instead of being appended, which keeps the ring at two.
    EXPECT_EQ(pool->FindPool("spark")->objects[0].Get(), again);
    EXPECT_EQ(CountNamed("Spark"), 2);
}

TEST_F(ObjectPoolingTest, RefusedRegistrationsKeepTheOtherPools) {
    world().resources().RegisterTemplate("Smoke",
                                         [](engine::World& w) { return w.CreateGameObject("Smoke"); });
    // The name "blood" comes with two templates and two sizes, so the pool that remains shows
    // which entry won: Spark with 2 copies, not Smoke with 5.
    kx_ObjectPooling* pool = MakePool({
        {"blood", "Spark", 2},
        {"blood", "Smoke", 5},  // a second pool under the same name
        {"decal", "", 4},       // no template
        {"empty", "Spark", 0},
        {"deathicon", "Spark", 1},
    });

    ASSERT_NE(pool->FindPool("blood"), nullptr);
    EXPECT_EQ(pool->FindPool("blood")->templateName, "Spark");
    EXPECT_EQ(pool->FindPool("blood")->objects.size(), 2u);
    EXPECT_TRUE(
        log().ContainsWarning("A pool named blood has been registered already; the first one is kept."));
    // The duplicate leaves no copies behind in the world, although its template is valid.
    EXPECT_EQ(CountNamed("Smoke"), 0);

    EXPECT_EQ(pool->FindPool("decal"), nullptr);
    EXPECT_TRUE(log().ContainsWarning(
        "Can't pooled the prefab for: decal because the prefab has not been assigned."));

    // Registration goes on after the refused entries.
    EXPECT_NE(pool->Instantiate("deathicon", Vec3::Zero(), Quat::Identity()), nullptr);

    // A pool of size zero and an unknown name both answer null, but the first is logged as a
    // warning and the second as an error.
    EXPECT_EQ(pool->Instantiate("empty", Vec3::Zero(), Quat::Identity()), nullptr);
    EXPECT_TRUE(log().ContainsWarning("The pool empty has no copies to hand out."));

    EXPECT_EQ(pool->Instantiate("nothing", Vec3::Zero(), Quat::Identity()), nullptr);
    EXPECT_TRUE(LoggedError("Object nothing has not been register for pooling."));
}

}  // namespace
}  // namespace zarn::test
