// kx_Projectile: a thrown grenade, fire bomb or smoke grenade that bursts on a fuse or on impact and
// leaves its effect object (a blast, a fire area, a smoke cloud) where it burst.
#pragma once

#include <optional>
#include <string>

#include "game/weapons/kx_ProjectileBase.h"

enum class ProjectileType { Grenade = 0, Molotov = 1, Smoke = 2 };
enum class ExplosionMethod { Timer = 0, OnCollision = 1 };

class kx_Projectile : public kx_ProjectileBase {
public:
    ProjectileType m_Type = ProjectileType::Grenade;
    ExplosionMethod explosionMethod = ExplosionMethod::Timer;
    int TimeToExploit = 10;  // fuse in whole seconds
    std::string explosion;   // template of the effect object

    void InitProjectile(const ShotParams& shot) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    int ID() const { return id_; }
    const std::string& mName() const { return name_; }
    bool isNetwork() const { return isNetwork_; }
    bool HasBurst() const { return burst_; }

private:
    void FuseTick();
    // Creates the effect object and hands it what it needs; false when it was not created.
    engine::GameObject* Burst(const engine::Vec3& at, const engine::Quat& rotation);

    std::optional<ShotParams> shot_;
    int id_ = 0;
    std::string name_;
    bool isNetwork_ = false;
    float force_ = 0;
    // Set by the first burst: two contacts in one physics step must not make two blasts.
    bool burst_ = false;
};
