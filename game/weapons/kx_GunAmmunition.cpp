// kx_Gun's ammunition, reload, aiming pose, spread and reported state, and putting the weapon away.
#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Renderer.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameManager.h"
#include "game/hud/kx_EquippedWeaponUIBase.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_WeaponAnimationBase.h"
#include "game/weapons/kx_WeaponSwayBase.h"

namespace {
// Tracks a gun's magazine and its reserve, remainingClips_, and decides when the weapon may fire,
// aim or reload. A reload starts in Reload and runs through ReloadSequence, which finishes it
// there or hands it to the animation, to be closed by FinishReload. DisableWeapon notes a reload
// it cuts off in reloadInterrupted_, and OnTakeInComplete resumes it at the next draw. These
// sequences share the locks fireEnabled_, aimEnabled_ and isReloading, so the order in which they
// set and clear them matters. Aiming pose, spread and the reported state are derived from the same
// flags.
constexpr float kTakeInReloadDelay = 0.2f;
constexpr float kShellSoundGap = 0.025f;
constexpr float kReloadSoundTail = 0.65f;
constexpr std::string_view kGrenadePickUpNotice = "+{0} {1}";
constexpr std::string_view kBulletsPickUpNotice = "+{0} {1} Bullets";

float Now() {
    return engine::Time::time();
}
}  // namespace

// ---- drawing and putting away ----

engine::Coroutine kx_Gun::TakeIn(float delay) {
    co_await engine::WaitForSeconds(delay);
    OnTakeInComplete();
}

// Ends the draw: aiming comes back, firing comes back unless the match is over, and an interrupted
// reload is taken up again. A grenade is filled at once. Other weapons go through Reload with
// reloadInterrupted_ still set, because ReloadSequence reads it to avoid charging a second
// magazine.
void kx_Gun::OnTakeInComplete() {
    aimEnabled_ = true;
    kx_GameManager* manager = kx_GameManager::Instance();
    fireEnabled_ = !(manager && manager->GameFinish());
    if (!reloadInterrupted_) return;
    if (WeaponType() == GunType::Grenade) {
        FillMagazine();
        reloadInterrupted_ = false;
        UpdateUI();
    } else {
        Reload(kTakeInReloadDelay);
    }
}

// Returns what PlayTakeOut gives, which kx_GunManager can use as its waiting time, or 0 without an
// animation. A running reload becomes an interrupted one, and isReloading must be cleared here
// because a stopped sequence can no longer do it and Reload refuses to start while it is set.
float kx_Gun::DisableWeapon(bool keepSequences) {
    aimEnabled_ = false;
    if (isReloading) {
        reloadInterrupted_ = true;
        isReloading = false;
    }
    fireEnabled_ = false;
    SetHeadReload(0);
    if (!keepSequences) StopAllCoroutines();
    kx_WeaponAnimationBase* animation = weaponAnimation();
    return animation ? animation->PlayTakeOut() : 0.0f;
}

// ---- reload ----

bool kx_Gun::CanReload() {
    if (bulletsLeft() >= BulletsPerMagazine() || remainingClips_ <= 0 || isReloading || IsRunning())
        return false;
    if (WeaponType() == GunType::Knife) return Now() < nextFireTime_;
    return true;
}

void kx_Gun::Reload(float delay) {
    if (isReloading || !gameObject()->activeInHierarchy()) return;
    // isReloading turns true after the delay, so a request can arrive while an earlier sequence is
    // still waiting. That one is stopped first; otherwise both would go on to load and, under
    // Clips, charge a magazine each.
    if (reloadSequence_.IsRunning()) StopCoroutine(reloadSequence_);
    reloadSequence_ = StartCoroutine(ReloadSequence(delay));
}

void kx_Gun::CheckBullets(float delay) {
    if (bulletsLeft() <= 0 && remainingClips_ > 0 && AutoReload) Reload(delay);
}

