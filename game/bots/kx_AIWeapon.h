// kx_AIWeapon: one weapon model a bot may hold, with its magazine, pellets and the definition it fires.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class AudioClip;
class ParticleSystem;
class Transform;
}  // namespace engine
class kx_GunInfo;
class kx_AIShooterAttack;

namespace Zarn::Runtime::AI {

class kx_AIWeapon : public engine::Behaviour {
public:
    // Editor data.
    int GunID = 0;
    int Bullets = 30;           // magazine size
    int bulletsPerShot = 1;     // pellets for shotguns and knives
    int maxFollowingShots = 5;  // shots in a row after which a pause may come
    std::string BulletName = "bullet";
    engine::Ref<engine::Transform> FirePoint;
    engine::Ref<engine::ParticleSystem> MuzzleFlash;
    std::shared_ptr<engine::AudioClip> fireSound;
    std::vector<std::shared_ptr<engine::AudioClip>> reloadSounds;

    // The configuration's definition of GunID, looked up once; null when it names none.
    const kx_GunInfo* Info();
    void Initialize(kx_AIShooterAttack* /*attack*/) {}

private:
    const kx_GunInfo* info_ = nullptr;
    bool looked_ = false;
};

}  // namespace Zarn::Runtime::AI
