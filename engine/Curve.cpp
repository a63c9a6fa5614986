// Key-framed float curves and colour gradients: evaluation and key editing.
#include "engine/Curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {

namespace {

// Evaluates curves and gradients by binary search in key lists sorted by time, then interpolates
// between the two keys around the requested time. Curves blend with a cubic shaped by tangents,
// and the same segment search yields the slope given to keys added by time and value. Gradients
// sample colour and alpha from separate lists through one shared template. The searches depend on
// sorted keys, so each edit either sorts the list or inserts at the position that keeps its order.
bool KeyBefore(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// One non-finite tangent facing the segment, on either key, is enough to make it a step.
bool IsStep(const Keyframe& a, const Keyframe& b) {
    return !std::isfinite(a.outTangent) || !std::isfinite(b.inTangent);
}

// Cubic Hermite between keys a and b (a.time < b.time) at time, and its slope.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    // Tested before the arithmetic, where an infinite tangent would give infinity or NaN instead
    // of a held value.
    if (IsStep(a, b)) return a.value;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Tangents are slopes per unit of time, so dt scales them to the normalised span. With flat
    // keys (0, 0) and (2, 4), time 0.5 gives s = 0.25, a weight of 0.15625 for b and the value
    // 0.625; time 1 gives 2.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * a.outTangent * dt +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * b.inTangent * dt;
}

// Derivative of the Hermite polynomial by s, divided by dt to give a slope per unit of time. For
// flat keys (0, 0) and (2, 4) at time 1 it is 6 / 2 = 3, steeper than the average of 2.
float HermiteSlope(const Keyframe& a, const Keyframe& b, float time) {
    if (IsStep(a, b)) return 0.0f;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    return ((6.0f * s2 - 6.0f * s) * a.value + (3.0f * s2 - 4.0f * s + 1.0f) * a.outTangent * dt +
            (-6.0f * s2 + 6.0f * s) * b.value + (3.0f * s2 - 2.0f * s) * b.inTangent * dt) /
           dt;
}

}  // namespace

// ---- AnimationCurve ----

AnimationCurve::AnimationCurve() : keys_{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)} {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // A single key also keeps the division below from having a zero divisor.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // With the start before the end, both tangents facing inward equal the chord's slope, which
    // reduces the cubic to a straight line. The outward zeros go unread while these are the end
    // keys.
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, value)});
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN compares false with everything, so without its own test upper_bound would return end()
    // and *next would read past the keys.
    if (keys_.size() == 1 || std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after time: its predecessor is at or before time, so the segment has length > 0
    // even when two keys share a time.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), KeyBefore);
    return Hermite(*(next - 1), *next, time);
}

float AnimationCurve::SlopeAt(float time) const {
    // Written as a negated range test so that NaN also gives 0. The end keys' own times count as
    // outside.
    if (keys_.size() < 2 || !(time > keys_.front().time && time < keys_.back().time)) return 0.0f;
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), KeyBefore);
    return HermiteSlope(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(float time, float value) {
    // Sampled before the insertion, while the curve still has its old shape.
    const float slope = SlopeAt(time);
    return AddKey(Keyframe(time, value, slope, slope));
}

int AnimationCurve::AddKey(const Keyframe& key) {
    for (const Keyframe& k : keys_)
        if (k.time == key.time) return -1;
    // With keys at 0, 1 and 3, a key at 2 goes in before the last and index 2 is returned. The
    // scan above compares times exactly, so nearly equal times are accepted.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key, KeyBefore);
    auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length()) return -1;
    // Checked before the erase so that a refusal leaves the curve untouched. Skipping index itself
    // lets a key keep its time while its value or tangents change.
    for (int i = 0; i < Length(); ++i)
        if (i != index && keys_[i].time == key.time) return index;
    keys_.erase(keys_.begin() + index);
    // Searched after the erase, which invalidates iterators and shifts indices. Moving the first
    // of the keys at 0, 1 and 2 to 1.5 leaves 1 and 2, and the result is index 1.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key, KeyBefore);
    auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

bool AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return false;
    keys_.erase(keys_.begin() + index);
    return true;
}

float AnimationCurve::Duration() const {
    return keys_.size() < 2 ? 0.0f : keys_.back().time - keys_.front().time;
}

// Unlike AddKey, this admits equal times, which make a jump inside the curve: with (0, 0), (1, 2),
// (1, 5) and (2, 5), Evaluate(1) starts from the later key and gives 5.
void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), KeyBefore);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    assert(index >= 0 && index < Length());
    return keys_[static_cast<size_t>(index)];
}

// ---- Gradient ----

namespace {

// Value of sorted keys at t (already clamped to [0, 1]); get reads a key's value.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value fallback, Get get,
             Value (*lerp)(const Value&, const Value&, float)) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    // First key at or after t; its predecessor is strictly before t, so the span is never empty.
    auto next =
        std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float v) { return k.time < v; });
    // lower_bound stops at an equal time, so with keys at 0, 0.5 and 1 both t = 0.3 and t = 0.5
    // take the value of the key at 0.5.
    if (mode == GradientMode::Fixed) return get(*next);
    const Key& prev = *(next - 1);
    // The weight is above 0 and at most 1: t = 0.3 between keys at 0.2 and 0.6 gives 0.25.
    return lerp(get(prev), get(*next), (t - prev.time) / (next->time - prev.time));
}

float LerpFloat(const float& a, const float& b, float t) {
    return a + (b - a) * t;
}
Color LerpColor(const Color& a, const Color& b, float t) {
    return Color::LerpUnclamped(a, b, t);
}

template <class Key>
void Prepare(std::vector<Key>& keys) {
    // NaN has to go before the sort, whose comparison needs a consistent order. Clamping can make
    // times equal, as -1 and 0 both become 0; the stable sort then keeps the order given.
    for (Key& k : keys) k.time = std::isnan(k.time) ? 0.0f : Mathf::Clamp01(k.time);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient()
    : colorKeys_{{Color::White(), 0.0f}, {Color::White(), 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode_(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
    Prepare(colorKeys_);
    Prepare(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
    const float t = std::isnan(time) ? 0.0f : Mathf::Clamp01(time);
    // The two lists are sampled independently, so they may differ in length and key times, but one
    // mode governs both.
    Color rgb = Sample(
        colorKeys_, t, mode_, Color::White(), [](const GradientColorKey& k) { return k.color; }, &LerpColor);
    float alpha = Sample(
        alphaKeys_, t, mode_, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; }, &LerpFloat);
    return rgb.WithAlpha(alpha);
}

}  // namespace engine
