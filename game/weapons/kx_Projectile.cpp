// kx_Projectile: the fuse, the impact burst and the hand-over to the blast or fire area it leaves.
#include "game/weapons/kx_Projectile.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ZarnPlayer.h"
#include "game/weapons/kx_DamageArea.h"
#include "game/weapons/kx_ExplosionBase.h"

namespace {
// Carries a thrown object from launch to its single burst. InitProjectile keeps the shot and, for
// the Timer method, starts a repeating FuseTick, while the OnCollision method waits for
// OnCollisionEnter. Both routes end in Burst, which burst_ limits to one run; it removes the
// projectile and passes the stored shot data to a blast or fire area, so InitProjectile must come
// first for the shooter to be known.
constexpr std::string_view kFuseInvoke = "FuseTick";
constexpr float kFuseStep = 1.0f;
}  // namespace

void kx_Projectile::InitProjectile(const ShotParams& shot) {
    shot_ = shot;
    force_ = shot.ImpactForce;
    id_ = shot.WeaponID;
    name_ = shot.WeaponName;
    isNetwork_ = shot.IsReplica;
    if (explosionMethod == ExplosionMethod::Timer) {
        // Cancelling first keeps a repeated initialisation from running two fuses, which would
        // count down twice as fast.
        CancelInvoke(kFuseInvoke);
        InvokeRepeating(kFuseInvoke, kFuseStep, kFuseStep, [this] { FuseTick(); });
    }
}

void kx_Projectile::FuseTick() {
    // With TimeToExploit at 10 and a step of 1 second, nine ticks leave 9 down to 1 and the tenth
    // reaches 0 and bursts; a start value of 0 or less bursts on the first tick.
    if (--TimeToExploit > 0) return;
    CancelInvoke(kFuseInvoke);
    Burst(transform()->position(), engine::Quat::Identity());
}

engine::GameObject* kx_Projectile::Burst(const engine::Vec3& at, const engine::Quat& rotation) {
    if (burst_) return nullptr;
    burst_ = true;
    // Removal is requested before the effect is attempted, so the projectile goes away even
    // without a template or when creation fails.
    world().Destroy(gameObject());
    if (explosion.empty()) return nullptr;
    engine::GameObject* effect = world().resources().Instantiate(explosion, at, rotation);
    if (!effect) {
        engine::Log::Warning(
            engine::Str("The projectile's effect \"", explosion, "\" could not be created."));
        return nullptr;
    }
    const std::shared_ptr<ZarnPlayer> shooter = shot_ ? shot_->Shooter : nullptr;
    switch (m_Type) {
        case ProjectileType::Grenade:
            // Initialised on every peer, shooter or not, so each copy of the blast leaves again; a
            // replica's shot deals nothing.
            if (auto* blast = effect->GetComponent<kx_ExplosionBase>())
                blast->InitExplosion(shot_.value_or(ShotParams{}), shooter);
            break;
        case ProjectileType::Molotov:
            if (auto* area = effect->GetComponent<kx_DamageArea>(); area && shooter)
                area->SetInfo(shooter->Name, isNetwork_);
            break;
        case ProjectileType::Smoke:
            break;
    }
    return effect;
}

void kx_Projectile::OnCollisionEnter(const engine::Collision& collision) {
    if (explosionMethod != ExplosionMethod::OnCollision || burst_) return;
    engine::GameObject* other = collision.gameObject();
    if (other && other->CompareTag(kProjectileTag)) return;
    const engine::Vec3 at =
        collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
    const engine::Vec3 normal =
        collision.contacts.empty() ? engine::Vec3::Up() : collision.contacts[0].normal;
    // Turns the effect's forward axis onto the surface normal; on a level floor it points straight
    // up.
    Burst(at, engine::Quat::FromToRotation(engine::Vec3::Forward(), normal));
    if (collision.rigidbody)
        collision.rigidbody->AddForce(transform()->forward() * force_, engine::ForceMode::Impulse);
}
