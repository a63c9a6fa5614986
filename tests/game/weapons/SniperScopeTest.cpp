// The shipped sniper's scope in the shipped match scene: scoping in and out with the look's
// sensitivity and the camera's field of view, a reload leaving the sight, the overlay's fades, and
// whatever puts the weapon away restoring it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/render/Camera.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/hud/kx_ScopeUIBase.h"
#include "game/player/MouseLook.h"
#include "game/player/kx_CameraMotion.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_SniperScope.h"
#include "tests/game/player/ShippedMatchFixture.h"

namespace zarn::test {
namespace {

// Records what the scope asks of the overlay; the test runs the fade callbacks itself.
class RecordingScopeUI : public kx_ScopeUIBase {
public:
    // Each Crossfade call is kept whole, callbacks included, so a test can run them late, repeat
    // them or leave them out.
    struct Fade {
        bool fadeIn;
        float speed, delay;
        std::function<void()> onFinish, onStart;
    };
    // Calls are appended, not just the latest state kept, so back() tells how the overlay was left
    // and an empty list shows that nobody touched it.
    void SetActive(bool active) override { activeCalls.push_back(active); }
    void SetupWeapon(kx_SniperScopeBase* scope) override { shownTexture = scope->ScopeTexture().get(); }
    void Crossfade(bool fadeIn, float speed, float delay, std::function<void()> onFinish,
                   std::function<void()> onStart) override {
        // Neither callback runs here: a scope using this overlay leaves the model as it is until
        // the test calls onStart or onFinish itself.
        fades.push_back({fadeIn, speed, delay, std::move(onFinish), std::move(onStart)});
    }
    std::vector<bool> activeCalls;
    std::vector<Fade> fades;
    const engine::Sprite* shownTexture = nullptr;
};

// Holds the spawned sniper's parts, looked up once by SpawnSniper. The pointers stay null until a
// test calls it, because a test may first need to put an overlay in the scene.
class SniperScopeTest : public ShippedMatchTest {
protected:
    void SetUp() override {
        ShippedMatchTest::SetUp();
        PlayerPropertyExtensions::SetPlayerClass(PlayerClass::Recon);  // the AWP in the primary slot
    }
    // Returns void because gtest's fatal assertions need it. An overlay has to exist before this
    // call, since drawing the weapon is what sets the overlay up.
    void SpawnSniper() {
        ASSERT_TRUE(SpawnLocal());
        guns = dynamic_cast<kx_GunManager*>(references->gunManager.Get());
        ASSERT_NE(guns, nullptr);
        gun = guns->CurrentGun();
        ASSERT_NE(gun, nullptr);
        ASSERT_EQ(gun->Info().Type, GunType::Sniper);
        scope = gun->GetComponent<kx_SniperScope>();
        ASSERT_NE(scope, nullptr) << "the shipped sniper carries its scope";
        ASSERT_NE(scope->ScopeTexture(), nullptr);
        // Exactly one object is hidden while scoped, so entry 0 is the model whose activeSelf the
        // tests follow.
        ASSERT_EQ(scope->OnScopeDisable.size(), 1u);
        model = scope->OnScopeDisable[0].Get();
        motion = dynamic_cast<kx_CameraMotion*>(references->cameraMotion.Get());
        look = dynamic_cast<Zarn::PlayerController::MouseLook*>(controller->GetMouseLook());
        ASSERT_TRUE(model && motion && look);
        Step(60);  // the draw is over
    }
    // The touch flag stays as set until the next call, so the aim counts as held across later
    // steps. The three frames let the gun and its scope act on the change.
    void Aim(bool on) {
        kx_TouchHelper::Instance()->SetisAim(on);
        Step(3);
    }
    kx_GunManager* guns = nullptr;
    kx_Gun* gun = nullptr;
    kx_SniperScope* scope = nullptr;
    engine::GameObject* model = nullptr;
    kx_CameraMotion* motion = nullptr;
    Zarn::PlayerController::MouseLook* look = nullptr;
};

TEST(SniperScopeDistance, TheRangeReadsWholeMetresWithTwoDigitsAtLeast) {
    struct Case {
        float metres;
        const char* text;
    };
    const Case cases[] = {{0, "00"},
                          {5.4f, "05"},
                          {9.5f, "10"},
                          {123.6f, "124"},
                          {-3, "00"},
                          {std::numeric_limits<float>::quiet_NaN(), "00"},
                          {std::numeric_limits<float>::infinity(), "00"}};
    for (const Case& c : cases) EXPECT_EQ(kx_SniperScope::FormatDistance(c.metres), c.text) << c.metres;
}

TEST_F(SniperScopeTest, AimingScopesInAndLeavingTheSightRestoresTheWeapon) {
    SpawnSniper();
    engine::Camera* camera = references->playerCamera.Get();
    // Both values are read before aiming, as the baseline that leaving the sight must bring back.
    const float fov = camera->fieldOfView();
    const float sensitivity = look->CurrentSensitivity();
    EXPECT_FALSE(scope->isScoped());

    Aim(true);
    EXPECT_TRUE(scope->isScoped());
    EXPECT_FALSE(model->activeSelf()) << "without an overlay the model is hidden at once";
    EXPECT_TRUE(motion->breathing());
    EXPECT_FLOAT_EQ(look->CurrentSensitivity(), look->aimSensitivity);
    EXPECT_LT(look->CurrentSensitivity(), sensitivity);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), fov) << "the weapon's zoom changes no camera";
    // The number depends on what the sight points at, so just the unit at the end of the text is
    // compared.
    const std::string text = scope->DistanceText();
    EXPECT_EQ(text.substr(text.size() - kx_SniperScope::kDistanceUnit.size()), kx_SniperScope::kDistanceUnit);

