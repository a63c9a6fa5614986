// RifleShot: fires one pooled bullet of the first weapon (the rifle) from a point at a target, as a
// player's gun would, for tests that need a real hit.
#pragma once

#include <memory>

#include "engine/Engine.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/weapons/ShotParams.h"
#include "game/weapons/kx_Bullet.h"

namespace zarn::test {

// False when the scene has no pool or the pool no bullet. Runs in the current world.
inline bool FireRifleShot(const engine::Vec3& from, const engine::Vec3& target, float damage,
                          std::shared_ptr<ZarnPlayer> shooter, int shooterViewID) {
    kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance();
    engine::GameObject* object =
        pool ? pool->Instantiate("bullet", from, engine::Quat::LookRotation(target - from)) : nullptr;
    if (!object) return false;
    ShotParams shot;
    shot.Damage = damage;
    shot.Speed = 200;
    shot.Deviation = engine::Vec3(0, 0, 1);
    shot.WeaponID = 0;
    shot.WeaponName = kx_GameData::Instance()->GetWeapon(0)->Name;
    shot.IgnoreLocalPlayer = true;
    shot.Shooter = std::move(shooter);
    shot.ActorViewID = shooterViewID;
    object->GetComponent<kx_Bullet>()->InitProjectile(shot);
    return true;
}

}  // namespace zarn::test
