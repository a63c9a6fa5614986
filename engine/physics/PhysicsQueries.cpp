// Physics queries on Bullet: ray and sphere casts, overlaps, and the sweeps and contact tests of movers.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace detail {

namespace {

// For compound shapes Bullet passes the child's index in m_triangleIndex. Without shape info the
// result is -1, which Resolve treats as "child unknown".
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// Equal distances fall back to the instance id, so the order of results does not depend on how the
// hash map in HitSet iterates.
void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->InstanceId() < y.collider->InstanceId();
    });
}

// The nearest hit per collider, for the "All" queries.
struct HitSet {
    std::unordered_map<Collider*, RaycastHit> best;
    void Add(Collider* c, const RaycastHit& h) {
        // try_emplace leaves an existing entry alone, so one lookup serves both cases. Hits at 5,
        // 3 and 4 on one collider store 5, replace it with 3 and ignore 4.
        auto [it, inserted] = best.try_emplace(c, h);
        if (!inserted && h.distance < it->second.distance) it->second = h;
    }
    // Hands over the hits sorted by distance. The entries are moved from, so the set is spent
    // afterwards.
    void MoveTo(std::vector<RaycastHit>& out) {
        out.clear();
        out.reserve(best.size());
        for (auto& [c, h] : best) out.push_back(std::move(h));
        SortHits(out);
    }
};

// Where the segment from + t * delta (t in [0, 1]) enters the box, or 2 when it misses it.
btScalar EntryFraction(const btVector3& from, const btVector3& delta, const btVector3& lo,
                       const btVector3& hi) {
    // Slab test: t0 and t1 bound the part of the segment inside the slabs handled so far. With
    // from.x 0, delta.x 10 and a box from 2 to 4 on x, that axis narrows [0, 1] to [0.2, 0.4]. A
    // start inside the box gives 0.
    btScalar t0 = 0;
    btScalar t1 = 1;
    for (int i = 0; i < 3; ++i) {
        // Along this axis the segment barely moves, and dividing by delta would blow up. It either
        // lies within the slab for its whole length or misses the box.
        if (std::fabs(delta[i]) < btScalar(1e-12)) {
            if (from[i] < lo[i] || from[i] > hi[i]) return 2;
            continue;
        }
        const btScalar inv = 1 / delta[i];
        btScalar a = (lo[i] - from[i]) * inv;
        btScalar b = (hi[i] - from[i]) * inv;
        // A negative delta meets the high face first, so the two fractions swap to keep a as the
        // entry.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return 2;
    }
    return t0;
}

// Gives a unit normal that points against dir, whichever way round Bullet delivered it. A zero
// normal cannot be normalised, so the reversed direction stands in.
btVector3 FacingCaster(btVector3 n, const btVector3& dir) {
    if (n.fuzzyZero()) return -dir;
    n.normalize();
    return n.dot(dir) > 0 ? -n : n;
}

// Works in two modes. With collect null it keeps the nearest hit and shrinks m_closestHitFraction
// as it goes; with a HitSet it records hits per collider and leaves the fraction at 1, so that
// nothing farther away is cut off.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const QueryFilter& f, const PhysicsImpl& i, const btVector3& a, const btVector3& b,
                HitSet* all)
        : filter(f),
          impl(i),
          from(a),
          to(b),
          dir((b - a).normalized()),
          length((b - a).length()),
          collect(all) {}

    // Bullet visits every box along the whole ray; once a hit is known, boxes that start beyond it
    // are skipped here, before any narrow-phase work.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!collect && m_closestHitFraction < 1 &&
            EntryFraction(from, to - from, proxy->m_aabbMin, proxy->m_aabbMax) > m_closestHitFraction) {
            return false;
        }
        // For a body with several colliders this is a coarse test: one passing child lets the
        // whole object through, and addSingleResult then resolves the child that was hit.
        return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Resolve(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
        // Returning the unchanged fraction discards this hit without shortening the ray, so
        // colliders behind a filtered one can still be found.
        if (!c || StartsInside(c)) return m_closestHitFraction;
        // Bullet says whether the normal is already in world space; if not, the object's rotation
        // has to be applied before it is compared with dir.
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (collect) {
            RaycastHit h;
            h.point = FromBt(from.lerp(to, r.m_hitFraction));
            h.normal = FromBt(FacingCaster(n, dir));
            // The fraction runs over the clipped ray, not the distance the caller asked for: 0.25
            // on a ray of length 20 is a distance of 5.
            h.distance = r.m_hitFraction * length;
            h.collider = c;
            collect->Add(c, h);
            return btScalar(1);
        }
        // Strictly less, so of two hits at the same fraction the first one reported stays.
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = c;
            normal = n;
        }
        return m_closestHitFraction;
    }

    bool StartsInside(const Collider* c) const { return impl.StartsInside(c, from); }

    // Held by reference, so the filter must outlive the callback.
    const QueryFilter& filter;
    const PhysicsImpl& impl;
    btVector3 from;
    btVector3 to;
    btVector3 dir;
    btScalar length;
    HitSet* collect;
    Collider* best = nullptr;
    btVector3 normal{0, 1, 0};
};

