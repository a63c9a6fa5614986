// Line and trail renderers: a polyline set by hand, and one left behind by a moving object.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are at the origin.
    void SetPositionCount(int count);
    // An index outside [0, positionCount) logs a warning and changes nothing (reads zero).
    void SetPosition(int index, const Vec3& p);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
    const std::vector<Vec3>& GetPositions() const { return positions_; }

    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w < 0 ? 0 : w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w < 0 ? 0 : w; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m < 0 ? 0 : m; }
    const Color& startColor() const { return startColor_; }
    void SetStartColor(const Color& c) { startColor_ = c; }
    const Color& endColor() const { return endColor_; }
    void SetEndColor(const Color& c) { endColor_ = c; }
    // World space points, or points in this object's space.
    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    // The box around the points (in world space either way).
    Bounds bounds() const override;

private:
    std::vector<Vec3> positions_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    float widthMultiplier_ = 1.0f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

// Records its object's world position once per rendered frame (FramePhase::Render) while emitting and
// the object has moved at least minVertexDistance from the newest point; points older than `time`
// seconds of game time drop off the tail.
class TrailRenderer final : public Renderer {
public:
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds < 0 ? 0 : seconds; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d < 0 ? 0 : d; }
    bool emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w < 0 ? 0 : w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w < 0 ? 0 : w; }
    const Color& startColor() const { return startColor_; }
    void SetStartColor(const Color& c) { startColor_ = c; }
    const Color& endColor() const { return endColor_; }
    void SetEndColor(const Color& c) { endColor_ = c; }

    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first; zero for an index out of range.
    Vec3 GetPosition(int index) const;
    void Clear() { points_.clear(); }

    Bounds bounds() const override;
    // Called by the render system once per rendered frame.
    void Sample(double now);

private:
    struct Point {
        Vec3 position;
        double time;
    };
    std::vector<Point> points_;
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    float startWidth_ = 1.0f;
    float endWidth_ = 0.0f;
    Color startColor_ = Color::White();
    Color endColor_ = Color::White();
};

}  // namespace engine
