// kx_WeaponAnimation: the first-person animations of one weapon on the state-machine animator or the
// legacy clip player, their lengths, the split reload and the handlers of the clips' events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/weapons/kx_WeaponAnimationBase.h"

namespace engine {
class AnimationClip;
class Animation;
class Animator;
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine
class kx_Gun;
class kx_GunManagerBase;

enum class AnimationType { Animation = 0, Animator = 1 };
enum class FireBlendMethod { FireRate = 0, FireSpeed = 1, FireRateCrossFade = 2, FireSpeedCrossFade = 3 };

// The animator's vocabulary: what the code plays and sets; a weapon's controller content provides them.
namespace Zarn::WeaponAnimationNames {
inline constexpr std::string_view Draw = "Draw";
inline constexpr std::string_view Hide = "Hide";
inline constexpr std::string_view Fire = "Fire";
inline constexpr std::string_view AimFire = "AimFire";
inline constexpr std::string_view QuickFire = "QuickFire";
inline constexpr std::string_view Reload = "Reload";
inline constexpr std::string_view StartReload = "StartReload";
inline constexpr std::string_view Insert = "Insert";
inline constexpr std::string_view EndReload = "EndReload";
inline constexpr std::string_view Run = "Run";
inline constexpr std::string_view FireSpeed = "FireSpeed";
inline constexpr std::string_view DrawSpeed = "DrawSpeed";
inline constexpr std::string_view HideSpeed = "HideSpeed";
inline constexpr std::string_view ReloadSpeed = "ReloadSpeed";
inline constexpr std::string_view Speed = "Speed";
inline constexpr std::string_view PlayerState = "PlayerState";
inline constexpr std::string_view HeadShake = "shake-small";
}  // namespace Zarn::WeaponAnimationNames

// Every play operation answers the length of what it started; a missing clip answers 0 so the weapon
// goes on without waiting.
class kx_WeaponAnimation : public kx_WeaponAnimationBase {
public:
    // ---- editor data ----
    AnimationType m_AnimationType = AnimationType::Animation;
    FireBlendMethod fireBlendMethod = FireBlendMethod::FireSpeed;
    std::shared_ptr<engine::AnimationClip> DrawName, TakeOut, SoloFireClip;
    std::vector<std::shared_ptr<engine::AnimationClip>> FireAnimations;
    std::shared_ptr<engine::AnimationClip> FireAimAnimation, ReloadName, IdleClip;
    float FireSpeed = 1, DrawSpeed = 1, HideSpeed = 1;
    std::shared_ptr<engine::AnimationClip> StartReloadAnim, InsertAnim, AfterReloadAnim;
    float InsertSpeed = 1;
    std::shared_ptr<engine::AnimationClip> QuickFireAnim;
    std::vector<engine::Ref<engine::ParticleSystem>> Particles;
    float ParticleRate = 5;
    bool HasParticles = false;
    bool AnimatedMovements = false;
    bool DrawAfterFire = false;
    std::shared_ptr<engine::AudioClip> Reload_1, Reload_2, Reload_3, m_Fire;

    void Awake() override;
    void OnEnable() override;

    kx_Gun* ParentGun();
    void SetParentGun(kx_Gun* gun);

    // ---- the weapon's contract ----
    float PlayFire(WeaponAnimationFlags flags) override;
    void PlayReload(float time, const std::vector<float>& data, WeaponAnimationFlags flags) override;
    float PlayTakeIn() override { return DrawWeapon(); }
    float PlayTakeOut() override { return HideWeapon(); }
    void CancelAnimation(WeaponAnimationType type) override;
    float GetAnimationDuration(WeaponAnimationType type, const std::vector<float>& data = {}) override;
    float GetFireLenght() const;

    float Fire();
    float AimFire();
    float KnifeAnimation(bool quick);
    float GrenadeThrowAnimation(bool quick);
    float DrawWeapon();
    float HideWeapon();
    void Reload(float time);
    // The walk and run blend from the player's movement (only with AnimatedMovements).
    void OnMovement(PlayerState state);

    // ---- clip event handlers ----
    void PlayParticle(int index);
    void StopParticle(int index);
    void FireAudio();
    void ReloadSound(int phase);
    void PlayHeadAnimation(const std::string& name);
    void PlayHeadShake();
    void ThrowProjectile();

    bool reloadCancelled() const { return cancelReload_; }
    GunType weaponType() const { return weaponType_; }

private:
    engine::Animator* animator();
    engine::Animation* legacy();
    // Plays the clip on the clip player (added as a state on first use); false without clip or player.
    bool PlayLegacy(const std::shared_ptr<engine::AnimationClip>& clip, float speed, bool crossFade,
                    float fade = 0.0f, bool loop = false);
    float FireWithState(std::string_view state, float offset,
                        const std::shared_ptr<engine::AnimationClip>& clip);
    float FireStateSpeed();
    engine::Coroutine SplitReload(int shells);
    engine::Coroutine QuickThrow();
    engine::Coroutine DrawLater(float delay);

    engine::Ref<kx_Gun> parentGun_;
    engine::Ref<kx_GunManagerBase> gunManager_;
    engine::Ref<engine::AudioSource> audio_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Animation> legacy_;
    GunType weaponType_ = GunType::Machinegun;
    bool cancelReload_ = false;
};
