// kx_Gun's knife strike and grenade throw, and the quick-knife and quick-grenade actions built on them.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/CharacterParts.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/IDamageable.h"
#include "game/weapons/kx_Bullet.h"
#include "game/weapons/kx_CameraRayBase.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_ProjectileBase.h"

namespace {
// Carries out a weapon's blade strike and its grenade throw, each as a normal attack or as a quick
// action that ends by running the caller's callback and deactivating the weapon object. A strike
// is resolved at once in KnifeAttack, while a throw passes from GrenadeThrow through
// StartThrowGrenade into the ThrowGrenade coroutine. Both are held back by nextFireTime_. A throw
// also uses throwing_, set while a grenade is pending, and grenadeReleased_, which tells the quick
// action that the throw was carried through.
constexpr float kKnifeRadius = 0.2f;
constexpr float kKnifeFlagTime = 0.5f;
constexpr float kThrowForceScale = 22.0f;
constexpr float kLiftScale = 33.0f;

float Now() {
    return engine::Time::time();
}

// Every layer but the remote characters' movers: a body's hit boxes sit inside its mover capsule,
// which would otherwise take every strike (bullets leave it out the same way).
std::uint32_t KnifeLayers() {
    const auto* layers = kx_GameData::TagsAndLayerSettings();
    // The setting is used as a bit mask, not a layer index: a value of 0x100 clears just that bit.
    // Without settings nothing is cleared, so the strike tests every layer.
    return engine::Physics::AllLayers & ~(layers ? layers->RemotePlayerRootLayer : 0u);
}
}  // namespace

// ---- knife ----

engine::Coroutine kx_Gun::KnifeAttackFlags() {
    co_await engine::WaitForSeconds(kKnifeFlagTime);
    isFiring = false;
    knifeAttacking_ = false;
}

// Returns the length reported by the fire animation, which QuickMeleeSequence waits out, or 0 when
// the strike is refused because nextFireTime_ has not passed yet.
float kx_Gun::KnifeAttack(bool quick) {
    CatchUpFireClock();
    if (nextFireTime_ >= Now()) return 0.0f;
    float result = 0.0f;
    engine::Camera* camera = PlayerCamera();
    engine::Transform* eye = camera ? camera->transform() : transform();
    kx_PlayerReferences* references = playerReferences();
    kx_CameraRayBase* ray = references ? references->cameraRay.Get() : nullptr;
    // The sweep starts at the camera when there is one, so the camera ray's extra distance is
    // added to the weapon's range: range 2 with 0.5 extra reaches 2.5.
    const float reach = static_cast<float>(Info().Range) + (ray ? ray->ExtraRayDistance() : 0.0f);
    // The body never assigns nextFireTime_ directly. One of the calls in it has to move that time
    // to Now() or later, otherwise the loop would not end and would deal damage again on each
    // pass.
    while (nextFireTime_ < Now()) {
        isFiring = true;
        knifeAttacking_ = true;
        StartCoroutine(KnifeAttackFlags());
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(eye->position(), kKnifeRadius, eye->forward(), hit, reach,
                                        KnifeLayers())) {
            engine::GameObject* object = hit.gameObject();
            const bool bodyPart = object->CompareTag(Zarn::Content::kBodyPartTag);
            if (auto* damageable = object->GetComponent<IDamageable>()) {
                DamageInfo info;
                info.Damage = Info().Damage;  // the weapon's extra damage does not apply to the blade
                const net::Player* local = kx_NetSession::LocalPlayer();
                // The network sender is filled in only for hits on a body part; other damageable
                // objects still get the local actor, view id and nickname below.
                if (bodyPart && local) info.SenderNetPlayer = *local;
                info.Cause = DamageCause::Player;
                kx_GameManager* manager = kx_GameManager::Instance();
                info.Sender = manager ? manager->LocalActor() : nullptr;
                info.SourcePosition = transform()->position();
                info.GunID = GunID;
                info.ActorViewID = kx_GameManager::LocalPlayerViewID();
                info.SenderName = kx_NetSession::NickName();
                damageable->ReceiveDamage(info);
            }
            if (bodyPart) {
                kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
                engine::GameObject* blood =
                    pool ? pool->Instantiate(kBloodEffectName, hit.point,
                                             engine::Quat::FromToRotation(engine::Vec3::Up(), hit.normal))
                         : nullptr;
                if (!blood)
                    engine::Log::Warning(engine::Str("No blood effect could be taken from the pool \"",
                                                     kBloodEffectName, "\"."));
            }
        }
        result = PlayFireAnimation(quick ? WeaponAnimationFlags::QuickFire : WeaponAnimationFlags::None);
        ReplicateShot(GunType::Knife, engine::Vec3::Zero(), engine::Vec3::Zero());
        OnFireCommons();
        if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->OnFire();
        // Cleared as soon as the strike is done, whereas knifeAttacking_ stays set until
        // KnifeAttackFlags ends half a second later.
        isFiring = false;
        EventHub::RaiseLocalWeaponFired(GunID);
    }
    return result;
}

