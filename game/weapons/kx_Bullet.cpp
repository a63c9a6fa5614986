// kx_Bullet: fixed-step flight with step-gated hit checks, range and time limits, and the hit dispatch.
#include "game/weapons/kx_Bullet.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "game/core/PropertyKeys.h"
#include "game/core/TextUtility.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/CharacterParts.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/IDamageable.h"
#include "game/weapons/kx_BulletDecalManagerBase.h"
#include "net/NetworkClient.h"

namespace {
// Invoke name shared by InitProjectile, which starts the limit, and Deactivate, which cancels it.
// It ends flights that hit nothing, and it is the only limit when the range is zero or less.
constexpr std::string_view kLifeLimitInvoke = "BulletLifeLimit";
constexpr float kLifeLimitSeconds = 5.0f;
// How many look-through colliders (other triggers, "IgnoreBullet") one check ray may pass.
constexpr int kMaxLookThrough = 8;
// Moves the next ray's start just past a looked-through collider, so the ray does not stop at the
// same surface again.
constexpr float kLookThroughNudge = 1e-3f;

struct SurfaceEntry {
    std::string_view tag;
    std::string_view pool;
};
// Tags are compared exactly, case included: "Metal" gives "decalm", while "metal" would fall
// through to the default pool.
constexpr SurfaceEntry kSurfaces[] = {
    {"Metal", "decalm"}, {"Wood", "decalw"}, {"Concrete", "decalc"}, {"Dirt", "decals"}, {"Water", "decalwt"},
};
constexpr std::string_view kDefaultSurfacePool = "decal";
constexpr std::string_view kMetalTag = "Metal";

// False outside a room, and also when the room does not carry the property.
bool FriendlyFireOn() {
    const net::Room* room = engine::World::Require().Service<net::NetworkClient>().CurrentRoom();
    return room && room->CustomProperties().Get<bool>(RoomPropertyKeys::FriendlyFire, false);
}
}  // namespace

std::string_view kx_Bullet::SurfacePoolName(std::string_view tag) {
    for (const SurfaceEntry& entry : kSurfaces) {
        if (entry.tag == tag) return entry.pool;
    }
    return kDefaultSurfacePool;
}

// The caller must place and turn the object first, because the start point and direction are read
// from its transform here. Every per-flight value is set again, since the same pooled object flies
// many times.
void kx_Bullet::InitProjectile(const ShotParams& shot) {
    // A pooled bullet can be taken back mid-flight: the old flight's time limit must not end the new one.
    CancelInvoke(kLifeLimitInvoke);
    hasHit_ = false;
    travelled_ = 0;
    stepCounter_ = 0;
    shot_ = shot;
    actorViewID_ = shot.ActorViewID;

    engine::Transform* t = transform();
    worldDeviation_ = t->TransformDirection(shot.Deviation);
    range_ = shot.Range;
    currentPosition_ = lastCheckPosition_ = t->position();
    // The deviation is added as a velocity, so the same deviation turns a fast shot by a smaller
    // angle than a slow one.
    velocity_ = t->forward() * shot.Speed + worldDeviation_;
    gravity_ = engine::Physics::gravity() * shot.DropFactor;

    kx_GameData* data = kx_GameData::Instance();
    // Without game data the bullet flies with drop and checks for hits on every step.
    realistic_ = data ? data->realisticBullets : true;
    hitDetectionStep_ = data ? data->BulletHitDetectionStep : 1;
    if (hitDetectionStep_ < 1) hitDetectionStep_ = 1;  // a step of 0 or less would never check

    hitMask_ = HittableLayers;
    if (shot.IgnoreLocalPlayer) {
        // Looked up once per bullet object and kept across its later flights; -1 records that
        // there were no settings to ask.
        if (localPlayerLayer_ == -2) {
            auto* layers = kx_GameData::TagsAndLayerSettings();
            localPlayerLayer_ = layers ? layers->LocalPlayerRootLayerIndex() : -1;
        }
        // The bounds test keeps the shift valid for a 32-bit mask and also covers the -1 case.
        // Layer 11, for example, clears bit 11, so rays pass the local player's root.
        if (localPlayerLayer_ >= 0 && localPlayerLayer_ < 32) hitMask_ &= ~(1u << localPlayerLayer_);
    }

    // Resetting the reference keeps later flights of this pooled object from destroying the trail
    // twice.
    if (Trail && data && !data->BulletTracer) {
        world().Destroy(Trail.Get());
        Trail.Reset(nullptr);
    }
    Invoke(kLifeLimitInvoke, kLifeLimitSeconds, [this] { Deactivate(); });
}

