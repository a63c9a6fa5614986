// kx_PlayerAnimationsBase: the contract of a character's third-person body animation.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_Behaviour.h"

class kx_NetworkGunBase;

// The operations that take a third-person weapon model join with that model's class.
class kx_PlayerAnimationsBase : public Zarn::Internal::kx_Behaviour {
public:
    // Editor data: the body's animator.
    engine::Ref<engine::Animator> m_animator;

    engine::Animator* Animator() const { return m_animator.Get(); }
    void SetAnimator(engine::Animator* animator) { m_animator.Reset(animator); }
    PlayerState BodyState() const { return bodyState_; }
    void SetBodyState(PlayerState state) { bodyState_ = state; }
    PlayerFPState FPState() const { return fpState_; }
    void SetFPState(PlayerFPState state) { fpState_ = state; }
    bool IsGrounded() const { return isGrounded_; }
    void SetIsGrounded(bool grounded) { isGrounded_ = grounded; }
    const engine::Vec3& Velocity() const { return velocity_; }
    void SetVelocity(const engine::Vec3& velocity) { velocity_ = velocity; }
    const engine::Vec3& LocalVelocity() const { return localVelocity_; }
    void SetLocalVelocity(const engine::Vec3& velocity) { localVelocity_ = velocity; }

    virtual void PlayFireAnimation(GunType gunType) = 0;
    virtual void UpdateAnimatorParameters() = 0;
    virtual void OnGetHit() = 0;
    virtual void BlockWeapons(int blockState) = 0;
    // The third-person weapon model the body holds now, and its type; a body without weapon poses
    // ignores it.
    virtual void SetNetworkGun(GunType /*gunType*/, kx_NetworkGunBase* /*gun*/) {}

private:
    PlayerState bodyState_ = PlayerState::Idle;
    PlayerFPState fpState_ = PlayerFPState::Idle;
    bool isGrounded_ = false;
    engine::Vec3 velocity_ = engine::Vec3::Zero();
    engine::Vec3 localVelocity_ = engine::Vec3::Zero();
};
