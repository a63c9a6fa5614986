// MathUtility: clamping, distance and projection helpers shared by cameras, mouse look and bullets.
#pragma once

#include "engine/Math.h"

class MathUtility {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    // min <= max: a plain clamp. min > max is a range that wraps (angles 300 to 60): values >= min or
    // <= max pass, and a value in the gap goes to the nearer bound, ties to max.
    static float ClampToRange(float value, float min, float max);
    // Clamps the rotation's angle about X (or about Y for any other axis) to [min, max] degrees. The
    // result has w = 1 and is not normalised, as mouse look expects.
    static engine::Quat ClampRotationAroundAxis(engine::Quat rotation, float min, float max, Axis axis);
    // The physics gravity vector.
    static engine::Vec3 Gravity();
    static float Distance(const engine::Vec3& a, const engine::Vec3& b);
    // Where `point` projects on the line a -> b, unclamped (0 at a, 1 at b); 0 when a == b.
    static float InverseLerp(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& point);
    // Brings the angle back once by 360 when it is beyond +-360, then clamps it to [min, max].
    static float ClampAngle(float angle, float min, float max);
};