// Moves the bullet in currentPosition_ first and writes the transform last, so during the check
// the transform still holds the position before this step.
void kx_Bullet::OnFixedUpdate() {
    if (hasHit_ || !shot_) return;
    const float dt = engine::Time::fixedDeltaTime();
    stepLength_ = dt;
    if (realistic_) {
        const engine::Vec3 next = velocity_ + gravity_ * dt;
        // Uses the mean of the old and new velocity, which is exact under constant gravity. With
        // gravity -10 and a step of 0.1, a level shot gains -1 of vertical speed and drops 0.05.
        currentPosition_ += (velocity_ + next) * (0.5f * dt);
        velocity_ = next;
    } else {
        currentPosition_ += velocity_ * dt;
    }

    engine::Transform* t = transform();
    // The first step after a launch is always checked. With a step of 3, checks fall on steps 0, 3
    // and 6, and each segment reaches back far enough to cover the unchecked steps between.
    if (stepCounter_ % hitDetectionStep_ == 0) {
        const engine::Vec3 segment = currentPosition_ - lastCheckPosition_;
        segmentLength_ = segment.Magnitude();
        travelled_ += segmentLength_;
        // A bullet that has not moved has no direction, and dividing by its length would be a
        // division by zero.
        if (segmentLength_ > 0) {
            segmentDirection_ = segment / segmentLength_;
            engine::RaycastHit hit;
            if (CastSegment(lastCheckPosition_, segmentDirection_, segmentLength_, hit)) {
                currentPosition_ = hit.point;
                if (ResolveHit(hit)) {
                    hasHit_ = true;
                    t->SetPosition(currentPosition_);
                    Deactivate();
                    return;
                }
            }
        }
        // A range of zero or less means no range limit. At 2 units per step, checked every step
        // with a range of 10, the total runs 2, 6, 10, 14, so the fourth check ends the flight.
        if (range_ > 0 && range_ < travelled_) {
            Deactivate();
            return;
        }
        // The position before this step's move: consecutive segments overlap by one step, and the
        // travelled distance counts the overlap, so the reach is about half of the range.
        lastCheckPosition_ = t->position();
    }
    ++stepCounter_;
    t->SetPosition(currentPosition_);
}

// Casts again behind each looked-through collider until something counts, the length is used up or
// the pass limit is reached. The contents of hit are meaningful only when this returns true.
bool kx_Bullet::CastSegment(const engine::Vec3& from, const engine::Vec3& direction, float length,
                            engine::RaycastHit& hit) const {
    engine::Vec3 origin = from;
    float left = length;
    for (int pass = 0; pass <= kMaxLookThrough && left > 0; ++pass) {
        if (!engine::Physics::Raycast(origin, direction, hit, left, hitMask_,
                                      engine::QueryTriggerInteraction::Collide))
            return false;
        engine::Collider* collider = hit.collider.Get();
        engine::GameObject* object = collider ? collider->gameObject() : nullptr;
        if (!object) return false;
        const bool lookThrough =
            object->CompareTag(kIgnoreBulletTag) ||
            (collider->isTrigger() && !object->CompareTag(Zarn::Content::kBodyPartTag)) ||
            IsShootersOwn(collider);
        if (!lookThrough) {
            // Turns the distance back into one from the segment's start. With length 10, a trigger
            // passed at 3 leaves 6.999; a wall 2 further on then reports 2 + 3.001 = 5.001.
            hit.distance += length - left;
            return true;
        }
        const float advanced = hit.distance + kLookThroughNudge;
        origin = hit.point + direction * kLookThroughNudge;
        left -= advanced;
    }
    return false;
}

// With no shot, shooter or actor, nothing counts as the shooter's own and every collider is judged
// by its tag and trigger flag.
bool kx_Bullet::IsShootersOwn(const engine::Collider* collider) const {
    const engine::Transform* shooter = shot_ && shot_->Shooter ? shot_->Shooter->Actor.Get() : nullptr;
    return shooter && collider->transform()->IsChildOf(shooter);
}

// Needs a live shot_, so it must run before Deactivate. Cause keeps its default here; handlers
// that need another one set it afterwards.
DamageInfo kx_Bullet::BuildDamage() const {
    DamageInfo info;
    const ShotParams& shot = *shot_;
    // The cast drops the fraction: 27.9 becomes 27.
    info.Damage = static_cast<int>(shot.Damage);
    info.SourcePosition = shot.Origin;
    info.Sender = shot.Shooter;
    info.ActorViewID = actorViewID_;
    info.GunID = shot.WeaponID;
    if (shot.Shooter) {
        info.SenderName = shot.Shooter->Name;
        if (const net::Player* player = shot.Shooter->GetNetworkPlayer()) info.SenderNetPlayer = *player;
    }
    return info;
}

