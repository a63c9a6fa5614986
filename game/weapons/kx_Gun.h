// kx_Gun: the local player's first-person weapon: fire input, fire modes, shots and pooled bullets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/weapons/ShotParams.h"
#include "game/weapons/kx_GunBase.h"
#include "game/weapons/kx_WeaponAnimationBase.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class kx_CustomGunBase;
class kx_GunManagerBase;
class kx_PlayerReferences;
class kx_WeaponFXBase;

// Where a bullet starts, which way it faces and what it is aimed at.
struct BulletPlacement {
    engine::Vec3 Position;
    engine::Quat Rotation;
    engine::Vec3 AimPoint;
};

// Only the local player's weapons run this logic; replicated shots arrive through the network gun.
// All times are scaled game time.
class kx_Gun : public kx_GunBase {
public:
    // ---- editor data ----
    engine::Ref<kx_CustomGunBase> customWeapon;
    float CrossHairScale = 8;
    BulletInstanceMethod bulletInstanceMethod = BulletInstanceMethod::Pooled;
    std::string BulletName = "bullet";  // object-pool key of the bullet
    std::string bulletPrefab;           // template names
    std::string grenade;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    engine::Ref<engine::Transform> muzzlePoint;
    engine::Ref<kx_WeaponFXBase> weaponFX;
    engine::Ref<engine::ParticleSystem> shell;
    engine::Vec3 AimPosition = engine::Vec3::Zero();
    engine::Vec3 aimRotation = engine::Vec3::Zero();
    bool useSmooth = true;
    float AimSmooth = 0;
    EventHub::ShakerPtr shakerPresent;
    float aimZoom = 50;
    bool CanAuto = true, CanSemi = true, CanSingle = true;
    int pelletsPerShot = 10;
    float delayForSecondFireSound = 0.45f;
    int roundsPerBurst = 3;
    float lagBetweenBurst = 0.5f;
    int impactForce = 50;
    float bulletSpeed = 200;
    float bulletDropFactor = 1;
    bool AutoReload = true;
    bool m_AllowQuickFire = true;
    ReloadPer reloadPer = ReloadPer::Bullet;
    int bulletsPerClip = 50;
    int numberOfClips = 5;
    int maxNumberOfClips = 10;
    float DelayFire = 0.85f;
    float delayFireOnSprinting = 0.12f;
    engine::Vec2 spreadMinMax{1, 3};  // x: minimum, y: maximum
    float spreadAimMultiplier = 0.5f;
    float spreadPerSecond = 0.2f;
    float spread = 0;
    float decreaseSpreadPerSec = 0.5f;
    bool isReloading = false;
    float RecoilAmount = 5;
    float RecoilSpeed = 2;
    bool SoundReloadByAnim = false;
    std::shared_ptr<engine::AudioClip> TakeSound, FireSound, DryFireSound, ReloadSound, ReloadSound2,
        ReloadSound3;
    engine::Ref<engine::AudioSource> DelaySource;
    int extraDamage = 0;
    int extraBullets = 0;
    bool canBeTakenWhenIsEmpty = true;
    // The shot record refilled for every bullet; each bullet keeps its own copy.
    ShotParams BulletSettings;
    PlayerFPState FPState = PlayerFPState::Idle;

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // One-time set-up (references, magazine, fire-mode correction); runs on the first enable.
    void Initialized();

    // ---- fire ----
    FireType GetFireType() override;
    bool CanFire();
    bool FireRatePassed();
    bool AllowQuickFire();
    // Dispatches one fire request by the current fire mode.
    void FireWeapon(bool automatic);
    void OnFireCommons();
    void Kick();
    void PlayFX();
    void PlayFireAudio();
    void PlayEmptyFireSound();
    void BuildBulletData();
    BulletPlacement GetBulletPosition();
    // The touch fire button went down (presses only; releases are ignored).
    void OnTouchFireClick();
    void OnTouchReload();
    // The fire-mode switch of automatic, burst and single weapons.
    void SwitchFireMode();
    void OverrideMuzzlePoint(engine::Transform* muzzle);
    void ResetDefaultMuzzlePoint();

    // The reload sequence; the ammunition logic drives it. Here: refused while one runs.
    virtual void Reload(float delay);
    virtual bool CanReload();
    bool CanAiming() const { return aimEnabled_; }
    void SetCanAiming(bool enabled) { aimEnabled_ = enabled; }
    void SetCanFire(bool enabled) { fireEnabled_ = enabled; }
    bool fireEnabled() const { return fireEnabled_; }

