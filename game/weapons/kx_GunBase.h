// kx_GunBase: the contract other subsystems hold a first-person weapon by: its definition and ammo state.
#pragma once

#include <cstdint>
#include <optional>

#include "game/core/GameEnums.h"
#include "game/core/kx_Behaviour.h"
#include "game/core/kx_GunInfo.h"

// Shown by the HUD.
enum class FireType : std::int32_t { Undefined = 0, Auto = 1, Single = 2, Semi = 3 };
ZARN_ENUM_NAMES(FireType, {FireType::Undefined, "Undefined"}, {FireType::Auto, "Auto"},
                {FireType::Single, "Single"}, {FireType::Semi, "Semi"});

// Clips: the reserve counts whole magazines; Bullets: loose rounds.
enum class ReloadPer { Bullet = 0, Magazine = 1 };
enum class BulletInstanceMethod { Pooled = 0, Instanced = 1 };

class kx_GunBase : public Zarn::Internal::kx_Behaviour {
public:
    // Index into the configuration's AllWeapons.
    int GunID = 0;
    bool isAiming = false;
    bool isFiring = false;

    // This weapon's definition, copied from the configuration on first read and kept: the weapon never
    // holds a pointer into the configuration asset. A missing configuration or an empty weapon list
    // gives a default definition, with a warning.
    kx_GunInfo& Info();
    // Forgets the kept definition, so the next read takes GunID's again.
    void ResetInfo() { info_.reset(); }

    int bulletsLeft() const { return bulletsLeft_; }
    // Every write raises LocalAmmoChanged with the new value.
    void SetbulletsLeft(int value);

    virtual FireType GetFireType() = 0;

private:
    std::optional<kx_GunInfo> info_;
    int bulletsLeft_ = 0;
};
