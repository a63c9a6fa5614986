// kx_FirstPersonControllerBase: the contract of the local character's movement controller.
#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_Behaviour.h"

class kx_Footstep;
namespace Zarn::PlayerController {
class MouseLookBase;
class kx_FirstPersonController;
}  // namespace Zarn::PlayerController

// What aiming does while running; the controller only stores it for the weapon code.
enum class PlayerRunToAimBehave : std::int32_t { BlockAim = 0, StopRunning = 1, AimWhileRunning = 2 };

// Stays at the top level: the character references hub declares it there.
class kx_FirstPersonControllerBase : public Zarn::Internal::kx_Behaviour {
public:
    PlayerState State() const { return state_; }
    void SetState(PlayerState state) { state_ = state; }

    // The concrete controller on the same object, fetched on first use and kept.
    Zarn::PlayerController::kx_FirstPersonController* ZarnController();

    virtual engine::Vec3 Velocity() = 0;
    virtual void SetVelocity(const engine::Vec3& velocity) = 0;
    virtual float VelocityMagnitude() = 0;
    virtual void SetVelocityMagnitude(float magnitude) = 0;
    virtual bool isControlable() = 0;
    virtual void SetisControlable(bool controlable) = 0;
    virtual bool isGrounded() = 0;
    virtual void DoJump() = 0;
    virtual void DoSlide() = 0;
    virtual void DoDrop() = 0;
    virtual void DoGliding() = 0;
    virtual void Stop() = 0;
    virtual void PlatformJump(float force) = 0;
    virtual void UpdateMouseLook() = 0;
    virtual void PlayFootStepSound() = 0;
    virtual Zarn::PlayerController::MouseLookBase* GetMouseLook() = 0;
    virtual kx_Footstep* GetFootStep() = 0;
    virtual float GetSpeedOnState(PlayerState state, bool includeWeaponWeight) = 0;
    virtual float GetCurrentSpeed() = 0;
    virtual PlayerRunToAimBehave GetRunToAimBehave() = 0;
    virtual float GetHeadBobMagnitudes(bool vertical) = 0;
    virtual float GetSprintFov() = 0;

private:
    PlayerState state_ = PlayerState::Idle;
    engine::Ref<Zarn::PlayerController::kx_FirstPersonController> zarnController_;
};