// Gathers the objects whose boxes a ray crosses, with where it enters each, so that the exact tests
// can run nearest first and stop at the first box that starts beyond the best hit.
struct RayCandidates final : btBroadphaseRayCallback {
    RayCandidates(const QueryFilter& f, const btVector3& a, const btVector3& b,
                  std::vector<std::pair<btScalar, const btCollisionObject*>>& out)
        : filter(f), from(a), delta(b - a), list(out) {
        const btVector3 unit = delta.normalized();
        for (int i = 0; i < 3; ++i) {
            // These members drive the broad phase's own box test. A zero component gets a huge
            // inverse in place of a division by zero.
            m_rayDirectionInverse[i] =
                unit[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        // The dot product of the unit direction and the whole segment is the segment's length, the
        // limit for the tree walk.
        m_lambda_max = unit.dot(delta);
        // The list is a buffer reused between casts, so entries of the previous ray must go first.
        list.clear();
    }
    bool process(const btBroadphaseProxy* proxy) override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btScalar t = EntryFraction(from, delta, proxy->m_aabbMin, proxy->m_aabbMax);
        // The miss value 2 fails t <= 1, so a box the broad phase let through but the segment does
        // not cross is dropped here.
        if (t <= 1 && filter.ObjectPasses(o)) list.emplace_back(t, o);
        return true;
    }
    const QueryFilter& filter;
    btVector3 from;
    btVector3 delta;
    std::vector<std::pair<btScalar, const btCollisionObject*>>& list;
};

// Serves both sphere casts and mover sweeps. Sphere casts set skipStart to ignore what they begin
// in; movers leave it off and set blockingOnly. As in RayCallback, a null collect means nearest
// hit.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& f, const PhysicsImpl& i, const btVector3& a, const btVector3& b, float r,
                  bool skipStartOverlaps, HitSet* all)
        : filter(f),
          impl(i),
          from(a),
          dir((b - a).normalized()),
          length((b - a).length()),
          radius(r),
          skipStart(skipStartOverlaps),
          collect(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!filter.ObjectPasses(o)) return false;
        // The broad phase pads every box by Bullet's contact threshold, so a capsule resting on the
        // floor would test the floor on every sweep; the shape's own box settles that for less.
        btVector3 lo;
        btVector3 hi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
        const btVector3 end = from + dir * length;
        btVector3 sweptLo = from;
        btVector3 sweptHi = from;
        sweptLo.setMin(end);
        sweptHi.setMax(end);
        // Growing the path's box by castHalf covers the whole swept shape. A sphere of radius 0.5
        // moving from x 0 to 4 covers -0.5 to 4.5, so a box starting at x 5 is rejected without a
        // narrow-phase test.
        if (!TestAabbAgainstAabb2(sweptLo - castHalf, sweptHi + castHalf, lo, hi)) return false;
        // The swept shape is reduced to a point by growing the target's box by castHalf instead.
        // That box is at least as large as the real contact region, so the entry fraction can be
        // too early but not too late, and no nearer hit is lost.
        if (!collect && m_closestHitFraction < 1 &&
            EntryFraction(from, dir * length, lo - castHalf, hi + castHalf) > m_closestHitFraction) {
            return false;
        }
        // A collider the sphere starts in would be dropped from the results anyway; dropping it here
        // keeps Bullet out of its penetration solver (EPA), the dearest path of a cast, which every
        // probe from inside the caster's own capsule would otherwise take. Compounds of several
        // colliders are left to the per-child check, since the child is not known yet.
        if (skipStart) {
            // Index -1 resolves for objects with one collider and gives null for bodies with
            // several; those go on to the check in addSingleResult.
            Collider* c = filter.Resolve(o, -1);
            if (c && OverlapsAtStart(c)) return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Collider* c = filter.Resolve(r.m_hitCollisionObject, ChildIndexOf(r.m_localShapeInfo));
        if (!c || (skipStart && OverlapsAtStart(c))) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A mover brushing along a surface (or leaving it) is not blocked by it.
        if (blockingOnly && FacingCaster(n, dir).dot(dir) > btScalar(-1e-3)) return m_closestHitFraction;
        if (collect) {
            RaycastHit h;
            // Despite its name, m_hitPointLocal holds a world-space point for convex sweeps, so it
            // needs no transform.
            h.point = FromBt(r.m_hitPointLocal);
            h.normal = FromBt(FacingCaster(n, dir));
            h.distance = r.m_hitFraction * length;
            h.collider = c;
            collect->Add(c, h);
            return btScalar(1);
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = c;
            normal = n;
            point = r.m_hitPointLocal;
        }
        return m_closestHitFraction;
    }

    // Remembers the answer per collider, since the start position is fixed for the cast while the
    // same collider can be asked about in both needsCollision and addSingleResult. A linear search
    // suits the short list.
    bool OverlapsAtStart(Collider* c) const {
        for (auto& [seen, overlaps] : startChecks) {
            if (seen == c) return overlaps;
        }
        const bool overlaps = impl.OverlapsSphereAt(c, from, radius);
        startChecks.emplace_back(c, overlaps);
        return overlaps;
    }

    const QueryFilter& filter;
    const PhysicsImpl& impl;
    btVector3 from;
    btVector3 dir;
    btScalar length;
    // Read by the start-overlap check alone; movers pass 0 because they run with skipStart off.
    float radius;
    bool skipStart;
    HitSet* collect;
    bool blockingOnly = false;
    btVector3 castHalf{0, 0, 0};  // half size of the swept shape's box
    // Mutable because the const needsCollision fills it through OverlapsAtStart.
    mutable std::vector<std::pair<Collider*, bool>> startChecks;
    Collider* best = nullptr;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
};