void kx_Gun::QuickMelee(std::function<void()> done) {
    StartCoroutine(QuickMeleeSequence(std::move(done)));
}

engine::Coroutine kx_Gun::QuickMeleeSequence(std::function<void()> done) {
    // A refused strike gives 0, so the callback still runs and the weapon is still put away; a
    // caller waiting for done is not left hanging.
    const float t = KnifeAttack(true);
    co_await engine::WaitForSeconds(t);
    if (done) done();
    gameObject()->SetActive(false);
}

// ---- grenade ----

void kx_Gun::GrenadeThrow(bool fastFire) {
    // A throw sets nextFireTime_ one FireRate ahead and this test asks for more than another
    // FireRate after that. With a rate of 1, a throw at 10 sets 11, and the next passes only after
    // 12 unless something else moves the time.
    if (throwing_ || Now() - nextFireTime_ <= Info().FireRate) return;
    // Only a normal throw turns into a reload when the hand is empty. A quick throw falls through
    // to the check below and is refused, since FastGrenadeSequence restocks the hand itself.
    if (!fastFire && bulletsLeft() == 0 && remainingClips_ > 0) {
        Reload(1.0f);
        return;
    }
    // Nothing in the hand: a throw now would conjure a grenade and drive the count below zero.
    if (bulletsLeft() <= 0) return;
    isFiring = true;
    throwing_ = true;
    // Only an animation can release a grenade by its event; without one the throw is timed.
    if (ThrowByAnimation && weaponAnimation()) {
        nextFireTime_ = Now() + Info().FireRate;
        PlayFireAnimation(fastFire ? WeaponAnimationFlags::QuickFire : WeaponAnimationFlags::None);
    } else {
        StartThrowGrenade(fastFire, true);
    }
}

void kx_Gun::StartThrowGrenade(bool fastFire, bool useDelay) {
    StartCoroutine(ThrowGrenade(fastFire, useDelay));
}

