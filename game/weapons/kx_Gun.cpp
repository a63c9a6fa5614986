// kx_Gun: fire input, the fire modes and the sprint delay, shots, bullet data and placement, effects.
#include "game/weapons/kx_Gun.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameUtility.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/hud/kx_EquippedWeaponUIBase.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/player/kx_PlayerSettings.h"
#include "game/settings/GameInput.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "game/weapons/kx_CustomGunBase.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_ProjectileBase.h"
#include "game/weapons/kx_RecoilBase.h"
#include "game/weapons/kx_WeaponFXBase.h"

namespace {
constexpr std::string_view kShakeKey = "fpweapon";
constexpr std::string_view kSniperHeadState = "Sniper";
// Reach of the check ahead of the bullet's start in GetBulletPosition. A surface nearer than this
// moves the start from the muzzle to the camera.
constexpr float kPlacementNearDistance = 5.0f;
constexpr float kAimPointDistance = 100.0f;
constexpr float kAimedRayDistance = 500.0f;
// Seconds passed to Reload by the key, the touch button, automatic, pistol and burst fire. The
// shotgun and sniper paths work out a longer delay instead.
constexpr float kReloadDelay = 0.2f;

float Now() {
    return engine::Time::time();
}

// Layers that the placement rays of GetBulletPosition can hit. Without the settings object the
// physics defaults stand in, so shots still get placed.
std::uint32_t PlacementMask() {
    auto* settings = kx_GameData::TagsAndLayerSettings();
    return settings ? settings->LocalPlayerHitableLayers : engine::Physics::DefaultRaycastLayers;
}
}  // namespace

void kx_Gun::Awake() {
    kx_GunBase::Awake();
    Initialized();
}

// Drawing: the weapon fires only once its take-in has completed.
void kx_Gun::OnEnable() {
    // These two subscriptions come before the initialized_ check, so they are made even when the
    // rest of the draw is skipped. OnDisable removes them in either case.
    kx_TouchHelper::OnFireClick().Add(this, &kx_Gun::OnTouchFireClick);
    kx_TouchHelper::OnReload().Add(this, &kx_Gun::OnTouchReload);
    if (!initialized_) return;
    kx_GunBase::OnEnable();
    PlayOnWeaponAudio(TakeSound);
    sprintFirePending_ = false;
    fireEnabled_ = false;
    UpdateUI();
    kx_WeaponAnimationBase* animation = weaponAnimation();
    const float takeIn = animation ? animation->PlayTakeIn() : 0.0f;
    // A missing animation, or one of zero length, completes the draw within this call, so the
    // weapon does not wait for a sequence.
    if (takeIn > 0.0f)
        StartCoroutine(TakeIn(takeIn));
    else
        OnTakeInComplete();
    EventHub::AmmoPickedUp().Add(this, &kx_Gun::OnAmmoPickedUp);
    EventHub::RoundFinished().Add(this, &kx_Gun::OnRoundFinished);
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->SetupCrosshairForWeapon(this);
    if (kx_EquippedWeaponUIBase* hud = kx_EquippedWeaponUIBase::Instance()) hud->SetFireType(GetFireType());
    if (kx_PlayerReferences* references = playerReferences()) {
        if (auto* settings = dynamic_cast<kx_PlayerSettings*>(references->playerSettings.Get())) {
            CollectRenders();
            std::vector<engine::Renderer*> renders;
            for (const auto& r : weaponRenders_)
                if (r) renders.push_back(r.Get());
            settings->DoSpawnWeaponRenderEffect(renders);
        }
    }
    ShowAmmoLauncher(true);
}