// Gathers the distinct colliders touching a probe and, in the same pass, the deepest penetration.
// Overlap and RefreshMoverTriggers use the list, Depenetrate the depth and direction.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const QueryFilter& f, const btCollisionObject* p) : filter(f), probe(p) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.ObjectPasses(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // Bullet may put the probe on either side of the contact, so the other object, its child
        // index and the sign of the normal all depend on this.
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = filter.Resolve(other, probeFirst ? i1 : i0);
        if (!c) return 0;
        // One collider can yield several contact points, but must be listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        // Penetration, for movers: the way out for the probe.
        const btScalar d = cp.getDistance();
        // Penetration is a negative distance and deepest starts at 0, so mere touching leaves it
        // unchanged. Contacts at -0.02 and then -0.05 end with -0.05 and that contact's normal.
        if (d < deepest) {
            deepest = d;
            // Bullet's normal points from B towards A. That is the way out when the probe is A,
            // and must be reversed when it is B.
            push = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }

    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*> found;
    btScalar deepest = 0;
    btVector3 push{0, 0, 0};
};

}  // namespace

// ---- filter ---------------------------------------------------------------------------------------

bool QueryFilter::ColliderPasses(const Collider* c) const {
    // The layer is a bit position in the mask: a mask of binary 101 accepts layers 0 and 2.
    const int layer = c->gameObject()->layer();
    if (!((layerMask >> layer) & 1u)) return false;
    // A trigger needs hitTriggers, and solidOnly overrides that; a solid collider is refused under
    // triggersOnly. Setting solidOnly and triggersOnly together therefore lets nothing through.
    if (c->isTrigger()) {
        if (solidOnly || !hitTriggers) return false;
    } else if (triggersOnly) {
        return false;
    }
    // Without pairWith the layer and trigger rules decide alone; with it, the two colliders must
    // also be allowed to interact.
    return !pairWith || impl->CollidersInteract(pairWith, c);
}

