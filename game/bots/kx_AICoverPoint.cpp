// kx_AICoverPoint: registration, cached position and the availability of a cover and its neighbours.
#include "game/bots/kx_AICoverPoint.h"

#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/bots/kx_AICovertPointManager.h"

// Registers a cover point when it wakes, then answers where it is and whether it or a neighbour is
// free. Availability rests on lastUseTime, which these methods only read, so handing out a cover
// must include stamping it.
void kx_AICoverPoint::Awake() {
    kx_AICovertPointManager::Register(this);
}

engine::Vec3 kx_AICoverPoint::Position() {
    if (!positionCached_) {
        position_ = transform()->position();
        positionCached_ = true;
    }
    return position_;
}

engine::Transform* kx_AICoverPoint::ThisTransform() {
    return transform();
}

bool kx_AICoverPoint::HasNeighbords() const {
    return !NeighbordPoints.empty();
}

kx_AICoverPoint* kx_AICoverPoint::TryGetAvailableNeighbord(float usageTime) const {
    for (const auto& neighbour : NeighbordPoints) {
        if (kx_AICoverPoint* point = neighbour.Get(); point && point->IsAvailable(usageTime)) return point;
    }
    return nullptr;
}

bool kx_AICoverPoint::IsAvailable(float seconds) const {
    // The comparison is strict: last used at 10 with a period of 5, it is still busy at 15.
    return engine::Time::time() - lastUseTime > seconds;
}