void kx_Gun::OnDisable() {
    kx_TouchHelper::OnFireClick().Remove(this, &kx_Gun::OnTouchFireClick);
    kx_TouchHelper::OnReload().Remove(this, &kx_Gun::OnTouchReload);
    EventHub::AmmoPickedUp().Remove(this, &kx_Gun::OnAmmoPickedUp);
    EventHub::RoundFinished().Remove(this, &kx_Gun::OnRoundFinished);
    // The engine stops this weapon's sequences with it: a cut-off burst, sprint shot or reload never
    // completes; an interrupted reload is finished at the next draw without paying again.
    if (isReloading) {
        reloadInterrupted_ = true;
        isReloading = false;
    }
    isFiring = false;
    isAiming = false;
    lastAimState_ = false;
    knifeAttacking_ = false;
    throwing_ = false;
    // BurstSequence and SprintDelayedFire clear these flags themselves, but only if they get to
    // run on. Left set after the sequences stop, bursting_ would refuse new bursts and
    // sprintFirePending_ would make FireRequest return early at the next draw.
    bursting_ = false;
    sprintFirePending_ = false;
    ResetDefaultMuzzlePoint();
    kx_GunBase::OnDisable();
}

void kx_Gun::OnRoundFinished() {
    // Stops OnUpdate and the touch fire handler. The flag is not read by the sequences here, so a
    // burst already under way still fires its remaining rounds.
    updateEnabled_ = false;
}

// Safe to repeat: after the first run it only matches the fire source's volume to the weapon's own
// source again, leaving ammunition and fire mode alone.
void kx_Gun::Initialized() {
    if (initialized_) {
        if (weaponAudio_ && fireAudio_) fireAudio_->SetVolume(weaponAudio_->volume());
        return;
    }
    if (!fireAudio_) {
        if (kx_GunManagerBase* manager = gunManager()) fireAudio_.Reset(manager->GetFireAudioSource());
    }
    weaponAudio_.Reset(gameObject()->GetComponent<engine::AudioSource>());
    if (weaponAudio_ && fireAudio_) fireAudio_->SetVolume(weaponAudio_->volume());
    baseSpreadMinMax_ = spreadMinMax;
    if (kx_GameData* data = kx_GameData::Instance()) ammoType_ = data->AmmoType;
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->SetBlock(false);
    // Setup needs ammoType_, which decides whether the reserve is counted in clips or rounds, so
    // the game data is read first. The custom weapon is then initialised with the magazine already
    // filled.
    Setup(false);
    if (kx_CustomGunBase* custom = customWeapon.Get()) custom->Initialitate(this);
    initialized_ = true;
}

void kx_Gun::Setup(bool keepReserve) {
    SetbulletsLeft(BulletsPerMagazine());
    // The reserve is a number of clips in one scheme and of single rounds in the other. With 5
    // clips of 50, it starts at 5 or at 250. keepReserve has an effect only in the second scheme.
    if (ammoType_ == AmmunitionType::Clips)
        remainingClips_ = numberOfClips;
    else if (!keepReserve)
        remainingClips_ = numberOfClips * BulletsPerMagazine();
    const GunType type = WeaponType();
    if (ReloadsByMagazine(type)) reloadPer = ReloadPer::Magazine;
    // The rest pose is whatever local pose the weapon has at this moment, so Setup must run while
    // the weapon is not displaced by aiming or animation.
    defaultPosition_ = transform()->localPosition();
    defaultRotation_ = transform()->localRotation();
    aimEnabled_ = true;
    // A mode the weapon may not use moves to one it may; with no alternative it stays.
    if (type == GunType::Machinegun && !CanAuto) {
        if (CanSemi)
            currentFireMode_ = GunType::Burst;
        else if (CanSingle)
            currentFireMode_ = GunType::Pistol;
    } else if (type == GunType::Pistol && !CanSingle) {
        if (CanSemi)
            currentFireMode_ = GunType::Burst;
        else if (CanAuto)
            currentFireMode_ = GunType::Machinegun;
    } else if (type == GunType::Burst && !CanSemi) {
        if (CanAuto)
            currentFireMode_ = GunType::Machinegun;
        else if (CanSingle)
            currentFireMode_ = GunType::Pistol;
    }
}

kx_PlayerReferences* kx_Gun::playerReferences() {
    // Looked up on first use and kept. While the lookup finds nothing it is repeated at each call,
    // so callers must still test for null.
    if (!playerReferences_)
        playerReferences_.Reset(gameObject()->GetComponentInParent<kx_PlayerReferences>(true));
    return playerReferences_.Get();
}

kx_WeaponAnimationBase* kx_Gun::weaponAnimation() {
    if (!weaponAnimation_)
        weaponAnimation_.Reset(gameObject()->GetComponentInChildren<kx_WeaponAnimationBase>(true));
    return weaponAnimation_.Get();
}