bool QueryFilter::ObjectPasses(const btCollisionObject* o) const {
    // Checked first so that a sweep never spends narrow-phase work on its own shape.
    if (o == self) return false;
    const ObjectTag* tag = TagOf(o);
    // A tag with a collider stands for that collider alone. Otherwise the object belongs to a
    // body, whose children are tried until one passes.
    if (tag->collider) return ColliderPasses(tag->collider);
    for (const Collider* c : tag->body->state_->children) {
        if (ColliderPasses(c)) return true;
    }
    return false;
}

// Turns a Bullet hit into a collider, or null if it is unknown or filtered out. With three
// children, index 1 picks the second, while -1 or 7 gives null; a lone child is taken whatever the
// index. The children list must keep the order of the compound's child shapes.
Collider* QueryFilter::Resolve(const btCollisionObject* o, int childIndex) const {
    const ObjectTag* tag = TagOf(o);
    Collider* c = tag->collider;
    if (!c) {
        const auto& children = tag->body->state_->children;
        if (childIndex >= 0 && childIndex < static_cast<int>(children.size())) {
            c = children[childIndex];
        } else if (children.size() == 1) {
            c = children[0];
        }
    }
    return c && ColliderPasses(c) ? c : nullptr;
}

// A ray starting inside a solid collider does not report it.
bool PhysicsImpl::StartsInside(const Collider* c, const btVector3& point) const {
    // The point goes into the shape's own frame, where the collider's test works. Scale is not
    // undone here but passed along separately.
    const btVector3 local = WorldOfShape(c).invXform(point);
    return c->ContainsLocal(FromBt(local), c->state_->shapeScale);
}

bool PhysicsImpl::OverlapsSphereAt(const Collider* c, const btVector3& center, float radius) const {
    const btVector3 local = WorldOfShape(c).invXform(center);
    return c->OverlapsSphereLocal(FromBt(local), radius, c->state_->shapeScale);
}

QueryFilter PhysicsImpl::MakeFilter(std::uint32_t layerMask, QueryTriggerInteraction triggers) const {
    QueryFilter f;
    f.layerMask = layerMask;
    // An explicit Collide wins over the world's setting, UseGlobal defers to queriesHitTriggers,
    // and any other value leaves triggers out.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    f.impl = this;
    return f;
}

// The filter of a mover's own tests: solid colliders it may interact with, never its own object.
// RefreshMoverTriggers starts from it and flips the trigger rules.
QueryFilter PhysicsImpl::MoverFilter(CharacterController* m) const {
    QueryFilter f;
    f.solidOnly = true;
    f.self = m->state_->object.get();
    f.pairWith = m;
    f.impl = this;
    return f;
}

// Nothing lies beyond the broad phase's bounds, so longer (or infinite) casts are cut there.
float PhysicsImpl::ClipDistance(const btVector3& origin, float maxDistance) const {
    bool any = false;
    btVector3 lo;
    btVector3 hi;
    // The broad phase keeps its proxies in separate trees, either of which may be empty, so the
    // bounds are the union of the roots that exist.
    for (const btDbvt& set : broadphase->m_sets) {
        if (!set.m_root) continue;
        const btVector3 mins = set.m_root->volume.Mins();
        const btVector3 maxs = set.m_root->volume.Maxs();
        if (!any) {
            lo = mins;
            hi = maxs;
            any = true;
        } else {
            lo.setMin(mins);
            hi.setMax(maxs);
        }
    }
    // An empty broad phase gives 0, which the callers take as "nothing to hit".
    if (!any) return 0;
    btVector3 far;
    // Takes the farther face on each axis. From the origin with bounds -3 to 5 on x, 0 to 4 on y
    // and flat on z, far is (5, 4, 0), about 6.4 long, so an infinite cast is cut at about 7.4.
    // The extra unit keeps the end clear of the last surface.
    for (int i = 0; i < 3; ++i) far[i] = std::max(std::fabs(origin[i] - lo[i]), std::fabs(origin[i] - hi[i]));
    return std::min(maxDistance, static_cast<float>(far.length()) + 1.0f);
}

// ---- casts ----------------------------------------------------------------------------------------

