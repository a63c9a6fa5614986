// kx_AIShooterAttack: the shot decision, bullets, reloads, grenades and their replicas.
#include "game/bots/kx_AIShooterAttack.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/bots/kx_AIShooterAgent.h"
#include "game/bots/kx_AIShooterReferences.h"
#include "game/bots/kx_AIWeapon.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GunInfo.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/settings/kx_AudioControllerBase.h"
#include "game/weapons/ShotParams.h"
#include "game/weapons/kx_ProjectileBase.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

using namespace Zarn::Runtime::AI;

namespace {
// Decides on the master when a bot shoots, reloads or throws a grenade, and repeats the result on
// the other peers. Start draws a weapon and sends its index to everyone; Fire then passes each
// request through its gates, spawns the projectiles, counts bullets and sends the shot on. Reload
// and ThrowGrenade are coroutines that share canFire_, bullets_ and nextFireTime_ with Fire. The
// remote calls accept only the current master as sender and play replicas without touching the
// ammunition.
constexpr float kLaunchSpeed = 15.0f;
constexpr float kOutOfReachLift = 10.5f;
constexpr float kCloseTargetDistance = 10.0f;
constexpr float kKnifeReach = 2.0f;
constexpr float kGrenadePause = 3.3f;
// Integer draws exclude the upper bound, so the values are 0 to 199 and 34 of them lie above 165:
// a 17 percent chance for each shot that qualifies.
constexpr int kGrenadeDrawRange = 200;
constexpr int kGrenadeDrawAbove = 165;
constexpr int kGrenadeShotsInRow = 5;
// Draws run from 0 to 14 and only 13 and 14 lie above 12, so about 13 percent of the shots past
// the limit lead to a pause.
constexpr int kPauseDrawRange = 15;
constexpr int kPauseDrawAbove = 12;
constexpr float kBulletSpeed = 300.0f;
constexpr float kGrenadeDamage = 100.0f;
constexpr int kGrenadeWeaponID = 3;
constexpr float kGrenadeRange = 5.0f;
constexpr float kGrenadeTorque = -5500.0f;
constexpr float kGrenadeWindUp = 0.2f;
constexpr float kReloadWindUp = 0.25f;
constexpr float kReloadSoundGap = 0.5f;
constexpr int kUpperStateKnife = 1;
constexpr int kUpperStateBusy = 2;
constexpr int kUpperStateIdle = 0;
constexpr int kFireLayer = 1;

// False as soon as one component is NaN or infinite. The remote calls use it before a received
// vector reaches a transform or a rigid body, where such a value would spread.
bool Finite(const engine::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// ---- pure rules ---------------------------------------------------------------------------------

BotSpread SpreadFor(AIWeaponAccuracy accuracy) {
    switch (accuracy) {
        case AIWeaponAccuracy::Pro:
            return {2.0f, 3.0f};
        case AIWeaponAccuracy::Casual:
            return {3.0f, 6.0f};
        case AIWeaponAccuracy::Novice:
            return {5.0f, 10.0f};
    }
    // Reached only for a value outside the enumerators, which gets the Casual spread.
    return {3.0f, 6.0f};
}

// Solves d = v*t + g*t*t/2 for a launch speed of 15, which gives a quadratic in t squared. With
// gravity 9.81 and a target 10 units away on the same level, a is 225, b about 96.2 and t about
// 2.98, so the grenade leaves at about 3.4 forward and 14.6 upward.
engine::Vec3 GrenadeLaunchVelocity(const engine::Vec3& origin, const engine::Vec3& target,
                                   const engine::Vec3& gravity) {
    const engine::Vec3 d = target - origin;
    const float a = engine::Vec3::Dot(d, gravity) + kLaunchSpeed * kLaunchSpeed;
    const float b = gravity.SqrMagnitude();
    const float disc = a * a - d.SqrMagnitude() * b;
    // A negative disc means the target is out of reach, on level ground beyond about 22.9 units,
    // and b is zero without gravity. The throw then goes towards the target with a fixed lift. A
    // target straight above or below has no flat direction and gets the lift alone.
    if (disc < 0.0f || b <= 0.0f) {
        engine::Vec3 flat(d.x, 0.0f, d.z);
        flat = flat.Magnitude() <= 0.00001f ? engine::Vec3::Zero() : flat / flat.Magnitude();
        return {kLaunchSpeed * flat.x, kOutOfReachLift, kLaunchSpeed * flat.z};
    }
    // The plus sign takes the longer flight time, the high arc. A negative a cannot pass the disc
    // test, so t is above zero here and the division below holds even for a target at the origin.
    const float t = std::sqrt(2.0f * (a + std::sqrt(disc)) / b);
    return d / t - gravity * (t / 2.0f);
}

// Depends on its arguments alone, with the random draw passed in by the caller. Five shots in a
// row are not enough and six are; a draw of 165 fails and 166 passes.
bool ShouldThrowGrenade(int grenadesLeft, float targetDistance, float minimumDistance, int shotsInRow,
                        int draw) {
    return grenadesLeft > 0 && targetDistance >= minimumDistance && shotsInRow > kGrenadeShotsInRow &&
           draw > kGrenadeDrawAbove;
}

// ---- life cycle ---------------------------------------------------------------------------------

void kx_AIShooterAttack::Awake() {
    kx_AIShooterAttackBase::Awake();
    references_.Reset(GetComponent<kx_AIShooterReferences>());
    animator_.Reset(gameObject()->GetComponentInChildren<engine::Animator>());
    if (net::NetworkView* view = NetView()) {
        view->RegisterRpc(std::string(kSyncAIWeaponRpc), this, &kx_AIShooterAttack::SyncAIWeapon);
        view->RegisterRpc(std::string(kRpcAIFireRpc), this, &kx_AIShooterAttack::RpcAIFire);
        view->RegisterRpc(std::string(kRpcReloadRpc), this, &kx_AIShooterAttack::RpcReload);
        view->RegisterRpc(std::string(kFireGrenadeRPC), this, &kx_AIShooterAttack::FireGrenadeRPC);
    }
    // Both handles are kept for OnDestroy. The callbacks capture this, so an entry left behind
    // would call into a destroyed bot.
    playerEnteredHandler_ =
        kx_NetCallbacks::PlayerEnteredRoom().Add([this](const net::Player& p) { OnPlayerConnected(p); });
    leftRoomHandler_ = kx_NetCallbacks::LeftRoom().Add([this] { engine::Destroy(gameObject()); });
}

void kx_AIShooterAttack::OnDestroy() {
    kx_NetCallbacks::PlayerEnteredRoom().Remove(playerEnteredHandler_);
    kx_NetCallbacks::LeftRoom().Remove(leftRoomHandler_);
    kx_AIShooterAttackBase::OnDestroy();
}

void kx_AIShooterAttack::Start() {
    nextFireTime_ = engine::Time::time();
    // A bot whose grenade template is missing throws none; the fault is reported once.
    hasGrenadeTemplate_ = !Grenade.empty() && world().resources().HasTemplate(Grenade);
    if (Grenades > 0 && !hasGrenadeTemplate_) engine::Log::Info(engine::Str(kNoGrenadeTemplateLog, Grenade));
    // Only the master draws, so that all peers show the same weapon. The call goes to everyone
    // including the master, which therefore equips through SyncAIWeapon as well.
    if (Network().IsMasterClient() && !aiWeapons.empty()) {
        const int index = world().random().Range(0, static_cast<int>(aiWeapons.size()));
        if (net::NetworkView* view = NetView())
            view->RPC(kSyncAIWeaponRpc, net::RpcTarget::All, static_cast<std::int32_t>(index));
    }
    if (engine::AudioSource* source = FireSource.Get()) {
        const auto* audio = Zarn::Audio::kx_AudioControllerBase::Instance();
        const float maxDistance = audio ? audio->maxWeaponDistance : 75.0f;
        // Without an audio controller the range is 75, which puts the minimum distance at 6.75.
        source->SetMaxDistance(maxDistance);
        source->SetMinDistance(0.09f * maxDistance);
        source->SetRolloffMode(audio ? audio->audioRolloffMode
                                     : Zarn::Audio::kx_AudioControllerBase::kDefaultRolloffMode);
        source->SetSpatialBlend(1.0f);
        source->SetSpatialize(true);
    }
}

// A player who joins later did not get the call from Start, so the master sends the current index
// to that player alone. A negative index means that no weapon has been equipped yet.
void kx_AIShooterAttack::OnPlayerConnected(const net::Player& player) {
    if (!Network().IsMasterClient() || weaponIndex_ < 0) return;
    if (net::NetworkView* view = NetView())
        view->RPC(kSyncAIWeaponRpc, &player, static_cast<std::int32_t>(weaponIndex_));
}

// Ends a running reload and a grenade still in its wind-up, which then never leaves the hand.
void kx_AIShooterAttack::OnDeath() {
    StopAllCoroutines();
}

// Null without references or when the shooter is of another type, so callers have to check the
// result.
kx_AIShooterAgent* kx_AIShooterAttack::Agent() {
    return references_ ? dynamic_cast<kx_AIShooterAgent*>(references_->aiShooter.Get()) : nullptr;
}

int kx_AIShooterAttack::BotViewID() {
    net::NetworkView* view = NetView();
    return view ? view->ViewID() : 0;
}

engine::Vec3 kx_AIShooterAttack::GetFirePosition() {
    kx_AIWeapon* weapon = weapon_.Get();
    if (weapon && weapon->FirePoint) return weapon->FirePoint->position();
    return transform()->position();
}

// Compares the sender with the master known on this peer. If no master is known, the call is
// refused and logged too.
bool kx_AIShooterAttack::SentByMaster(const net::MessageInfo& info, std::string_view call) const {
    const net::Player* master = Network().MasterClient();
    if (master && master->actorNumber == info.senderActor) return true;
    engine::Log::Warning(engine::Str(call, kAttackNotFromMasterLog, info.senderActor, "."));
    return false;
}

// ---- weapon -------------------------------------------------------------------------------------

void kx_AIShooterAttack::SyncAIWeapon(int index, const net::MessageInfo& info) {
    if (!SentByMaster(info, kSyncAIWeaponRpc)) return;
    // The index comes over the network and Equip uses it unchecked, so range and empty slots are
    // tested here.
    if (index < 0 || index >= static_cast<int>(aiWeapons.size()) ||
        !aiWeapons[static_cast<std::size_t>(index)]) {
        engine::Log::Warning(engine::Str(kSyncAIWeaponRpc, " was ignored: no weapon ", index, "."));
        return;
    }
    Equip(index);
}

// Needs an index that points to an existing weapon. The magazine starts full on each peer.
void kx_AIShooterAttack::Equip(int index) {
    weaponIndex_ = index;
    weapon_ = aiWeapons[static_cast<std::size_t>(index)];
    // All weapons are switched off first, so exactly the chosen one is visible whatever was active
    // before.
    for (const auto& w : aiWeapons) {
        if (w) w->gameObject()->SetActive(false);
    }
    kx_AIWeapon* weapon = weapon_.Get();
    bullets_ = weapon->Bullets;
    weapon->gameObject()->SetActive(true);
    weapon->Initialize(this);
    if (const kx_GunInfo* info = weapon->Info(); info && animator_)
        animator_->SetInteger(kGunTypeParameter, static_cast<int>(info->Type));
}

// ---- firing -------------------------------------------------------------------------------------

void kx_AIShooterAttack::Fire(FireReason reason) {
    kx_AIShooterAgent* agent = Agent();
    if (!canFire_ || !agent || agent->ObstacleBetweenTarget) return;
    // A target nearer than 10 units turns any request into a forced one when the setting is on,
    // which also removes the slower OnMove rhythm.
    if (ForceFireWhenTargetClose && agent->CachedTargetDistance() < kCloseTargetDistance)
        reason = FireReason::Forced;
    else if (reason == FireReason::Normal && !agent->playerInFront)
        return;
    kx_AIWeapon* weapon = weapon_.Get();
    const kx_GunInfo* info = weapon ? weapon->Info() : nullptr;
    if (!info) return;
    if (agent->Target && IsDeadName(agent->Target->gameObject()->name())) {
        agent->KillTheTarget();
        return;
    }
    const float now = engine::Time::time();
    if (now < nextFireTime_) return;
    engine::Random& random = world().random();
    // The count is tested here as well as in ShouldThrowGrenade, because the arguments are
    // evaluated before the call: without it a random number would be drawn on each shot.
    if (Grenades > 0 && hasGrenadeTemplate_ && shotsInRow_ > kGrenadeShotsInRow &&
        ShouldThrowGrenade(Grenades, agent->TargetDistance(), MinumumDistanceForGranades, shotsInRow_,
                           random.Range(0, kGrenadeDrawRange))) {
        StartCoroutine(ThrowGrenade(false, engine::Vec3::Zero(), engine::Vec3::Zero()));
        // ThrowGrenade writes nextFireTime_ in its first steps too, so whichever assignment runs
        // last decides the pause.
        nextFireTime_ = now + kGrenadePause;
        return;
    }
    PlayFireAnimation();
    // With a FireRate of 0.1 the next OnMove shot comes 0.2 to 0.5 seconds later, any other after
    // exactly 0.1.
    nextFireTime_ =
        now + (reason == FireReason::OnMove ? random.Range(2.0f * info->FireRate, 5.0f * info->FireRate)
                                            : info->FireRate);
    const engine::Vec3 origin = GetFirePosition();
    const engine::Vec3 target = agent->TargetPosition();
    // The pellets of a shotgun are separate projectiles, but the whole shot costs one bullet
    // below.
    if (info->Type == GunType::Shotgun) {
        for (int i = 0; i < weapon->bulletsPerShot; ++i) SpawnBullet(origin, target, false);
    } else if (info->Type == GunType::Knife) {
        if (agent->CachedTargetDistance() < kKnifeReach) {
            for (int i = 0; i < weapon->bulletsPerShot; ++i) SpawnBullet(origin, target, false);
            SetUpperState(kUpperStateKnife);
        }
    } else {
        SpawnBullet(origin, target, false);
    }
    PlayFireEffects();
    --bullets_;
    ++shotsInRow_;
    // Sent to the others only, since the master has already spawned its own bullets. Muzzle and
    // target positions travel along, so replicas do not depend on where each peer sees the bot.
    if (net::NetworkView* view = NetView()) view->RPC(kRpcAIFireRpc, net::RpcTarget::Others, origin, target);
    if (bullets_ <= 0) {
        // Cleared before the reload starts and set again at its end, so no shot and no second
        // reload can begin in between.
        canFire_ = false;
        StartCoroutine(Reload());
    } else if (shotsInRow_ > weapon->maxFollowingShots &&
               random.Range(0, kPauseDrawRange) > kPauseDrawAbove) {
        // The extra pause is added to the normal one. Resetting the row also means that six more
        // shots are needed before a grenade is possible.
        nextFireTime_ += random.Range(0.01f, 5.0f);
        shotsInRow_ = 0;
    }
    isFiring_ = true;
}

// Does nothing without gun data, a pool or a projectile component. Master and replicas share this
// path and differ only in the IsReplica flag.
void kx_AIShooterAttack::SpawnBullet(const engine::Vec3& origin, const engine::Vec3& target, bool replica) {
    kx_AIWeapon* weapon = weapon_.Get();
    const kx_GunInfo* info = weapon ? weapon->Info() : nullptr;
    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    if (!info || !pool) return;
    engine::GameObject* object =
        pool->Instantiate(weapon->BulletName, origin, transform()->root()->rotation());
    auto* projectile = object ? object->GetComponent<kx_ProjectileBase>() : nullptr;
    if (!projectile) return;
    object->transform()->LookAt(target);
    // A record of its own per shot: the bullet keeps a copy, and nothing in flight changes with the next
    // shot.
    ShotParams shot;
    shot.Damage = static_cast<float>(info->Damage);
    shot.IsReplica = replica;
    // The bot's own position, not the muzzle from which the bullet starts.
    shot.Origin = transform()->position();
    shot.WeaponID = weapon->GunID;
    kx_AIShooterAgent* agent = Agent();
    const BotSpread spread =
        SpreadFor(agent && agent->behaviorSettings ? agent->behaviorSettings->weaponAccuracy
                                                   : AIWeaponAccuracy::Casual);
    shot.SetSpread(spread.multiplier, spread.spread);
    shot.Speed = kBulletSpeed;
    shot.Range = info->Range;
    shot.WeaponName = info->Name;
    shot.ActorViewID = BotViewID();
    // Stays null when the agent cannot be found, and the bullet still flies.
    shot.Shooter = agent ? agent->BotZarnActor() : nullptr;
    projectile->InitProjectile(shot);
    lastProjectile_.Reset(object);
}

void kx_AIShooterAttack::PlayFireAnimation() {
    kx_AIWeapon* weapon = weapon_.Get();
    const kx_GunInfo* info = weapon ? weapon->Info() : nullptr;
    if (!animator_ || !info) return;
    // The state name is the prefix plus the name of the gun type, so the animator needs a matching
    // state for each type in use. Start time 0 replays the clip from its beginning on each shot.
    animator_->Play(engine::Str(kFireStatePrefix, EnumToString(info->Type)), kFireLayer, 0.0f);
}

void kx_AIShooterAttack::PlayFireEffects() {
    kx_AIWeapon* weapon = weapon_.Get();
    if (!weapon) return;
    engine::AudioSource* source = FireSource.Get();
    if (source && source->enabled() && weapon->fireSound) {
        source->SetPitch(world().random().Range(0.85f, 1.1f));
        source->PlayOneShot(weapon->fireSound);
    }
    if (engine::ParticleSystem* flash = weapon->MuzzleFlash.Get()) flash->Play();
}

void kx_AIShooterAttack::SetUpperState(int state) {
    if (animator_) animator_->SetInteger(kUpperStateParameter, state);
}

// Plays the master's shot with replica bullets. The bullet count, the row and the fire time are
// left alone.
void kx_AIShooterAttack::RpcAIFire(engine::Vec3 firePosition, engine::Vec3 targetPosition,
                                   const net::MessageInfo& info) {
    if (!SentByMaster(info, kRpcAIFireRpc)) return;
    if (!Finite(firePosition) || !Finite(targetPosition)) {
        engine::Log::Warning(engine::Str(kRpcAIFireRpc, " was ignored: a non-finite position."));
        return;
    }
    kx_AIWeapon* weapon = weapon_.Get();
    const kx_GunInfo* gun = weapon ? weapon->Info() : nullptr;
    if (!gun) return;
    PlayFireAnimation();
    const int count = gun->Type == GunType::Shotgun ? weapon->bulletsPerShot : 1;
    for (int i = 0; i < count; ++i) SpawnBullet(firePosition, targetPosition, true);
    PlayFireEffects();
}

// ---- reload -------------------------------------------------------------------------------------

engine::Coroutine kx_AIShooterAttack::ReloadSounds() {
    kx_AIWeapon* weapon = weapon_.Get();
    if (!weapon) co_return;
    // A copy, because the coroutine sleeps between clips and the weapon or its list may change
    // meanwhile. The audio source is fetched again for each clip for the same reason. An empty
    // clip still takes its half second.
    const auto clips = weapon->reloadSounds;
    for (const auto& clip : clips) {
        if (engine::AudioSource* source = FireSource.Get(); source && clip) source->PlayOneShot(clip);
        co_await engine::WaitForSeconds(kReloadSoundGap);
    }
}

// Takes 0.25 seconds plus 0.5 for each clip, so three clips make 1.75 seconds. The others are told
// first and start their animation without the wind-up. The weapon is looked up again at the end,
// so the magazine matches the one then in hand.
engine::Coroutine kx_AIShooterAttack::Reload() {
    if (net::NetworkView* view = NetView()) view->RPC(kRpcReloadRpc, net::RpcTarget::Others);
    co_await engine::WaitForSeconds(kReloadWindUp);
    SetUpperState(kUpperStateBusy);
    co_await ReloadSounds();
    SetUpperState(kUpperStateIdle);
    canFire_ = true;
    if (kx_AIWeapon* weapon = weapon_.Get()) bullets_ = weapon->Bullets;
}

// The visible part of a reload only; canFire_ and bullets_ are not touched.
engine::Coroutine kx_AIShooterAttack::ReplicaReload() {
    SetUpperState(kUpperStateBusy);
    co_await ReloadSounds();
    SetUpperState(kUpperStateIdle);
}

void kx_AIShooterAttack::RpcReload(const net::MessageInfo& info) {
    if (!SentByMaster(info, kRpcReloadRpc)) return;
    StartCoroutine(ReplicaReload());
}

// ---- grenades -----------------------------------------------------------------------------------

void kx_AIShooterAttack::FireGrenadeRPC(engine::Vec3 velocity, engine::Vec3 forward,
                                        const net::MessageInfo& info) {
    if (!SentByMaster(info, kFireGrenadeRPC)) return;
    if (!Finite(velocity) || !Finite(forward)) {
        engine::Log::Warning(engine::Str(kFireGrenadeRPC, " was ignored: a non-finite vector."));
        return;
    }
    StartCoroutine(ThrowGrenade(true, velocity, forward));
}

// The vectors are taken by value because the coroutine goes on after its caller has returned, when
// references could dangle. A replica uses them as received; on the master they are ignored and
// worked out below.
engine::Coroutine kx_AIShooterAttack::ThrowGrenade(bool replica, engine::Vec3 velocity,
                                                   engine::Vec3 forward) {
    SetUpperState(kUpperStateBusy);
    if (animator_) animator_->Play(kFireGrenadeState, kFireLayer, 0.0f);
    kx_AIWeapon* weapon = weapon_.Get();
    const kx_GunInfo* gun = weapon ? weapon->Info() : nullptr;
    nextFireTime_ = engine::Time::time() + (gun ? gun->FireRate : 0.0f);
    co_await engine::WaitForSeconds(kGrenadeWindUp);

    // Looked up after the wait, so the grenade starts where the hand is at release and not where
    // it was at the beginning of the animation.
    engine::Transform* firePoint = GrenadeFirePoint ? GrenadeFirePoint.Get() : transform();
    engine::GameObject* grenade = Grenade.empty() || !world().resources().HasTemplate(Grenade)
                                      ? nullptr
                                      : world().resources().Instantiate(Grenade, firePoint->position(),
                                                                        transform()->root()->rotation());
    auto* projectile = grenade ? grenade->GetComponent<kx_ProjectileBase>() : nullptr;
    auto* body = grenade ? grenade->GetComponent<engine::Rigidbody>() : nullptr;
    // Both components are required. An incomplete grenade is removed again, and since the count
    // drops further down, none is used up.
    if (!projectile || !body) {
        engine::Log::Warning(engine::Str(kNoGrenadeTemplateLog, Grenade));
        if (grenade) engine::Destroy(grenade);
        co_return;
    }
    ShotParams shot;
    shot.Damage = kGrenadeDamage;
    shot.IsReplica = replica;
    shot.Origin = transform()->position();
    shot.WeaponID = kGrenadeWeaponID;
    shot.SetSpread(2.0f, 3.0f);
    shot.Range = kGrenadeRange;
    shot.Speed = GrenadeSpeed;
    shot.WeaponName = std::string(kGrenadeWeaponName);
    shot.ActorViewID = BotViewID();
    shot.Shooter = std::make_shared<ZarnPlayer>(NetView(), false, true);
    projectile->InitProjectile(shot);
    lastProjectile_.Reset(grenade);

    // The master aims only now, at the target's position after the wind-up. Without an agent the
    // aim point is the fire point itself.
    if (!replica) {
        kx_AIShooterAgent* agent = Agent();
        const engine::Vec3 target = agent ? agent->TargetPosition() : firePoint->position();
        velocity = GrenadeLaunchVelocity(transform()->position(), target, engine::Physics::gravity());
        forward = target - grenade->transform()->position();
        --Grenades;
    }
    body->SetVelocity(velocity);
    body->AddTorque(grenade->transform()->right() * kGrenadeTorque);
    // A zero vector gives no direction to look in, so the rotation from the spawn is kept.
    if (forward.SqrMagnitude() > 0.0f) grenade->transform()->SetRotation(engine::Quat::LookRotation(forward));
    // Sent once velocity and forward are final, so the others launch with the master's values.
    // They play their own wind-up on arrival, and their grenade leaves at least 0.2 seconds later.
    // The replica test also stops a received throw from being sent on.
    if (!replica) {
        if (net::NetworkView* view = NetView())
            view->RPC(kFireGrenadeRPC, net::RpcTarget::Others, velocity, forward);
    }
}
