// FakeController: a first-person controller stand-in that reports the velocity, ground contact and
// state speed a test gives it, and does nothing else.
#pragma once

#include "engine/Math.h"
#include "game/player/kx_FirstPersonControllerBase.h"

namespace zarn::test {

class FakeController : public kx_FirstPersonControllerBase {
public:
    engine::Vec3 velocity = engine::Vec3::Zero();
    bool grounded = true;
    float speedOnState = 0.0f;  // what GetSpeedOnState answers for every state
    engine::Vec3 Velocity() override { return velocity; }
    void SetVelocity(const engine::Vec3& v) override { velocity = v; }
    float VelocityMagnitude() override { return velocity.Magnitude(); }
    void SetVelocityMagnitude(float) override {}
    bool isControlable() override { return true; }
    void SetisControlable(bool) override {}
    bool isGrounded() override { return grounded; }
    void DoJump() override {}
    void DoSlide() override {}
    void DoDrop() override {}
    void DoGliding() override {}
    void Stop() override {}
    void PlatformJump(float) override {}
    void UpdateMouseLook() override {}
    void PlayFootStepSound() override {}
    Zarn::PlayerController::MouseLookBase* GetMouseLook() override { return nullptr; }
    kx_Footstep* GetFootStep() override { return nullptr; }
    float GetSpeedOnState(PlayerState, bool) override { return speedOnState; }
    float GetCurrentSpeed() override { return 0; }
    PlayerRunToAimBehave GetRunToAimBehave() override { return PlayerRunToAimBehave::BlockAim; }
    float GetHeadBobMagnitudes(bool) override { return 0; }
    float GetSprintFov() override { return 0; }
};

}  // namespace zarn::test
