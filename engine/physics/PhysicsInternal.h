// Physics internals shared by the physics sources only: Bullet objects, registry and pair state.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class World;
class Collider;
class Rigidbody;
class CharacterController;
class GameObject;
class Behaviour;

namespace detail {

class PhysicsImpl;

inline btVector3 ToBt(const Vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const Quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vec3 FromBt(const btVector3& v) {
    return Vec3(v.x(), v.y(), v.z());
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.x(), q.y(), q.z(), q.w());
}
inline btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(ToBt(q), ToBt(p));
}

// How a Bullet object moves: Static objects move only when their transform is set, Kinematic ones
// follow their transforms every step and push, Dynamic ones are simulated.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

// The user pointer of every Bullet object we own.
struct ObjectTag {
    PhysicsImpl* owner = nullptr;
    Collider* collider = nullptr;  // standalone collider or mover
    Rigidbody* body = nullptr;     // a rigid body's compound (children resolved by child index)
    Motion motion = Motion::Static;
    bool trigger = false;
    bool mover = false;
};

inline const ObjectTag* TagOf(const btCollisionObject* o) {
    return static_cast<const ObjectTag*>(o->getUserPointer());
}

struct ColliderState {
    PhysicsImpl* owner = nullptr;  // set while the collider takes part
    std::unique_ptr<btCollisionShape> shape;
    Vec3 shapeScale = Vec3::One();
    // Standalone colliders and movers own a Bullet object of their own.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    Vec3 pose;  // shape pose last pushed to Bullet
    Quat poseRot;
    Rigidbody* body = nullptr;  // attached body (a solid child of its compound, or a trigger)
    int child = -1;             // index in the body's compound, or -1
    Vec3 childLocal;            // child pose relative to the body, last pushed
    Quat childLocalRot;
    int listIndex = -1;   // place in PhysicsImpl::standalone_ or movers_
    int ignoreCount = 0;  // ignore pairs naming this collider
    // Movers: overlaps to recheck at the next step, and the geometry epoch last depenetrated at.
    bool teleported = false;
    std::uint64_t depenEpoch = 0;
    std::unique_ptr<btCollisionShape> sweepShape;  // the capsule grown by the skin width
};

struct BodyState {
    PhysicsImpl* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;  // stands in while the body has no solid collider
    ObjectTag tag;
    std::vector<Collider*> children;  // compound child i is children[i]
    std::vector<Collider*> triggers;  // attached trigger colliders (standalone objects)
    Vec3 pose;                        // transform pose last read or written
    Quat poseRot;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition;
    Quat moveRotation;
    btVector3 preLinear{0, 0, 0};  // velocities before the step, for impact velocities
    btVector3 preAngular{0, 0, 0};
    int listIndex = -1;
};

// Keys of collider pairs: the two instance ids, smaller first.
struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull));
    }
};
PairKey MakeKey(const Collider* a, const Collider* b);

enum class EventKind : std::uint8_t {
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit
};

struct PairState {
    Ref<Collider> a;  // the collider with the smaller instance id
    Ref<Collider> b;
    bool trigger = false;
    bool mover = false;                  // kept by a character mover's own overlap test, not by the step
    bool entered = false;                // its enter has been raised
    std::uint64_t step = 0;              // step count when last seen touching (mover pairs: when entered)
    std::vector<ContactPoint> contacts;  // relative to a (normals from b towards a)
    Vec3 velocityA;
    Vec3 velocityB;
};

struct PendingEvent {
    EventKind kind;
    Ref<Collider> a;
    Ref<Collider> b;
    std::vector<ContactPoint> contacts;  // relative to a
    Vec3 velocityA;
    Vec3 velocityB;
};

// What a query or a mover sweep may see.
struct QueryFilter {
    std::uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    bool solidOnly = false;                   // movers: triggers never block
    bool triggersOnly = false;                // movers: their own trigger overlap test
    const btCollisionObject* self = nullptr;  // dropped in the broad phase
    const Collider* pairWith = nullptr;       // movers: matrix and ignore pairs against this collider
    const PhysicsImpl* impl = nullptr;

    bool ColliderPasses(const Collider* c) const;
    bool ObjectPasses(const btCollisionObject* o) const;
    // The collider behind a hit on `o` (child index for compounds), or null if it does not pass.
    Collider* Resolve(const btCollisionObject* o, int childIndex) const;
};

// Stand-off a mover keeps from what it touches after a sweep or a push-out, inside its skin.
inline constexpr float kMoverGap = 0.002f;

