// Key-framed float curves (cubic Hermite between keys) and colour gradients.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

// One key of an AnimationCurve. Tangents are slopes (value per unit of time) on each side of the key; an
// infinite tangent makes the segment on that side a step that holds the earlier key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
};

// A float over time made of keys kept sorted by time. Between two keys it follows the cubic Hermite
// spline of their values and tangents; before the first key and after the last it holds their values.
// An empty curve evaluates to 0 and a single key gives its value everywhere.
//
// A default-constructed curve is EaseInOut(0, 0, 1, 1): 0 at time 0 easing to 1 at time 1, the usual
// value of an authored curve that nobody has edited.
class AnimationCurve {
public:
    AnimationCurve();
    // Keys in any order; they are sorted by time (keys with equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;

    // Adds a key whose tangents follow the curve's slope at that time, so a key added on the curve leaves
    // its shape unchanged (flat outside the key range). Returns the new key's index, or -1 (and changes
    // nothing) when a key already sits at that time.
    int AddKey(float time, float value);
    int AddKey(const Keyframe& key);
    // Replaces key index with key and re-sorts; returns its new index. Returns -1 for an index out of range;
    // when another key already sits at key.time nothing changes and index is returned.
    int MoveKey(int index, const Keyframe& key);
    // False (and nothing changes) for an index out of range.
    bool RemoveKey(int index);

    // Number of keys (not a duration; see Duration).
    int Length() const { return static_cast<int>(keys_.size()); }
    // Time from the first key to the last; 0 with fewer than two keys.
    float Duration() const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void SetKeys(std::vector<Keyframe> keys);
    const Keyframe& operator[](int index) const;

private:
    // The curve's slope at time; 0 outside the key range or with fewer than two keys.
    float SlopeAt(float time) const;

    std::vector<Keyframe> keys_;
};

struct GradientColorKey {
    Color color = Color::White();
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode {
    Blend = 0,  // linear between neighbouring keys
    Fixed = 1,  // each key's value holds from the previous key's time up to its own
};

// A colour over t in [0, 1] built from separate colour and alpha keys. Key times are clamped to [0, 1] and
// sorted; t is clamped too, and outside the first and last keys their values hold. Default-constructed
// (and with no keys of a kind) it is opaque white.
class Gradient {
public:
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    Color Evaluate(float time) const;

    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
