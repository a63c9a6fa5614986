// ShotParams: the record a weapon fills for one shot and hands to the bullet or projectile it fires.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"

class ZarnPlayer;

// Filled by the weapon, passed by reference, kept by the bullet until it deactivates.
class ShotParams {
public:
    std::string WeaponName;
    float Damage = 0;
    engine::Vec3 Origin = engine::Vec3::Zero();  // the shooter's position when firing
    float ImpactForce = 0;
    engine::Vec3 Deviation = engine::Vec3::Zero();  // in the muzzle's local space; see SetSpread
    float Speed = 0;                                // metres per second
    float Range = 0;                                // 0 or less: unlimited
    float DropFactor = 0;                           // multiplier of the world gravity
    int WeaponID = 0;
    bool IsReplica = false;          // a mirror of another peer's shot: no damage, no push
    bool IgnoreLocalPlayer = false;  // leave the local player's root layer out of the hit mask
    int ActorViewID = 0;
    std::shared_ptr<ZarnPlayer> Shooter;  // may be null

    // Deviation = (uniform [-magnitude, +magnitude] x multiplier, a second independent draw x
    // multiplier, 1), drawn from the world's generator; returns this record so a weapon fills and
    // spreads a shot in one expression.
    ShotParams& SetSpread(float multiplier, float magnitude);
};
