// kx_ExplosionPoint: a hazard placed in a map that sets off a level blast every `interval` seconds of
// the room's shared clock, so every peer shows it at the same moment and the master deals it.
#pragma once

#include <string>

#include "game/core/kx_Behaviour.h"

class kx_ExplosionPoint : public Zarn::Internal::kx_Behaviour {
public:
    std::string explosion;  // template of the blast (a Level explosion)
    float interval = 30;    // seconds between blasts

    void OnUpdate() override;

    int Blasts() const { return blasts_; }

private:
    double Clock() const;

    long long lastPeriod_ = -1;  // the period the clock was last seen in; -1 before the first look
    int blasts_ = 0;
};
