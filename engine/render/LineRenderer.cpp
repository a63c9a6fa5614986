// Line and trail renderers: point upkeep and bounds.
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {

namespace {
// Keeps the points of line and trail renderers and measures the box around them. Both bounds
// methods hand world space points to BoxAround, which starts from a zero-size box at the first
// point so that the origin is not drawn in. A trail gains points only in Sample, which trims old
// ones before it adds.
Bounds BoxAround(const std::vector<Vec3>& points) {
    if (points.empty()) return {};
    Bounds b{points[0], Vec3::Zero()};
    for (const Vec3& p : points) b.Encapsulate(p);
    return b;
}
}  // namespace

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Warning(Str("LineRenderer: position count ", count, " refused."));
        return;
    }
    positions_.resize(static_cast<std::size_t>(count), Vec3::Zero());
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning(
            Str("LineRenderer: position index ", index, " is outside 0..", positionCount() - 1, "."));
        return;
    }
    positions_[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Warning(
            Str("LineRenderer: position index ", index, " is outside 0..", positionCount() - 1, "."));
        return Vec3::Zero();
    }
    return positions_[index];
}

Bounds LineRenderer::bounds() const {
    if (useWorldSpace_) return BoxAround(positions_);
    std::vector<Vec3> world;
    world.reserve(positions_.size());
    for (const Vec3& p : positions_) world.push_back(transform()->TransformPoint(p));
    return BoxAround(world);
}

Vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3::Zero();
    return points_[index].position;
}

Bounds TrailRenderer::bounds() const {
    std::vector<Vec3> pts;
    pts.reserve(points_.size());
    for (const Point& p : points_) pts.push_back(p.position);
    return BoxAround(pts);
}

void TrailRenderer::Sample(double now) {
    // Trimming comes before the emitting test, so a trail that has stopped emitting still shrinks
    // away.
    std::erase_if(points_, [&](const Point& p) { return now - p.time > time_; });
    if (!emitting_) return;
    const Vec3 here = transform()->position();
    // Distance is measured from the newest kept point, not the last sample, so slow movement adds
    // up: with a minimum of 0.1, steps of 0.04 along a line add a point on the third.
    if (points_.empty() || Vec3::Distance(points_.back().position, here) >= minVertexDistance_) {
        points_.push_back({here, now});
    }
}

}  // namespace engine