kx_GunManagerBase* kx_Gun::gunManager() {
    if (!gunManager_) gunManager_.Reset(gameObject()->GetComponentInParent<kx_GunManagerBase>(true));
    return gunManager_.Get();
}

engine::Camera* kx_Gun::PlayerCamera() {
    kx_PlayerReferences* references = playerReferences();
    return references ? references->playerCamera.Get() : nullptr;
}

GunType kx_Gun::WeaponType() {
    // None means that no mode has been chosen yet. Reading it through this method fixes it to the
    // weapon's configured type, after which Setup and SwitchFireMode may move it.
    if (currentFireMode_ == GunType::None) currentFireMode_ = Info().Type;
    return currentFireMode_;
}

FireType kx_Gun::GetFireType() {
    switch (WeaponType()) {
        case GunType::Machinegun:
            return FireType::Auto;
        case GunType::Burst:
            return FireType::Semi;
        case GunType::Knife:
            return FireType::Undefined;
        default:
            return FireType::Single;
    }
}

bool kx_Gun::CanFire() {
    return bulletsLeft() > 0 && fireEnabled_ && !isReloading && SprintTestPasses();
}

bool kx_Gun::FireRatePassed() {
    // nextFireTime_ is already the moment the next shot is due, so this waits one more interval
    // beyond it. With a FireRate of 0.1 and a shot due at 10.11, it turns true after 10.21.
    return Now() - nextFireTime_ > Info().FireRate;
}

bool kx_Gun::AllowQuickFire() {
    return m_AllowQuickFire && bulletsLeft() > 0 && FireRatePassed();
}

bool kx_Gun::IsGameStarted() {
    kx_GunManagerBase* manager = gunManager();
    return manager && manager->isGameStarted();
}

bool kx_Gun::IsRunning() {
    kx_PlayerReferences* references = playerReferences();
    kx_FirstPersonControllerBase* controller = references ? references->firstPersonController.Get() : nullptr;
    return controller && controller->State() == PlayerState::Running;
}

bool kx_Gun::SprintTestPasses() {
    kx_GameData* data = kx_GameData::Instance();
    // Without game data, firing while running counts as forbidden. Without a controller, IsRunning
    // is false and the test passes.
    return (data && data->CanFireWhileRunning) || !IsRunning();
}

void kx_Gun::OnUpdate() {
    if (!updateEnabled_) return;
    // Input goes first: a shot fired here stamps lastShotFrame_ before UpdateFiringFlag looks at
    // it, and the aim state is settled before the pose and the spread are updated.
    FireInputUpdate();
    UpdateFiringFlag();
    UpdateAimPose();
    UpdateWeaponState();
    UpdateSpread();
}

void kx_Gun::FireInputUpdate() {
    kx_GameData* data = kx_GameData::Instance();
    if ((data && data->isChating) || !IsGameStarted()) return;
    kx_TouchHelper* touch = kx_TouchHelper::Instance();
    const GunType type = WeaponType();

    // Only automatic fire is polled while the button is held. This asks for a shot each frame, and
    // the clock test in SingleShot turns those requests into the weapon's rate. The other modes
    // fire from OnTouchFireClick.
    if (type == GunType::Machinegun && touch && touch->FireDown() && bulletsLeft() > 0 && fireEnabled_ &&
        !isReloading && SprintTestPasses())
        FireRequest(false);

    // Only these two types may load shell by shell, so pressing fire can break off their reload,
    // provided there is at least one round to shoot.
    if (GameInput::Fire(PressType::Down) && (type == GunType::Sniper || type == GunType::Shotgun) &&
        isReloading && bulletsLeft() > 0) {
        if (kx_WeaponAnimationBase* animation = weaponAnimation())
            animation->CancelAnimation(WeaponAnimationType::Reload);
    }

    isAiming = touch && touch->isAim() && CanAiming();
    if (GameUtility::IsCursorLocked()) {
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnAim(isAiming);
    }
    // The event is raised on changes only, not on each frame spent aiming.
    if (isAiming != lastAimState_) {
        lastAimState_ = isAiming;
        EventHub::RaiseLocalAimChanged(isAiming);
    }

    if (GameInput::Reload(PressType::Down) && CanReload()) Reload(kReloadDelay);

    if ((type == GunType::Machinegun || type == GunType::Burst || type == GunType::Pistol) &&
        GameInput::FireType(PressType::Down))
        SwitchFireMode();
}

