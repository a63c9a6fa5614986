// kx_NetworkGun: audio set-up, the model's weapon identity, and the replays of bullets, knife strikes,
// thrown grenades and custom shots, with the fire-rate allowance that paces them.
#include "game/weapons/kx_NetworkGun.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/settings/kx_AudioControllerBase.h"
#include "game/weapons/kx_CustomGunBase.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_ProjectileBase.h"

namespace {
// Replays on a body's weapon model what its owner fired, using the settings of the mirrored
// LocalGun. Awake finds the player and prepares the audio source, and SetUpType tells the player
// which weapon is held. AdmitReplay is a separate question to ask before each replay, since the
// fire methods do not call it themselves. Fire and GrenadeFire create a projectile marked as a
// replica, KnifeFire only plays sound, and FireCustomLogic passes the data on to a custom weapon.
// They share the weapon definition that Info caches on first use.
constexpr std::string_view kUndefinedLogStart = "This tpv weapon: ";
constexpr std::string_view kUndefinedLogEnd = " has not been defined!";
constexpr std::string_view kNotGrenadeLog = "Gun type is not grenade, can't desactive it: ";
constexpr std::string_view kTooFastLog = "A replayed shot was ignored: it came faster than the fire rate of ";
// Fallback hearing distance without an audio controller in the scene (the controller's default).
constexpr float kDefaultWeaponHearingDistance = 75.0f;
// A weapon whose fire rate reads 0 (or nonsense) still cannot be replayed faster than this.
constexpr float kShortestReplayInterval = 0.01f;
}  // namespace

void kx_NetworkGun::Awake() {
    // Both references stay empty when no player is found above the model; PlayerNetwork then
    // searches again on demand, and RootPosition falls back to the model's own position.
    if (auto* network = GetComponentInParent<kx_PlayerNetwork>(true)) {
        playerNetwork_.Reset(network);
        root_.Reset(network->transform());
    }
    SetUpAudio();
}

void kx_NetworkGun::OnEnable() {
    // Without AutoSetup the model stays unannounced until other code calls SetUpType.
    if (AutoSetup) SetUpType();
}

void kx_NetworkGun::SetUpAudio() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    audio_.Reset(source);
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(1.0f);
    source->SetSpatialize(true);
    const Zarn::Audio::kx_AudioControllerBase* controller = Zarn::Audio::kx_AudioControllerBase::Instance();
    float maxDistance = controller ? controller->maxWeaponDistance : kDefaultWeaponHearingDistance;
    // LocalGun is tested first because Info logs an error without it. The knife's distance also
    // overrides the controller's.
    if (LocalGun && Info().Type == GunType::Knife) maxDistance = kKnifeHearingDistance;
    source->SetMaxDistance(maxDistance);
    // A share of the distance actually used, so a knife is not at full volume beyond its 5 m.
    source->SetMinDistance(maxDistance * kMinDistanceShare);
    source->SetRolloffMode(controller ? controller->audioRolloffMode
                                      : Zarn::Audio::kx_AudioControllerBase::kDefaultRolloffMode);
}

// With a LocalGun, the definition is copied once and the copy is returned from then on, so later
// changes to the configuration or to LocalGun do not show. Without one, each call logs an error
// and returns a reference to the configuration's own weapon 0, where a write would change the
// shared entry, or a blank definition if there is none.
kx_GunInfo& kx_NetworkGun::Info() {
    if (!LocalGun) {
        engine::Log::Error(engine::Str(kUndefinedLogStart, gameObject()->name(), kUndefinedLogEnd));
        kx_GameData* data = kx_GameData::Instance();
        kx_GunInfo* first = data ? data->GetWeapon(0) : nullptr;
        if (first) return *first;
        info_ = kx_GunInfo();
        return info_;
    }
    if (!infoKept_) {
        kx_GameData* data = kx_GameData::Instance();
        kx_GunInfo* found = data ? data->GetWeapon(GetWeaponID()) : nullptr;
        // The configuration's entry takes precedence; the gun's own definition serves only when
        // the id finds none.
        info_ = found ? *found : LocalGun->Info();
        infoKept_ = true;
    }
    return info_;
}

int kx_NetworkGun::GetWeaponID() {
    // The id is kept once it is known, so assigning another LocalGun later does not change it.
    if (weaponId_ < 0 && LocalGun) weaponId_ = LocalGun->GunID;
    return weaponId_;
}

