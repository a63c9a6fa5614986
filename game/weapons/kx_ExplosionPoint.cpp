// kx_ExplosionPoint: the period count on the shared clock and the blast it starts at each new period.
#include "game/weapons/kx_ExplosionPoint.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "net/NetworkClient.h"

double kx_ExplosionPoint::Clock() const {
    // Out of a room the game's own clock stands in: nobody else has to agree.
    return isRoomReady() ? Network().Time() : static_cast<double>(engine::Time::time());
}

void kx_ExplosionPoint::OnUpdate() {
    if (!(interval > 0) || !std::isfinite(interval) || explosion.empty()) return;
    const double now = Clock();
    if (!std::isfinite(now) || now < 0) return;
    const auto period = static_cast<long long>(std::floor(now / interval));
    // The first look only learns the period: a peer that joins late does not replay a past blast.
    if (lastPeriod_ < 0 || period <= lastPeriod_) {
        if (lastPeriod_ < 0 || period < lastPeriod_) lastPeriod_ = period;
        return;
    }
    lastPeriod_ = period;
    if (!world().resources().Instantiate(explosion, transform()->position(), engine::Quat::Identity())) {
        engine::Log::Warning(engine::Str("The level explosion \"", explosion, "\" could not be created."));
        return;
    }
    ++blasts_;
}