// A shot keeps the sequence running; it ends when the trigger is let go or when the moment the next
// shot was due passes without one (magazine empty, reload, blocked).
void kx_Gun::UpdateFiringFlag() {
    // During a burst or a pending sprint shot there are gaps without a shot. The flag must survive
    // them, so it is left to those sequences.
    if (!isFiring || bursting_ || sprintFirePending_) return;
    if (lastShotFrame_ == engine::Time::frameCount()) return;
    kx_TouchHelper* touch = kx_TouchHelper::Instance();
    const bool held = touch && touch->FireDown();
    // FireInputUpdate has already run this frame, so held automatic fire has had its chance. If a
    // shot was due at 10.11 and the time is 10.12 with none fired this frame, the sequence has
    // ended.
    if (!held || Now() > std::max(nextFireTime_, 0.0f)) isFiring = false;
}

void kx_Gun::OnTouchFireClick() {
    kx_TouchHelper* touch = kx_TouchHelper::Instance();
    // The event comes on press and on release; a tap is one shot, on the press.
    if (!touch || !touch->FireDown()) return;
    if (!updateEnabled_ || !IsGameStarted()) return;
    if (bulletsLeft() <= 0 && !isReloading) PlayEmptyFireSound();
    const GunType type = WeaponType();
    if (isReloading && (type == GunType::Sniper || type == GunType::Shotgun)) {
        // With nothing in the magazine the reload is left running, since cancelling it would leave
        // the weapon unable to fire.
        if (bulletsLeft() <= 0) return;
        if (kx_WeaponAnimationBase* animation = weaponAnimation())
            animation->CancelAnimation(WeaponAnimationType::Reload);
    }
    // isReloading is read afresh here, so after a cancelled reload this same press fires only if
    // the cancellation has already cleared the flag.
    if (bulletsLeft() > 0 && fireEnabled_ && !isReloading && SprintTestPasses()) FireRequest(true);
}

void kx_Gun::OnTouchReload() {
    if (CanReload()) Reload(kReloadDelay);
}

void kx_Gun::FireRequest(bool tap) {
    const float now = Now();
    const float factor = tap ? 2.0f : 5.0f;
    // The sprint delay applies to the first shot after a pause, not to each one. With a FireRate
    // of 0.1, held fire needs more than 0.5 seconds since the last request and a tap more than
    // 0.2. Held fire renews the request time each frame, so later shots in the sequence go out
    // without delay.
    const bool running = IsRunning() && now - lastFireRequestTime_ > Info().FireRate * factor &&
                         (tap || WeaponType() == GunType::Machinegun);
    if (sprintFirePending_) return;  // the pending shot stands; the request time is left alone
    if (running) {
        // Set before any bullet exists, so the weapon counts as firing during the wait.
        // UpdateFiringFlag leaves it alone while the shot is pending.
        isFiring = true;
        sprintFirePending_ = true;
        StartCoroutine(SprintDelayedFire(tap));
    } else {
        FireWeapon(!tap);
    }
    lastFireRequestTime_ = now;
}

engine::Coroutine kx_Gun::SprintDelayedFire(bool tap) {
    co_await engine::WaitForSeconds(delayFireOnSprinting);
    sprintFirePending_ = false;
    // A tap has normally been released by the time the wait ends, so it fires regardless. Held
    // fire checks the trigger again and drops the shot if it was let go; UpdateFiringFlag then
    // clears isFiring.
    if (tap) {
        FireWeapon(false);
    } else {
        kx_TouchHelper* touch = kx_TouchHelper::Instance();
        if ((touch && touch->FireDown()) || GameInput::Fire(PressType::Hold)) FireWeapon(true);
    }
}

