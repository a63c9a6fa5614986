// ShotParams: the spread draw of a shot.
#include "game/weapons/ShotParams.h"

#include "engine/Random.h"
#include "engine/World.h"

ShotParams& ShotParams::SetSpread(float multiplier, float magnitude) {
    engine::Random& random = engine::World::Require().random();
    // Separate statements fix the draw order, x before y, which function arguments would not.
    // Multiplier 0.5 and magnitude 4 keep both within ±2.
    const float x = random.Range(-magnitude, magnitude) * multiplier;
    const float y = random.Range(-magnitude, magnitude) * multiplier;
    Deviation = engine::Vec3(x, y, 1.0f);
    return *this;
}
