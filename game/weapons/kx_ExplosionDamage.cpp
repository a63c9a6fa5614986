// kx_ExplosionDamage: the player pass, the object pass, the push, the camera shake and the removal.
#include "game/weapons/kx_ExplosionDamage.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventHub.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerRagdollBase.h"
#include "game/settings/kx_AudioControllerBase.h"
#include "game/weapons/IDamageable.h"
#include "net/NetworkClient.h"

namespace {
constexpr std::string_view kRemoveInvoke = "RemoveExplosion";
constexpr float kCharacterAimHeight = 1.0f;  // a character is looked at 1 m above its feet
constexpr float kHighSightOffset = 0.6f;
constexpr float kLowSightOffset = 0.15f;
constexpr float kObjectSightOffset = 0.1f;
constexpr std::string_view kPlayerTag = "Player";
constexpr std::string_view kUntaggedTag = "Untagged";
constexpr std::string_view kBodyPartTag = "BodyPart";
constexpr std::string_view kBotTag = "AI";
constexpr float kMinAudioShare = 0.09f;  // full loudness within this share of the hearing distance

bool IsSelfOrAncestor(const engine::Transform* candidate, const engine::Transform* of) {
    for (const engine::Transform* t = of; t; t = t->parent())
        if (t == candidate) return true;
    return false;
}
}  // namespace

int kx_ExplosionDamage::DamageAt(float damage, float radius, float distance) {
    if (!(radius > 0) || !std::isfinite(damage) || !std::isfinite(distance)) return 0;
    const float value = std::trunc(damage * (radius - distance) / radius);
    if (value < 0) return 0;
    return static_cast<int>(std::min(value, std::trunc(damage)));
}

float kx_ExplosionDamage::PushAt(float force, float radius, float distance) {
    if (!(radius > 0) || !(distance < radius)) return 0.0f;
    return force * (radius - std::max(distance, 0.0f)) / radius;
}

void kx_ExplosionDamage::InitExplosion(const ShotParams& shot, std::shared_ptr<ZarnPlayer> owner) {
    shot_ = shot;
    owner_ = std::move(owner);
    if (shot.Damage > 0) explosionDamage = shot.Damage;
    SetUpAudio();
}

void kx_ExplosionDamage::SetUpAudio() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->SetSpatialBlend(1.0f);
    source->SetSpatialize(true);
    if (const auto* audio = Zarn::Audio::kx_AudioControllerBase::Instance()) {
        source->SetMaxDistance(audio->maxExplosionDistance);
        source->SetMinDistance(audio->maxExplosionDistance * kMinAudioShare);
        source->SetRolloffMode(audio->audioRolloffMode);
    }
}

void kx_ExplosionDamage::SetRadius(float radius) {
    explosionRadius = radius;
}

void kx_ExplosionDamage::Start() {
    // However it went, the object goes: an uninitialised blast left in the scene would never leave.
    Invoke(kRemoveInvoke, DisappearIn * 0.5f, [this] { world().Destroy(gameObject()); });
    if (!shot_) {
        if (explosionType != ExplosionType::Level) {
            engine::Log::Warning(kExplosionNotInitializedLog);
            return;
        }
        // A level hazard has no attacker and must hurt once per room: the master computes it, every
        // other peer only shows it.
        ShotParams own;
        own.IsReplica = isRoomReady() && !Network().IsMasterClient();
        own.Damage = explosionDamage;
        own.Origin = transform()->position();
        shot_ = own;
        owner_.reset();
    }
    const kx_GameData* data = kx_GameData::Instance();
    const bool damaging = explosionType != ExplosionType::Shake || !data || data->ArriveKitsCauseDamage;
    // Ragdolls are each peer's own physics, so every peer pushes the ones lying in reach, mirrored
    // blast or not; those this blast kills are pushed by their own death.
    if (damaging) PushRagdolls();
    if (shot_->IsReplica) return;
    if (damaging) {
        PlayerPass();
        ObjectPass();
        Push();
    }
    Shake();
}

bool kx_ExplosionDamage::OwnerIsBot() const {
    return owner_ && !owner_->isRealPlayer;
}

DamageInfo kx_ExplosionDamage::BaseRecord() const {
    DamageInfo info;
    info.SourcePosition = transform()->position();
    info.IsHeadshot = false;
    info.GunID = shot_ ? shot_->WeaponID : 0;
    info.Cause = OwnerIsBot() ? DamageCause::Bot : DamageCause::Explosion;
    if (owner_) {
        info.SenderName = owner_->Name;
        info.Sender = owner_;
        info.ActorViewID = owner_->ActorViewID();
    } else {
        // The level is nobody's team mate, so every copy admits its blast.
        auto world = std::make_shared<ZarnPlayer>();
        world->Team = Team::None;
        info.Sender = std::move(world);
    }
    if (const net::Player* local = isConnected() ? Network().LocalPlayer() : nullptr)
        info.SenderNetPlayer = *local;
    return info;
}

bool kx_ExplosionDamage::CanSee(engine::Transform* target, float height, const engine::Vec3& point,
                                bool rootMode) const {
    const engine::Vec3 origin = transform()->position() + engine::Vec3(0, height, 0);
    const engine::Vec3 towards = point - origin;
    if (towards.SqrMagnitude() <= 0) return true;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, towards.Normalized(), hit, explosionRadius)) return false;
    engine::Transform* seen = hit.transform();
    if (!seen) return false;
    if (rootMode) return seen->root() == target;
    return IsSelfOrAncestor(target, seen);
}