void kx_Gun::FireWeapon(bool automatic) {
    if (kx_CustomGunBase* custom = customWeapon.Get()) {
        // A custom weapon replaces the built-in modes completely. Ammunition, fire clock and
        // effects are not touched on this path, so they are up to its OnFireDown.
        custom->OnFireDown();
        return;
    }
    switch (WeaponType()) {
        case GunType::Shotgun:
            ShotgunShot();
            break;
        case GunType::Machinegun:
            // A touch press reaches this as a non-automatic request and is ignored. The polling in
            // FireInputUpdate fires the shot for the same press.
            if (automatic) SingleShot();
            break;
        case GunType::Pistol:
            SingleShot();
            break;
        case GunType::Sniper:
            SniperShot();
            break;
        case GunType::Burst:
            if (!bursting_) StartCoroutine(BurstSequence());
            break;
        case GunType::Knife:
            KnifeAttack(false);
            break;
        case GunType::Grenade:
            GrenadeThrow(false);
            break;
        // Launchers fire through their custom weapon.
        default:
            break;
    }
}

void kx_Gun::CatchUpFireClock() {
    const float now = Now();
    // Keeps a rested weapon from making up for missed shots. With a FireRate of 1, a clock at 3
    // and the time at 10, the clock moves to one frame before 10, so the loop in ShotgunShot runs
    // once. Left at 3, it would go on firing until the clock caught up.
    if (nextFireTime_ < now - Info().FireRate) nextFireTime_ = now - engine::Time::deltaTime();
}

float kx_Gun::PlayFireAnimation(WeaponAnimationFlags flags) {
    kx_WeaponAnimationBase* animation = weaponAnimation();
    return animation ? animation->PlayFire(flags) : 0.0f;
}

void kx_Gun::SingleShot() {
    const float now = Now();
    if (now < nextFireTime_) return;
    // The clock restarts from the present and OnFireCommons then adds a full FireRate, so shots
    // are 1.1 intervals apart. At time 10 with a FireRate of 0.1 it becomes 10.01, then 10.11. The
    // assignment must stay ahead of OnFireCommons, or that addition would be lost.
    nextFireTime_ = now + Info().FireRate * 0.1f;
    SpawnBullet();
    PlayFireAnimation(isAiming ? WeaponAnimationFlags::Aiming : WeaponAnimationFlags::None);
    OnFireCommons();
    PlayFX();
    if (bulletsLeft() <= 0 && remainingClips_ >= 1 && AutoReload) Reload(kReloadDelay);
}

void kx_Gun::ShotgunShot() {
    CatchUpFireClock();
    int spawned = 0;
    while (nextFireTime_ < Now()) {
        // The count runs over the whole call: a second pass in one frame spawns a single pellet.
        do {
            // Each pellet is a full bullet: it gets freshly built shot data, its own pooled object
            // and its own replicated shot.
            SpawnBullet();
            ++spawned;
        } while (spawned < pelletsPerShot);
        if (SoundReloadByAnim)
            PlayFireAudio();
        else
            StartCoroutine(TwoPartFireSound());
        PlayFireAnimation(WeaponAnimationFlags::None);
        // Called once per pass, outside the pellet loop, so ten pellets cost one round and one
        // interval.
        OnFireCommons();
        PlayFX();
        if (bulletsLeft() <= 0) {
            // The reload waits until the second part of the fire sound has started: 0.45 + 0.3
            // gives 0.75 seconds with the default delay.
            if (remainingClips_ >= 1 && AutoReload) Reload(delayForSecondFireSound + 0.3f);
            break;
        }
    }
}

void kx_Gun::SniperShot() {
    CatchUpFireClock();
    const float start = Now();
    do {
        SpawnBullet();
        PlayFireAnimation(WeaponAnimationFlags::None);
        StartCoroutine(TwoPartFireSound());
        OnFireCommons();
        if (kx_GunManagerBase* manager = gunManager()) {
            if (engine::Animator* head = manager->HeadAnimator()) head->Play(kSniperHeadState, 0, 0.0f);
        }
        PlayFX();
        if (bulletsLeft() <= 0 && remainingClips_ > 0 && AutoReload) Reload(delayForSecondFireSound + 0.2f);
    } while (nextFireTime_ < start && bulletsLeft() > 0);
}

