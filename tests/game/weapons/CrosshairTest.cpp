// The match HUD's crosshair: its size at rest, on shots, crouching and aiming, the typed graphics and
// the hit marker.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/content/MatchHud.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_UpdateManager.h"
#include "game/weapons/kx_Crosshair.h"
#include "game/weapons/kx_CrosshairContent.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

// Each test gets a crosshair of its own on a fresh canvas, drives it with the calls a weapon makes
// or with events raised through EventHub, steps some frames, then reads RootContent's width and
// alpha and which graphics are active. SetUp registers the content and adds the update manager
// before the crosshair is built, and the tests rely on both. A default step is a sixtieth of a
// second, so checks after a few frames see a change under way, while checks after two or three
// seconds see the settled value.
class CrosshairTest : public EngineTest {
protected:
    void SetUp() override {
        Zarn::Content::RegisterAll(world());
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        engine::GameObject* canvas = engine::ui::UiFactory::CreateCanvas(world(), "UI");
        crosshair = Zarn::Content::BuildCrosshair(canvas->transform());
        ASSERT_NE(crosshair, nullptr);
    }
    float Size() const { return crosshair->RootContent->sizeDelta().x; }
    float Alpha() const {
        return crosshair->RootContent->gameObject()->GetComponent<engine::ui::CanvasGroup>()->alpha();
    }
    bool Shown(const kx_Crosshair::CrosshairInfo* info) const { return info->gameObject()->activeSelf(); }
    // Returns null for a gun type without an entry of its own, so callers must check before they
    // use the result.
    kx_Crosshair::CrosshairInfo* Typed(GunType type) const {
        for (const WeaponCrosshair& entry : crosshair->weaponCrosshairs)
            if (entry.gunType == type) return entry.crosshair.Get();
        return nullptr;
    }
    kx_Crosshair* crosshair = nullptr;
};

TEST_F(CrosshairTest, TheMatchHudCarriesTheCrosshair) {
    // The fixture's crosshair goes first, with a frame for its destruction, so that Instance() can
    // only be answered by the one the HUD builds.
    world().Destroy(crosshair->gameObject());
    Step(1);
    engine::GameObject* hud = Zarn::Content::BuildMatchHud(world());
    Step(1);
    ASSERT_NE(kx_CrosshairBase::Instance(), nullptr);
    EXPECT_EQ(kx_CrosshairBase::Instance()->gameObject()->transform()->parent()->gameObject()->name(),
              "PlayerUI");
    EXPECT_NE(hud, nullptr);
    EXPECT_NE(kx_CrosshairBase::Instance(), crosshair) << "the HUD's own, not the fixture's";
}

TEST_F(CrosshairTest, ShotsGrowItAtMostEveryTenthOfASecondAndRestShrinksIt) {
    Step(1);
    EXPECT_FLOAT_EQ(Size(), 50.0f);
    crosshair->OnFire();
    EXPECT_FLOAT_EQ(Size(), 75.0f);
    Step(3);  // 0.05 s: shrinking, and too early for the next kick
    const float shrunk = Size();
    EXPECT_LT(shrunk, 75.0f);
    crosshair->OnFire();
    EXPECT_FLOAT_EQ(Size(), shrunk);
    // Seven frames, about 0.117 s, now lie between this shot and the first. Only four, 0.067 s,
    // have passed since the refused shot, so a refused shot must not restart the wait.
    Step(4);
    crosshair->OnFire();
    EXPECT_FLOAT_EQ(Size(), 75.0f) << "the next kick after a tenth of a second";
    Step(120);
    EXPECT_NEAR(Size(), 50.0f, 0.05f) << "back to rest";
}

TEST_F(CrosshairTest, AimingCrouchingAndTheirSizes) {
    struct Case {
        bool aiming;
        bool crouching;
        float size;
        float alpha;
    };
    // Crouching takes 8 off either width, 50 to 42 and 35 to 27, while the alpha depends on aiming
    // alone.
    const Case cases[] = {
        {false, false, 50, 1}, {true, false, 35, 0}, {false, true, 42, 1}, {true, true, 27, 0}};
    for (const Case& c : cases) {
        crosshair->OnAim(c.aiming);
        EventHub::RaiseLocalPlayerStateChanged(PlayerState::Idle,
                                               c.crouching ? PlayerState::Crouching : PlayerState::Idle);
        // The cases share one crosshair and each starts from the state the last one left, so three
        // seconds let the old size and alpha die away.
        Step(180);
        EXPECT_NEAR(Size(), c.size, 0.05f) << c.aiming << c.crouching;
        EXPECT_NEAR(Alpha(), c.alpha, 0.01f) << c.aiming << c.crouching;
    }
    // The last case ended aiming and crouching at 27. Settling at 50 rather than 42 means that
    // death drops the crouch as well as the aim.
    crosshair->OnAim(true);
    EventHub::RaiseLocalPlayerDied();
    Step(180);
    EXPECT_NEAR(Size(), 50.0f, 0.05f) << "death ends the aim";
}