bool PhysicsImpl::Ray(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& f,
                      RaycastHit* hit, std::vector<RaycastHit>* all) {
    // Cleared before any early return, so a refused cast does not leave old hits in the caller's
    // list.
    if (all) all->clear();
    // Written as !(maxDistance > 0) so that NaN is refused too. Infinity passes and is cut by
    // ClipDistance. The length check guards the Normalized call below.
    if (!IsFinite(origin) || !IsFinite(direction) || direction.SqrMagnitude() < 1e-12f ||
        !(maxDistance > 0)) {
        return false;
    }
    // Must stay ahead of ClipDistance, which reads the broad phase's bounds.
    Sync();
    const btVector3 from = ToBt(origin);
    const float length = ClipDistance(from, maxDistance);
    if (!(length > 0)) return false;
    const btVector3 to = from + ToBt(direction.Normalized()) * length;
    HitSet set;
    RayCallback cb(f, *this, from, to, all ? &set : nullptr);
    // Collecting needs every object along the ray, so sorting candidates by distance would gain
    // nothing.
    if (all) {
        dynamics->rayTest(from, to, cb);
        set.MoveTo(*all);
        return !all->empty();
    }
    // rayScratch belongs to the world object, which saves an allocation per ray but means that two
    // rays must not run on the same world at once.
    RayCandidates candidates(f, from, to, rayScratch);
    broadphase->rayTest(from, to, candidates);
    std::sort(rayScratch.begin(), rayScratch.end(), [](auto& x, auto& y) { return x.first < y.first; });
    const btTransform fromT(btQuaternion::getIdentity(), from);
    const btTransform toT(btQuaternion::getIdentity(), to);
    for (const auto& [t, o] : rayScratch) {
        // Candidates are sorted by box entry, so the first one beyond the best hit ends the
        // search. With a hit at 0.3, a box entered at 0.28 is still tested and one at 0.35 stops
        // the loop.
        if (t > cb.m_closestHitFraction) break;
        // This call goes straight to the exact test and does not ask needsCollision; the object
        // filter already ran while the candidates were gathered.
        btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                        o->getWorldTransform(), cb);
    }
    if (!cb.best) return false;
    if (hit) {
        hit->point = FromBt(from.lerp(to, cb.m_closestHitFraction));
        hit->normal = FromBt(FacingCaster(cb.normal, cb.dir));
        hit->distance = cb.m_closestHitFraction * length;
        hit->collider = cb.best;
    }
    return true;
}

bool PhysicsImpl::SphereSweep(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              const QueryFilter& f, RaycastHit* hit, std::vector<RaycastHit>* all) {
    if (all) all->clear();
    // A bad radius is reported as a caller's mistake, while the bad vectors and distances below
    // just give no hit. The negated comparison also catches NaN.
    if (!(radius > 0) || !std::isfinite(radius)) {
        Log::Warning(Str("SphereCast: the radius must be above 0, not ", radius, "."));
        return false;
    }
    if (!IsFinite(origin) || !IsFinite(direction) || direction.SqrMagnitude() < 1e-12f ||
        !(maxDistance > 0)) {
        return false;
    }
    Sync();
    const btVector3 from = ToBt(origin);
    const float length = ClipDistance(from, maxDistance);
    if (!(length > 0)) return false;
    const btVector3 to = from + ToBt(direction.Normalized()) * length;
    btSphereShape sphere(radius);
    HitSet set;
    SweepCallback cb(f, *this, from, to, radius, true, all ? &set : nullptr);
    // Must match the sphere, because needsCollision discards objects by this size; a smaller value
    // would lose real hits.
    cb.castHalf = btVector3(radius, radius, radius);
    dynamics->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), cb, 0);
    if (all) {
        set.MoveTo(*all);
        return !all->empty();
    }
    if (!cb.best) return false;
    if (hit) {
        // The point lies on the surface that was touched, while the distance is how far the
        // sphere's centre travelled. At contact the centre is at origin plus the unit direction
        // times distance.
        hit->point = FromBt(cb.point);
        hit->normal = FromBt(FacingCaster(cb.normal, cb.dir));
        hit->distance = cb.m_closestHitFraction * length;
        hit->collider = cb.best;
    }
    return true;
}

std::vector<Collider*> PhysicsImpl::Overlap(btCollisionShape& shape, const btTransform& at,
                                            const QueryFilter& f) {
    Sync();
    // A temporary object that is never added to the world; contactTest works from its shape and
    // transform alone.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCallback cb(f, &probe);
    dynamics->contactTest(&probe, cb);
    // Ordering by instance id makes the result independent of the order in which Bullet reports
    // contacts.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* x, const Collider* y) { return x->InstanceId() < y->InstanceId(); });
    // The list is a member of a local object, which a plain return would copy.
    return std::move(cb.found);
}

