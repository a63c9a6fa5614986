// The look, the camera motion and the camera shaker: clamps, smoothing, slide lock, aim sensitivity,
// the landing dip, the wiggle roll, and the shake presets' timing.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "game/content/HumanCharacter.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/MouseLook.h"
#include "game/player/ShakerPresent.h"
#include "game/player/kx_CameraIdentity.h"
#include "game/player/kx_CameraMotion.h"
#include "game/player/kx_CameraShaker.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_RuntimeSettingsProfileBase.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;
using Zarn::Core::Motion::ShakeMethod;
using Zarn::Core::Motion::ShakerPresent;
using Zarn::PlayerController::MouseLook;

// Checks how mouse input, landings, breathing and shakes turn into rotations. The look tests call
// MouseLook directly on a body with a child camera, where yaw normally goes to the body and pitch
// to the camera. The motion and shaker tests instead put a component on a pivot and advance
// frames, so their results depend on the frame time chosen. Settings come from shared settings
// objects and from a global profile, which this fake stands in for and which has to be cleared
// after use. The last test checks that the character template joins the three on one camera.
class FakeProfile : public Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase {
public:
    // The transparent comparator std::less<> lets find take the string_view directly, without
    // building a std::string.
    std::map<std::string, float, std::less<>> values;
    bool TryGetFloat(std::string_view name, float& out) const override {
        auto it = values.find(name);
        // A missing name returns false and leaves out as it was, so a test lists only the settings
        // it cares about.
        if (it == values.end()) return false;
        out = it->second;
        return true;
    }
};