engine::Coroutine kx_Gun::TwoPartFireSound() {
    PlayFireAudio();
    co_await engine::WaitForSeconds(delayForSecondFireSound);
    // A separate source lets the second sound start without replacing the clip on the weapon's own
    // source.
    if (engine::AudioSource* delayed = DelaySource.Get()) {
        delayed->SetClip(ReloadSound3);
        delayed->Play();
    } else if (engine::AudioSource* own = weaponAudio_.Get()) {
        // SpawnBullet leaves a random pitch between 1 and 1.5 on this source, so it is set back
        // before the second sound.
        own->SetPitch(1.0f);
        own->SetClip(ReloadSound3);
        own->Play();
    }
}

engine::Coroutine kx_Gun::BurstSequence() {
    int fired = 0;
    // After a long pause the clock is pulled to one frame before now, which makes the loop below
    // due exactly once instead of once for each missed burst.
    if (nextFireTime_ < Now() - lagBetweenBurst) nextFireTime_ = Now() - engine::Time::deltaTime();
    // A short magazine shortens the burst: with 2 rounds left and 3 per burst, 2 are fired. The
    // inner loop still checks the count, since it can change during the waits.
    const int shots = std::min(roundsPerBurst, bulletsLeft());
    while (nextFireTime_ < Now()) {
        while (fired < shots && bulletsLeft() > 0) {
            bursting_ = true;
            SpawnBullet();
            ++fired;
            OnFireCommons();
            PlayFX();
            PlayFireAnimation(isAiming ? WeaponAnimationFlags::Aiming : WeaponAnimationFlags::None);
            co_await engine::WaitForSeconds(Info().FireRate);
        }
        // The pause comes on top of the FireRate that OnFireCommons adds per round. With a clock
        // at 9.98, three rounds at 0.1 and a pause of 0.5, it ends at 10.78. Until then a new
        // sequence finds its loop condition false and fires nothing.
        nextFireTime_ += lagBetweenBurst;
        if (bulletsLeft() <= 0 && remainingClips_ > 0 && AutoReload) Reload(kReloadDelay);
        // A burst with nothing to fire must not spin on a clock it cannot move.
        if (shots <= 0) break;
    }
    bursting_ = false;
}

void kx_Gun::BuildBulletData() {
    ShotParams& shot = BulletSettings;
    shot.Damage = static_cast<float>(Damage());
    shot.ImpactForce = static_cast<float>(impactForce);
    float s = spread;
    float m = spreadMinMax.y;
    // An unscoped sniper shot gets three times the spread and the maximum: 0.5 and 3 become 1.5
    // and 9. The factors go on local copies, so the weapon's own spread does not grow from shot to
    // shot.
    if (WeaponType() == GunType::Sniper && !isAiming) {
        s *= 3.0f;
        m *= 3.0f;
    }
    shot.SetSpread(s, m);
    shot.Speed = BulletSpeed();
    shot.WeaponName = Info().Name;
    kx_PlayerReferences* references = playerReferences();
    // The origin is the player's position, or the weapon's without player references. It is not
    // where the bullet starts, which GetBulletPosition works out.
    shot.Origin = references ? references->LocalPosition() : transform()->position();
    shot.IsReplica = false;
    shot.WeaponID = GunID;
    shot.DropFactor = bulletDropFactor;
    shot.Range = static_cast<float>(Range());
    shot.ActorViewID = kx_GameManager::LocalPlayerViewID();
    kx_GameManager* manager = kx_GameManager::Instance();
    shot.Shooter = manager ? manager->LocalActor() : nullptr;
    shot.IgnoreLocalPlayer = true;
}