struct SweepHit {
    bool hit = false;
    float distance = 0;  // distance the shape travelled to the contact
    Vec3 point;
    Vec3 normal;
    Collider* collider = nullptr;
};

class PhysicsImpl {
public:
    explicit PhysicsImpl(World& world);
    ~PhysicsImpl();

    World& world;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> pairFilter;

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;
    std::uint32_t layerMatrix[32];
    std::unordered_set<PairKey, PairKeyHash> ignorePairs;

    std::vector<Collider*> standalone_;
    std::vector<CharacterController*> movers_;
    std::vector<Rigidbody*> bodies_;
    int colliderCount = 0;
    int insertsSinceOptimize = 0;
    int triggerCount = 0;
    int movingTriggers = 0;  // triggers attached to a rigid body

    std::uint64_t syncedVersion = ~0ull;  // transform version last synced
    bool structureDirty = true;
    std::uint64_t geometryEpoch = 1;  // bumped when something other than a mover moved or appeared
    std::uint64_t stepCount = 0;
    float dampingStep = 0;  // fixed step the bodies' damping was computed for

    std::unordered_map<PairKey, PairState, PairKeyHash> pairs;
    std::vector<std::pair<btScalar, const btCollisionObject*>> rayScratch;

    // Registry (called from the components' enable and disable hooks).
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Rebuild(Collider* c);
    void Forget(Collider* c);
    void RegisterBody(Rigidbody* rb);
    void UnregisterBody(Rigidbody* rb);
    void RebuildBody(Rigidbody* rb);

    // Layers and pairs.
    bool LayersMeet(int a, int b) const { return (layerMatrix[a & 31] >> (b & 31)) & 1u; }
    bool Ignored(const Collider* a, const Collider* b) const;
    bool CollidersInteract(const Collider* a, const Collider* b) const;
    bool PairWanted(const ObjectTag* a, const ObjectTag* b, bool structuralOnly = false) const;

    void Sync();
    void Step(float dt);

    // Queries.
    QueryFilter MakeFilter(std::uint32_t layerMask, QueryTriggerInteraction triggers) const;
    float ClipDistance(const btVector3& origin, float maxDistance) const;
    bool Ray(const Vec3& origin, const Vec3& dir, float maxDistance, const QueryFilter& f, RaycastHit* hit,
             std::vector<RaycastHit>* all);
    bool SphereSweep(const Vec3& origin, float radius, const Vec3& dir, float maxDistance,
                     const QueryFilter& f, RaycastHit* hit, std::vector<RaycastHit>* all);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& at, const QueryFilter& f);

    // Character movers.
    SweepHit MoverSweep(CharacterController* m, const btVector3& from, const btVector3& to);
    bool MoverGroundRay(CharacterController* m, const btVector3& from, float length, Vec3& normal,
                        float* distance = nullptr);
    btVector3 Depenetrate(CharacterController* m, const btVector3& pos);
    void PlaceMover(CharacterController* m, const btVector3& center);
    void RefreshMoverTriggers(CharacterController* m, std::vector<PendingEvent>& exits,
                              std::vector<PendingEvent>& enters);
    QueryFilter MoverFilter(CharacterController* m) const;

    // Events.
    static void QueueEvent(std::vector<PendingEvent>& out, EventKind kind, const PairState& p);
    void DeliverEvents(std::vector<PendingEvent>& list);
    void ProcessManifolds(std::vector<PendingEvent>& exits, std::vector<PendingEvent>& enters);
    static Vec3 PointVelocity(const btCollisionObject* o, const btVector3& point, bool beforeStep);
    void DropPairsOf(const Collider* c);
    void WakeBodiesNear(const btCollisionObject* o);
    void WriteBack();

    // Helpers.
    Rigidbody* FindBody(Collider* c) const;
    void AddStandalone(Collider* c, Rigidbody* attached);
    void AddChild(Collider* c, Rigidbody* rb);
    void RemoveChild(Collider* c);
    void RefreshCompound(Rigidbody* rb);
    void UpdateMass(Rigidbody* rb);
    void ApplyBodySettings(Rigidbody* rb);
    void CleanPairs(btCollisionObject* o);
    void RehomeColliders(Rigidbody* rb);
    bool BuildShape(Collider* c, const Vec3& scale);
    btTransform WorldOfShape(const Collider* c) const;
    bool StartsInside(const Collider* c, const btVector3& point) const;
    bool OverlapsSphereAt(const Collider* c, const btVector3& center, float radius) const;
};

// Colliders whose object is being deactivated or destroyed are about to leave too.
bool Leaving(const Collider* c);

}  // namespace detail
}  // namespace engine
