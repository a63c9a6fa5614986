// kx_ExplosionBase: the contract of an explosion object that throwers and projectiles initialise.
#pragma once

#include <memory>

#include "game/core/kx_Behaviour.h"
#include "game/weapons/ShotParams.h"

class ZarnPlayer;

class kx_ExplosionBase : public Zarn::Internal::kx_Behaviour {
public:
    // Must be called in the frame the explosion object is created, before it starts. The owner is
    // the player or bot held responsible; it may be null (a replica of a shot whose thrower left).
    virtual void InitExplosion(const ShotParams& shot, std::shared_ptr<ZarnPlayer> owner) = 0;
    // Called before InitExplosion by the launcher grenade, whose shot carries the radius.
    virtual void SetRadius(float radius) = 0;
};