BulletPlacement kx_Gun::GetBulletPosition() {
    using engine::Vec3;
    engine::Transform* self = transform();
    engine::Transform* holder = self->parent();
    engine::Transform* muzzle = muzzlePoint ? muzzlePoint.Get() : self;
    engine::Camera* camera = PlayerCamera();
    engine::Transform* eye = camera ? camera->transform() : self;
    const std::uint32_t mask = PlacementMask();
    constexpr auto kNoTriggers = engine::QueryTriggerInteraction::Ignore;

    BulletPlacement result;
    result.Rotation = holder ? holder->rotation() : self->rotation();
    const Vec3 c = eye->position();
    const Vec3 f = eye->forward();
    const Vec3 m = muzzle->position();
    result.AimPoint = c + f * kAimPointDistance;
    // If something stands between eye and muzzle, the barrel is poking through it. Starting at the
    // eye keeps the bullet from beginning on the far side.
    result.Position = engine::Physics::Linecast(c, m, mask, kNoTriggers) ? c : m;

    engine::RaycastHit hit;
    // For a surface this close, the offset between muzzle and eye would make the bullet miss what
    // the view points at. With a wall 2 units ahead the bullet starts at the camera and keeps the
    // holder's rotation; with one 8 units ahead it keeps the start chosen above. The early return
    // also skips the aiming corrections.
    if (engine::Physics::Raycast(result.Position, f, hit, kPlacementNearDistance, mask, kNoTriggers)) {
        result.AimPoint = hit.point;
        result.Position = c;
        return result;
    }
    if (isAiming) {
        if (WeaponType() == GunType::Sniper) {
            // A scoped sniper shot starts at the eye and keeps the holder's rotation, so no
            // correction for the muzzle's offset is needed.
            result.Position = c;
        } else {
            // The shot is turned from the muzzle towards the point at the default distance, then
            // turned again if the view ray finds a surface. A wall 300 units away thus becomes the
            // point where bullet and view line meet; with no hit within 500 the default stays.
            result.Rotation = engine::Quat::LookRotation(result.AimPoint - m);
            if (engine::Physics::Raycast(c, f, hit, kAimedRayDistance, mask, kNoTriggers)) {
                result.AimPoint = hit.point;
                result.Rotation = engine::Quat::LookRotation(hit.point - m);
            }
        }
    }
    return result;
}

void kx_Gun::SpawnBullet() {
    BuildBulletData();
    const BulletPlacement placement = GetBulletPosition();
    // Read before the shot is paid for, because the callers run OnFireCommons after this method.
    // Firing the last round therefore gives false here, and the AutoReload checks in the callers
    // handle that case.
    const bool wasEmpty = bulletsLeft() == 0;

    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    engine::GameObject* bullet =
        pool ? pool->Instantiate(BulletName, placement.Position, placement.Rotation) : nullptr;
    // Also stored when the pool yields nothing, so lastBullet() never points to an earlier shot's
    // bullet. A failed spawn is only logged: crosshair, replication, sound and event still follow.
    lastBullet_.Reset(bullet);
    if (!bullet) {
        engine::Log::Warning(engine::Str("No bullet could be taken from the pool \"", BulletName, "\"."));
    } else if (auto* projectile = bullet->GetComponent<kx_ProjectileBase>()) {
        projectile->InitProjectile(BulletSettings);
    } else {
        engine::Log::Warning(engine::Str("The pooled object \"", BulletName, "\" is not a projectile."));
    }

    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnFire();
    // The configured type is sent, not the current fire mode, so a rifle switched to single fire
    // is still announced under its original type.
    ReplicateShot(Info().Type, placement.AimPoint, BulletSettings.Deviation);
    // A weapon without a fire sound is silent, like one without a dry-fire sound.
    if (WeaponType() != GunType::Grenade && FireSound) {
        if (engine::AudioSource* own = weaponAudio_.Get()) {
            own->SetPitch(engine::World::Require().random().Range(1.0f, 1.5f));
            own->SetClip(FireSound);
            own->Play();
        }
    }
    EventHub::RaiseLocalWeaponFired(GunID);
    if (wasEmpty) Reload(kReloadDelay);
}

void kx_Gun::ReplicateShot(GunType type, const engine::Vec3& aimPoint, const engine::Vec3& deviation) {
    kx_PlayerReferences* references = playerReferences();
    kx_PlayerNetwork* network = references ? references->playerNetwork.Get() : nullptr;
    if (network) network->ReplicateFire(type, aimPoint, deviation);
}