    Aim(false);
    EXPECT_FALSE(scope->isScoped());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(motion->breathing());
    EXPECT_FLOAT_EQ(look->CurrentSensitivity(), sensitivity);

    // A reload leaves the sight even with the aim held.
    Aim(true);
    ASSERT_TRUE(scope->isScoped());
    // The aim flag is still set here, and isReloading is asserted after the two frames, so it is
    // the running reload that closes the sight and not a released aim.
    gun->Reload(0.0f);
    Step(2);
    ASSERT_TRUE(gun->isReloading);
    EXPECT_FALSE(scope->isScoped());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(motion->breathing());
    Aim(false);
}

TEST_F(SniperScopeTest, TheOverlayFadesAndAStaleFadeChangesNothing) {
    // Created ahead of the spawn, so the scope finds it when the weapon is drawn.
    auto* overlay = world().CreateGameObject("ScopeUI")->AddComponent<RecordingScopeUI>();
    SpawnSniper();
    EXPECT_EQ(overlay->shownTexture, scope->ScopeTexture().get()) << "drawing the weapon sets the overlay up";

    Aim(true);
    ASSERT_EQ(overlay->fades.size(), 1u);
    // A copy, not a reference: the next Crossfade appends to the vector and may move its elements,
    // while this fade's callbacks are still called afterwards.
    const RecordingScopeUI::Fade in = overlay->fades[0];
    EXPECT_TRUE(in.fadeIn);
    EXPECT_FLOAT_EQ(in.speed, scope->transitionDuration);
    EXPECT_FLOAT_EQ(in.delay, scope->fadeInDelay);
    // The two fades are mirror images: fading in hides the model at its start and has no finish
    // callback, fading out shows it at its end and has no start callback.
    EXPECT_FALSE(in.onFinish);
    EXPECT_TRUE(model->activeSelf()) << "the model waits for the fade to start";
    in.onStart();
    EXPECT_FALSE(model->activeSelf());

    Aim(false);
    ASSERT_EQ(overlay->fades.size(), 2u);
    const RecordingScopeUI::Fade out = overlay->fades[1];
    EXPECT_FALSE(out.fadeIn);
    EXPECT_FLOAT_EQ(out.delay, 0.0f);
    EXPECT_FALSE(out.onStart);
    EXPECT_FALSE(model->activeSelf()) << "the model waits for the fade to end";
    in.onStart();  // a fade-in overtaken by the fade-out starts late
    EXPECT_FALSE(model->activeSelf());
    out.onFinish();
    EXPECT_TRUE(model->activeSelf());
    in.onStart();
    EXPECT_TRUE(model->activeSelf()) << "the stale fade-in hides nothing";
}

// The overlay records fades without running them, so a restored model here cannot come from a
// finished fade-out: putting the weapon away must show it directly.
TEST_F(SniperScopeTest, PuttingTheWeaponAwayWhileScopedRestoresIt) {
    auto* overlay = world().CreateGameObject("ScopeUI")->AddComponent<RecordingScopeUI>();
    SpawnSniper();
    struct Case {
        const char* what;
        std::function<void()> putAway;
    };
    const Case cases[] = {
        {"switch", [&] { guns->ChangeCurrentWeaponTo(1); }},
        {"quick knife", [&] { guns->DoFastKnifeShot(); }},
        {"deactivated", [&] { gun->gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may leave another weapon in hand; slot 0 holds the sniper, and the steps let the
        // switch back finish.
        if (guns->CurrentGun() != gun) {
            guns->ChangeCurrentWeaponTo(0);
            Step(90);
        }
        // The gun can still be the current one while its object is inactive, in which case the
        // branch above is skipped.
        gun->gameObject()->SetActive(true);
        ASSERT_EQ(guns->CurrentGun(), gun);
        Aim(true);
        ASSERT_TRUE(scope->isScoped());
        // Plays the overlay's part so that the model really is hidden before the weapon goes away.
        // The last fade is this case's, as earlier cases leave theirs in the list.
        overlay->fades.back().onStart();
        ASSERT_FALSE(model->activeSelf());
        // Cleared so that the check on back() below sees just the calls made while putting the
        // weapon away.
        overlay->activeCalls.clear();
        c.putAway();
        // A switch may take some frames to hide the weapon, so this waits up to 120; after a
        // direct deactivation it does not step at all.
        for (int i = 0; i < 120 && gun->gameObject()->activeSelf(); ++i) Step();
        ASSERT_FALSE(gun->gameObject()->activeSelf());
        EXPECT_FALSE(scope->isScoped());
        EXPECT_TRUE(model->activeSelf());
        EXPECT_FALSE(motion->breathing());
        ASSERT_FALSE(overlay->activeCalls.empty());
        EXPECT_FALSE(overlay->activeCalls.back()) << "the overlay is hidden";
        // Releases the aim so the next case scopes in from a fresh press.
        kx_TouchHelper::Instance()->SetisAim(false);
        Step(60);
    }
}

}  // namespace
}  // namespace zarn::test
