// MeshCollider: a static triangle mesh (level geometry) in the object's local space.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace engine {

// Triangle meshes are surfaces, not solids: they are hit from either side, a ray that starts
// "inside" one still hits its triangles, and they cannot move with a dynamic rigid body (a mesh
// attached to a non-kinematic body is left out of it with a warning). Meant for level geometry.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Three indices per triangle into `vertices`. A count that is not a multiple of three or an
    // index out of range rejects the whole mesh with a warning (the previous mesh stays).
    bool SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;
    bool ContainsLocal(const Vec3&, const Vec3&) const override { return false; }
    Bounds LocalBounds(const Vec3& scale) const override;
    bool OverlapsSphereLocal(const Vec3& center, float radius, const Vec3& scale) const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int> triangles_;
    std::vector<float> packed_;  // x, y, z per vertex, as Bullet reads them
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::unique_ptr<btBvhTriangleMeshShape> bvh_;  // built once per mesh; scaled copies share it
};

}  // namespace engine
