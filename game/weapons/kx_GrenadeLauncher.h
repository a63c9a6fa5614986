// kx_GrenadeLauncher: the custom fire of the grenade launcher: explosive shells, mirrored to the others.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/weapons/kx_CustomGunBase.h"

namespace engine {
class GameObject;
}
class kx_NetworkGun;

// The owner's shell carries the damage; the other peers fly a replica with none. Both read the blast
// radius from the shot record's impact force.
class kx_GrenadeLauncher : public kx_CustomGunBase {
public:
    float explosionRadious = 10.0f;

    void Initialitate(kx_Gun* gun) override;
    // One shell when the weapon's fire interval has passed.
    void OnFireDown() override;
    // A table without a finite "position" vector and "rotation" spawns nothing (with a warning).
    void TPFire(kx_NetworkGunBase* gun, const net::Table& table) override;

    kx_Gun* weapon() const { return gun_.Get(); }
    // The last shell this launcher fired or replayed.
    engine::GameObject* lastShell() const { return lastShell_.Get(); }

private:
    // A shell by the weapon's settings (pooled or a copy of its template), null with a warning.
    engine::GameObject* CreateShell(kx_Gun& gun, const engine::Vec3& position, const engine::Quat& rotation);

    engine::Ref<kx_Gun> gun_;
    engine::Ref<kx_NetworkGun> networkGun_;
    engine::Ref<engine::GameObject> lastShell_;
};
