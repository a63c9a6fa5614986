// kx_GrenadeLauncher: the custom fire of the grenade launcher: explosive shells, mirrored to the others.
#include "game/weapons/kx_GrenadeLauncher.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventHub.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_Gun.h"
#include "game/weapons/kx_NetworkGun.h"
#include "game/weapons/kx_ProjectileBase.h"

namespace {
constexpr std::string_view kBadTableLog =
    "The launcher's replay was dropped: its table needs a finite \"position\" vector and a \"rotation\".";
constexpr std::string_view kNoShellLog = "The launcher could not create its shell \"";
constexpr std::string_view kNotProjectileLog = "The launcher's shell is not a projectile: \"";
// A launcher that has emptied its tube reloads after this many seconds.
constexpr float kEmptyReloadDelay = 1.0f;
}  // namespace

void kx_GrenadeLauncher::Initialitate(kx_Gun* gun) {
    gun_.Reset(gun);
}

engine::GameObject* kx_GrenadeLauncher::CreateShell(kx_Gun& gun, const engine::Vec3& position,
                                                    const engine::Quat& rotation) {
    const bool pooled = gun.bulletInstanceMethod == BulletInstanceMethod::Pooled;
    const std::string& name = pooled ? gun.BulletName : gun.bulletPrefab;
    engine::GameObject* shell = nullptr;
    if (pooled) {
        if (kx_ObjectPoolingBase* pool = kx_ObjectPoolingBase::Instance())
            shell = pool->Instantiate(name, position, rotation);
    } else if (!name.empty()) {
        shell = world().resources().Instantiate(name, position, rotation);
    }
    if (!shell) engine::Log::Warning(engine::Str(kNoShellLog, name, "\"."));
    lastShell_.Reset(shell);
    return shell;
}

void kx_GrenadeLauncher::OnFireDown() {
    kx_Gun* gun = gun_.Get();
    if (!gun || !gun->FireRatePassed()) return;
    gun->SetnextFireTime(engine::Time::time());

    engine::Transform* muzzle = gun->muzzlePoint ? gun->muzzlePoint.Get() : gun->transform();
    kx_PlayerReferences* refs = gun->playerReferences();
    engine::Camera* camera = refs ? refs->playerCamera.Get() : nullptr;
    const engine::Vec3 position = muzzle->position();
    const engine::Quat rotation = camera ? camera->transform()->rotation() : gun->transform()->rotation();

    if (engine::GameObject* shell = CreateShell(*gun, position, rotation)) {
        gun->BuildBulletData();
        gun->BulletSettings.ImpactForce = explosionRadious;
        if (auto* projectile = shell->GetComponent<kx_ProjectileBase>())
            projectile->InitProjectile(gun->BulletSettings);
        else
            engine::Log::Warning(engine::Str(kNotProjectileLog, shell->name(), "\"."));
    }

    gun->PlayFireAudio();
    if (kx_WeaponAnimationBase* animation = gun->weaponAnimation())
        animation->PlayFire(WeaponAnimationFlags::Aiming);
    if (engine::ParticleSystem* flash = gun->muzzleFlash.Get()) flash->Play();

    gun->SetbulletsLeft(gun->bulletsLeft() - 1);
    gun->Kick();
    gun->UpdateUI();
    gun->CheckBullets(kEmptyReloadDelay);

    if (kx_PlayerNetwork* network = refs ? refs->playerNetwork.Get() : nullptr)
        network->SyncCustomProjectile(ShotTable(position, rotation));
    EventHub::RaiseLocalWeaponFired(gun->GunID);
}

void kx_GrenadeLauncher::TPFire(kx_NetworkGunBase* networkGun, const net::Table& table) {
    auto* model = dynamic_cast<kx_NetworkGun*>(networkGun);
    if (!model) return;
    networkGun_.Reset(model);
    if (!gun_) gun_.Reset(model->LocalGun.Get());
    kx_Gun* gun = gun_.Get();
    if (!gun) return;
    engine::Vec3 position;
    engine::Quat rotation;
    if (!ReadShotTable(table, position, rotation)) {
        engine::Log::Warning(kBadTableLog);
        return;
    }
    if (engine::GameObject* shell = CreateShell(*gun, position, rotation)) {
        // The replica's blast shows at the launcher's size but hurts nobody: the owner's shell deals
        // the damage.
        ShotParams& shot = model->BulletData();
        shot.Damage = 0;
        shot.IsReplica = true;
        shot.Speed = gun->bulletSpeed;
        shot.Origin = model->transform()->position();
        shot.ImpactForce = explosionRadious;
        if (auto* projectile = shell->GetComponent<kx_ProjectileBase>())
            projectile->InitProjectile(shot);
        else
            engine::Log::Warning(engine::Str(kNotProjectileLog, shell->name(), "\"."));
    }
    model->PlayLocalFireAudio();
}