int kx_NetworkGun::GetUpperStateID() {
    // The comparison is strict: the default 20 still yields the weapon type's number, while 21 is
    // used as a custom state.
    if (useCustomPlayerAnimations && customUpperAnimationID > kCustomUpperAnimationFloor)
        return customUpperAnimationID;
    return static_cast<int>(Info().Type);
}

std::string_view kx_NetworkGun::CustomFireAnimation() {
    // The view points into customFireAnimationName, so it must not be kept beyond a change to that
    // string or the life of this model.
    return useCustomPlayerAnimations ? std::string_view(customFireAnimationName) : std::string_view();
}

std::optional<float> kx_NetworkGun::LocalGunReloadTime() {
    if (kx_Gun* gun = LocalGun.Get()) return gun->GetReloadTime();
    return std::nullopt;
}

kx_PlayerNetwork* kx_NetworkGun::PlayerNetwork() {
    if (!playerNetwork_) playerNetwork_.Reset(GetComponentInParent<kx_PlayerNetwork>(true));
    return playerNetwork_.Get();
}

void kx_NetworkGun::SetUpType() {
    // This runs even without a LocalGun, in which case the player is given the fallback type from
    // Info; only the custom weapon's set-up needs the gun.
    if (kx_PlayerNetwork* network = PlayerNetwork()) network->SetNetworkWeapon(Info().Type, this);
    if (!LocalGun) return;
    if (kx_CustomGunBase* custom = LocalGun->customWeapon.Get()) custom->Initialitate(LocalGun.Get());
}

engine::Vec3 kx_NetworkGun::RootPosition() {
    return root_ ? root_->position() : transform()->position();
}

// A token allowance: every replay spends one, and the weapon's fire rate gives back one volley (a
// shotgun's pellets each arrive as their own replay) per shot interval, up to a small reserve that
// absorbs replays delivered late and bunched.
bool kx_NetworkGun::AdmitReplay() {
    const float now = engine::Time::time();
    // Without a LocalGun the shortest interval is used directly, which avoids the error Info would
    // log for each replay.
    float interval = LocalGun ? Info().FireRate : kShortestReplayInterval;
    // NaN and infinity are caught as well as small values, since the interval is a divisor below.
    if (!std::isfinite(interval) || interval < kShortestReplayInterval) interval = kShortestReplayInterval;
    float volley = 1.0f;
    if (LocalGun && Info().Type == GunType::Shotgun)
        volley = static_cast<float>(std::max(1, LocalGun->pelletsPerShot));
    const float reserve = volley * kReplayBurstVolleys;
    if (replayAllowance_ < 0.0f) {
        // A negative allowance marks the first call, which starts with a full reserve. At a fire
        // rate of 0.1 s and one bullet per volley that is 2: two replays at the same instant pass,
        // a third is refused, and 0.1 s later one more passes. With 8 pellets the reserve is 16
        // and each interval returns 8.
        replayAllowance_ = reserve;
    } else {
        replayAllowance_ = std::min(reserve, replayAllowance_ + (now - allowanceTime_) * volley / interval);
    }
    // The time moves on even when the replay is refused, because the elapsed part has already been
    // credited and would otherwise count twice.
    allowanceTime_ = now;
    if (replayAllowance_ < 1.0f) {
        engine::Log::Warning(engine::Str(kTooFastLog, gameObject()->name(), "."));
        return false;
    }
    replayAllowance_ -= 1.0f;
    return true;
}

void kx_NetworkGun::PlayMuzzleflash() {
    if (engine::ParticleSystem* flash = MuzzleFlash.Get()) flash->Play();
}

void kx_NetworkGun::PlayLocalFireAudio() {
    engine::AudioSource* source = audio_.Get();
    // A weapon without a fire sound replays silent, as the owner's own copy does.
    if (!source || !LocalGun || !LocalGun->FireSound) return;
    source->SetClip(LocalGun->FireSound);
    // A small random spread keeps repeated shots from sounding identical.
    source->SetSpread(engine::World::Require().random().Range(1.0f, 1.5f));
    source->Play();
}

