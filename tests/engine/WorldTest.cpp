// Worlds: per-world statics, two worlds stepped in one process, time and fixed steps.
#include <gtest/gtest.h>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Checks that state belongs to a World and not to the process, and how a frame turns real time
// into scaled, clamped and fixed time. Two worlds are stepped alternately, with a behaviour
// bumping a per-world counter that would mix if it were shared. The remaining tests use the
// fixture's single world, where fixed steps draw on accumulated frame time and phase handlers run
// between the script callbacks.
struct Counters {
    int spawned = 0;
};

class Spawns : public Behaviour {
public:
    // Names no world: Get resolves to the world being stepped when Update runs.
    void Update() override { ++PerWorld<Counters>::Get().spawned; }
};

TEST(WorldTest, TwoWorldsSteppedInTurnKeepTheirStaticsApart) {
    World a(1);
    World b(2);
    {
        // Makes this world current while its objects are built; the braces end that before the
        // other world takes over.
        World::Scope s(a);
        a.CreateGameObject("x")->AddComponent<Spawns>();
        a.CreateGameObject("y")->AddComponent<Spawns>();
    }
    {
        World::Scope s(b);
        b.CreateGameObject("z")->AddComponent<Spawns>();
    }
    // No Scope is open here, so each Step has to make its own world current.
    for (int i = 0; i < 3; ++i) {
        a.Step(0.016f);
        b.Step(0.016f);
    }
    // Two spawners over 3 steps give 6, and the single one in the other world gives 3; a shared
    // counter would read 9 in both.
    EXPECT_EQ(a.Service<Counters>().spawned, 6);
    EXPECT_EQ(b.Service<Counters>().spawned, 3);
    EXPECT_EQ(a.ObjectCount(), 2u);
    EXPECT_EQ(b.ObjectCount(), 1u);
    {
        World::Scope s(b);
        EXPECT_EQ(World::Current(), &b);
        EXPECT_EQ(GameObject::Find("x"), nullptr);
    }
}

TEST(WorldTest, SameSeedGivesSameRandomSequence) {
    World a(99), b(99);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.random().Range(0, 1000), b.random().Range(0, 1000));
}

class FixedCounter : public Behaviour {
public:
    int fixed = 0;
    float fixedDelta = 0;
    void FixedUpdate() override {
        ++fixed;
        // Inside FixedUpdate, deltaTime reports the fixed step of 0.02 s even though the frames
        // that drive it last 0.01 s.
        fixedDelta = Time::deltaTime();
    }
};

class TimeTest : public zarn::test::EngineTest {};

TEST_F(TimeTest, FixedStepsAccumulateAndAreCappedPerFrame) {
    auto* f = world().CreateGameObject("f")->AddComponent<FixedCounter>();
    world().Advance(1.0f, 0.01f);  // 100 frames of 10 ms: 50 fixed steps of 20 ms
    EXPECT_EQ(f->fixed, 50);
    EXPECT_FLOAT_EQ(f->fixedDelta, 0.02f);
    f->fixed = 0;
    world().Step(0.3f);  // 15 steps due, capped at 8
    EXPECT_EQ(f->fixed, 8);
    f->fixed = 0;
    // If the 7 steps over the cap were still owed, this short frame would run far more than one.
    world().Step(0.01f);  // the dropped time is not replayed
    EXPECT_LE(f->fixed, 1);
}

TEST_F(TimeTest, ScaleAndClampShapeDeltaTime) {
    world().Step(1.0f);  // clamped to the maximum frame time
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    Time::SetTimeScale(0.5f);
    // 0.1 s at scale 0.5 gives 0.05 s.
    world().Step(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    // A negative scale is refused and the previous 0.5 stays; it is not clamped to 0.
    Time::SetTimeScale(-1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(log().ContainsWarning("Time scale"));
    world().Step(-3);
    EXPECT_TRUE(log().ContainsWarning("invalid frame time"));
    // The frame with the invalid time counts as well: 1.0, 0.1 and -3 make three.
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(TimeTest, PhaseHandlersRunInFrameOrder) {
    std::vector<std::string> order;
    struct Hooks : Behaviour {
        std::vector<std::string>* order = nullptr;
        void Update() override { order->push_back("update"); }
        void LateUpdate() override { order->push_back("late"); }
        void FixedUpdate() override { order->push_back("fixed"); }
    };
    world().CreateGameObject("h")->AddComponent<Hooks>()->order = &order;
    // Handlers are added out of frame order, so the sequence below can come only from their
    // phases.
    world().AddPhaseHandler(FramePhase::NetworkSend, [&] { order.push_back("send"); });
    world().AddPhaseHandler(FramePhase::Input, [&] { order.push_back("input"); });
    world().AddPhaseHandler(FramePhase::NetworkReceive, [&] { order.push_back("receive"); });
    world().AddPhaseHandler(FramePhase::FixedStep, [&] { order.push_back("physics"); });
    world().AddPhaseHandler(FramePhase::Animation, [&] { order.push_back("animation"); });
    int end = world().AddPhaseHandler(FramePhase::FrameEnd, [&] { order.push_back("end"); });
    // 0.02 s is exactly one fixed step, so "fixed" and "physics" appear once each.
    world().Step(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"receive", "input", "fixed", "physics", "update", "animation",
                                               "late", "send", "end"}));
    order.clear();
    world().RemovePhaseHandler(end);
    world().Step(0.001f);
    EXPECT_EQ(order.back(), "send");
}

TEST_F(TimeTest, LayerNamesAndMasks) {
    world().SetLayerName(8, "Player");
    EXPECT_EQ(world().NameToLayer("Player"), 8);
    EXPECT_EQ(world().NameToLayer("nope"), -1);
    // One bit per layer index: 1 + 256 = 257.
    EXPECT_EQ(world().GetMask({"Default", "Player"}), (1u << 0) | (1u << 8));
    GameObject* go = world().CreateGameObject("g");
    // An index outside the range leaves the layer at 0 and is not clamped to 31.
    go->SetLayer(40);
    EXPECT_EQ(go->layer(), 0);
    EXPECT_TRUE(log().ContainsWarning("0..31"));
}

}  // namespace
