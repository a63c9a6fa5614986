// Navigation value types: mesh hits, paths and their status, areas and avoidance quality.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

// Areas: the bake marks every walkable polygon as area 0, "Walkable". An area mask is a bit set
// of areas, so the mask 1 means walkable ground and AllAreas takes everything. Only the low 16
// bits of a mask are used.
namespace NavAreas {
inline constexpr int Walkable = 0;
inline constexpr int WalkableMask = 1 << Walkable;
inline constexpr int AllAreas = -1;
}  // namespace NavAreas

struct NavMeshHit {
    Vec3 position;
    Vec3 normal;
    float distance = 0;
    int mask = 0;  // area mask bit of the polygon at `position`
    bool hit = false;
};

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A planned path: the corners from the start point to the end point, both included. A partial
// path ends at the point of the mesh nearest to an unreachable target.
struct NavMeshPath {
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Sum of the corner-to-corner lengths.
    float Length() const;
};

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQuality = 1,
    MedQuality = 2,
    GoodQuality = 3,
    HighQuality = 4
};

}  // namespace engine