void kx_Gun::OnFireCommons() {
    PlayFireAudio();
    // A knife strike spends nothing. The count changes before the HUD is refreshed, so the display
    // shows what is left after this shot.
    if (WeaponType() != GunType::Knife) SetbulletsLeft(bulletsLeft() - 1);
    if (kx_EquippedWeaponUIBase* hud = kx_EquippedWeaponUIBase::Instance()) hud->SetAmmoOf(this);
    // The interval is added to the clock rather than counted from now, so each firing method must
    // bring the clock up to date before calling this.
    nextFireTime_ += Info().FireRate;
    if (engine::ParticleSystem* shellFx = shell.Get()) shellFx->Play();
    Kick();
    EventHub::RaiseCameraShakeRequested(shakerPresent, std::string(kShakeKey), isAiming ? 0.5f : 1.0f);
    isFiring = true;
    // Recorded together with isFiring, so that UpdateFiringFlag does not clear the flag in the
    // frame of the shot itself.
    lastShotFrame_ = engine::Time::frameCount();
}

void kx_Gun::Kick() {
    kx_PlayerReferences* references = playerReferences();
    kx_RecoilBase* recoil = references ? references->recoil.Get() : nullptr;
    if (recoil) recoil->SetRecoil({RecoilAmount + recoilModifier_, RecoilSpeed});
}

void kx_Gun::PlayFX() {
    // Neither the weapon effect nor the muzzle flash is played while aiming. Otherwise weaponFX
    // takes the place of the plain flash when it is set.
    if (isAiming) return;
    if (kx_WeaponFXBase* fx = weaponFX.Get())
        fx->PlayFireFX();
    else if (engine::ParticleSystem* flash = muzzleFlash.Get())
        flash->Play();
}

void kx_Gun::PlayFireAudio() {
    engine::AudioSource* source = fireAudio_.Get();
    if (!source || !FireSound) return;
    engine::Random& random = engine::World::Require().random();
    source->SetClip(FireSound);
    source->SetSpread(random.Range(1.0f, 1.5f));
    source->SetPitch(random.Range(1.0f, 1.075f));
    source->Play();
}

void kx_Gun::PlayEmptyFireSound() {
    if (WeaponType() == GunType::Knife || !DryFireSound) return;
    if (engine::AudioSource* own = weaponAudio_.Get()) {
        own->SetPitch(1.0f);
        own->SetClip(DryFireSound);
        own->Play();
    }
}

void kx_Gun::SwitchFireMode() {
    const GunType type = WeaponType();
    // With all modes allowed the order is burst, single, automatic and back to burst. A disallowed
    // mode is skipped. If no other mode is allowed the current one stays, but the HUD and the
    // switch sound are still triggered.
    if (type == GunType::Burst) {
        if (CanSingle)
            currentFireMode_ = GunType::Pistol;
        else if (CanAuto)
            currentFireMode_ = GunType::Machinegun;
    } else if (type == GunType::Pistol) {
        if (CanAuto)
            currentFireMode_ = GunType::Machinegun;
        else if (CanSemi)
            currentFireMode_ = GunType::Burst;
    } else if (type == GunType::Machinegun) {
        if (CanSemi)
            currentFireMode_ = GunType::Burst;
        else if (CanSingle)
            currentFireMode_ = GunType::Pistol;
    } else {
        return;
    }
    if (kx_EquippedWeaponUIBase* hud = kx_EquippedWeaponUIBase::Instance()) hud->SetFireType(GetFireType());
    if (kx_GunManagerBase* manager = gunManager()) manager->PlaySwitchFireSound();
}

void kx_Gun::OverrideMuzzlePoint(engine::Transform* muzzle) {
    // Saves the muzzle in use at this moment. Call ResetDefaultMuzzlePoint between two overrides,
    // or the first override is saved as the default.
    defaultMuzzlePoint_ = muzzlePoint;
    muzzlePoint.Reset(muzzle);
}

void kx_Gun::ResetDefaultMuzzlePoint() {
    // Does nothing if no override has saved a muzzle, which lets OnDisable call it
    // unconditionally.
    if (!defaultMuzzlePoint_) return;
    muzzlePoint = defaultMuzzlePoint_;
}

void kx_Gun::SetFireAudioClip(std::shared_ptr<engine::AudioClip> clip) {
    // A flag records that the first sound was saved, because that sound may itself be null and a
    // null test would then save a later clip as the original.
    if (!originalFireSoundKept_) {
        originalFireSound_ = FireSound;
        originalFireSoundKept_ = true;
    }
    FireSound = clip ? std::move(clip) : originalFireSound_;
}
