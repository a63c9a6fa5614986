// kx_ProjectileBase: the contract of whatever a weapon launches with a shot record (bullets, grenades).
#pragma once

#include <memory>
#include <string_view>

#include "game/core/kx_Behaviour.h"
#include "game/weapons/ShotParams.h"

// The tag of every thrown or launched projectile; a bullet that meets one stops without an effect.
inline constexpr std::string_view kProjectileTag = "Projectile";

namespace net {
class NetworkView;
}

class kx_ProjectileBase : public Zarn::Internal::kx_Behaviour {
public:
    // Starts a flight from the object's current pose. The projectile keeps its own copy of the
    // record: the weapon refills the same record for its next shot while this one is still flying.
    virtual void InitProjectile(const ShotParams& shot) = 0;

    // Makes `shot` the mirror of a throw announced by the owner of `senderView` (the character view
    // the call arrived on, its sender already checked against that view's owner): a replica that
    // deals nothing, credited to that owner. A null view leaves the shooter empty.
    static void MakeReplicaOf(ShotParams& shot, net::NetworkView* senderView, bool isRealPlayer = true);
};
