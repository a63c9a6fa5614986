// The recoil of the shipped character: the kick while firing is held, its limit, the way back in
// pivot mode, and the pitch the look keeps in mouse-look mode.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/player/MouseLook.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/weapons/kx_Recoil.h"
#include "tests/game/weapons/ShippedCharacterFixture.h"

namespace zarn::test {
namespace {

// Degrees above the horizon (the engine's x angle runs downward, in [0, 360)).
float Upward(const engine::Quat& rotation) {
    // Looking 10 degrees up reads as x = 350 and gives 360 - 350 = 10; looking 10 degrees down
    // reads as 10 and gives -10.
    const float x = rotation.EulerAngles().x;
    return x > 180.0f ? 360.0f - x : -x;
}

using RecoilTest = ShippedCharacterTest;

TEST_F(RecoilTest, HoldingFireTiltsTheViewUpToTheLimitAndReleasingBringsItBack) {
    Spawn();
    auto* recoil = dynamic_cast<kx_Recoil*>(refs->recoil.Get());
    ASSERT_NE(recoil, nullptr) << "the shipped character carries the recoil";
    StartMatch();
    ASSERT_NE(Gun(), nullptr);
    ASSERT_NE(recoil->pivot(), nullptr);
    EXPECT_EQ(recoil->pivot()->gameObject()->name(), "Recoil");
    EXPECT_EQ(refs->playerCamera->transform()->parent(), recoil->pivot());

    // Taken before firing, so the kick is measured from the character's own resting pitch,
    // whatever that is.
    const float restPitch = Upward(refs->playerCamera->transform()->rotation());
    touch->OnFireButton(true);
    Step(90);  // a second and a half
    const float kicked = Upward(refs->playerCamera->transform()->rotation()) - restPitch;
    EXPECT_GT(kicked, 0.8f * recoil->MaxRecoil) << "holding fire lifts the view";
    EXPECT_LE(kicked, recoil->MaxRecoil + 0.01f) << "never past the limit";
    EXPECT_LE(recoil->accumulatedRecoil(), recoil->MaxRecoil);
    touch->OnFireButton(false);
    // Five seconds for the pivot to come back to rest.
    Step(300);
    EXPECT_NEAR(Upward(refs->playerCamera->transform()->rotation()), restPitch, 0.1f) << "back at rest";
}

TEST_F(RecoilTest, KicksAddUpToTheLimitAndNonFiniteKicksAreIgnored) {
    engine::GameObject* holder = world().CreateGameObject("Holder");
    auto* recoil = world().CreateGameObject("Eye")->AddComponent<kx_Recoil>();
    recoil->transform()->SetParent(holder->transform(), false);
    struct Case {
        float amount;
        float speed;
        float accumulated;
    };
    // The rows share one recoil and build on each other: 2, then 4, then 6 cut to the limit of 5,
    // then 5 - 9 raised to 0. The last two rows would change that 0 if a non-finite amount or
    // speed were let through.
    const Case cases[] = {{2, 3, 2}, {2, 4, 4}, {2, 1, 5}, {-9, 2, 0}, {NAN, 7, 0}, {1, INFINITY, 0}};
    for (const Case& c : cases) {
        recoil->SetRecoil({c.amount, c.speed});
        EXPECT_FLOAT_EQ(recoil->accumulatedRecoil(), c.accumulated) << c.amount;
    }
    // Lets the component update, so the missing pivot is not just a matter of no frame having run.
    Step(3);
    EXPECT_EQ(recoil->pivot(), nullptr) << "without a player's weapon slots it does nothing";
}

TEST_F(RecoilTest, MouseLookModeLeavesTheViewWhereTheKickPutIt) {
    Spawn();
    auto* recoil = dynamic_cast<kx_Recoil*>(refs->recoil.Get());
    ASSERT_NE(recoil, nullptr);
    // Selects the mode in which the kick goes to the look's pitch and the pivot stays still.
    recoil->AutomaticallyComeBack = false;
    StartMatch();
    auto* look =
        dynamic_cast<Zarn::PlayerController::MouseLook*>(refs->firstPersonController->GetMouseLook());
    ASSERT_NE(look, nullptr);
    touch->OnFireButton(true);
    Step(60);
    // Negative is upward here, because the x angle grows downward; the limit in the next check is
    // negated for the same reason.
    EXPECT_LT(look->verticalOffset(), -1.0f) << "the kick feeds the look's pitch offset";
    EXPECT_GE(look->verticalOffset(), -recoil->MaxRecoil - 0.01f);
    touch->OnFireButton(false);
    Step(2);
    // On release the offset and the sum both drop to zero, while the pitch gained stays in the
    // look's target rotation.
    EXPECT_FLOAT_EQ(look->verticalOffset(), 0.0f);
    EXPECT_FLOAT_EQ(recoil->accumulatedRecoil(), 0.0f);
    // Read after the release, so it holds the committed pitch that two more seconds must leave
    // unchanged.
    const float kept = Upward(look->CameraTargetRot());
    EXPECT_GT(kept, 1.0f) << "the raised pitch is committed";
    Step(120);
    EXPECT_NEAR(Upward(look->CameraTargetRot()), kept, 0.01f) << "and stays";
    EXPECT_NEAR(Upward(recoil->pivot()->localRotation()), 0.0f, 0.01f) << "the pivot never moved";
}

}  // namespace
}  // namespace zarn::test
