// kx_Gun: the local player's first-person weapon: fire input, fire modes, shots and pooled bullets.
#pragma once

#include <functional>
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
namespace engine {
class Renderer;
}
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
    // Shown while the weapon is drawn and while a grenade reloads (the round in a launcher's tube).
    std::vector<engine::Ref<engine::GameObject>> OnAmmoLauncher;
    // Told when SetWeaponRendersActive shows or hides the weapon.
    std::function<void(bool)> onWeaponRendersActive;

    // ---- lifecycle ----
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // One-time set-up (references, magazine and reserve, fire-mode correction); runs when the
    // weapon first wakes, and the slot manager calls it for every equipped weapon.
    void Initialized();
    // Magazine full again; the reserve back to its start unless keepReserve (under Bullets).
    void Setup(bool keepReserve);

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

    // ---- ammunition, reload, aiming (kx_GunAmmunition.cpp) ----
    // Starts the reload sequence after `delay` seconds; ignored while reloading or put away.
    virtual void Reload(float delay);
    // The magazine is not full, the reserve is not empty, the player is not running and no reload runs.
    virtual bool CanReload();
    void CheckBullets(float delay);
    void FillMagazine();
    // One shell of a split reload.
    void AddBullet(int count);
    void FinishReload();
    void PlayReloadAudio(int phase);
    // The reload length the body animation plays over.
    float GetReloadTime();
    // Only shotguns and sniper rifles may load shell by shell; every other type reloads a magazine.
    static bool ReloadsByMagazine(GunType type) {
        return type != GunType::Shotgun && type != GunType::Sniper;
    }
    // The ammunition-pick-up answer: forGunID -1 means any weapon. False when the pick-up does not fit.
    bool OnPickUpAmmo(int bullets, int projectiles, int forGunID);
    void SetInifinityAmmo(bool infinity);
    // Puts the weapon away before a switch; returns the take-out animation's length.
    float DisableWeapon(bool keepSequences);
    void SetToAim();
    void SetWeaponRendersActive(bool active);
    bool CanBeTaken() const;
    bool IsOutOfAmmo() const;
    int GetCompactClips() const;
    bool CanAiming();
    void SetCanAiming(bool enabled) { aimEnabled_ = enabled; }
    void UpdateUI();
    engine::Vec3 GetDefaultPosition() const { return defaultPosition_; }
    AmmunitionType ammoType() const { return ammoType_; }
    bool reloadInterrupted() const { return reloadInterrupted_; }
    bool IsInitialized() const { return initialized_; }

    // ---- knife and grenade (kx_GunMelee.cpp) ----
    bool ThrowByAnimation = false;
    // One knife strike; returns the attack animation's length (0 without one).
    float KnifeAttack(bool quick);
    // The quick-knife key: one strike, then `done` and the knife is put away.
    void QuickMelee(std::function<void()> done);
    // fastFire is the quick-grenade key's throw.
    void GrenadeThrow(bool fastFire);
    // The release of a grenade (an animation event calls it with useDelay false).
    void StartThrowGrenade(bool fastFire, bool useDelay);
    // The quick-grenade key: one throw, a reserve grenade into the hand once it has left, then `done`.
    void FastGrenadeFire(std::function<void()> done);
    bool knifeAttacking() const { return knifeAttacking_; }
    bool throwing() const { return throwing_; }
    engine::GameObject* lastGrenade() const { return lastGrenade_.Get(); }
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
    bool OnAmmoPickedUp(int bullets, int projectiles, int forGunID) {
        return OnPickUpAmmo(bullets, projectiles, forGunID);
    }
    void OnTakeInComplete();
    engine::Coroutine ReloadSequence(float delay);
    engine::Coroutine ReloadSounds();
    engine::Coroutine TakeIn(float delay);
    void PlayOnWeaponAudio(const std::shared_ptr<engine::AudioClip>& clip);
    void SetHeadReload(int value);
    void ShowAmmoLauncher(bool show);
    void CollectRenders();
    void UpdateAimPose();
    void UpdateWeaponState();
    void UpdateSpread();
    bool IsCrouching();
    engine::Coroutine KnifeAttackFlags();
    engine::Coroutine QuickMeleeSequence(std::function<void()> done);
    engine::Coroutine ThrowGrenade(bool fastFire, bool useDelay);
    engine::Coroutine FastGrenadeSequence(std::function<void()> done);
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
    bool reloadInterrupted_ = false;
    engine::Vec3 defaultPosition_;
    engine::Quat defaultRotation_ = engine::Quat::Identity();
    engine::CoroutineHandle reloadSequence_;
    std::vector<engine::Ref<engine::Renderer>> weaponRenders_;
    bool rendersCollected_ = false;
    bool knifeAttacking_ = false;
    bool throwing_ = false;
    bool grenadeReleased_ = false;
    engine::Ref<engine::GameObject> lastGrenade_;
};