// ---- movers ---------------------------------------------------------------------------------------

SweepHit PhysicsImpl::MoverSweep(CharacterController* m, const btVector3& from, const btVector3& to) {
    SweepHit out;
    const btScalar length = (to - from).length();
    // Such a short move has no usable direction, since the callback normalises the segment. It
    // counts as unobstructed.
    if (length < btScalar(1e-7)) return out;
    const QueryFilter f = MoverFilter(m);
    // Start overlaps are not skipped here, unlike in SphereSweep: a collider the mover already
    // touches can still block it.
    SweepCallback cb(f, *this, from, to, 0, false, nullptr);
    cb.blockingOnly = true;
    auto* capsule = static_cast<btConvexShape*>(m->state_->sweepShape.get());
    btVector3 lo;
    btVector3 hi;
    capsule->getAabb(btTransform::getIdentity(), lo, hi);
    // The capsule is centred on its origin, so the upper corner of its box at identity is also its
    // half size.
    cb.castHalf = hi;
    dynamics->convexSweepTest(capsule, btTransform(btQuaternion::getIdentity(), from),
                              btTransform(btQuaternion::getIdentity(), to), cb, 0);
    if (!cb.best) return out;
    out.hit = true;
    out.distance = cb.m_closestHitFraction * length;
    out.point = FromBt(cb.point);
    out.normal = FromBt(FacingCaster(cb.normal, cb.dir));
    out.collider = cb.best;
    return out;
}

bool PhysicsImpl::MoverGroundRay(CharacterController* m, const btVector3& from, float length, Vec3& normal,
                                 float* distance) {
    // The ray runs straight down and the callback normalises it, so length must be above 0. On a
    // miss, normal and distance keep their old values.
    const QueryFilter f = MoverFilter(m);
    const btVector3 to = from - btVector3(0, length, 0);
    RayCallback cb(f, *this, from, to, nullptr);
    dynamics->rayTest(from, to, cb);
    if (!cb.best) return false;
    normal = FromBt(FacingCaster(cb.normal, cb.dir));
    if (distance) *distance = cb.m_closestHitFraction * length;
    return true;
}

// Pushes the mover out along the deepest contact, then tests again, because one push can uncover
// or cause another overlap, as in a corner between two walls. After four rounds it returns the
// position reached, which may still overlap if the space is too tight.
btVector3 PhysicsImpl::Depenetrate(CharacterController* m, const btVector3& start) {
    btVector3 pos = start;
    const QueryFilter f = MoverFilter(m);
    btCollisionObject probe;
    // The grown capsule: coming out of the skin as well keeps the next sweeps clear of the surface.
    probe.setCollisionShape(m->state_->sweepShape.get());
    for (int i = 0; i < 4; ++i) {
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
        // A fresh callback for each round, so that deepest and push do not carry over from the
        // previous position.
        OverlapCallback cb(f, &probe);
        dynamics->contactTest(&probe, cb);
        // Bullet's contact depths carry a few millimetres of margin error; the skin absorbs that.
        if (cb.deepest > btScalar(-0.005) || cb.push.fuzzyZero()) break;
        // deepest is negative, so a depth of 0.02 moves the mover by 0.02 plus kMoverGap, leaving
        // it just clear of the surface.
        pos += cb.push.normalized() * (-cb.deepest + kMoverGap);
    }
    return pos;
}

