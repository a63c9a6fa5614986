// Navigation bake input: the world-space triangles of a world's static solid colliders.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/nav/NavInternal.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::detail {

namespace {

// Collects the static solid colliders of a world as world-space triangles, all appended to one
// shared BakeGeometry. CollectStaticGeometry filters the colliders and picks an emit function by
// shape. The emit functions send local points through an Emitter, which transforms them and hands
// back indices into the shared vertex array. Boxes and round shapes have each triangle's winding
// chosen from an interior point, while meshes keep the winding they came with.
constexpr int kSegments = 8;  // around a sphere or capsule
constexpr int kRings = 4;     // per hemisphere

class Emitter {
public:
    // first_ must be taken before this shape adds vertices: with 24 floats already stored it is 8,
    // the index the shape's first vertex will get.
    Emitter(BakeGeometry& g, const Transform* t)
        : g_(g), t_(t), first_(static_cast<int>(g.vertices.size() / 3)) {}

    int Vertex(const Vec3& local) {
        const Vec3 w = t_->TransformPoint(local);
        g_.vertices.push_back(w.x);
        g_.vertices.push_back(w.y);
        g_.vertices.push_back(w.z);
        return static_cast<int>(g_.vertices.size() / 3) - 1;
    }
    // Adds a triangle of a convex shape, wound so that Recast sees it facing away from `inside`.
    void Outward(int a, int b, int c, const Vec3& insideWorld) {
        // Corners are read back in world space, so the winding test also holds under a mirroring
        // scale.
        const Vec3 va = At(a);
        const Vec3 vb = At(b);
        const Vec3 vc = At(c);
        const Vec3 n = Vec3::Cross(vb - va, vc - va);
        // The cross product's length is twice the triangle's area, so slivers and collapsed faces,
        // such as the sides of a box with a zero size, are dropped here.
        if (n.SqrMagnitude() < 1e-12f) return;
        const Vec3 centroid = (va + vb + vc) / 3.0f;
        // A negative dot means the normal points towards the interior; swapping two corners
        // reverses it.
        if (Vec3::Dot(n, centroid - insideWorld) < 0) std::swap(b, c);
        Triangle(a, b, c);
    }
    void Triangle(int a, int b, int c) {
        g_.triangles.push_back(a);
        g_.triangles.push_back(b);
        g_.triangles.push_back(c);
    }
    Vec3 At(int i) const { return Vec3(g_.vertices[i * 3], g_.vertices[i * 3 + 1], g_.vertices[i * 3 + 2]); }
    Vec3 World(const Vec3& local) const { return t_->TransformPoint(local); }
    int first() const { return first_; }

private:
    BakeGeometry& g_;
    const Transform* t_;
    int first_;
};

void EmitBox(BakeGeometry& g, const BoxCollider& box) {
    Emitter e(g, box.transform());
    const Vec3 c = box.center();
    const Vec3 h = box.size() * 0.5f;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (+x, -y, +z).
        v[i] = e.Vertex(c + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    }
    // Each row goes round the rim of a face, so splitting it at f[0] gives two triangles that do
    // not overlap. The direction of travel does not matter, as Outward settles the winding.
    static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                     {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    const Vec3 inside = e.World(c);
    for (const auto& f : kFaces) {
        e.Outward(v[f[0]], v[f[1]], v[f[2]], inside);
        e.Outward(v[f[0]], v[f[2]], v[f[3]], inside);
    }
}

// A sphere or capsule as rings of points: the capsule's upper rings are lifted by `halfSegment`
// along `axis` and its lower rings lowered by it.
void EmitRound(BakeGeometry& g, const Transform* t, const Vec3& center, float radius, float halfSegment,
               int axis) {
    Emitter e(g, t);
    auto point = [&](float lat, float lon, float shift) {
        Vec3 d(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
        // Turn the y-up ring layout onto the capsule's axis.
        Vec3 p = axis == 0 ? Vec3(d.y, d.z, d.x) : axis == 2 ? Vec3(d.x, d.z, d.y) : d;
        p = p * radius;
        // The shift is added after scaling by the radius, so the end caps move apart without being
        // stretched.
        p[axis] += shift;
        return e.Vertex(center + p);
    };
    std::vector<std::vector<int>> rings;
    const int top = e.Vertex(center + [&] {
        Vec3 p;
        p[axis] = radius + halfSegment;
        return p;
    }());
    // With kRings at 4 the step is 22.5 degrees: r = 1 lies at 67.5, r = 4 on the equator and r =
    // 7 at -67.5. The poles are the single vertices top and bottom.
    for (int r = 1; r <= 2 * kRings - 1; ++r) {
        const float lat = Mathf::PI / 2 - r * (Mathf::PI / (2 * kRings));
        const float shift = r < kRings ? halfSegment : (r > kRings ? -halfSegment : 0.0f);
        std::vector<int> ring;
        for (int s = 0; s < kSegments; ++s) ring.push_back(point(lat, s * 2 * Mathf::PI / kSegments, shift));
        rings.push_back(ring);
        if (r == kRings && halfSegment > 0) {
            // The equator splits into the two ends of the cylinder.
            std::vector<int> upper;
            std::vector<int> lower;
            for (int s = 0; s < kSegments; ++s) {
                upper.push_back(point(lat, s * 2 * Mathf::PI / kSegments, halfSegment));
                lower.push_back(point(lat, s * 2 * Mathf::PI / kSegments, -halfSegment));
            }
            rings.back() = upper;
            rings.push_back(lower);
        }
    }
    const int bottom = e.Vertex(center + [&] {
        Vec3 p;
        p[axis] = -(radius + halfSegment);
        return p;
    }());
    const Vec3 inside = e.World(center);
    for (int s = 0; s < kSegments; ++s) {
        // Wraps round, so segment 7 joins up with segment 0.
        const int n = (s + 1) % kSegments;
        e.Outward(top, rings.front()[s], rings.front()[n], inside);
        e.Outward(bottom, rings.back()[s], rings.back()[n], inside);
        // A sphere has 7 rings and a capsule 8, which makes 112 and 128 triangles with the caps.
        for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
            e.Outward(rings[r][s], rings[r + 1][s], rings[r + 1][n], inside);
            e.Outward(rings[r][s], rings[r + 1][n], rings[r][n], inside);
        }
    }
}

void EmitMesh(BakeGeometry& g, const MeshCollider& mesh) {
    Emitter e(g, mesh.transform());
    for (const Vec3& v : mesh.vertices()) e.Vertex(v);
    const auto& tris = mesh.triangles();
    // One or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
        // Mesh indices count from the mesh's own first vertex, so they are moved up by first().
        e.Triangle(e.first() + tris[i], e.first() + tris[i + 1], e.first() + tris[i + 2]);
    }
}

// Walks from the collider up to the root. One enabled Rigidbody on the way makes it non-static;
// disabled ones do not count.
bool Static(const Collider* c) {
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>()) {
            if (rb->enabled()) return false;
        }
    }
    return true;
}

}  // namespace

void CollectStaticGeometry(World& world, std::uint32_t layerMask, BakeGeometry& out) {
    for (Collider* c : world.FindObjectsOfType<Collider>(false)) {
        if (!c->enabled() || c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
        // Layer 3 passes when bit 3 (value 8) of the mask is set. The bit test comes first, which
        // spares masked-out colliders the walk up the hierarchy.
        if (!((layerMask >> c->gameObject()->layer()) & 1u) || !Static(c)) continue;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            EmitBox(out, *box);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
            EmitRound(out, c->transform(), sphere->center(), sphere->radius(), 0.0f, 1);
        } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) {
            // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A capsule
            // shorter than its diameter gives 0 and is emitted as a sphere.
            const float half = std::max(capsule->height() * 0.5f - capsule->radius(), 0.0f);
            EmitRound(out, c->transform(), capsule->center(), capsule->radius(), half, capsule->direction());
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            EmitMesh(out, *mesh);
        }
    }
}

}  // namespace engine::detail