// Pass useDelay as true when nothing has started the animation yet: the coroutine then sets the
// fire time, plays it and waits for the release moment. With false the grenade leaves immediately,
// as GrenadeThrow has already done the first two.
engine::Coroutine kx_Gun::ThrowGrenade(bool fastFire, bool useDelay) {
    // Speed pushes along the view direction and the drop factor along the holder's up axis. Speed
    // 2 and factor 0.5 give an impulse of 44 forward and 16.5 up.
    const float throwForce = BulletSpeed() * kThrowForceScale;
    const float lift = bulletDropFactor * kLiftScale;
    float t = 0.0f;
    if (useDelay) {
        nextFireTime_ = Now() + Info().FireRate;
        t = PlayFireAnimation(fastFire ? WeaponAnimationFlags::QuickFire : WeaponAnimationFlags::None);
        float wait = DelayFire;
        if (fastFire) {
            if (kx_WeaponAnimationBase* animation = weaponAnimation())
                wait += animation->GetAnimationDuration(WeaponAnimationType::TakeIn);
        }
        co_await engine::WaitForSeconds(wait);
    }
    engine::Camera* camera = PlayerCamera();
    engine::Transform* eye = camera ? camera->transform() : transform();
    engine::Transform* holder = transform()->parent() ? transform()->parent() : transform();
    const engine::Vec3 force = eye->forward() * throwForce + holder->up() * lift;
    engine::Transform* muzzle = muzzlePoint ? muzzlePoint.Get() : transform();
    const engine::Vec3 at = muzzle->position();
    // Has to come before InitProjectile, which receives BulletSettings.
    BuildBulletData();
    engine::GameObject* thrown =
        grenade.empty() ? nullptr
                        : engine::World::Require().resources().Instantiate(grenade, at, holder->rotation());
    lastGrenade_.Reset(thrown);
    if (!thrown) {
        engine::Log::Warning(engine::Str("The grenade template \"", grenade, "\" could not be created."));
    } else {
        if (auto* body = thrown->GetComponent<engine::Rigidbody>())
            body->AddForce(force, engine::ForceMode::Impulse);
        if (auto* projectile = thrown->GetComponent<kx_ProjectileBase>())
            projectile->InitProjectile(BulletSettings);
    }
    // Both flags change without a suspension between them, so the wait in FastGrenadeSequence
    // cannot resume on a cleared throwing_ while grenadeReleased_ is still unset. This also
    // happens when the template could not be created, and the grenade is then still counted as
    // spent.
    throwing_ = false;
    grenadeReleased_ = true;
    EventHub::RaiseLocalWeaponFired(GunID);
    SetbulletsLeft(bulletsLeft() - 1);
    UpdateUI();
    Kick();
    kx_PlayerReferences* references = playerReferences();
    if (kx_PlayerNetwork* network = references ? references->playerNetwork.Get() : nullptr)
        network->IsFireGrenade(spread, at, holder->rotation(), force);
    PlayFireAudio();
    isFiring = false;
    if (bulletsLeft() <= 0) ShowAmmoLauncher(false);
    if (fastFire || !AutoReload) co_return;
    // Waits for the rest of the animation, as DelayFire has already been spent: 1.2 seconds with a
    // delay of 0.5 leaves 0.7. The clamp covers a delay longer than the animation.
    if (useDelay) co_await engine::WaitForSeconds(std::max(0.0f, t - DelayFire));
    if (bulletsLeft() > 0) co_return;
    if (remainingClips_ <= 0) {
        if (kx_GunManagerBase* manager = gunManager()) manager->OnReturnWeapon();
    } else {
        Reload(0.0f);
    }
}

void kx_Gun::FastGrenadeFire(std::function<void()> done) {
    StartCoroutine(FastGrenadeSequence(std::move(done)));
}

// The reserve grenade goes into the hand only once the thrown one has left it: a throw that never
// happened (no animation event, a cut-short throw) must not cost or create a grenade.
engine::Coroutine kx_Gun::FastGrenadeSequence(std::function<void()> done) {
    kx_WeaponAnimationBase* animation = weaponAnimation();
    const float a = animation ? animation->GetAnimationDuration(WeaponAnimationType::AimFire) : 0.0f;
    const float b = animation ? animation->GetAnimationDuration(WeaponAnimationType::TakeIn) : 0.0f;
    grenadeReleased_ = false;
    GrenadeThrow(true);
    co_await engine::WaitForSeconds(a + b);
    // The second condition lets a refused throw through: neither flag is set then, so the sequence
    // finishes without restocking instead of waiting forever.
    co_await engine::WaitUntil([this] { return grenadeReleased_ || !throwing_; });
    if (grenadeReleased_ && remainingClips_ > 0) {
        // With 1 in hand and 2 in reserve, the throw leaves 0 and this restores 1 in hand and 1 in
        // reserve. With infinite ammunition the reserve stays at 2.
        SetbulletsLeft(bulletsLeft() + 1);
        if (!infiniteAmmo_) remainingClips_ -= 1;
        UpdateUI();
    }
    if (done) done();
    StopAllCoroutines();
    gameObject()->SetActive(false);
}