TEST_F(CrosshairTest, TypedGraphicsAndTheStaticOne) {
    kx_Crosshair::CrosshairInfo* shotgun = Typed(GunType::Shotgun);
    kx_Crosshair::CrosshairInfo* sniper = Typed(GunType::Sniper);
    ASSERT_TRUE(shotgun && sniper);
    crosshair->SetupCrosshairForWeapon(GunType::Shotgun);
    EXPECT_TRUE(Shown(shotgun));
    EXPECT_TRUE(Shown(crosshair->genericCrosshair.Get())) << "the generic graphic stays under a typed one";
    EXPECT_EQ(crosshair->GetCrosshair(), shotgun);
    crosshair->OnFire();
    // OnFireScaleAmount is the width a shot jumps to, not an amount added to the current one.
    EXPECT_FLOAT_EQ(Size(), shotgun->OnFireScaleAmount);

    crosshair->SetupCrosshairForWeapon(GunType::Machinegun);
    EXPECT_FALSE(Shown(shotgun));
    EXPECT_TRUE(Shown(crosshair->genericCrosshair.Get()));
    EXPECT_EQ(crosshair->GetCrosshair(), shotgun) << "the sizes stay those selected last";

    crosshair->SetupCrosshairForWeapon(GunType::Sniper);
    // A second passes before the width is read, so that nothing left of the shotgun's kick falls
    // between the two readings.
    Step(60);
    const float before = Size();
    crosshair->OnFire();
    crosshair->OnAim(true);
    EventHub::RaiseLocalPlayerStateChanged(PlayerState::Idle, PlayerState::Crouching);
    Step(60);
    EXPECT_FLOAT_EQ(Size(), before) << "a static crosshair ignores shots, aim and crouching";
    // The aim is refused outright, not stored for the next weapon that could show it.
    EXPECT_FALSE(crosshair->isAiming());
}

TEST_F(CrosshairTest, HitMarkerPopsUpGrowsAndFades) {
    engine::ui::RectTransform* marker = crosshair->HitMarkerRoot.Get();
    auto* group = marker->gameObject()->GetComponent<engine::ui::CanvasGroup>();
    Step(1);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    const float base = marker->sizeDelta().x;
    crosshair->OnHit();
    Step(1);
    EXPECT_GT(group->alpha(), 0.9f);
    // With the step above this makes 30 frames, so the marker's width must lie strictly between
    // its start and its end.
    Step(29);  // half way
    EXPECT_GT(marker->sizeDelta().x, base);
    EXPECT_LT(marker->sizeDelta().x, crosshair->IncreaseAmount);
    crosshair->OnHit();  // a running marker restarts
    Step(1);
    EXPECT_GT(group->alpha(), 0.9f);
    // 71 frames since the restart outlast the one-second run. The marker then keeps its full
    // width, IncreaseAmount, and is hidden by its alpha alone.
    Step(70);
    EXPECT_FALSE(crosshair->hitMarkerRunning());
    EXPECT_NEAR(marker->sizeDelta().x, crosshair->IncreaseAmount, 0.01f);
    EXPECT_NEAR(group->alpha(), 0.0f, 0.01f);
}

TEST_F(CrosshairTest, ShowFollowsTheSettingAndTheBlock) {
    engine::GameObject* root = crosshair->RootContent->gameObject();
    crosshair->Show(false);
    EXPECT_FALSE(root->activeSelf());
    crosshair->SetBlock(true);
    crosshair->Show(true);
    EXPECT_FALSE(root->activeSelf()) << "blocked";
    crosshair->SetBlock(false);
    kx_GameData::Instance()->showCrosshair = false;
    crosshair->Show(true);
    EXPECT_FALSE(root->activeSelf()) << "switched off in the settings";
    // Each reason to stay hidden is lifted before the next is tried, so every check has a single
    // cause.
    kx_GameData::Instance()->showCrosshair = true;
    crosshair->Show(true);
    EXPECT_TRUE(root->activeSelf());
}

}  // namespace
}  // namespace zarn::test