// Signed pitch of a rotation in degrees, positive looking down.
float Pitch(const Quat& q) {
    // Euler angles are read as values up to 360, so a look 18 degrees up arrives as 342 and
    // becomes -18 here. Without this, an upward look would fail limits written around zero.
    const float x = q.EulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

// The same folding for a plain angle: a roll read as 338 becomes -22.
float SignedAngle(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

class LookTest : public zarn::test::EngineTest {
protected:
    void SetUp() override {
        body = world().CreateGameObject("Body")->transform();
        camera = world().CreateGameObject("Camera")->transform();
        // The camera hangs below the body, so a body turn carries the camera along and the
        // camera's local rotation holds only its own part.
        camera->SetParent(body, false);
        look.lookSettings = std::make_shared<Zarn::Internal::Scriptables::MouseLookSettings>();
    }
    void TearDown() override {
        // The current profile is global and would otherwise carry its sensitivity or inversion
        // into the next test.
        Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::SetCurrent(nullptr);
        EngineTest::TearDown();
    }
    // Feeds the same drag for a number of calls without advancing the engine's clock.
    void Settle(int frames, float x, float y) {
        for (int i = 0; i < frames; ++i) look.ApplyRotation(x, y, body, camera, nullptr);
    }
    Transform* body = nullptr;
    Transform* camera = nullptr;
    MouseLook look;
};

TEST_F(LookTest, PitchStaysWithinTheLimitsAfterACommittedRecoilOffset) {
    look.Init(body, camera);
    look.lookSettings->useSmoothing = false;
    struct Case {
        float lookY;   // drag per frame, upward positive
        float offset;  // recoil offset committed on top, degrees
    };
    // Forty frames of drag 10 at sensitivity 3 ask for 1200 degrees, so the pitch is at its limit
    // before the offset comes on top. The look is not reset between cases, so the rows without
    // drag start from where the row before ended.
    const Case cases[] = {{10, -30}, {10, -120}, {-10, 45}, {-10, 170}, {0, -89}, {0, 91}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.lookY << " offset " << c.offset);
        Settle(40, 0, c.lookY);
        look.SetVerticalOffset(c.offset);
        // Committing folds the offset into the look's own target and leaves the separate offset at
        // zero. The empty frame that follows brings the result to the camera, so both the target
        // and the camera can be checked.
        look.CommitVerticalOffset();
        Settle(1, 0, 0);
        EXPECT_LE(std::fabs(Pitch(look.CameraTargetRot())), 90.0f + 1e-3f);
        EXPECT_LE(std::fabs(Pitch(camera->localRotation())), 90.0f + 1e-3f);
        EXPECT_FLOAT_EQ(look.verticalOffset(), 0.0f);
    }
}

TEST_F(LookTest, TheSmoothingWindowKeepsOneSampleFewerThanItsFrames) {
    look.Init(body, camera);
    for (float frames : {5.0f, 3.0f, 1.0f}) {
        SCOPED_TRACE(frames);
        // A fresh look drops the samples gathered for the previous window size, which would spoil
        // the count.
        look = MouseLook();
        look.lookSettings = std::make_shared<Zarn::Internal::Scriptables::MouseLookSettings>();
        look.lookSettings->framesOfSmoothing = frames;
        look.Init(body, camera);
        // Set again after Init so that the window under test applies whatever Init does with the
        // settings.
        look.lookSettings->framesOfSmoothing = frames;
        // Ten frames are more than the longest window needs, so the buffer is full by the end: 5
        // frames keep 4 samples, 3 keep 2, and 1 keeps none, which means no smoothing.
        for (int i = 0; i < 10; ++i) {
            look.ApplyRotation(1, 1, body, camera, nullptr);
            EXPECT_LE(look.SmoothingSamplesX(), static_cast<std::size_t>(frames - 1));
        }
        EXPECT_EQ(look.SmoothingSamplesX(), static_cast<std::size_t>(frames - 1));
        EXPECT_EQ(look.SmoothingSamplesY(), static_cast<std::size_t>(frames - 1));
    }
}

TEST_F(LookTest, WhileSlidingOnlyTheCameraTurnsAndTheBodySnapsToItAtTheEnd) {
    look.Init(body, camera);
    look.lookSettings->useSmoothing = false;
    Settle(1, 10, 0);  // the body turns 30 degrees (3 x 10)
    const float bodyYaw = body->eulerAngles().y;
    EXPECT_NEAR(bodyYaw, 30.0f, 1e-3f);

    look.LockBodyRotation();
    Settle(3, 5, 2);  // 45 degrees more yaw and 18 up, all on the camera
    EXPECT_NEAR(body->eulerAngles().y, bodyYaw, 1e-3f);
    // Turns about the camera's own pitched axes do not add up exactly in world yaw and pitch.
    const float cameraYaw = camera->eulerAngles().y;
    const float cameraPitch = Pitch(camera->localRotation());
    EXPECT_NEAR(cameraYaw, 75.0f, 1.5f);
    EXPECT_NEAR(cameraPitch, -18.0f, 1.5f);

    // The body takes over the camera's world yaw, and the camera keeps only its pitch, with local
    // yaw and roll back at zero. The view therefore stays where it was when the slide ends.
    look.UnlockBodyRotation();
    EXPECT_FALSE(look.onlyCameraTransform());
    EXPECT_NEAR(body->eulerAngles().y, cameraYaw, 1e-3f);
    EXPECT_NEAR(SignedAngle(camera->localEulerAngles().y), 0.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(camera->localEulerAngles().z), 0.0f, 1e-3f);
    EXPECT_NEAR(Pitch(camera->localRotation()), cameraPitch, 1e-2f);
    Settle(1, 10, 0);
    EXPECT_NEAR(body->eulerAngles().y, cameraYaw + 30.0f, 1e-2f) << "the body takes the yaw again";
}

TEST_F(LookTest, AimSensitivityIsSeventyPercentAndScalesWithTheZoomedFieldOfView) {
    FakeProfile* profile = nullptr;
    {
        auto p = std::make_shared<FakeProfile>();
        p->values["Sensitivity"] = 4.0f;
        profile = p.get();
        // The profile is made current before Init, so the sensitivity of 4 is there whenever the
        // look reads it.
        Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::SetCurrent(p);
    }
    (void)profile;
    auto* refs = body->gameObject()->AddComponent<kx_PlayerReferences>();
    auto* cam = camera->gameObject()->AddComponent<engine::Camera>();
    cam->SetFieldOfView(60.0f);
    // The relative mode needs the camera's field of view, which is reached through the references
    // on the body.
    refs->playerCamera.Reset(cam);
    look.Init(body, camera);

    EXPECT_FLOAT_EQ(look.CurrentSensitivity(), 4.0f);
    look.lookSettings->aimSensitivityAdjust = Zarn::Internal::Scriptables::AimSensitivityAdjust::Fixed;
    look.SetAiming(true);
    // Fixed mode takes 70 percent whatever the zoom: 4 x 0.7 = 2.8.
    EXPECT_FLOAT_EQ(look.CurrentSensitivity(), 2.8f);

    look.lookSettings->aimSensitivityAdjust = Zarn::Internal::Scriptables::AimSensitivityAdjust::Relative;
    // The default is read while the camera is still at 60, as the base against which the zoom is
    // measured.
    EXPECT_FLOAT_EQ(refs->DefaultCameraFOV(), 60.0f);
    cam->SetFieldOfView(30.0f);  // zoomed in to half
    look.SetAiming(true);
    // Relative mode also multiplies by the zoom ratio: 4 x 0.7 x 30 / 60 = 1.4.
    EXPECT_FLOAT_EQ(look.CurrentSensitivity(), 1.4f);
    look.SetAiming(false);
    // The full value returns although the camera is still zoomed in, so the scaling depends on
    // aiming and not on the field of view alone.
    EXPECT_FLOAT_EQ(look.CurrentSensitivity(), 4.0f);
}

TEST_F(LookTest, AnEnabledInvertSettingReversesItsAxisOnce) {
    struct Case {
        const char* name;
        float invertH, invertV;
        float yawSign, pitchSign;  // pitch sign: dragging up looks up (negative pitch)
    };
    // The "none" row has both settings present with the value 0, so it also shows that a setting
    // has to be enabled, not just exist, to invert.
    const Case cases[] = {{"none", 0, 0, 1, -1}, {"horizontal", 1, 0, -1, -1}, {"vertical", 0, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = std::make_shared<FakeProfile>();
        p->values["MouseH Invert"] = c.invertH;
        p->values["MouseV Invert"] = c.invertV;
        Zarn::Runtime::Settings::kx_RuntimeSettingsProfileBase::SetCurrent(p);
        // Both transforms are levelled before Init receives them, so each case measures its angle
        // from zero and not from the previous case's turn.
        body->SetLocalRotation(Quat::Identity());
        camera->SetLocalRotation(Quat::Identity());
        look = MouseLook();
        look.Init(body, camera);
        look.lookSettings->useSmoothing = false;
        Settle(1, 2, 2);
        // The profile holds no "Sensitivity", so the factor is 3 and a drag of 2 turns 6 degrees.
        // Inverting an axis twice would give the plain sign again, which the signs here would
        // catch.
        EXPECT_NEAR(SignedAngle(body->eulerAngles().y), c.yawSign * 6.0f, 1e-3f);
        EXPECT_NEAR(Pitch(camera->localRotation()), c.pitchSign * 6.0f, 1e-3f);
    }
}

TEST_F(LookTest, TiltEasesTowardItsTargetAndRidesOnTheCamera) {
    look.Init(body, camera);
    look.SetTiltAngle(-22.0f);
    for (int i = 0; i < 120; ++i) {
        // The clock has to move before each UpdateTilt, since the easing works over time; 120
        // frames bring it within 0.01 of the target.
        Step();
        look.UpdateTilt();
    }
    EXPECT_NEAR(look.tiltValue(), -22.0f, 0.01f);
    // UpdateTilt changes the tilt value; this look frame without drag then puts it on the camera
    // as roll.
    Settle(1, 0, 0);
    EXPECT_NEAR(SignedAngle(camera->localEulerAngles().z), -22.0f, 0.05f);
}

class CameraMotionTest : public zarn::test::EngineTest {
protected:
    void SetUp() override {
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        pivot = world().CreateGameObject("CameraMotion");
        motion = pivot->AddComponent<kx_CameraMotion>();
        // The settings are in place before the first frame runs the component.
        motion->motionSettings = std::make_shared<kx_CameraMotionSettings>();
        Step();
    }
    engine::ScriptedInput& dev() { return engine::Input::Device(); }
    engine::GameObject* pivot = nullptr;
    kx_CameraMotion* motion = nullptr;
};

TEST_F(CameraMotionTest, TheLandingDipFollowsTheDefaultCurveAndSnapsBack) {
    // The curve starts at the full 8 degrees, passes through 0 halfway and returns to 8 at the
    // end, so a dip does not end level by itself.
    EXPECT_FLOAT_EQ(motion->DipPitch(0.0f), 8.0f);
    EXPECT_FLOAT_EQ(motion->DipPitch(0.5f), 0.0f);
    EXPECT_FLOAT_EQ(motion->DipPitch(1.0f), 8.0f);
    EXPECT_LT(motion->DipPitch(0.25f), 8.0f);
    EXPECT_GT(motion->DipPitch(0.25f), 0.0f);

    // Sets the last frame's time to 0.1, which the dip's first step uses as soon as the landing is
    // raised.
    Step(1, 0.1f);
    EventHub::RaiseLocalPlayerLanded(4.0f);
    EXPECT_TRUE(motion->isDipping());
    // The dip's first step runs at once with the last frame's time: 0.1 of a 1 s dip.
    EXPECT_NEAR(Pitch(pivot->transform()->localRotation()), motion->DipPitch(0.1f), 0.05f);
    Step(4, 0.1f);  // d = 0.5
    EXPECT_NEAR(Pitch(pivot->transform()->localRotation()), 0.0f, 0.05f);
    Step(5, 0.1f);  // d = 1.0
    EXPECT_NEAR(Pitch(pivot->transform()->localRotation()), 8.0f, 0.05f);
    // The curve left the pivot at 8 degrees; finishing the dip has to put it back to 0 instead of
    // leaving the camera tilted down.
    Step(2, 0.1f);
    EXPECT_FALSE(motion->isDipping());
    EXPECT_NEAR(Pitch(pivot->transform()->localRotation()), 0.0f, 0.05f);
}

TEST_F(CameraMotionTest, TheWiggleRollIsBoundedByLookAndHalvedWhileAiming) {
    motion->motionSettings->sideMoveEffector = 0.0f;  // look roll alone
    struct Case {
        float mouse;
        bool aim;
        float roll;
    };
    const Case cases[] = {{100, false, -6}, {-100, false, 6}, {100, true, -3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mouse << (c.aim ? " aiming" : ""));
        // Releases the aim button from an earlier case, so only the cases that ask for it are
        // halved.
        dev().ReleaseAll();
        if (c.aim) dev().Press(engine::KeyCode::Mouse1);
        for (int i = 0; i < 200; ++i) {
            // The movement is supplied anew for each frame; 200 frames give the eased roll time to
            // reach its bound.
            dev().MoveMouse({c.mouse, 0});
            Step();
        }
        EXPECT_NEAR(motion->motionOffset().z, c.roll, 1e-3f);
        // The first check reads the computed offset and this one the pivot itself, with a wider
        // margin for the way through the rotation.
        EXPECT_NEAR(SignedAngle(pivot->transform()->localEulerAngles().z), c.roll, 0.1f);
    }
}

TEST_F(CameraMotionTest, StrafingAddsASideRollOnTopOfTheLookRoll) {
    dev().Press(engine::KeyCode::D);
    for (int i = 0; i < 200; ++i) {
        dev().MoveMouse({100, 0});
        Step();
    }
    EXPECT_NEAR(motion->sideRoll(), -3.0f, 0.01f);
    // The two rolls simply add up: -6 from the look and -3 from strafing give -9, so the look's
    // bound does not limit the total.
    EXPECT_NEAR(motion->motionOffset().z, -9.0f, 0.01f) << "side roll adds beyond tiltAngle";
}

TEST_F(CameraMotionTest, BreathingSwaysAndStopsWithItsOffset) {
    motion->SetActiveBreathing(true, 2.0f);
    Step(30);
    // Only movement and its bound are checked, since the exact sway depends on the moment it is
    // sampled.
    EXPECT_GT(motion->motionOffset().SqrMagnitude(), 0.0f);
    EXPECT_LE(std::fabs(motion->motionOffset().x), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(motion->motionOffset().y), 2.0f + 1e-4f);
    motion->SetActiveBreathing(false, 0.0f);
    // No frame runs after the switch, so turning breathing off has to clear the offset at once,
    // exactly to zero.
    EXPECT_EQ(motion->motionOffset(), Vec3::Zero());
}

class CameraShakerTest : public zarn::test::EngineTest {
protected:
    void SetUp() override {
        pivot = world().CreateGameObject("CameraShaker");
        // The pivot gets its angles before the shaker is added, so they serve as the rest pose.
        // With a rest pose of zero, a reset to zero would look the same as a return to the origin.
        pivot->transform()->SetLocalEulerAngles({5, 10, 0});
        shaker = pivot->AddComponent<kx_CameraShaker>();
        Step();
    }
    // The fade time of 0.2 within a duration of 1 leaves 0.8 s for the strength to fall, which is
    // the divisor in the checks below.
    static std::shared_ptr<ShakerPresent> Preset(bool loop = false) {
        auto p = std::make_shared<ShakerPresent>();
        p->Duration = 1.0f;
        p->fadeInTime = 0.2f;
        p->Loop = loop;
        return p;
    }
    engine::GameObject* pivot = nullptr;
    kx_CameraShaker* shaker = nullptr;
};

TEST_F(CameraShakerTest, APresetStartsAtFullStrengthAndFadesOutOverItsFadeTime) {
    auto preset = Preset();
    // Fixes the last frame's time at 0.1, because SetShake runs one fade step at once with it.
    Step(1, 0.1f);
    shaker->SetShake(preset, "damage");
    // No fade-in: the sequence's first step, at once, already fades by the last frame's time.
    EXPECT_FLOAT_EQ(preset->currentTime, 1.0f - 0.1f / 0.8f);
    Step(3, 0.1f);
    // Three more frames make 0.4 s in total, which is half of the fade.
    EXPECT_NEAR(preset->currentTime, 1.0f - 0.4f / 0.8f, 1e-4f);
    Step(3, 0.1f);
    // At 0.7 s an eighth of the strength is left, so the key has to be present still.
    EXPECT_TRUE(shaker->Has("damage"));
    Step(2, 0.1f);  // 0.8 s in: faded out
    EXPECT_FALSE(shaker->Has("damage"));
    EXPECT_FALSE(shaker->IsShaking());
}

TEST_F(CameraShakerTest, ALoopingPresetStaysAtFullStrengthUntilRemoved) {
    auto preset = Preset(true);
    shaker->SetShake(preset, "fire");
    // Five seconds, five times the preset's duration, so a loop that faded or ran out would show.
    Step(50, 0.1f);
    EXPECT_FLOAT_EQ(preset->currentTime, 1.0f);
    EXPECT_TRUE(shaker->IsShaking());
    shaker->RemoveShake("fire");
    // RemoveShake takes the key away; these frames give the running sequence time to notice and
    // end.
    Step(2);
    EXPECT_FALSE(shaker->IsShaking());
}

TEST_F(CameraShakerTest, ReAddingAKeyRestartsItWithoutASecondSequence) {
    auto preset = Preset();
    shaker->SetShake(preset, "damage");
    Step(4, 0.1f);
    EXPECT_LT(preset->currentTime, 0.6f);
    // The same key comes in through the event this time, which leads to the same restart as a
    // direct call and also carries the influence.
    EventHub::RaiseCameraShakeRequested(preset, "damage", 0.5f);
    // Exactly 1, not one step below it: the sequence is already running, so the restart takes no
    // fade step at once as a first SetShake does.
    EXPECT_FLOAT_EQ(preset->currentTime, 1.0f);
    EXPECT_FLOAT_EQ(preset->influence, 0.5f);
    EXPECT_EQ(shaker->sequencesStarted(), 1);
    // The key is replaced, not added. Two entries or two sequences for one shake would apply it
    // twice or fade it too fast.
    EXPECT_EQ(shaker->ActiveCount(), 1u);
}

TEST_F(CameraShakerTest, StopPutsThePivotBackAtItsOrigin) {
    auto random = Preset(true);
    random->shakeMethod = ShakeMethod::RandomSet;
    random->amplitude = 4.0f;
    shaker->SetShake(random, "a");
    shaker->SetShake(Preset(true), "b");
    // Both shakes loop, so neither can end by itself before Stop, and the pivot has moved away
    // from its rest angles by then.
    Step(5);
    EXPECT_GT((pivot->transform()->localEulerAngles() - Vec3(5, 10, 0)).SqrMagnitude(), 1e-6f);
    shaker->Stop();
    EXPECT_EQ(shaker->ActiveCount(), 0u);
    // Read without running another frame, so Stop itself has to restore the rotation as well as
    // drop both keys.
    EXPECT_NEAR(pivot->transform()->localEulerAngles().x, 5.0f, 1e-3f);
    EXPECT_NEAR(pivot->transform()->localEulerAngles().y, 10.0f, 1e-3f);
    EXPECT_NEAR(SignedAngle(pivot->transform()->localEulerAngles().z), 0.0f, 1e-3f);
}

TEST_F(CameraShakerTest, RandomOffsetsStayWithinHalfTheAmplitude) {
    auto preset = Preset(true);
    preset->shakeMethod = ShakeMethod::RandomSet;
    preset->amplitude = 2.0f;
    for (int i = 0; i < 50; ++i) {
        // This is the shaker's own Step, which works out one offset for a preset, not the
        // fixture's frame step.
        const Vec3 o = shaker->Step(*preset, 0.02f, 0.0f);
        // An amplitude of 2 spans the range from -1 to 1 on each axis. The values are random, so
        // 50 draws test the bounds and not a particular result.
        EXPECT_LE(std::fabs(o.x), 1.0f);
        EXPECT_LE(std::fabs(o.y), 1.0f);
        EXPECT_LE(std::fabs(o.z), 1.0f);
    }
}

}  // namespace

namespace {

class ShippedCameraRigTest : public zarn::test::EngineTest {};

TEST_F(ShippedCameraRigTest, TheCharacterTemplateCarriesTheLookMotionAndShakeWithTheirContent) {
    Zarn::Content::RegisterAll(world());
    engine::GameObject* character = world().resources().Instantiate("Realistic_Player1");
    ASSERT_NE(character, nullptr);
    auto* references = character->GetComponent<kx_PlayerReferences>();
    ASSERT_NE(references, nullptr);
    // The references hold base types, so the cast gives null both for an empty reference and for a
    // component of another type, and the assertions below catch either.
    auto* motion = dynamic_cast<kx_CameraMotion*>(references->cameraMotion.Get());
    auto* shaker = dynamic_cast<kx_CameraShaker*>(references->cameraShaker.Get());
    ASSERT_NE(motion, nullptr);
    ASSERT_NE(shaker, nullptr);
    ASSERT_NE(motion->motionSettings, nullptr);
    EXPECT_FLOAT_EQ(motion->motionSettings->DownAmount, 8.0f);
    // The camera sits below the shaker, which sits below the motion pivot.
    EXPECT_EQ(references->playerCamera->transform()->parent(), shaker->transform());
    // Each effect turns its own transform, so dip, shake and look add up down the chain without
    // overwriting each other.
    EXPECT_EQ(shaker->transform()->parent(), motion->transform());
    EXPECT_NE(references->playerCamera->GetComponent<kx_CameraIdentity>(), nullptr);
    auto* health = character->GetComponent<kx_PlayerHealthManager>();
    ASSERT_NE(health->damageShakerPresent, nullptr);
    EXPECT_EQ(world().resources().Load<ShakerPresent>(Zarn::Core::Motion::kFireShakePreset)->shakeMethod,
              ShakeMethod::RandomSet);
    // The configured settings, unlike the ones built by hand above, should carry the five-frame
    // window, which keeps four samples.
    auto settings = Zarn::Internal::Scriptables::MouseLookSettings::Configured();
    EXPECT_FLOAT_EQ(settings->framesOfSmoothing, 5.0f);
    // Content that is missing or of the wrong type shows up as a warning, so checking the log last
    // covers the loads made by the whole test.
    EXPECT_FALSE(log().ContainsWarning("was not found"));
    EXPECT_FALSE(log().ContainsWarning("wrong type"));
}

}  // namespace
