// kx_GrenadeLauncherProjectile: the launcher's shell, pushed out of the muzzle, that explodes at its
// first contact that counts (never the local shooter's own body, never a replica's first moment).
#pragma once

#include <optional>
#include <string>

#include "engine/Object.h"
#include "game/weapons/kx_ProjectileBase.h"

namespace engine {
class Rigidbody;
}

class kx_GrenadeLauncherProjectile : public kx_ProjectileBase {
public:
    // How long a replica ignores contacts after launch: it starts inside the shooter's remote body.
    static constexpr float kReplicaGraceSeconds = 0.005f;

    std::string explosionPrefab;
    bool Pooled = false;  // deactivate for the pool instead of being destroyed

    float ExplosionRadius() const { return explosionRadius_; }
    void SetExplosionRadius(float radius) { explosionRadius_ = radius; }
    bool Armed() const { return armed_; }

    void OnEnable() override;
    void InitProjectile(const ShotParams& shot) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Whether a contact with `other` at `sinceLaunch` seconds sets the shell off.
    bool Counts(engine::GameObject* other, float sinceLaunch) const;

private:
    float explosionRadius_ = 10;
    bool armed_ = true;
    std::optional<ShotParams> shot_;
    engine::Ref<engine::Rigidbody> body_;
    bool bodyLooked_ = false;
    float launchTime_ = 0;
};
