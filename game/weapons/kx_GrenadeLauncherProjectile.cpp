// kx_GrenadeLauncherProjectile: launch push, contact rules and the one blast of a launcher shell.
#include "game/weapons/kx_GrenadeLauncherProjectile.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameManager.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/weapons/kx_ExplosionBase.h"

void kx_GrenadeLauncherProjectile::OnEnable() {
    kx_ProjectileBase::OnEnable();
    armed_ = true;
}

void kx_GrenadeLauncherProjectile::InitProjectile(const ShotParams& shot) {
    if (!bodyLooked_) {
        body_.Reset(GetComponent<engine::Rigidbody>());
        bodyLooked_ = true;
    }
    shot_ = shot;
    // The launcher carries its blast radius in the impact force.
    explosionRadius_ = shot.ImpactForce;
    if (engine::Rigidbody* body = body_.Get())
        body->AddForce(transform()->forward() * shot.Speed, engine::ForceMode::Impulse);
    launchTime_ = engine::Time::time();
}

bool kx_GrenadeLauncherProjectile::Counts(engine::GameObject* other, float sinceLaunch) const {
    if (!armed_) return false;
    if (!shot_) return true;
    if (shot_->IsReplica) return sinceLaunch > kReplicaGraceSeconds;
    const kx_PlayerNetwork* network = other ? other->GetComponentInParent<kx_PlayerNetwork>() : nullptr;
    return !network || !network->isMine();
}

void kx_GrenadeLauncherProjectile::OnCollisionEnter(const engine::Collision& collision) {
    if (!Counts(collision.gameObject(), engine::Time::time() - launchTime_)) return;
    armed_ = false;
    const engine::Vec3 at =
        collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
    engine::GameObject* effect = explosionPrefab.empty() ? nullptr
                                                         : world().resources().Instantiate(
                                                               explosionPrefab, at, engine::Quat::Identity());
    if (!explosionPrefab.empty() && !effect)
        engine::Log::Warning(
            engine::Str("The shell's explosion \"", explosionPrefab, "\" could not be created."));
    if (auto* blast = effect ? effect->GetComponent<kx_ExplosionBase>() : nullptr) {
        ShotParams shot = shot_.value_or(ShotParams{});
        shot.Origin = transform()->position();
        blast->SetRadius(explosionRadius_);
        const kx_GameManager* manager = kx_GameManager::Instance();
        std::shared_ptr<ZarnPlayer> owner = shot.Shooter;
        if (!owner && manager) owner = manager->LocalActor();
        blast->InitExplosion(shot, std::move(owner));
    }
    if (Pooled) {
        gameObject()->SetActive(false);
    } else {
        world().Destroy(gameObject());
    }
}