bool kx_Bullet::ResolveHit(const engine::RaycastHit& hit) {
    const ShotParams& shot = *shot_;
    if (!shot.IsReplica) {
        engine::Rigidbody* body = hit.rigidbody();
        if (body && !body->isKinematic()) {
            const engine::Vec3 force =
                transform()->forward() * (shot.ImpactForce * 0.02f / engine::Time::fixedDeltaTime());
            body->AddForceAtPosition(force, hit.point);
        }
    }
    engine::GameObject* object = hit.gameObject();
    if (!object) return true;
    // The tag picks one handler. A kProjectileTag hit has an empty branch: it ends the flight with
    // no damage or effect.
    const std::string& tag = object->tag();
    if (tag == "Player")
        PlayerRootHit(hit);
    else if (tag == "AI")
        BotHit(hit);
    else if (tag == Zarn::Content::kBodyPartTag)
        BodyPartHit(hit);
    else if (tag == kIgnoreBulletTag)
        return false;
    else if (tag == kProjectileTag) {
    } else
        SurfaceHit(hit, SurfacePoolName(tag), tag == kMetalTag);
    return true;
}

void kx_Bullet::PlayerRootHit(const engine::RaycastHit& hit) {
    const ShotParams& shot = *shot_;
    if (shot.IsReplica) return;
    auto* references = hit.gameObject()->GetComponent<kx_PlayerReferences>();
    if (!references) return;
    // Players hurt players only through hit boxes; a root hit counts for bots' shots.
    if (!shot.Shooter || shot.Shooter->isRealPlayer) return;
    // Damage passes if any one condition holds: one-team mode, friendly fire in the room, or
    // different teams.
    if (!(isOneTeamMode() || FriendlyFireOn() || references->PlayerTeam() != shot.Shooter->Team)) return;
    DamageInfo info = BuildDamage();
    // The damage is attributed to a bot, so no network player is left as its sender.
    info.SenderNetPlayer.reset();
    info.Cause = DamageCause::Bot;
    if (kx_PlayerHealthManagerBase* health = references->playerHealthManager.Get()) health->DoDamage(info);
}

void kx_Bullet::BotHit(const engine::RaycastHit& hit) {
    const ShotParams& shot = *shot_;
    engine::GameObject* object = hit.gameObject();
    // A replica skips the owner and damage part and goes straight to the blood; a local shot
    // without a shooter only logs.
    if (!shot.IsReplica) {
        if (!shot.Shooter) {
            engine::Log::Warning(TextUtility::Format(kBulletOwnerNotFoundLog, std::to_string(actorViewID_)));
            return;
        }
        engine::Transform* root = object->transform()->root();
        if (root && shot.Shooter->Name == root->gameObject()->name()) return;  // a bot never hits itself
        if (auto* damageable = object->GetComponent<IDamageable>()) damageable->ReceiveDamage(BuildDamage());
    }
    SpawnBlood(hit);
}

void kx_Bullet::BodyPartHit(const engine::RaycastHit& hit) {
    const ShotParams& shot = *shot_;
    if (shot.IsReplica) return;
    if (auto* damageable = hit.gameObject()->GetComponent<IDamageable>()) {
        DamageInfo info = BuildDamage();
        // Only a known shooter that is not a real player yields Bot; a missing shooter counts as
        // Player.
        info.Cause = shot.Shooter && !shot.Shooter->isRealPlayer ? DamageCause::Bot : DamageCause::Player;
        damageable->ReceiveDamage(info);
    }
    kx_GameData* data = kx_GameData::Instance();
    if (data && data->ShowBlood) SpawnBlood(hit);
}

// The decal is requested even without an object pool. Damage needs a local shot plus either
// damageAllowed, which ResolveHit sets for metal, or checkDamageables, which opens it to other
// surfaces.
void kx_Bullet::SurfaceHit(const engine::RaycastHit& hit, std::string_view poolName, bool damageAllowed) {
    engine::GameObject* object = hit.gameObject();
    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    engine::GameObject* effect =
        pool ? pool->Instantiate(poolName, hit.point, engine::Quat::LookRotation(hit.normal)) : nullptr;
    kx_BulletDecalManagerBase::InstantiateDecal(hit);
    // Keeps the world pose while attaching, so the effect follows a surface that moves.
    if (effect) effect->transform()->SetParent(object->transform(), true);
    if ((damageAllowed || checkDamageables) && !shot_->IsReplica) {
        if (auto* damageable = object->GetComponent<IDamageable>()) damageable->ReceiveDamage(BuildDamage());
    }
}

void kx_Bullet::SpawnBlood(const engine::RaycastHit& hit) {
    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    engine::GameObject* blood =
        pool ? pool->Instantiate(kBloodEffectName, hit.point,
                                 engine::Quat::FromToRotation(engine::Vec3::Up(), hit.normal))
             : nullptr;
    if (blood) blood->transform()->SetParent(hit.gameObject()->transform(), true);
}

// Must come after the hit handlers, which still read shot_. Once shot_ is empty, OnFixedUpdate
// does nothing until the next InitProjectile.
void kx_Bullet::Deactivate() {
    CancelInvoke(kLifeLimitInvoke);
    shot_.reset();
    hasHit_ = false;
    actorViewID_ = 0;
    travelled_ = 0;
    stepCounter_ = 0;
    gameObject()->SetActive(false);
}