engine::Coroutine kx_Gun::ReloadSequence(float delay) {
    fireEnabled_ = false;
    isAiming = false;
    if (isReloading) co_return;
    co_await engine::WaitForSeconds(delay);
    // An interrupted reload goes ahead even with a reserve of 0, since under Clips the last
    // magazine may already have been deducted by the first attempt. With neither reserve nor
    // interruption the block is skipped and the weapon is just unlocked below.
    if (remainingClips_ > 0 || reloadInterrupted_) {
        isReloading = true;
        kx_WeaponAnimationBase* animation = weaponAnimation();
        if (animation && reloadPer == ReloadPer::Bullet) {
            const float shells =
                static_cast<float>(std::min(remainingClips_, BulletsPerMagazine() - bulletsLeft()));
            // The animation inserts the shells and finishes the reload itself.
            animation->PlayReload(ReloadTime(), {shells}, WeaponAnimationFlags::SplitReload);
            // Past this point isReloading stays true and fire stays locked until FinishReload
            // releases them. FillMagazine is not run on this path, as AddBullet counts the shells
            // in.
            co_return;
        }
        if (animation) animation->PlayReload(ReloadTime(), {}, WeaponAnimationFlags::None);
        if (!SoundReloadByAnim) StartCoroutine(ReloadSounds());
        // An interrupted reload already paid for its magazine.
        if (!reloadInterrupted_ && ammoType_ == AmmunitionType::Clips && !infiniteAmmo_) remainingClips_ -= 1;
        if (WeaponType() == GunType::Grenade) ShowAmmoLauncher(true);
        co_await engine::WaitForSeconds(ReloadTime());
        FillMagazine();
    }
    UpdateUI();
    reloadInterrupted_ = false;
    isReloading = false;
    fireEnabled_ = true;
    aimEnabled_ = true;
}

// Under Clips the magazine becomes full whatever it held, and the reserve is left to
// ReloadSequence. Under Bullets rounds move across: with 12 of 30 loaded and 10 in reserve, n is
// min(10, 18) = 10, giving 22 loaded and 0 left.
void kx_Gun::FillMagazine() {
    if (ammoType_ == AmmunitionType::Clips) {
        SetbulletsLeft(BulletsPerMagazine());
        return;
    }
    const int n = std::max(0, std::min(remainingClips_, BulletsPerMagazine() - bulletsLeft()));
    SetbulletsLeft(bulletsLeft() + n);
    if (!infiniteAmmo_) remainingClips_ -= n;
}

void kx_Gun::AddBullet(int count) {
    if (ammoType_ == AmmunitionType::Bullets) remainingClips_ -= count;
    SetbulletsLeft(bulletsLeft() + count);
    UpdateUI();
}

void kx_Gun::FinishReload() {
    if (ammoType_ == AmmunitionType::Clips && !infiniteAmmo_) remainingClips_ -= 1;
    isReloading = false;
    reloadInterrupted_ = false;
    fireEnabled_ = true;
    aimEnabled_ = true;
}

float kx_Gun::GetReloadTime() {
    kx_WeaponAnimationBase* animation = weaponAnimation();
    // A copy on another peer never sets itself up, so its type decides as the set-up would.
    if (reloadPer == ReloadPer::Magazine || ReloadsByMagazine(WeaponType()) || !animation)
        return ReloadTime();
    // Counts shells the way ReloadSequence does for PlayReload, so the duration fits the animation
    // played: 3 loaded of 8 with 4 in reserve gives min(4, 5) = 4.
    const float shells = static_cast<float>(std::min(remainingClips_, BulletsPerMagazine() - bulletsLeft()));
    return animation->GetAnimationDuration(WeaponAnimationType::Reload, {shells});
}

void kx_Gun::PlayOnWeaponAudio(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* own = weaponAudio_.Get();
    if (!own || !clip) return;
    own->SetPitch(1.0f);
    own->SetClip(clip);
    own->Play();
}

void kx_Gun::SetHeadReload(int value) {
    if (kx_GunManagerBase* manager = gunManager()) manager->HeadAnimation(value, 0.0f);
}

