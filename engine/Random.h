// Seeded random numbers (PCG32) with the engine's usual draws, and 2-D smooth gradient noise.
#pragma once

#include <cstdint>

#include "engine/Math.h"

namespace engine {

// PCG32 (XSH-RR output over a 64-bit LCG, O'Neill 2014), written out here so that one seed gives the same
// sequence with every compiler and standard library. Only integer arithmetic, division, sqrt and
// comparisons feed the draws (no sin or cos), so the float results do not depend on the platform's maths
// library either. The whole state is one 64-bit word: State and SetState save and restore a run.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { SetSeed(seed); }

    void SetSeed(std::uint64_t seed);
    std::uint64_t State() const { return state_; }
    void SetState(std::uint64_t state) { state_ = state; }

    // The raw 32-bit output.
    std::uint32_t NextUInt();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included (min > max works the same way, between the two).
    float Range(float min, float max);
    // Uniform in [min, max): max itself never comes up. Returns min when max <= min.
    int Range(int min, int max);

    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    // Uniform over all rotations.
    Quat RotationUniform();

private:
    std::uint64_t state_ = 0;
};

// Smooth 2-D gradient noise in [0, 1]: deterministic, continuous with continuous slope, exactly 0.5 at
// every integer lattice point, and repeating every 65536 units on each axis.
float PerlinNoise(float x, float y);

}  // namespace engine
