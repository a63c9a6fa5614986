// MeshCollider: mesh validation, the shared triangle tree and nearest points on triangles.
#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// Nearest point of triangle abc to p (the standard region test on barycentric coordinates).
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The d values project p onto the edges ab and ac, measured from a (d1, d2), b (d3, d4) and c
    // (d5, d6). Their signs tell which corner, edge or face region p falls in. Corners are tested
    // before the edges that meet there, so the order of the returns matters.
    const btVector3 ab = b - a;
    const btVector3 ac = c - a;
    const btVector3 ap = p - a;
    const btScalar d1 = ab.dot(ap);
    const btScalar d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp);
    const btScalar d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // d1 - d3 equals the squared length of ab, so the quotient is the fraction of the way from a
    // to b. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-2,3), d1 is 4, d3 is -12 and vc is
    // -128, giving 4/16 and the point (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp);
    const btScalar d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p projects inside the face. Dividing by the sum turns va, vb and vc into weights adding
    // up to 1; the weight of a is implied by starting from a.
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Keeps the nearest point over the triangles Bullet feeds it. The caller sets query first; bestSq
// still at its maximum afterwards means that no triangle supplied a point.
struct NearestTriangle final : btTriangleCallback {
    btVector3 query;
    btVector3 best{0, 0, 0};
    btScalar bestSq = std::numeric_limits<btScalar>::max();
    void processTriangle(btVector3* tri, int, int) override {
        btVector3 c = ClosestOnTriangle(query, tri[0], tri[1], tri[2]);
        const btScalar d = (c - query).length2();
        if (d < bestSq) {
            bestSq = d;
            best = c;
        }
    }
};

}  // namespace

// Defined here because the header only forward-declares the Bullet types, and destroying the
// unique_ptr members needs them complete.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

// All checks run before any member changes, which is what keeps the previous mesh on a rejection.
// Empty lists pass and clear the mesh, leaving bvh_ null.
bool MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Log::Warning(
            Str("Mesh collider '", Name(), "': the triangle list must hold three indices per triangle."));
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= static_cast<int>(vertices.size())) {
            Log::Warning(Str("Mesh collider '", Name(), "': triangle index ", i, " is out of range."));
            return false;
        }
    }
    for (const Vec3& v : vertices) {
        // One test covers three coordinates: an infinity or NaN survives the sum, and opposite
        // infinities add up to NaN.
        if (!std::isfinite(v.x + v.y + v.z)) {
            Log::Warning(Str("Mesh collider '", Name(), "': a vertex is not finite."));
            return false;
        }
    }
    // The old tree stays alive until the collider's shape has been rebuilt on the new one.
    auto oldArrays = std::move(arrays_);
    // Moving out also leaves bvh_ null, which an empty new mesh relies on. The moved vectors keep
    // their buffers, so the old arrays' raw pointers stay valid.
    auto oldBvh = std::move(bvh_);
    auto oldPacked = std::move(packed_);
    auto oldTriangles = std::move(triangles_);
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    packed_.clear();
    packed_.reserve(vertices_.size() * 3);
    for (const Vec3& v : vertices_) {
        packed_.push_back(v.x);
        packed_.push_back(v.y);
        packed_.push_back(v.z);
    }
    if (!triangles_.empty()) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(triangles_.size() / 3);
        // Bullet stores these pointers without copying the data, so triangles_ and packed_ must
        // not be resized while the tree is in use.
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles_.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(vertices_.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(packed_.data());
        part.m_vertexStride = 3 * sizeof(float);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        arrays_ = std::make_unique<btTriangleIndexVertexArray>();
        arrays_->addIndexedMesh(part, PHY_INTEGER);
        bvh_ = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true, true);
    }
    ShapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) const {
    // Without a tree there is no shape, so the collider stays out of physics. Otherwise the
    // wrapper borrows bvh_ and applies the scale without rebuilding it.
    if (!bvh_) return nullptr;
    return std::make_unique<btScaledBvhTriangleMeshShape>(bvh_.get(), detail::ToBt(scale));
}

Vec3 MeshCollider::ClosestPointLocal(const Vec3& p, const Vec3& scale) const {
    if (!bvh_) return p;
    btScaledBvhTriangleMeshShape scaled(bvh_.get(), detail::ToBt(scale));
    NearestTriangle nearest;
    nearest.query = detail::ToBt(p);
    // Large enough to take in the whole mesh, yet far below the float maximum, because Bullet
    // divides the box by the scale. Every triangle is visited, so the cost grows with the mesh.
    const btScalar big = 1e18f;
    scaled.processAllTriangles(&nearest, btVector3(-big, -big, -big), btVector3(big, big, big));
    return nearest.bestSq == std::numeric_limits<btScalar>::max() ? p : detail::FromBt(nearest.best);
}

bool MeshCollider::OverlapsSphereLocal(const Vec3& center, float radius, const Vec3& scale) const {
    if (!bvh_) return false;
    btScaledBvhTriangleMeshShape scaled(bvh_.get(), detail::ToBt(scale));
    NearestTriangle nearest;
    nearest.query = detail::ToBt(center);
    const btVector3 r(radius, radius, radius);
    scaled.processAllTriangles(&nearest, nearest.query - r, nearest.query + r);
    // The box query can also deliver triangles outside the sphere, hence the exact test. For
    // radius 1, a nearest point offset by (0.9,0.9,0.9) is in the box, but its squared distance
    // 2.43 exceeds 1.
    return nearest.bestSq <= radius * radius;
}

Bounds MeshCollider::LocalBounds(const Vec3& scale) const {
    if (vertices_.empty()) return Bounds{};
    Vec3 lo = Vec3::Scale(vertices_[0], scale);
    Vec3 hi = lo;
    for (const Vec3& v : vertices_) {
        // Scaling before taking the minimum and maximum keeps them ordered under a negative scale:
        // x from 1 to 3 at scale -2 gives -6 to -2.
        Vec3 s = Vec3::Scale(v, scale);
        lo = Vec3::Min(lo, s);
        hi = Vec3::Max(hi, s);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace engine