void kx_ExplosionDamage::PlayerPass() {
    if (!isRoomReady()) return;
    const kx_GameData* data = kx_GameData::Instance();
    const bool selfDamage = data && data->SelfGrenadeDamage;
    const bool level = explosionType == ExplosionType::Level;
    const bool oneTeam = isOneTeamMode();
    const net::Player* local = Network().LocalPlayer();
    const Team localTeam = GetTeamEnum(local);
    // A bot's blast sides with the bot, whichever team the peer running it plays for.
    const Team friendlyTeam = OwnerIsBot() ? owner_->Team : localTeam;
    const engine::Vec3 centre = transform()->position();
    for (const net::Player* player : Network().PlayerList()) {
        engine::GameObject* character = FindNetPlayerObject(player);
        if (!character) continue;  // a player between lives is simply out of reach
        const float distance = engine::Vec3::Distance(character->transform()->position(), centre);
        if (distance > explosionRadius) continue;
        const bool isLocal = local && player->actorNumber == local->actorNumber;
        const Team team = GetTeamEnum(player);
        bool candidate = true;
        if (level) {
            candidate = true;  // a hazard of the map hurts everyone in reach
        } else if (oneTeam) {
            candidate = !isLocal || selfDamage;
        } else if (OwnerIsBot()) {
            candidate = team != owner_->Team;
        } else if (isLocal) {
            candidate = selfDamage;
        } else {
            candidate = team != localTeam;
        }
        if (!candidate) continue;
        engine::Transform* target = character->transform();
        const engine::Vec3 point = target->position() + engine::Vec3(0, kCharacterAimHeight, 0);
        if (!CanSee(target, kHighSightOffset, point, true) && !CanSee(target, kLowSightOffset, point, true))
            continue;
        auto* health = character->GetComponentInParent<kx_PlayerHealthManagerBase>();
        if (!health) continue;
        int damage = DamageAt(explosionDamage, explosionRadius, distance);
        const bool filtered = !level && !oneTeam && !(selfDamage && isLocal) && team == friendlyTeam;
        if (filtered) damage = 0;
        // A zero hit changes no health; sent, it would still sound and flash on every peer.
        if (damage <= 0) continue;
        DamageInfo info = BaseRecord();
        info.Damage = damage;
        health->DoDamage(info);
    }
}

void kx_ExplosionDamage::ObjectPass() {
    const engine::Vec3 centre = transform()->position();
    std::unordered_set<std::string> damagedRoots;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(
             centre, explosionRadius, detectLayers, engine::QueryTriggerInteraction::Ignore)) {
        engine::GameObject* object = collider->gameObject();
        if (object->CompareTag(kPlayerTag) || object->CompareTag(kUntaggedTag)) continue;
        auto* damageable = object->GetComponent<IDamageable>();
        if (!damageable) continue;
        engine::Transform* own = collider->transform();
        if (object->CompareTag(kBodyPartTag) || object->CompareTag(kBotTag)) {
            engine::Transform* root = own->root();
            const std::string& name = root->gameObject()->name();
            if (damagedRoots.contains(name)) continue;
            if (!CanSee(root, kHighSightOffset, root->position(), true) &&
                !CanSee(root, kLowSightOffset, root->position(), true))
                continue;
            damagedRoots.insert(name);
        } else if (!CanSee(own, kObjectSightOffset, own->position(), CheckRootsOnly)) {
            continue;
        }
        DamageInfo info = BaseRecord();
        info.SenderNetPlayer.reset();
        info.Damage =
            DamageAt(explosionDamage, explosionRadius, engine::Vec3::Distance(own->position(), centre));
        damageable->ReceiveDamage(info);
    }
}

void kx_ExplosionDamage::Push() {
    if (!(explosionForce > 0)) return;
    const engine::Vec3 centre = transform()->position();
    std::unordered_set<engine::Rigidbody*> pushed;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(
             centre, explosionRadius, detectLayers, engine::QueryTriggerInteraction::Ignore)) {
        engine::Rigidbody* body = collider->attachedRigidbody();
        if (!body || body->isKinematic() || !pushed.insert(body).second) continue;
        if (body->GetComponentInParent<kx_PlayerRagdollBase>(true)) continue;  // pushed as a ragdoll
        const engine::Vec3 away = body->transform()->position() - centre;
        const float distance = away.Magnitude();
        const float push = PushAt(explosionForce, explosionRadius, distance);
        if (push <= 0) continue;
        const engine::Vec3 direction = distance > 1e-4f ? away / distance : engine::Vec3::Up();
        body->AddForce(direction * push, engine::ForceMode::Impulse);
    }
}

void kx_ExplosionDamage::PushRagdolls() {
    const engine::Vec3 centre = transform()->position();
    std::unordered_set<kx_PlayerRagdollBase*> pushed;
    for (engine::Collider* collider : engine::Physics::OverlapSphere(
             centre, explosionRadius, detectLayers, engine::QueryTriggerInteraction::Ignore)) {
        kx_PlayerRagdollBase* ragdoll = collider->GetComponentInParent<kx_PlayerRagdollBase>(true);
        if (ragdoll && pushed.insert(ragdoll).second) ragdoll->AddExplosionPush(centre);
    }
}

void kx_ExplosionDamage::Shake() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    engine::GameObject* local = manager ? manager->LocalPlayer() : nullptr;
    if (!local) return;
    if (engine::Vec3::Distance(local->transform()->position(), transform()->position()) > explosionRadius)
        return;
    EventHub::RaiseCameraShakeRequested(shakerPresent, shakerKey, 1.0f);
}
