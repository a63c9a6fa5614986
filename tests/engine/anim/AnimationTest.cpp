// Legacy clip player: play, wrap modes, cross-fade, stop and clip events.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEvents.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Plays clips on the legacy player and checks time, weight and events after whole frames. One
// frame is 1/16 s, which binary floats hold exactly, so four frames are precisely the 0.25 s of
// the short clip and end-of-clip checks do not depend on rounding. SetUp gives the player a
// one-shot clip under two names and a looping clip with an event halfway, and Listener counts how
// often that event arrives at the object.
constexpr float kDt = 1.0f / 16.0f;

class Listener : public Behaviour {
public:
    void Awake() override {
        // Registered in Awake, so the handler is in place as soon as the component has woken,
        // without waiting for a frame.
        AddAnimationEventHandler(this, "DrawWeapon", [this] { ++draws; });
    }
    int draws = 0;
};

class AnimationTest : public zarn::test::EngineTest {
protected:
    void SetUp() override {
        go_ = world().CreateGameObject("Weapon");
        player_ = go_->AddComponent<Animation>();
        auto fire = std::make_shared<AnimationClip>("Fire", 0.25f);
        auto idle = std::make_shared<AnimationClip>("Idle", 0.5f, WrapMode::Loop);
        idle->AddEvent(AnimationEvent::Void(0.25f, "DrawWeapon"));
        player_->AddClip(fire);
        player_->AddClip(idle);
        // The same clip under a second name gets a state of its own, which is why the clip count
        // is 3.
        player_->AddClip(fire, "Fire2");
    }
    void Frames(int n) { Step(n, kDt); }

    GameObject* go_ = nullptr;
    Animation* player_ = nullptr;
};

TEST_F(AnimationTest, OnceClipStopsAndRewindsAtItsEndWhileLoopAndClampForeverKeepPlaying) {
    ASSERT_EQ(player_->GetClipCount(), 3);
    AnimationState* fire = (*player_)["Fire"];
    ASSERT_NE(fire, nullptr);
    // At half speed the 0.25 s clip takes 0.5 s, or 8 frames; after 7 it stands at 0.21875 / 0.25
    // = 0.875.
    fire->SetSpeed(0.5f);
    EXPECT_TRUE(player_->Play("Fire"));
    Frames(7);  // 7/32 s of the 0.25 s clip at half speed
    EXPECT_TRUE(player_->IsPlaying("Fire"));
    EXPECT_NEAR(fire->normalizedTime(), (7 * kDt * 0.5f) / 0.25f, 1e-5f);
    Frames(1);
    EXPECT_FALSE(player_->IsPlaying("Fire"));
    EXPECT_FLOAT_EQ(fire->time(), 0.0f);

    AnimationState* idle = player_->GetState("Idle");
    player_->Play("Idle");
    Frames(20);
    EXPECT_TRUE(player_->IsPlaying("Idle"));
    // 20 frames are 1.25 s, which is 2.5 lengths of the 0.5 s loop.
    EXPECT_NEAR(idle->normalizedTime(), 20 * kDt / 0.5f, 1e-5f);  // loops count on

    fire->SetWrapMode(WrapMode::ClampForever);
    fire->SetSpeed(1.0f);
    player_->Play("Fire");  // stops Idle at once
    EXPECT_FALSE(player_->IsPlaying("Idle"));
    // 0.625 s is well past the clip's end, yet the state holds at 0.25 s and still counts as
    // playing.
    Frames(10);
    EXPECT_TRUE(player_->IsPlaying("Fire"));
    EXPECT_FLOAT_EQ(fire->time(), 0.25f);
}

TEST_F(AnimationTest, CrossFadeMovesWeightsAndStopsTheFadedOutClip) {
    player_->Play("Idle");
    // The fade lasts 4 frames, so after 2 both weights are at one half.
    player_->CrossFade("Fire2", 0.25f);
    AnimationState* idle = player_->GetState("Idle");
    AnimationState* fire = player_->GetState("Fire2");
    EXPECT_TRUE(player_->IsPlaying("Idle"));
    EXPECT_TRUE(player_->IsPlaying("Fire2"));
    EXPECT_FLOAT_EQ(fire->weight(), 0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(fire->weight(), 0.5f);
    EXPECT_FLOAT_EQ(idle->weight(), 0.5f);
    Frames(2);
    EXPECT_FALSE(player_->IsPlaying("Idle"));
    EXPECT_FALSE(player_->IsPlaying("Fire2"));  // 0.25 s long: it reached its end with the fade
    EXPECT_FALSE(player_->isPlaying());

    player_->Play("Idle");
    player_->Stop();
    EXPECT_FALSE(player_->isPlaying());
    EXPECT_FALSE(player_->Play("Missing"));
    EXPECT_TRUE(log().ContainsWarning("Missing"));
}

TEST_F(AnimationTest, ClipEventsReachTheObjectsHandlersOncePerCrossing) {
    Listener* l = go_->AddComponent<Listener>();
    player_->SetWrapMode(WrapMode::Loop);
    player_->Play("Idle");
    Frames(4);  // [0, 0.25): not yet
    EXPECT_EQ(l->draws, 0);
    // The fifth frame starts at exactly 0.25 s, and a step includes events at its start but not at
    // its end.
    Frames(1);
    EXPECT_EQ(l->draws, 1);
    Frames(8);  // one more loop
    EXPECT_EQ(l->draws, 2);
    l->SetEnabled(false);  // handlers are called like methods, enabled or not
    Frames(8);
    EXPECT_EQ(l->draws, 3);
}

TEST_F(AnimationTest, PlaysItsDefaultClipAutomaticallyAtTheFirstFrame) {
    GameObject* go = world().CreateGameObject("Door");
    auto* a = go->AddComponent<Animation>();
    a->SetClip(std::make_shared<AnimationClip>("Open", 1.0f));
    // Setting the clip does not play it; the automatic start waits for the first frame.
    EXPECT_FALSE(a->isPlaying());
    Frames(1);
    EXPECT_TRUE(a->IsPlaying("Open"));
}

}  // namespace
}  // namespace engine