// With a ReloadTime of 3 and all three clips set, a weapon other than a shotgun plays them at 0, 1
// and 2 seconds. A missing clip drops its wait too, so later ones move forward.
engine::Coroutine kx_Gun::ReloadSounds() {
    const float t = ReloadTime() / 3.0f;
    if (ReloadSound) {
        PlayOnWeaponAudio(ReloadSound);
        SetHeadReload(1);
    }
    if (ReloadSound2) {
        if (WeaponType() != GunType::Shotgun) {
            co_await engine::WaitForSeconds(t);
            PlayOnWeaponAudio(ReloadSound2);
        } else {
            // One sound per missing shell, counted once before the loop. With t = 1 and 5 shells
            // missing, each gap is 1 / 5 + 0.025 = 0.225 seconds; a full magazine gives n = 0 and
            // the division is not reached.
            const int n = BulletsPerMagazine() - bulletsLeft();
            for (int i = 0; i < n; ++i) {
                co_await engine::WaitForSeconds(t / static_cast<float>(n) + kShellSoundGap);
                PlayOnWeaponAudio(ReloadSound2);
            }
        }
    }
    if (ReloadSound3) {
        co_await engine::WaitForSeconds(t);
        PlayOnWeaponAudio(ReloadSound3);
        SetHeadReload(2);
    }
    co_await engine::WaitForSeconds(kReloadSoundTail);
    SetHeadReload(0);
}

void kx_Gun::PlayReloadAudio(int phase) {
    if (SoundReloadByAnim) return;
    switch (phase) {
        case 0:
            PlayOnWeaponAudio(ReloadSound);
            break;
        case 1:
            PlayOnWeaponAudio(ReloadSound2);
            break;
        case 2:
            PlayOnWeaponAudio(ReloadSound3);
            break;
        default:
            break;
    }
}

// ---- ammunition ----

bool kx_Gun::OnPickUpAmmo(int bullets, int projectiles, int forGunID) {
    if ((forGunID != -1 && forGunID != GunID) || WeaponType() == GunType::Knife) return false;
    const int perMagazine = BulletsPerMagazine();
    if (ammoType_ == AmmunitionType::Bullets) {
        if (WeaponType() == GunType::Grenade) {
            const int added = std::max(0, projectiles);
            remainingClips_ += added;
            RoomNotification(TextUtility::Format(kGrenadePickUpNotice, std::to_string(added), Info().Name));
        } else {
            // The reserve is capped in rounds: 4 magazines of 30 make 120. With 110 held and 30
            // offered it ends at 120, and the notice reports the 10 really gained, which is why
            // the earlier count is kept.
            const int limit = maxNumberOfClips * perMagazine;
            if (remainingClips_ >= limit) return false;
            const int before = remainingClips_;
            remainingClips_ = std::clamp(remainingClips_ + bullets, 0, limit);
            RoomNotification(TextUtility::Format(kBulletsPickUpNotice,
                                                 std::to_string(remainingClips_ - before), Info().Name));
        }
    } else {
        if (remainingClips_ >= maxNumberOfClips) return false;
        const int magazines = perMagazine > 0 ? bullets / perMagazine : 0;
        remainingClips_ = std::min(remainingClips_ + magazines, maxNumberOfClips);
    }
    UpdateUI();
    return true;
}

void kx_Gun::SetInifinityAmmo(bool infinity) {
    infiniteAmmo_ = infinity;
    SetbulletsLeft(BulletsPerMagazine());
    // As the game has always done it: under Bullets the reserve is multiplied, not refilled.
    if (ammoType_ == AmmunitionType::Bullets) remainingClips_ *= BulletsPerMagazine();
    // An inactive gun skips this, because UpdateUI would put its ammunition on the HUD in place of
    // the drawn weapon's.
    if (gameObject()->activeInHierarchy()) UpdateUI();
}

bool kx_Gun::CanBeTaken() const {
    return canBeTakenWhenIsEmpty || bulletsLeft() > 0 || remainingClips_ > 0;
}

bool kx_Gun::IsOutOfAmmo() const {
    return bulletsLeft() <= 0 && remainingClips_ <= 0;
}

int kx_Gun::GetCompactClips() const {
    const int perMagazine = BulletsPerMagazine();
    return perMagazine > 0 ? remainingClips_ / perMagazine : 0;
}

void kx_Gun::UpdateUI() {
    if (kx_EquippedWeaponUIBase* hud = kx_EquippedWeaponUIBase::Instance()) hud->SetAmmoOf(this);
}

// ---- aiming, state and spread ----

bool kx_Gun::CanAiming() {
    const GunType type = WeaponType();
    if (type == GunType::Grenade || type == GunType::Knife) return false;
    kx_PlayerReferences* references = playerReferences();
    kx_FirstPersonControllerBase* controller = references ? references->firstPersonController.Get() : nullptr;
    if (controller && controller->GetRunToAimBehave() == PlayerRunToAimBehave::BlockAim &&
        controller->State() == PlayerState::Running)
        return false;
    return aimEnabled_;
}