void kx_NetworkGun::Fire(const engine::Vec3& aimPoint, const engine::Vec3& deviation) {
    kx_Gun* gun = LocalGun.Get();
    if (!gun) return;
    engine::Vec3 start = transform()->position();
    if (engine::ParticleSystem* flash = MuzzleFlash.Get()) {
        // The shot starts at the muzzle when there is a flash, so the direction to the aim point
        // is worked out from there and not from the model's pivot.
        start = flash->transform()->position();
        PlayMuzzleflash();
    }
    const engine::Vec3 toAim = aimPoint - start;
    // An aim point within about 0.0001 units of the start gives no usable direction, so the
    // model's own rotation is used.
    const engine::Quat rotation =
        toAim.SqrMagnitude() > 1e-8f ? engine::Quat::LookRotation(toAim) : transform()->rotation();
    lastReplayPosition_ = start;
    lastReplayRotation_ = rotation;

    // The record is reused between shots, so these fields are set anew each time, and before
    // InitProjectile receives it. Zero damage and force keep the replay purely visual.
    m_BulletData.Damage = 0;
    m_BulletData.ImpactForce = 0;
    m_BulletData.Deviation = deviation;
    m_BulletData.Speed = gun->bulletSpeed;
    m_BulletData.DropFactor = gun->bulletDropFactor;
    // Origin is the player's position, whereas the bullet itself appears at start.
    m_BulletData.Origin = RootPosition();
    m_BulletData.IsReplica = true;
    m_BulletData.WeaponID = GetWeaponID();
    m_BulletData.WeaponName = Info().Name;
    m_BulletData.Range = static_cast<float>(Info().Range);

    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    engine::GameObject* bullet = pool ? pool->Instantiate(gun->BulletName, start, rotation) : nullptr;
    // Stored even when null, so lastReplay never returns the bullet of an earlier shot after a
    // failure. The sound still plays in that case.
    lastReplay_.Reset(bullet);
    if (!bullet) {
        engine::Log::Warning(
            engine::Str("No bullet could be taken from the pool \"", gun->BulletName, "\" for a replay."));
    } else if (auto* projectile = bullet->GetComponent<kx_ProjectileBase>()) {
        projectile->InitProjectile(m_BulletData);
    }
    PlayLocalFireAudio();
}

void kx_NetworkGun::KnifeFire() {
    if (!LocalGun) return;
    PlayLocalFireAudio();
}

void kx_NetworkGun::GrenadeFire(float spread, const engine::Vec3& position, const engine::Quat& rotation,
                                const engine::Vec3& force) {
    kx_Gun* gun = LocalGun.Get();
    if (!gun) return;
    lastReplayPosition_ = position;
    lastReplayRotation_ = rotation;
    engine::GameObject* thrown =
        Bullet.empty() ? nullptr
                       : engine::World::Require().resources().Instantiate(Bullet, position, rotation);
    lastReplay_.Reset(thrown);
    if (!thrown) {
        engine::Log::Warning(engine::Str("The replayed grenade \"", Bullet, "\" could not be created."));
    } else {
        // A local record is used here, so BulletData keeps describing the last bullet and not this
        // grenade.
        ShotParams shot;
        shot.SetSpread(spread, gun->spreadMinMax.y);
        shot.Speed = gun->bulletSpeed;
        shot.Origin = RootPosition();
        shot.IsReplica = true;
        shot.WeaponID = GetWeaponID();
        shot.WeaponName = Info().Name;
        if (auto* body = thrown->GetComponent<engine::Rigidbody>())
            body->AddForce(force, engine::ForceMode::Impulse);
        if (auto* projectile = thrown->GetComponent<kx_ProjectileBase>()) projectile->InitProjectile(shot);
    }
    PlayLocalFireAudio();
}

void kx_NetworkGun::DesactiveGrenade(bool active, const std::shared_ptr<engine::Material>& /*material*/) {
    const GunType type = Info().Type;
    if (type != GunType::Grenade) {
        engine::Log::Error(engine::Str(kNotGrenadeLog, EnumToString(type)));
        return;
    }
    // The flag goes straight to the object: true shows the grenade in the hand and false hides it.
    if (engine::GameObject* inHand = DesactiveOnOffAmmo.Get()) inHand->SetActive(active);
}

bool kx_NetworkGun::FireCustomLogic(const net::Table& table) {
    kx_CustomGunBase* custom = LocalGun ? LocalGun->customWeapon.Get() : nullptr;
    if (!custom) return false;
    // The model passes itself along so that the custom weapon can refill BulletData and use its
    // effects.
    custom->TPFire(this, table);
    return true;
}