void PhysicsImpl::RefreshMoverTriggers(CharacterController* m, std::vector<PendingEvent>& exits,
                                       std::vector<PendingEvent>& enters) {
    ColliderState& st = *m->state_;
    // Pairs and events belong to one world, so a mover owned by another, or by none, is left
    // alone.
    if (st.owner != this) return;
    // Compares the triggers touched now with the mover pairs on record. If the record holds T1 and
    // T2 and the test finds T2 and T3, T1 gets an exit, T2 nothing and T3 an enter. With no
    // triggers left, the list stays empty and all of this mover's recorded pairs exit.
    std::vector<Collider*> inside;
    // Without triggers in the world there is nothing to find, and the test is skipped.
    if (triggerCount > 0) {
        QueryFilter f = MoverFilter(m);
        // MoverFilter sets solidOnly, which refuses triggers, so it has to be cleared for
        // triggersOnly to match anything.
        f.solidOnly = false;
        f.triggersOnly = true;
        OverlapCallback cb(f, st.object.get());
        dynamics->contactTest(st.object.get(), cb);
        inside = std::move(cb.found);
    }
    const std::uint64_t id = m->InstanceId();
    std::vector<PairKey> gone;
    for (auto& [key, p] : pairs) {
        // Pairs without the mover flag are skipped, as are those of other movers.
        if (!p.mover || (key.a != id && key.b != id)) continue;
        // A null other side fails the check below and so counts as having left.
        Collider* other = p.a.Get() == m ? p.b.Get() : p.a.Get();
        if (other && std::find(inside.begin(), inside.end(), other) != inside.end()) continue;
        QueueEvent(exits, EventKind::TriggerExit, p);
        // Keys are gathered and erased after the loop, since erasing here would invalidate the
        // iteration. The event is queued while the pair's data still exists.
        gone.push_back(key);
    }
    for (const PairKey& k : gone) pairs.erase(k);
    // Sorted so that enter events come in the same order whatever order the contacts arrived in.
    std::sort(inside.begin(), inside.end(),
              [](const Collider* x, const Collider* y) { return x->InstanceId() < y->InstanceId(); });
    for (Collider* t : inside) {
        const PairKey key = MakeKey(m, t);
        auto [it, inserted] = pairs.try_emplace(key);
        // Already on record from an earlier refresh, so no second enter event is sent.
        if (!inserted) continue;
        PairState& p = it->second;
        // The two sides must follow the order within the key, so that p.a is the collider whose id
        // is key.a.
        const bool moverIsA = m->InstanceId() == key.a;
        p.a = moverIsA ? static_cast<Collider*>(m) : t;
        p.b = moverIsA ? t : static_cast<Collider*>(m);
        p.trigger = true;
        p.mover = true;
        p.entered = true;
        p.step = stepCount;
        QueueEvent(enters, EventKind::TriggerEnter, p);
    }
}

}  // namespace detail

// ---- PhysicsWorld queries -------------------------------------------------------------------------

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The filter is a temporary that lives until the call returns, which is long enough for the
    // callbacks that refer to it. A null hit turns the query into a yes or no test.
    return impl_->Ray(origin, direction, maxDistance, impl_->MakeFilter(layerMask, triggers), hit, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    impl_->Ray(origin, direction, maxDistance, impl_->MakeFilter(layerMask, triggers), nullptr, &hits);
    return hits;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit,
                              float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    return impl_->SphereSweep(origin, radius, direction, maxDistance, impl_->MakeFilter(layerMask, triggers),
                              hit, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, std::uint32_t layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    impl_->SphereSweep(origin, radius, direction, maxDistance, impl_->MakeFilter(layerMask, triggers),
                       nullptr, &hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    // A bad radius is logged, while a centre that is not finite quietly gives an empty result.
    if (!(radius > 0) || !std::isfinite(radius) || !IsFinite(center)) {
        if (!(radius > 0) || !std::isfinite(radius))
            Log::Warning(Str("OverlapSphere: the radius must be above 0, not ", radius, "."));
        return {};
    }
    btSphereShape sphere(radius);
    return impl_->Overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::ToBt(center)),
                          impl_->MakeFilter(layerMask, triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& orientation, std::uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
    // Each comparison fails on NaN, so a NaN half extent is refused along with zero and negative
    // ones.
    if (!(halfExtents.x > 0 && halfExtents.y > 0 && halfExtents.z > 0) || !IsFinite(halfExtents) ||
        !IsFinite(center)) {
        Log::Warning(Str("OverlapBox: half extents must be above 0, not ", halfExtents, "."));
        return {};
    }
    btBoxShape box(detail::ToBt(halfExtents));
    // The margin must stay small against the box. A smallest half extent of 0.05 gives 0.01; from
    // 0.2 upwards the cap of 0.04 applies.
    box.setMargin(std::min({0.04f, halfExtents.x * 0.2f, halfExtents.y * 0.2f, halfExtents.z * 0.2f}));
    return impl_->Overlap(box, detail::ToBt(center, orientation.Normalized()),
                          impl_->MakeFilter(layerMask, triggers));
}

}  // namespace engine
