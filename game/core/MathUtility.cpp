// MathUtility: the wrapped clamp, the quaternion axis clamp and the vector helpers.
#include "game/core/MathUtility.h"

#include "engine/physics/Physics.h"

using engine::Quat;
using engine::Vec3;
using engine::Mathf::Clamp;

float MathUtility::ClampToRange(float value, float min, float max) {
    if (min <= max) return Clamp(value, min, max);
    if (value >= min || value <= max) return value;
    return (min - value) < (value - max) ? min : max;
}

Quat MathUtility::ClampRotationAroundAxis(Quat rotation, float min, float max, Axis axis) {
    if (rotation.w == 0.0f) return rotation;  // a half turn has no finite tangent form to clamp in
    rotation.x /= rotation.w;
    rotation.y /= rotation.w;
    rotation.z /= rotation.w;
    rotation.w = 1.0f;
    float& component = axis == Axis::X ? rotation.x : rotation.y;
    float angle = 2.0f * engine::Mathf::Rad2Deg * engine::Mathf::Atan(component);
    angle = Clamp(angle, min, max);
    component = engine::Mathf::Tan(0.5f * engine::Mathf::Deg2Rad * angle);
    return rotation;
}

Vec3 MathUtility::Gravity() {
    return engine::Physics::gravity();
}

float MathUtility::Distance(const Vec3& a, const Vec3& b) {
    return (a - b).Magnitude();
}

float MathUtility::InverseLerp(const Vec3& a, const Vec3& b, const Vec3& point) {
    const Vec3 ab = b - a;
    const float lengthSquared = ab.SqrMagnitude();
    if (lengthSquared == 0.0f) return 0.0f;  // a degenerate line has no direction to project on
    return Vec3::Dot(ab, point - a) / lengthSquared;
}

float MathUtility::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Clamp(angle, min, max);
}