    // ---- modifiers: each getter is base + modifier, each setter writes the modifier ----
    int Damage() { return Info().Damage + extraDamage; }
    void SetDamage(int value) { extraDamage = value; }
    int BulletsPerMagazine() const { return bulletsPerClip + extraBullets; }
    void SetBulletsPerMagazine(int value) { extraBullets = value; }
    float WeaponWeight() { return Info().Weight + weightModifier_; }
    void SetWeaponWeight(float value) { weightModifier_ = value; }
    float WeaponRecoil() const { return RecoilAmount + recoilModifier_; }
    void SetWeaponRecoil(float value) { recoilModifier_ = value; }
    float AimSpeed() const { return AimSmooth + aimSpeedModifier_; }
    void SetAimSpeed(float value) { aimSpeedModifier_ = value; }
    float ReloadTime() { return Info().ReloadTime + reloadTimeModifier_; }
    void SetReloadTime(float value) { reloadTimeModifier_ = value; }
    float BulletSpeed() const { return bulletSpeed + bulletSpeedModifier_; }
    void SetBulletSpeed(float value) { bulletSpeedModifier_ = value; }
    int Range() { return Info().Range + rangeModifier_; }
    void SetRange(int value) { rangeModifier_ = value; }
    float Zoom() const { return aimZoom + zoomModifier_; }
    void SetZoom(float value) { zoomModifier_ = value; }
    float MaxSpread() const { return maxSpreadOffset_; }
    void SetMaxSpread(float value) { maxSpreadOffset_ = value; }
    GunType OriginalWeaponType() { return Info().Type; }
    // None until first read, then Info().Type.
    GunType WeaponType();
    void SetWeaponType(GunType type) { currentFireMode_ = type; }
    int RemainingClips() const { return remainingClips_; }
    void SetRemainingClips(int value) { remainingClips_ = value; }
    float nextFireTime() const { return nextFireTime_; }
    void SetnextFireTime(float value) { nextFireTime_ = value; }
    bool HaveInfinityAmmo() const { return infiniteAmmo_; }
    void SetHaveInfinityAmmo(bool on) { infiniteAmmo_ = on; }
    // Stores the first-seen FireSound; a null clip brings it back.
    void SetFireAudioClip(std::shared_ptr<engine::AudioClip> clip);
    bool bursting() const { return bursting_; }
    bool sprintFirePending() const { return sprintFirePending_; }
    engine::GameObject* lastBullet() const { return lastBullet_.Get(); }

    kx_PlayerReferences* playerReferences();
    kx_WeaponAnimationBase* weaponAnimation();
    kx_GunManagerBase* gunManager();

private:
    void OnRoundFinished();
    void FireInputUpdate();
    void UpdateFiringFlag();
    bool IsGameStarted();
    bool SprintTestPasses();
    bool IsRunning();
    // The sprint delay: tap = true for the touch tap, false for the held automatic fire.
    void FireRequest(bool tap);
    engine::Coroutine SprintDelayedFire(bool tap);
    void CatchUpFireClock();
    void SingleShot();
    void ShotgunShot();
    void SniperShot();
    engine::Coroutine BurstSequence();
    engine::Coroutine TwoPartFireSound();
    void SpawnBullet();
    void ReplicateShot(GunType type, const engine::Vec3& aimPoint, const engine::Vec3& deviation);
    float PlayFireAnimation(WeaponAnimationFlags flags);
    engine::Camera* PlayerCamera();

    int remainingClips_ = 5;
    float weightModifier_ = 0, recoilModifier_ = 0, aimSpeedModifier_ = 0, reloadTimeModifier_ = 0,
          bulletSpeedModifier_ = 0;
    int rangeModifier_ = 0;
    float nextFireTime_ = 0;
    bool infiniteAmmo_ = false;
    bool updateEnabled_ = true;
    AmmunitionType ammoType_ = AmmunitionType::Bullets;
    bool initialized_ = false;
    engine::Vec2 baseSpreadMinMax_{1, 3};
    engine::Ref<engine::Transform> defaultMuzzlePoint_;
    bool lastAimState_ = false;
    float zoomModifier_ = 0, maxSpreadOffset_ = 0;
    engine::Ref<engine::GameObject> lastBullet_;
    bool bursting_ = false;
    std::shared_ptr<engine::AudioClip> originalFireSound_;
    bool originalFireSoundKept_ = false;
    float lastFireRequestTime_ = -1e9f;
    bool sprintFirePending_ = false;
    bool fireEnabled_ = true;
    bool aimEnabled_ = true;
    GunType currentFireMode_ = GunType::None;
    long long lastShotFrame_ = -1;
    engine::Ref<engine::AudioSource> weaponAudio_;
    engine::Ref<engine::AudioSource> fireAudio_;
    engine::Ref<kx_PlayerReferences> playerReferences_;
    engine::Ref<kx_WeaponAnimationBase> weaponAnimation_;
    engine::Ref<kx_GunManagerBase> gunManager_;
};
