// The shipped character's weapon motion: the sway's offsets and landing dip, the sprint pose and
// what blocks it, and the bob while standing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/weapons/kx_WeaponBob.h"
#include "game/weapons/kx_WeaponMovements.h"
#include "game/weapons/kx_WeaponSway.h"
#include "tests/game/weapons/ShippedCharacterFixture.h"

namespace zarn::test {
namespace {

// Signed degrees of an engine angle in [0, 360).
float Signed(float degrees) {
    // An angle of 350 becomes -10, while 180 itself stays 180. Without this a small tilt to the
    // negative side would read as nearly a full turn.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

class WeaponMotionTest : public ShippedCharacterTest {
protected:
    // The base set-up has to run first, and refs is read only after Spawn has made the character.
    // The casts give null if the character carries another kind of sway or bob, which the
    // assertion then reports.
    void SetUp() override {
        ShippedCharacterTest::SetUp();
        Spawn();
        StartMatch();
        sway = dynamic_cast<kx_WeaponSway*>(refs->weaponSway.Get());
        bob = dynamic_cast<kx_WeaponBob*>(refs->weaponBob.Get());
        ASSERT_TRUE(sway && bob) << "the shipped character carries the sway and the bob";
        ASSERT_NE(Gun(), nullptr);
    }
    // Both point into the spawned character and are valid only while it exists.
    kx_WeaponSway* sway = nullptr;
    kx_WeaponBob* bob = nullptr;
};

// The first part calls Sway once per case and reads the target it heads for, so no easing is
// involved. The second part follows the eased position over many frames and checks it against the
// limit.
TEST_F(WeaponMotionTest, SwayOffsetsFollowLookAndMovementWithinTheirLimits) {
    struct Case {
        // The two aim inputs are separate and multiply. A forward push gives -0.2; the aim event
        // cuts it to a tenth, -0.02, and the aim settings then take 5 % of that, -0.001.
        bool aimSettings;  // the weapon's per-frame aim call
        bool aimFlag;      // the aim event
        float mouseX, vertical;
        engine::Vec3 offset;
    };
    const float s = 1.0f / 60.0f;
    // Unaimed, the look gives a thirtieth of the mouse value: 0.3 yields 0.01, while 30 would
    // yield 1 and is held at 0.05. With aim settings, 3 gives 0.1 and 5 % of it is 0.005, so the
    // scaling comes before the limit.
    const Case cases[] = {
        {false, false, 0.3f, 0, {-0.01f, 0, 0}},
        {false, false, 30.0f, 0, {-0.05f, 0, 0}},  // clamped
        {false, false, -30.0f, 0, {0.05f, 0, 0}},
        {true, false, 3.0f, 0, {-0.005f, 0, 0}},  // 5 % while aiming
        {false, false, 0, 1, {0, 0, -0.2f}},
        {false, true, 0, 1, {0, 0, -0.02f}},  // the push shrinks to a tenth
        {true, true, 0, 1, {0, 0, -0.001f}},
    };
    for (const Case& c : cases) {
        // Sway settings last from one case to the next, so each case sets or resets them
        // explicitly.
        if (c.aimSettings)
            sway->UseAimSettings();
        else
            sway->ResetSettings();
        EventHub::RaiseLocalAimChanged(c.aimFlag);
        sway->Sway(s, c.mouseX, 0, 0, c.vertical);
        const engine::Vec3 d = sway->targetPosition() - sway->restPosition();
        EXPECT_NEAR(d.x, c.offset.x, 1e-5f) << c.mouseX << " " << c.vertical;
        EXPECT_NEAR(d.z, c.offset.z, 1e-5f) << c.mouseX << " " << c.vertical;
    }
    // The last case left the aim flag on, so this event has an aim to end even though it names the
    // gun already held.
    EventHub::RaiseLocalWeaponChanged(Gun()->GunID);
    EXPECT_FALSE(sway->aiming()) << "a weapon change ends the aim";

    // The last case also left the aim settings on. At 5 % the sway would not come near the 0.04
    // asked for below.
    sway->ResetSettings();
    float widest = 0;
    for (int i = 0; i < 240; ++i) {
        // Both axes are pulled hard for 120 frames, then the sideways pull stops while the
        // vertical one goes on. The return swing is thereby measured too, and an overshoot past
        // the limit would show.
        sway->Sway(s, i < 120 ? 500.0f : 0.0f, -500.0f, 0, 0);
        const engine::Vec3 d = sway->transform()->localPosition() - sway->restPosition();
        widest = std::max({widest, std::abs(d.x), std::abs(d.y)});
    }
    // The lower bound keeps the limit check honest, since a weapon that did not move at all would
    // pass it.
    EXPECT_GT(widest, 0.04f);
    EXPECT_LE(widest, kx_WeaponSway::kMaximumOffset + 1e-5f) << "the look never pulls past the limit";
}

TEST_F(WeaponMotionTest, LandingDipsTheWeaponByTheFallAndLetsItBack) {
    struct Case {
        float fall;
        float lowest, highest;  // the deepest pitch seen, degrees
    };
    // The dip grows with the fall up to a full 13 degrees: 1.65 is half of 3.3 and gives at most
    // 6.5, and 5.0 is capped at 13. The upper bounds add 0.01 for rounding, and the lower ones
    // allow for a peak that falls between two frames.
    const Case cases[] = {{5.0f, 11.5f, 13.01f}, {1.65f, 5.7f, 6.51f}, {0.0f, -0.01f, 0.01f}};
    for (const Case& c : cases) {
        // The previous case's dip must have eased out first, or its remaining pitch would count
        // towards this one.
        Step(120);  // settled
        EventHub::RaiseLocalPlayerLanded(c.fall);
        EXPECT_TRUE(sway->falling());
        float deepest = 0, widestYaw = 0;
        for (int i = 0; i < 20; ++i) {
            Step(1);
            const engine::Vec3 e = sway->transform()->localEulerAngles();
            // Without Signed, a pitch of -1 would read as 359 and win the maximum.
            deepest = std::max(deepest, Signed(e.x));
            widestYaw = std::max(widestYaw, std::abs(Signed(e.y)));
        }
        EXPECT_FALSE(sway->falling()) << "the dip lasts a fifth of a second";
        EXPECT_GE(deepest, c.lowest) << c.fall;
        EXPECT_LE(deepest, c.highest) << c.fall;
        // The sideways turn follows the same share of the fall: SliderAmount in full from 3.3
        // upwards, half of it at 1.65 and nothing at 0.
        EXPECT_LE(widestYaw, sway->SliderAmount * std::min(c.fall / 3.3f, 1.0f) + 0.01f) << c.fall;
    }
    Step(120);
    EXPECT_NEAR(Signed(sway->transform()->localEulerAngles().x), 0.0f, 0.05f) << "the sway brings it back";
}

TEST_F(WeaponMotionTest, SprintPoseOnlyWhileRunningOnTheGroundWithoutFiringOrAiming) {
    auto* movements = Gun()->gameObject()->GetComponentInChildren<kx_WeaponMovements>(true);
    ASSERT_NE(movements, nullptr) << "each shipped weapon's model carries the sprint pose";
    kx_FirstPersonControllerBase* controller = refs->firstPersonController.Get();
    // Standing on the ground is a precondition of the sprint pose, so it is settled before the
    // table varies the other conditions.
    Step(30);  // landed on the floor
    ASSERT_TRUE(controller->isGrounded());
    struct Case {
        PlayerState state;
        float speed;
        bool firing, aiming, wanted;
    };
    // The first case meets every condition, and each later one breaks a single condition: firing,
    // aiming, too little speed, or walking. A failure therefore points at one rule.
    const Case cases[] = {
        {PlayerState::Running, 6, false, false, true},  {PlayerState::Running, 6, true, false, false},
        {PlayerState::Running, 6, false, true, false},  {PlayerState::Running, 0.5f, false, false, false},
        {PlayerState::Walking, 6, false, false, false},
    };
    for (const Case& c : cases) {
        // State and speed are written straight into the controller, and SprintWanted is read with
        // no Step between, so the controller's own update cannot overwrite them.
        controller->SetState(c.state);
        controller->SetVelocityMagnitude(c.speed);
        Gun()->isFiring = c.firing;
        Gun()->isAiming = c.aiming;
        EXPECT_EQ(movements->SprintWanted(), c.wanted)
            << EnumToString(c.state) << c.speed << c.firing << c.aiming;
    }
    Gun()->isFiring = Gun()->isAiming = false;

    const float s = 1.0f / 60.0f;
    engine::Transform* model = movements->transform();
    // Pose is driven by hand from here on, with a fixed frame time. The first wanted frame reports
    // progress 0 because it starts the run and does not yet advance it.
    movements->Pose(s, true);
    EXPECT_FLOAT_EQ(movements->progress(), 0.0f) << "each run eases in from nothing";
    // 120 frames of a sixtieth make two seconds each way, enough to come within 5 mm of the sprint
    // pose and then within 1 mm of rest.
    for (int i = 0; i < 120; ++i) movements->Pose(s, true);
    EXPECT_LT(engine::Vec3::Distance(model->localPosition(), movements->moveTo), 0.005f);
    for (int i = 0; i < 120; ++i) movements->Pose(s, false);
    EXPECT_LT(engine::Vec3::Distance(model->localPosition(), movements->restPosition()), 0.001f);
    movements->Pose(s, true);
    EXPECT_FLOAT_EQ(movements->progress(), 0.0f) << "and again after leaving the pose";
}

TEST_F(WeaponMotionTest, StandingStillTheWeaponBreathesAndAimingAlmostStopsIt) {
    struct Case {
        bool aiming;
        float above, atMost;  // the widest vertical offset from rest, metres
    };
    // The bounds follow from oscillation times intensity: 0.004 x 1 is 0.004 standing, and 0.004 x
    // 0.01 is 0.00004 while aiming. The lower bound of 0 is strict, so some breathing must remain
    // even then.
    const Case cases[] = {{false, 0.0005f, 0.0041f}, {true, 0.0f, 0.00005f}};
    for (const Case& c : cases) {
        EventHub::RaiseLocalAimChanged(c.aiming);
        // Both intensities are read before any Step, so they must change within the aim event
        // itself.
        EXPECT_FLOAT_EQ(bob->Intensitity(), c.aiming ? 0.01f : 1.0f);
        EXPECT_FLOAT_EQ(bob->rotationIntensity(), c.aiming ? 0.33f : 1.0f);
        // The bob settles before measuring. Otherwise the aimed case could still catch the wider
        // swing of the case before it.
        Step(120);
        float widest = 0;
        for (int i = 0; i < 240; ++i) {
            Step(1);
            widest = std::max(widest, std::abs(bob->transform()->localPosition().y - bob->restPosition().y));
        }
        // The oscillation is the same in both cases; aiming shrinks the movement through the
        // intensity alone.
        EXPECT_FLOAT_EQ(bob->oscillation(), 0.004f) << "the idle oscillation";
        EXPECT_GT(widest, c.above) << c.aiming;
        EXPECT_LE(widest, c.atMost) << c.aiming;
    }
}

}  // namespace
}  // namespace zarn::test