bool kx_Gun::IsCrouching() {
    kx_PlayerReferences* references = playerReferences();
    kx_FirstPersonControllerBase* controller = references ? references->firstPersonController.Get() : nullptr;
    return controller && controller->State() == PlayerState::Crouching;
}

void kx_Gun::SetToAim() {
    transform()->SetLocalPosition(AimPosition);
    transform()->SetLocalRotation(engine::Quat::Euler(aimRotation));
}

void kx_Gun::UpdateAimPose() {
    kx_PlayerReferences* references = playerReferences();
    kx_WeaponSwayBase* sway = references ? references->weaponSway.Get() : nullptr;
    engine::Vec3 targetPosition = defaultPosition_;
    engine::Quat targetRotation = defaultRotation_;
    // Reloading overrides aiming, so the gun heads for its default pose while isReloading holds.
    // The spread limits are rebuilt from baseSpreadMinMax_ on each call, which keeps
    // spreadAimMultiplier from compounding frame after frame.
    if (!isAiming || isReloading) {
        if (sway) sway->ResetSettings();
        spreadMinMax = baseSpreadMinMax_;
    } else {
        targetPosition = AimPosition;
        targetRotation = engine::Quat::Euler(aimRotation);
        if (sway) sway->UseAimSettings();
        spreadMinMax = baseSpreadMinMax_ * spreadAimMultiplier;
    }
    const float d = engine::Time::deltaTime() * AimSpeed();
    engine::Transform* t = transform();
    if (useSmooth)
        t->SetLocalPosition(
            engine::Vec3::Lerp(t->localPosition(), targetPosition, engine::Mathf::Clamp01(d)));
    else
        t->SetLocalPosition(engine::Vec3::MoveTowards(t->localPosition(), targetPosition, d));
    t->SetLocalRotation(engine::Quat::Slerp(t->localRotation(), targetRotation, d));
}

void kx_Gun::UpdateWeaponState() {
    kx_PlayerReferences* references = playerReferences();
    kx_PlayerNetwork* network = references ? references->playerNetwork.Get() : nullptr;
    if (!network) return;
    PlayerFPState state = PlayerFPState::Idle;
    if (isFiring) {
        state = isReloading ? PlayerFPState::Reloading
                : isAiming  ? PlayerFPState::FireAiming
                            : PlayerFPState::Firing;
    } else if (isReloading) {
        state = PlayerFPState::Reloading;
    } else if (isAiming) {
        state = PlayerFPState::Aiming;
    } else if (IsRunning()) {
        state = PlayerFPState::Running;
    }
    FPState = state;
    network->FPState = state;
}

// Per-frame steps, as the game has always stepped them: faster at higher frame rates.
void kx_Gun::UpdateSpread() {
    const bool crouching = IsCrouching();
    if (isFiring)
        spread += crouching ? spreadPerSecond * 0.5f : spreadPerSecond;
    else
        spread -= decreaseSpreadPerSec;
    const float low = crouching ? spreadMinMax.x * 0.5f : spreadMinMax.x;
    // MaxSpread() shifts both limits: with limits 1 to 3 and a shift of 0.5 the range is 1.5 to
    // 3.5 standing and 1.0 to 3.5 crouching. The inner max keeps the upper bound from falling
    // below the lower one, as std::clamp requires.
    spread = std::clamp(spread, low + MaxSpread(), std::max(low, spreadMinMax.y) + MaxSpread());
}

// ---- renders and launcher rounds ----

void kx_Gun::CollectRenders() {
    // The search runs once and its result is kept, so renderers added under the gun later are not
    // switched by SetWeaponRendersActive.
    if (rendersCollected_) return;
    rendersCollected_ = true;
    for (engine::Renderer* r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        weaponRenders_.emplace_back(r);
    }
}

void kx_Gun::SetWeaponRendersActive(bool active) {
    CollectRenders();
    for (const auto& r : weaponRenders_) {
        if (r) r->gameObject()->SetActive(active);
    }
    if (onWeaponRendersActive) onWeaponRendersActive(active);
}

void kx_Gun::ShowAmmoLauncher(bool show) {
    for (const auto& object : OnAmmoLauncher) {
        if (object) object->SetActive(show);
    }
}
