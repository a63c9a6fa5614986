// PhysicsWorld: the Bullet world of an engine world, its registry of colliders and bodies, transform
// sync, the fixed step and the trigger and collision callbacks that follow it.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace detail {

namespace {

// Contacts closer than this count as touching (Bullet keeps points a little beyond contact).
constexpr btScalar kTouchDistance = 0.001f;

// Exact on purpose: the cached poses hold what was last read from the transform, so an unmoved
// object compares equal, and even the smallest real move is passed on to Bullet.
bool SamePose(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) {
    return a.ExactlyEquals(b) && qa.ExactlyEquals(qb);
}

// Bullet asks this when two bounding boxes start to overlap and keeps the pair only if the answer
// is true. The pointer to the PhysicsImpl is borrowed; the PhysicsImpl owns this callback and must
// outlive its use by the pair cache.
struct PairFilterCallback final : btOverlapFilterCallback {
    explicit PairFilterCallback(const PhysicsImpl* i) : impl(i) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Only what cannot change while both stay registered: layers and ignore pairs may change
        // while the boxes overlap, and Bullet would not offer the pair again, so the near callback
        // judges those.
        return impl->PairWanted(TagOf(a), TagOf(b), true);
    }
    const PhysicsImpl* impl;
};

// Pairs are checked again every step, so layer changes and new ignore pairs act at once.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const ObjectTag* ta = TagOf(a);
    if (!ta->owner->PairWanted(ta, TagOf(b))) {
        // A pair that met in an earlier step still has its algorithm and old contact points.
        // Emptying the manifolds stops the solver from using them and lets ProcessManifolds find
        // no contact, so the pair ends with an exit.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet damps by (1 - d)^dt per step; the engine's drag scales the velocity by 1 / (1 + drag * dt).
btScalar DampingFor(float drag, float dt) {
    // Written as negated comparisons so that NaN also ends here and gives no damping.
    if (!(drag > 0) || !(dt > 0)) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, perStep is about
    // 0.9804, its 50th power about 0.37, so d is about 0.63; Bullet then takes 0.37^0.02, which is
    // 0.9804 again.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<btScalar>(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

// Counts the ancestors: 0 for a root, 1 for its child. WriteBack sorts by this to move parents
// before their children.
int Depth(const Transform* t) {
    int d = 0;
    for (; t->parent(); t = t->parent()) ++d;
    return d;
}

}  // namespace

// Velocity of the material point of an object at a world position. For a body this is the linear
// velocity plus spin times the arm from the centre of mass; beforeStep selects the values Step
// saved before the solver changed them. A mover reports its controller's velocity. Other
// standalone colliders have no body in their tag, even when they ride on one, and give zero.
Vec3 PhysicsImpl::PointVelocity(const btCollisionObject* o, const btVector3& point, bool beforeStep) {
    const ObjectTag* tag = TagOf(o);
    if (tag->body) {
        const BodyState& bs = *tag->body->state_;
        const btRigidBody* rb = bs.body.get();
        const btVector3 lin = beforeStep ? bs.preLinear : rb->getLinearVelocity();
        const btVector3 ang = beforeStep ? bs.preAngular : rb->getAngularVelocity();
        return FromBt(lin + ang.cross(point - rb->getCenterOfMassPosition()));
    }
    if (tag->mover) return static_cast<const CharacterController*>(tag->collider)->velocity();
    return Vec3::Zero();
}

// Puts the smaller instance id first, so both argument orders name the same pair: ids 9 and 4 give
// {4, 9} either way. The ignore set and the pair map both rely on this.
PairKey MakeKey(const Collider* a, const Collider* b) {
    const std::uint64_t x = a->InstanceId();
    const std::uint64_t y = b->InstanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Tells whether a collider is on its way out and must not be registered again. The walk goes up to
// the root because one inactive or dying ancestor is enough to take the collider out.
bool Leaving(const Collider* c) {
    const GameObject* go = c->gameObject();
    if (c->IsBeingDestroyed() || go->IsBeingDestroyed() || !c->enabled()) return true;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
        if (!t->gameObject()->activeSelf() || t->gameObject()->IsBeingDestroyed()) return true;
    }
    return false;
}

// ---- construction ---------------------------------------------------------------------------------

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
    // Each Bullet part takes raw pointers to those built before it, so this order is needed and
    // the parts must stay alive as long as the dynamics world.
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    dispatcher->setNearCallback(NearCallback);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         config.get());
    dynamics->setGravity(ToBt(gravity));
    // Static objects are moved by hand and their bounds updated then, so the step skips them.
    dynamics->setForceUpdateAllAabbs(false);
    // With this callback set, Bullet asks it instead of applying its own group and mask test, so
    // PairWanted must also reject pairs such as static against static.
    pairFilter = std::make_unique<PairFilterCallback>(this);
    dynamics->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    // Row a, bit b says whether layers a and b meet. All bits set means that at first every layer
    // meets every other and itself.
    for (std::uint32_t& row : layerMatrix) row = 0xFFFFFFFFu;
}

PhysicsImpl::~PhysicsImpl() {
    // The world destroys its objects before its services, so this only matters for a service
    // destroyed early: leave every component detached rather than dangling.
    for (Collider* c : std::vector<Collider*>(standalone_)) Unregister(c);
    // Unregister swaps and pops entries of the list it removes from, so the loop walks a copy.
    for (CharacterController* m : std::vector<CharacterController*>(movers_)) Unregister(m);
    for (Rigidbody* rb : std::vector<Rigidbody*>(bodies_)) {
        for (Collider* c : std::vector<Collider*>(rb->state_->children)) Unregister(c);
        dynamics->removeRigidBody(rb->state_->body.get());
        rb->state_->owner = nullptr;
        rb->state_->body.reset();
    }
}

// ---- layers and pairs -----------------------------------------------------------------------------

bool PhysicsImpl::Ignored(const Collider* a, const Collider* b) const {
    // An ignored pair has raised the count on both colliders, so a zero on either side settles the
    // answer without a lookup. A nonzero count proves nothing by itself; the set decides.
    if (a->state_->ignoreCount == 0 || b->state_->ignoreCount == 0) return false;
    return ignorePairs.count(MakeKey(a, b)) > 0;
}

// Uses the layer of each collider's own object, not that of its body, so the children of one body
// can answer differently.
bool PhysicsImpl::CollidersInteract(const Collider* a, const Collider* b) const {
    return LayersMeet(a->gameObject()->layer(), b->gameObject()->layer()) && !Ignored(a, b);
}

// Decides whether Bullet should test two objects. The broadphase filter asks with structuralOnly,
// which stops after the motion, mover and same-body rules; the near callback asks for the full
// answer every step, including layers and ignore pairs.
bool PhysicsImpl::PairWanted(const ObjectTag* a, const ObjectTag* b, bool structuralOnly) const {
    if (a->mover || b->mover) {
        // A mover sweeps for itself and tests its own triggers; Bullet only needs it against
        // dynamic bodies, so that they bounce off the capsule.
        const ObjectTag* other = a->mover ? b : a;
        // Triggers are registered as static or kinematic, so this also turns away a mover against
        // a trigger, as well as a mover against another mover.
        if (other->mover || other->motion != Motion::Dynamic) return false;
    } else {
        // This holds for triggers too: a static trigger and a static collider never form a pair.
        if (a->motion == Motion::Static && b->motion == Motion::Static) return false;
        // Two solid objects need a dynamic one between them, since neither would otherwise give
        // way. A kinematic trigger against a static collider passes, because a trigger only has to
        // notice the overlap.
        if (!a->trigger && !b->trigger && a->motion != Motion::Dynamic && b->motion != Motion::Dynamic)
            return false;
    }
    // A body's own object carries the body in its tag, while a trigger riding on it has it in the
    // collider's state. Looking in both places keeps a body from meeting its own triggers.
    const Rigidbody* ba = a->body ? a->body : (a->collider ? a->collider->state_->body : nullptr);
    const Rigidbody* bb = b->body ? b->body : (b->collider ? b->collider->state_->body : nullptr);
    if (ba && ba == bb) return false;
    if (structuralOnly) return true;
    // Both sides are single colliders here, so one check is enough and the lists below are not
    // built.
    if (a->collider && b->collider) return CollidersInteract(a->collider, b->collider);
    const std::vector<Collider*> single[2] = {{a->collider}, {b->collider}};
    const std::vector<Collider*>& ca = a->body ? a->body->state_->children : single[0];
    const std::vector<Collider*>& cb = b->body ? b->body->state_->children : single[1];
    // One child pair that may meet admits the two objects as a whole. A body without children has
    // an empty list, so the loops do nothing and the answer is false.
    for (const Collider* x : ca) {
        for (const Collider* y : cb) {
            if (CollidersInteract(x, y)) return true;
        }
    }
    return false;
}

// ---- registry -------------------------------------------------------------------------------------

Rigidbody* PhysicsImpl::FindBody(Collider* c) const {
    // Starts at the collider's own object and climbs, so the nearest body wins. Bodies not
    // registered with this world are passed over, which lets a collider fall through to an outer
    // body while the inner one is being removed.
    for (Transform* t = c->transform(); t; t = t->parent()) {
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>()) {
            if (rb->state_->owner == this) return rb;
        }
    }
    return nullptr;
}

// Stores the scale along with the shape so that Sync can tell when the shape is out of date. A
// null shape means the collider cannot take part, and callers must then leave it unregistered.
bool PhysicsImpl::BuildShape(Collider* c, const Vec3& scale) {
    ColliderState& st = *c->state_;
    st.shape = c->BuildShape(scale);
    st.shapeScale = scale;
    return st.shape != nullptr;
}

// Needs a registered collider. Standalone colliders and movers have an object of their own; a
// child has none, so its pose is the body's pose times its place in the compound. That works only
// while st.child matches Bullet's child index.
btTransform PhysicsImpl::WorldOfShape(const Collider* c) const {
    const ColliderState& st = *c->state_;
    if (st.object) return st.object->getWorldTransform();
    const BodyState& bs = *st.body->state_;
    return bs.body->getWorldTransform() * bs.compound->getChildTransform(st.child);
}

// Frees the collision algorithms cached for this object's pairs, along with their contacts, but
// keeps the pairs. Those algorithms were made for the old shape, so this must follow each change
// of shape. An object not yet in the broadphase has no handle and nothing to clean.
void PhysicsImpl::CleanPairs(btCollisionObject* o) {
    if (o && o->getBroadphaseHandle()) {
        dynamics->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher.get());
    }
}

void PhysicsImpl::Register(Collider* c) {
    ColliderState& st = *c->state_;
    // A second call for a registered collider does nothing, so callers need not check first.
    if (st.owner) return;
    Vec3 p;
    Quat q;
    Vec3 s;
    c->ShapePose(p, q, s);
    if (!BuildShape(c, s)) {
        if (!dynamic_cast<MeshCollider*>(c)) {
            Log::Warning(
                Str("Collider on '", c->Name(), "' has no usable size at scale ", s, "; it takes no part."));
        }
        return;
    }
    // Movers do not look for a rigid body: they stay kinematic objects of their own, in a list of
    // their own, and leave here before the child and standalone cases.
    if (auto* mover = dynamic_cast<CharacterController*>(c)) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(st.shape.get());
        obj->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        obj->forceActivationState(DISABLE_DEACTIVATION);
        obj->setWorldTransform(ToBt(p, q));
        // The tag lives in the collider's state and Bullet keeps only its address, so the state
        // must stay in place for as long as the object is registered.
        st.tag = ObjectTag{this, c, nullptr, Motion::Kinematic, false, true};
        obj->setUserPointer(&st.tag);
        st.object = std::move(obj);
        // The sweep capsule is wider by the skin but has the same straight part, which is the
        // height Bullet expects. A radius of 0.5, a skin of 0.08 and a half segment of 0.5 give
        // radius 0.58 and height 1.
        st.sweepShape =
            std::make_unique<btCapsuleShape>(mover->radius_ + mover->skinWidth_, 2 * mover->HalfSegment());
        st.pose = p;
        st.poseRot = q;
        st.body = nullptr;
        st.owner = this;
        // Makes the next Step look up the triggers around the new mover even if no trigger is
        // moving.
        st.teleported = true;
        st.depenEpoch = 0;
        dynamics->addCollisionObject(st.object.get());
        st.listIndex = static_cast<int>(movers_.size());
        movers_.push_back(mover);
        ++colliderCount;
        ++geometryEpoch;
        return;
    }
    Rigidbody* rb = FindBody(c);
    // Solid colliders become children of the body's compound. A trigger stays an object of its
    // own, because the no-contact-response flag applies to a whole object and would make the
    // entire body a trigger.
    bool child = rb && !c->isTrigger();
    // Dropping rb as well makes AddStandalone treat the mesh as static. Sync still moves it when
    // its transform changes, since it compares the pose of every standalone collider.
    if (child && !rb->isKinematic() && dynamic_cast<MeshCollider*>(c)) {
        Log::Warning(
            Str("Mesh collider '", c->Name(), "' cannot move with a dynamic rigid body; it stays static."));
        child = false;
        rb = nullptr;
    }
    if (child) {
        AddChild(c, rb);
    } else {
        AddStandalone(c, rb);
    }
    ++colliderCount;
    ++geometryEpoch;
    // Counts towards the rebuild of the broadphase tree that Sync does after a large batch.
    ++insertsSinceOptimize;
    structureDirty = true;
}

void PhysicsImpl::AddStandalone(Collider* c, Rigidbody* attached) {
    ColliderState& st = *c->state_;
    Vec3 p;
    Quat q;
    Vec3 s;
    c->ShapePose(p, q, s);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(st.shape.get());
    // What arrives with a body is a trigger that follows it, so it counts as kinematic; without a
    // body the collider is static. PairWanted reads this motion from the tag.
    const Motion motion = attached ? Motion::Kinematic : Motion::Static;
    int flags = motion == Motion::Static ? btCollisionObject::CF_STATIC_OBJECT
                                         : btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet still finds contacts for such an object, which the trigger events need, but the
    // solver does not push on them.
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    // Static objects sleep so that the step neither updates their bounds nor tests them against
    // sleeping bodies; triggers riding on a body stay awake so they are tested every step.
    obj->forceActivationState(motion == Motion::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    obj->setWorldTransform(ToBt(p, q));
    st.tag = ObjectTag{this, c, nullptr, motion, c->isTrigger(), false};
    obj->setUserPointer(&st.tag);
    st.object = std::move(obj);
    st.pose = p;
    st.poseRot = q;
    st.body = attached;
    st.child = -1;
    st.owner = this;
    dynamics->addCollisionObject(st.object.get());
    dynamics->updateSingleAabb(st.object.get());
    if (c->isTrigger()) ++triggerCount;
    // The body's list lets UnregisterBody find its triggers again. The movingTriggers count tells
    // Step that movers must check for triggers even when they have not been teleported.
    if (attached) {
        attached->state_->triggers.push_back(c);
        if (c->isTrigger()) ++movingTriggers;
    }
    // Remembering the slot lets Unregister remove the entry without a search.
    st.listIndex = static_cast<int>(standalone_.size());
    standalone_.push_back(c);
}

void PhysicsImpl::AddChild(Collider* c, Rigidbody* rb) {
    ColliderState& st = *c->state_;
    BodyState& bs = *rb->state_;
    Vec3 p;
    Quat q;
    Vec3 s;
    c->ShapePose(p, q, s);
    // Turns the world pose into one relative to the body's cached pose. With an unrotated body at
    // (10, 0, 0), a collider at (12, 0, 0) gets the local position (2, 0, 0).
    const Quat inv = Quat::Inverse(bs.poseRot);
    st.childLocal = inv * (p - bs.pose);
    st.childLocalRot = inv * q;
    st.body = rb;
    // The index is taken before the push, and the list and the compound grow together. Contact
    // events and WorldOfShape need both to keep the same order.
    st.child = static_cast<int>(bs.children.size());
    st.owner = this;
    bs.children.push_back(c);
    bs.compound->addChildShape(ToBt(st.childLocal, st.childLocalRot), st.shape.get());
    RefreshCompound(rb);
}

void PhysicsImpl::RemoveChild(Collider* c) {
    ColliderState& st = *c->state_;
    BodyState& bs = *st.body->state_;
    const int idx = st.child;
    // Bullet moves the last child into the freed slot; the list follows it.
    bs.compound->removeChildShapeByIndex(idx);
    bs.children[idx] = bs.children.back();
    bs.children.pop_back();
    // With children A, B, C, removing A moves C into slot 0, and C must learn its new index. When
    // the last child is removed, idx equals the new size and there is nothing to correct.
    if (idx < static_cast<int>(bs.children.size())) bs.children[idx]->state_->child = idx;
    st.child = -1;
    RefreshCompound(st.body);
}

// Must run after each change to the set of children: it brings the bounds, the shape in use, the
// mass properties and the cached pairs back in line with the compound.
void PhysicsImpl::RefreshCompound(Rigidbody* rb) {
    BodyState& bs = *rb->state_;
    // A compound without children has no usable bounds, so the body carries the empty shape until
    // a child arrives.
    btCollisionShape* want =
        bs.children.empty() ? static_cast<btCollisionShape*>(bs.empty.get()) : bs.compound.get();
    bs.compound->recalculateLocalAabb();
    bs.body->setCollisionShape(want);
    UpdateMass(rb);
    CleanPairs(bs.body.get());
    if (bs.body->getBroadphaseHandle()) dynamics->updateSingleAabb(bs.body.get());
}

// A sleeping body does not notice that its support has gone and would hang in the air, so whatever
// lies next to the object is woken. The object may already be out of the world: only its shape and
// pose are read, and these must still exist.
void PhysicsImpl::WakeBodiesNear(const btCollisionObject* o) {
    btVector3 lo;
    btVector3 hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    // Widens the box by 0.05 on each side, so that bodies which merely rest against the object, or
    // stand a little apart from it, are found too.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    lo -= pad;
    hi += pad;
    for (Rigidbody* rb : bodies_) {
        btRigidBody* b = rb->state_->body.get();
        if (b == o || rb->isKinematic()) continue;
        btVector3 blo;
        btVector3 bhi;
        b->getCollisionShape()->getAabb(b->getWorldTransform(), blo, bhi);
        if (TestAabbAgainstAabb2(lo, hi, blo, bhi)) b->activate(true);
    }
}

void PhysicsImpl::Unregister(Collider* c) {
    ColliderState& st = *c->state_;
    // Covers both a collider that was never registered and a second call, so the counters below
    // are lowered once per registration.
    if (st.owner != this) return;
    // The pairs vanish here without an exit being queued; ProcessManifolds can no longer find
    // them.
    DropPairsOf(c);
    if (dynamic_cast<CharacterController*>(c)) {
        dynamics->removeCollisionObject(st.object.get());
        WakeBodiesNear(st.object.get());
        // Removal by swapping: the last entry takes the free slot and gets its index. If the mover
        // is itself the last, it is written onto itself and then popped.
        movers_[st.listIndex] = movers_.back();
        movers_[st.listIndex]->state_->listIndex = st.listIndex;
        movers_.pop_back();
    } else if (st.child >= 0) {
        btRigidBody* body = st.body->state_->body.get();
        RemoveChild(c);
        WakeBodiesNear(body);
    } else {
        dynamics->removeCollisionObject(st.object.get());
        WakeBodiesNear(st.object.get());
        standalone_[st.listIndex] = standalone_.back();
        standalone_[st.listIndex]->state_->listIndex = st.listIndex;
        standalone_.pop_back();
        // isTrigger must read the same here as it did on registration, or triggerCount and
        // movingTriggers drift away from the real numbers.
        if (c->isTrigger()) --triggerCount;
        if (st.body) {
            auto& list = st.body->state_->triggers;
            list.erase(std::remove(list.begin(), list.end(), c), list.end());
            if (c->isTrigger()) --movingTriggers;
        }
    }
    // Bullet holds raw pointers to the object and its shape, so they may be freed only now that
    // the branches above have taken them out and WakeBodiesNear has read them.
    st.object.reset();
    st.shape.reset();
    st.sweepShape.reset();
    st.owner = nullptr;
    st.body = nullptr;
    st.child = -1;
    st.listIndex = -1;
    --colliderCount;
    ++geometryEpoch;
    structureDirty = true;
}

// Gives a registered collider a new shape for its current scale and settings. On success the
// collider's entries in the pair map survive, unlike with Unregister and Register, so a touch that
// goes on is reported as a stay and not as a new enter.
void PhysicsImpl::Rebuild(Collider* c) {
    ColliderState& st = *c->state_;
    if (st.owner != this) return;
    Vec3 p;
    Quat q;
    Vec3 s;
    c->ShapePose(p, q, s);
    if (st.child >= 0) {
        Rigidbody* rb = st.body;
        RemoveChild(c);  // while the old shape still exists
        // AddChild sets the owner again. If no shape can be built, the collider is already out of
        // the compound and is simply left unregistered.
        st.owner = nullptr;
        if (!BuildShape(c, s)) {
            st.body = nullptr;
            --colliderCount;
            Log::Warning(
                Str("Collider on '", c->Name(), "' has no usable size at scale ", s, "; it takes no part."));
            return;
        }
        AddChild(c, rb);
        ++geometryEpoch;
        return;
    }
    // The old shape is held until the object points to the new one. If the build fails it is put
    // back, because Unregister still reads its bounds to wake the neighbours.
    std::unique_ptr<btCollisionShape> old = std::move(st.shape);
    if (!BuildShape(c, s)) {
        st.shape = std::move(old);
        Unregister(c);
        Log::Warning(
            Str("Collider on '", c->Name(), "' has no usable size at scale ", s, "; it takes no part."));
        return;
    }
    st.object->setCollisionShape(st.shape.get());
    CleanPairs(st.object.get());
    if (auto* mover = dynamic_cast<CharacterController*>(c)) {
        st.sweepShape =
            std::make_unique<btCapsuleShape>(mover->radius_ + mover->skinWidth_, 2 * mover->HalfSegment());
        st.depenEpoch = 0;
        st.teleported = true;
    }
    st.object->setWorldTransform(ToBt(p, q));
    st.pose = p;
    st.poseRot = q;
    dynamics->updateSingleAabb(st.object.get());
    ++geometryEpoch;
}

// Removes each ignore pair that names this collider. The partners' counts are left as they are,
// which costs them at most a needless lookup in Ignored. The scan covers the whole set, so the
// early return matters for the usual collider without ignore pairs.
void PhysicsImpl::Forget(Collider* c) {
    if (c->state_->ignoreCount == 0) return;
    const std::uint64_t id = c->InstanceId();
    for (auto it = ignorePairs.begin(); it != ignorePairs.end();) {
        if (it->a == id || it->b == id) {
            it = ignorePairs.erase(it);
        } else {
            ++it;
        }
    }
    c->state_->ignoreCount = 0;
}

// Walks the whole pair map, since a collider's id can be on either side of a key. No event is
// queued for what is erased.
void PhysicsImpl::DropPairsOf(const Collider* c) {
    const std::uint64_t id = c->InstanceId();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->first.a == id || it->first.b == id) {
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsImpl::UpdateMass(Rigidbody* rb) {
    BodyState& bs = *rb->state_;
    btRigidBody& b = *bs.body;
    // To Bullet, mass 0 means that no force can move the body, which is what a kinematic one
    // needs.
    if (rb->isKinematic()) {
        b.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Bullet reads zero inertia as rotation that cannot be changed, so a dynamic body without
        // children falls but does not respond to torque.
        btVector3 inertia(0, 0, 0);
        if (!bs.children.empty()) bs.compound->calculateLocalInertia(rb->mass(), inertia);
        b.setMassProps(rb->mass(), inertia);
    }
    b.updateInertiaTensor();
}

// Carries the component's settings over to the Bullet body. It can be repeated at will, and
// RegisterBody and RebuildBody run it both before and after adding the body to the world.
void PhysicsImpl::ApplyBodySettings(Rigidbody* rb) {
    BodyState& bs = *rb->state_;
    btRigidBody& b = *bs.body;
    int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb->isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.setCollisionFlags(flags);
    UpdateMass(rb);
    // The flag is needed besides the zero vector: without it Bullet would put the world's gravity
    // back when the body is added or the world's gravity changes.
    if (!rb->useGravity() || rb->isKinematic()) {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    } else {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(ToBt(gravity));
    }
    const float dt = world.time().fixedDeltaTime;
    b.setDamping(DampingFor(rb->drag(), dt), DampingFor(rb->angularDrag(), dt));
    const RigidbodyConstraints c = rb->constraints();
    using RC = RigidbodyConstraints;
    // A factor of 0 blocks movement along that world axis. Freezing X and Z gives the bits 2 | 8 =
    // 10, so the factor is (0, 1, 0) and the body can only move up and down.
    b.setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0 : 1,
                                HasConstraint(c, RC::FreezePositionY) ? 0 : 1,
                                HasConstraint(c, RC::FreezePositionZ) ? 0 : 1));
    b.setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0 : 1,
                                 HasConstraint(c, RC::FreezeRotationY) ? 0 : 1,
                                 HasConstraint(c, RC::FreezeRotationZ) ? 0 : 1));
    bs.tag.motion = rb->isKinematic() ? Motion::Kinematic : Motion::Dynamic;
    if (rb->isKinematic()) {
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Bullet's activate does not leave DISABLE_DEACTIVATION by itself, so a body that was
        // kinematic has to be forced out of it, or it could never fall asleep.
        if (b.getActivationState() == DISABLE_DEACTIVATION) b.forceActivationState(ACTIVE_TAG);
        b.activate(true);
    }
}

void PhysicsImpl::RegisterBody(Rigidbody* rb) {
    BodyState& bs = *rb->state_;
    if (bs.owner) return;
    Transform* t = rb->transform();
    bs.pose = t->position();
    bs.poseRot = t->rotation();
    // False turns off the compound's internal tree over its children, so Bullet goes through them
    // one after another.
    bs.compound = std::make_unique<btCompoundShape>(false);
    bs.empty = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(rb->isKinematic() ? 0 : rb->mass(), nullptr,
                                                  bs.empty.get());
    bs.body = std::make_unique<btRigidBody>(info);
    bs.body->setWorldTransform(ToBt(bs.pose, bs.poseRot));
    // Bullet derives a kinematic body's velocity from the way between the interpolation pose and
    // the world pose. Making them equal starts the body without a false jump.
    bs.body->setInterpolationWorldTransform(bs.body->getWorldTransform());
    bs.tag =
        ObjectTag{this, nullptr, rb, rb->isKinematic() ? Motion::Kinematic : Motion::Dynamic, false, false};
    bs.body->setUserPointer(&bs.tag);
    bs.owner = this;
    bs.children.clear();
    bs.triggers.clear();
    bs.hasMovePosition = bs.hasMoveRotation = false;
    // Must come before adding: Bullet looks at the body's flags then to choose its treatment and
    // gravity, and the pair filter reads the motion in the tag.
    ApplyBodySettings(rb);
    dynamics->addRigidBody(bs.body.get());
    ApplyBodySettings(rb);  // adding resets the activation of mass-less (kinematic) bodies
    if (!rb->isKinematic()) {
        // The component keeps the velocity while it has no Bullet body. Multiplying by the factors
        // removes the parts along frozen axes, which would otherwise carry on.
        bs.body->setLinearVelocity(ToBt(rb->velocity_) * bs.body->getLinearFactor());
        bs.body->setAngularVelocity(ToBt(rb->angularVelocity_) * bs.body->getAngularFactor());
    }
    bs.listIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    // Must follow the setting of bs.owner, because FindBody accepts only registered bodies and
    // would otherwise not find this one.
    RehomeColliders(rb);
    structureDirty = true;
    ++geometryEpoch;
}

// Moves colliders that were registered before the body, either alone or under an outer body, over
// to it. Colliders with a nearer body stay there, and movers never join one.
void PhysicsImpl::RehomeColliders(Rigidbody* rb) {
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(false)) {
        if (c->state_->owner != this || dynamic_cast<CharacterController*>(c)) continue;
        if (c->state_->body == rb || FindBody(c) != rb) continue;
        Unregister(c);
        Register(c);
    }
}

void PhysicsImpl::UnregisterBody(Rigidbody* rb) {
    BodyState& bs = *rb->state_;
    if (bs.owner != this) return;
    // A copy of children and triggers, since Unregister takes entries out of both lists. It also
    // serves to register them again at the end.
    std::vector<Collider*> attached = bs.children;
    attached.insert(attached.end(), bs.triggers.begin(), bs.triggers.end());
    for (Collider* c : attached) Unregister(c);
    // Saved so that a later RegisterBody can go on with the same motion.
    rb->velocity_ = FromBt(bs.body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(bs.body->getAngularVelocity());
    WakeBodiesNear(bs.body.get());
    dynamics->removeRigidBody(bs.body.get());
    bodies_[bs.listIndex] = bodies_.back();
    bodies_[bs.listIndex]->state_->listIndex = bs.listIndex;
    bodies_.pop_back();
    // Must be cleared before the colliders are registered again, or FindBody would hand them back
    // to this body.
    bs.owner = nullptr;
    bs.body.reset();
    bs.compound.reset();
    bs.empty.reset();
    bs.listIndex = -1;
    structureDirty = true;
    ++geometryEpoch;
    // What stays enabled moves on to an outer body or stands alone.
    for (Collider* c : attached) {
        if (!Leaving(c)) Register(c);
    }
}

// Takes the body out and adds it again because Bullet sorts bodies into moving and static ones on
// adding. This also drops its broadphase pairs, so that the filter judges them anew with the
// current motion.
void PhysicsImpl::RebuildBody(Rigidbody* rb) {
    BodyState& bs = *rb->state_;
    if (bs.owner != this) return;
    dynamics->removeRigidBody(bs.body.get());
    ApplyBodySettings(rb);
    dynamics->addRigidBody(bs.body.get());
    ApplyBodySettings(rb);
    CleanPairs(bs.body.get());
    bs.body->setInterpolationWorldTransform(bs.body->getWorldTransform());
    ++geometryEpoch;
}

// ---- sync and step --------------------------------------------------------------------------------

void PhysicsImpl::Sync() {
    // Nothing moved and nothing was registered or removed since the last sync, so repeated calls
    // between changes cost next to nothing.
    if (world.TransformVersion() == syncedVersion && !structureDirty) return;
    std::vector<Collider*> rebuild;
    for (Collider* c : standalone_) {
        ColliderState& st = *c->state_;
        Vec3 p;
        Quat q;
        Vec3 s;
        c->ShapePose(p, q, s);
        // A new scale needs a new shape. It is only noted here, because Rebuild can change the
        // lists that these loops walk.
        if (!s.ExactlyEquals(st.shapeScale)) {
            rebuild.push_back(c);
            continue;
        }
        if (SamePose(p, q, st.pose, st.poseRot)) continue;
        st.object->setWorldTransform(ToBt(p, q));
        dynamics->updateSingleAabb(st.object.get());
        st.pose = p;
        st.poseRot = q;
        ++geometryEpoch;
    }
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = *rb->state_;
        Transform* t = rb->transform();
        const Vec3 p = t->position();
        const Quat q = t->rotation();
        bool moved = false;
        if (!SamePose(p, q, bs.pose, bs.poseRot)) {
            // A kinematic body keeps its previous pose as the start of the step, so Bullet gives it
            // the velocity of the move; a dynamic body is teleported.
            bs.body->setWorldTransform(ToBt(p, q));
            if (!rb->isKinematic()) {
                bs.body->setInterpolationWorldTransform(bs.body->getWorldTransform());
                bs.body->activate(true);
            }
            bs.pose = p;
            bs.poseRot = q;
            moved = true;
        }
        bool childMoved = false;
        // Uses the pose just updated above, so when body and collider move together the local
        // offset stays the same.
        const Quat inv = Quat::Inverse(bs.poseRot);
        for (std::size_t i = 0; i < bs.children.size(); ++i) {
            Collider* c = bs.children[i];
            ColliderState& st = *c->state_;
            Vec3 cp;
            Quat cq;
            Vec3 cs;
            c->ShapePose(cp, cq, cs);
            if (!cs.ExactlyEquals(st.shapeScale)) {
                rebuild.push_back(c);
                continue;
            }
            // Such a collider cannot shift against its body, so the calculation is skipped.
            if (c->gameObject() == rb->gameObject() && c->LocalCenter().ExactlyEquals(Vec3::Zero())) continue;
            const Vec3 lp = inv * (cp - bs.pose);
            const Quat lq = inv * cq;
            if (SamePose(lp, lq, st.childLocal, st.childLocalRot)) continue;
            st.childLocal = lp;
            st.childLocalRot = lq;
            // False puts off recomputing the compound's bounds; that is done once after the loop,
            // however many children moved.
            bs.compound->updateChildTransform(static_cast<int>(i), ToBt(lp, lq), false);
            childMoved = true;
        }
        if (childMoved) bs.compound->recalculateLocalAabb();
        if (moved || childMoved) {
            dynamics->updateSingleAabb(bs.body.get());
            ++geometryEpoch;
        }
    }
    for (CharacterController* m : movers_) {
        ColliderState& st = *m->state_;
        Vec3 p;
        Quat q;
        Vec3 s;
        m->ShapePose(p, q, s);
        if (SamePose(p, q, st.pose, st.poseRot)) continue;
        // This also refreshes the cached pose, so the next sync sees the mover as unmoved.
        PlaceMover(m, ToBt(p));
        st.teleported = true;
        st.depenEpoch = 0;
    }
    for (Collider* c : rebuild) Rebuild(c);
    // Objects enter Bullet's tree one by one; after a batch (a level being built) a rebuild of the
    // tree makes every later query cheaper.
    if (insertsSinceOptimize > 32 && insertsSinceOptimize * 8 > colliderCount) {
        // Both limits must be passed: 40 new colliders among 300 rebuild the tree, since 320 >
        // 300, but 40 among 400 do not.
        broadphase->optimize();
        insertsSinceOptimize = 0;
    }
    syncedVersion = world.TransformVersion();
    structureDirty = false;
}

// A mover's object stays upright whatever its transform does, so the identity rotation goes both
// to Bullet and into the cache.
void PhysicsImpl::PlaceMover(CharacterController* m, const btVector3& center) {
    ColliderState& st = *m->state_;
    st.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    dynamics->updateSingleAabb(st.object.get());
    st.pose = FromBt(center);
    st.poseRot = Quat::Identity();
}

// One fixed step: take over outside moves, apply requested moves, simulate, write the poses back,
// and then send events. Callbacks come last, so they see the new transforms.
void PhysicsImpl::Step(float dt) {
    Sync();
    // The damping values depend on the length of the step, so they are worked out again only when
    // dt differs from the last one.
    if (dt != dampingStep) {
        dampingStep = dt;
        for (Rigidbody* rb : bodies_) {
            rb->state_->body->setDamping(DampingFor(rb->drag(), dt), DampingFor(rb->angularDrag(), dt));
        }
    }
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = *rb->state_;
        btRigidBody& b = *bs.body;
        if (bs.hasMovePosition || bs.hasMoveRotation) {
            btTransform target = b.getWorldTransform();
            // Only the requested half of the pose changes; the other keeps Bullet's current value.
            if (bs.hasMovePosition) target.setOrigin(ToBt(bs.movePosition));
            if (bs.hasMoveRotation) target.setRotation(ToBt(bs.moveRotation));
            b.setWorldTransform(target);
            // A kinematic body keeps its old interpolation pose, so Bullet sees a movement with a
            // speed and can push other bodies. A dynamic one jumps there without gaining speed.
            if (!rb->isKinematic()) {
                b.setInterpolationWorldTransform(target);
                b.activate(true);
            }
            dynamics->updateSingleAabb(&b);
        }
        // Saved before the solver runs, so that a collision event can report the speed of the
        // impact.
        bs.preLinear = b.getLinearVelocity();
        bs.preAngular = b.getAngularVelocity();
    }
    // With 0 substeps Bullet takes a single step of exactly dt and carries no remainder over to
    // the next call.
    dynamics->stepSimulation(dt, 0, dt);
    ++stepCount;
    WriteBack();
    std::vector<PendingEvent> exits;
    std::vector<PendingEvent> enters;
    // Walks a copy and checks the owner again, so a mover that is unregistered during the loop
    // does no harm.
    for (CharacterController* m : std::vector<CharacterController*>(movers_)) {
        ColliderState& st = *m->state_;
        if (st.owner != this) continue;
        if (st.teleported || movingTriggers > 0) RefreshMoverTriggers(m, exits, enters);
        st.teleported = false;
    }
    ProcessManifolds(exits, enters);
}

void PhysicsImpl::WriteBack() {
    // True if no outside change is waiting. Only then may the version be moved past this
    // function's own writes; otherwise the next Sync would miss that change.
    const bool clean = syncedVersion == world.TransformVersion() && !structureDirty;
    bool childrenMoved = false;
    std::vector<std::pair<int, Rigidbody*>> moved;
    for (Rigidbody* rb : bodies_) {
        BodyState& bs = *rb->state_;
        const bool hadMove = bs.hasMovePosition || bs.hasMoveRotation;
        bs.hasMovePosition = bs.hasMoveRotation = false;
        // A kinematic body gets its pose from the transform, so only a requested move has to be
        // written back. A sleeping dynamic body has not moved.
        if (rb->isKinematic() ? !hadMove : !bs.body->isActive()) continue;
        const btTransform& w = bs.body->getWorldTransform();
        if (SamePose(FromBt(w.getOrigin()), FromBt(w.getRotation()), bs.pose, bs.poseRot)) continue;
        moved.emplace_back(Depth(rb->transform()), rb);
    }
    // Parents first, so a child's world pose is set against its parent's new one.
    std::stable_sort(moved.begin(), moved.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [depth, rb] : moved) {
        BodyState& bs = *rb->state_;
        Transform* t = rb->transform();
        const btTransform& w = bs.body->getWorldTransform();
        t->SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
        // Cache what the transform reports, so the next sync sees no outside move.
        bs.pose = t->position();
        bs.poseRot = t->rotation();
        // Child objects moved along and may carry colliders of their own, so the version stays
        // behind and the next Sync checks them.
        if (t->childCount() > 0) childrenMoved = true;
    }
    if (!moved.empty()) ++geometryEpoch;
    if (clean && !childrenMoved) syncedVersion = world.TransformVersion();
}

// Turns Bullet's contacts into enter, stay and exit events. Every touching pair is stamped with
// the current step; afterwards a pair without a fresh stamp has ended, and one stamped for the
// first time has begun. Delivery waits until the pair map is final, as callbacks may change it.
void PhysicsImpl::ProcessManifolds(std::vector<PendingEvent>& exits, std::vector<PendingEvent>& enters) {
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // The first point that really touches decides which colliders the whole manifold is
        // credited to.
        int first = -1;
        for (int j = 0; j < n; ++j) {
            if (m->getContactPoint(j).getDistance() <= kTouchDistance) {
                first = j;
                break;
            }
        }
        if (first < 0) continue;
        const btManifoldPoint& fp = m->getContactPoint(first);
        // For a compound, Bullet's index equals the position in the children list. If the index is
        // out of range, a sole child is still certain; with several children the answer is null
        // and the manifold is skipped.
        auto resolve = [](const btCollisionObject* o, int index) -> Collider* {
            const ObjectTag* tag = TagOf(o);
            if (tag->collider) return tag->collider;
            const auto& children = tag->body->state_->children;
            if (index >= 0 && index < static_cast<int>(children.size())) return children[index];
            return children.size() == 1 ? children[0] : nullptr;
        };
        Collider* c0 = resolve(o0, fp.m_index0);
        Collider* c1 = resolve(o1, fp.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        const ObjectTag* t0 = TagOf(o0);
        const ObjectTag* t1 = TagOf(o1);
        const bool trigger = c0->isTrigger() || c1->isTrigger();
        if (!trigger && t0->motion != Motion::Dynamic && t1->motion != Motion::Dynamic) continue;
        const PairKey key = MakeKey(c0, c1);
        auto [it, inserted] = pairs.try_emplace(key);
        PairState& p = it->second;
        // Bullet may order the two objects differently from the key, so this says whether body 0
        // is the pair's side a. It decides the sign of the normal and which velocity belongs to
        // which side.
        const bool zeroIsA = c0->InstanceId() == key.a;
        if (inserted) {
            p.a = zeroIsA ? c0 : c1;
            p.b = zeroIsA ? c1 : c0;
            p.trigger = trigger;
        }
        // The first manifold of a step clears the old contacts, and further manifolds of the same
        // pair add to them.
        if (p.step != stepCount) p.contacts.clear();
        p.step = stepCount;
        for (int j = first; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            // Bullet's normal points from body 1 to body 0; contacts are kept relative to `a`.
            const Vec3 normal = FromBt(pt.m_normalWorldOnB) * (zeroIsA ? 1.0f : -1.0f);
            p.contacts.push_back(ContactPoint{FromBt(pt.getPositionWorldOnB()), normal, pt.getDistance(),
                                              p.a.Get(), p.b.Get()});
        }
        const btVector3 at = m->getContactPoint(first).getPositionWorldOnB();
        const Vec3 v0 = PointVelocity(o0, at, true);
        const Vec3 v1 = PointVelocity(o1, at, true);
        p.velocityA = zeroIsA ? v0 : v1;
        p.velocityB = zeroIsA ? v1 : v0;
    }
    std::vector<PendingEvent> stays;
    std::vector<PairKey> gone;
    for (auto& [key, p] : pairs) {
        if (p.mover) {
            // Mover pairs have no manifold, so a missing stamp does not end them here. One already
            // stamped in this step gets no stay on top.
            if (p.step < stepCount) QueueEvent(stays, EventKind::TriggerStay, p);
            continue;
        }
        if (p.step != stepCount) {
            QueueEvent(exits, p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p);
            // Erased after the loop, since erasing from the map while the loop walks it would
            // break the iteration.
            gone.push_back(key);
        } else if (!p.entered) {
            p.entered = true;
            QueueEvent(enters, p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p);
        } else {
            QueueEvent(stays, p.trigger ? EventKind::TriggerStay : EventKind::CollisionStay, p);
        }
    }
    for (const PairKey& k : gone) pairs.erase(k);
    // Orders events by instance ids, so the order of delivery does not depend on how the map
    // happens to store its pairs.
    auto byKey = [](const PendingEvent& x, const PendingEvent& y) {
        const PairKey kx = MakeKey(x.a.Get(), x.b.Get());
        const PairKey ky = MakeKey(y.a.Get(), y.b.Get());
        return kx.a != ky.a ? kx.a < ky.a : kx.b < ky.b;
    };
    std::vector<PendingEvent> all;
    for (auto* list : {&exits, &enters, &stays}) {
        // Must come before the sort, because byKey reads the ids of both colliders and needs them
        // alive. The lists are then joined as exits, enters and stays.
        std::erase_if(*list, [](const PendingEvent& e) { return !e.a || !e.b; });
        std::sort(list->begin(), list->end(), byKey);
        for (auto& e : *list) all.push_back(std::move(e));
    }
    DeliverEvents(all);
}

// ---- events ---------------------------------------------------------------------------------------

void PhysicsImpl::QueueEvent(std::vector<PendingEvent>& out, EventKind kind, const PairState& p) {
    // Copies what it needs, so the event outlives the pair, which for an exit is erased before
    // delivery.
    PendingEvent e{kind, p.a, p.b, {}, p.velocityA, p.velocityB};
    if (kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay) e.contacts = p.contacts;
    out.push_back(std::move(e));
}

namespace {

// Collects the behaviours on the collider's object and, if it is a different one, on its body's
// object, so a script on the body hears about child colliders. Refs are kept because one callback
// may destroy the next receiver.
std::vector<Ref<Behaviour>> Receivers(Collider* self) {
    std::vector<Ref<Behaviour>> out;
    auto collect = [&out](GameObject* go) {
        for (auto& comp : go->Components()) {
            auto* b = dynamic_cast<Behaviour*>(comp.get());
            if (!b || !b->isActiveAndEnabled() || dynamic_cast<Collider*>(b) || dynamic_cast<Rigidbody*>(b))
                continue;
            out.emplace_back(b);
        }
    };
    collect(self->gameObject());
    if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject()) {
        collect(rb->gameObject());
    }
    return out;
}

// Tells one side of a pair about the other. The stored contacts are seen from side a, so for side
// b the call is mirrored: normals are turned round, and the colliders and velocities change
// places.
void Send(EventKind kind, Collider* self, Collider* other, const std::vector<ContactPoint>& contacts,
          bool mirrored, const Vec3& selfVelocity, const Vec3& otherVelocity) {
    std::vector<Ref<Behaviour>> receivers = Receivers(self);
    if (receivers.empty()) return;
    Collision collision;
    const bool isCollision = kind == EventKind::CollisionEnter || kind == EventKind::CollisionStay ||
                             kind == EventKind::CollisionExit;
    if (isCollision) {
        collision.collider = other;
        collision.rigidbody = other->attachedRigidbody();
        // With self at rest and the other moving at -5 along an axis this gives -5; the mirrored
        // call gives +5.
        collision.relativeVelocity = otherVelocity - selfVelocity;
        collision.contacts.reserve(contacts.size());
        for (const ContactPoint& c : contacts) {
            collision.contacts.push_back(
                ContactPoint{c.point, mirrored ? -c.normal : c.normal, c.separation, self, other});
        }
    }
    for (auto& r : receivers) {
        Behaviour* b = r.Get();
        // An earlier receiver may have destroyed or disabled this one.
        if (!b || !b->isActiveAndEnabled()) continue;
        // Once a callback has taken either collider out of physics, the remaining receivers hear
        // nothing more of this event.
        if (!self->InPhysics() || !other->InPhysics()) return;
        switch (kind) {
            case EventKind::TriggerEnter:
                b->OnTriggerEnter(other);
                break;
            case EventKind::TriggerStay:
                b->OnTriggerStay(other);
                break;
            case EventKind::TriggerExit:
                b->OnTriggerExit(other);
                break;
            case EventKind::CollisionEnter:
                b->OnCollisionEnter(collision);
                break;
            case EventKind::CollisionStay:
                b->OnCollisionStay(collision);
                break;
            case EventKind::CollisionExit:
                b->OnCollisionExit(collision);
                break;
        }
    }
}

}  // namespace

void PhysicsImpl::DeliverEvents(std::vector<PendingEvent>& list) {
    for (PendingEvent& e : list) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        // A collider that left during an earlier callback ended its pairs without exits.
        if (!a || !b || !a->InPhysics() || !b->InPhysics()) continue;
        Send(e.kind, a, b, e.contacts, false, e.velocityA, e.velocityB);
        // Side a's callbacks may have removed one of the two, in which case side b is not told.
        if (!a->InPhysics() || !b->InPhysics()) continue;
        Send(e.kind, b, a, e.contacts, true, e.velocityB, e.velocityA);
    }
}

}  // namespace detail

// ---- PhysicsWorld ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), impl_(std::make_unique<detail::PhysicsImpl>(world)) {
    // The handler captures this, so the destructor must remove it before the object goes away.
    phaseHandler_ =
        world_.AddPhaseHandler(FramePhase::FixedStep, [this] { Simulate(world_.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
    world_.RemovePhaseHandler(phaseHandler_);
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    // One sum tests all three parts: a NaN or an infinity in any of them makes it non-finite, and
    // opposite infinities add up to NaN.
    if (!std::isfinite(g.x + g.y + g.z)) {
        Log::Warning(Str("Physics gravity must be finite, not ", g, "."));
        return;
    }
    impl_->gravity = g;
    impl_->dynamics->setGravity(detail::ToBt(g));
    for (Rigidbody* rb : impl_->bodies_) rb->state_->body->activate(true);
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool on) {
    impl_->queriesHitTriggers = on;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning(Str("IgnoreLayerCollision: layers must be in 0..31, not ", a, " and ", b, "."));
        return;
    }
    // Applied in both directions below to keep the matrix symmetric. Ignoring layers 3 and 5
    // clears bit 5 in row 3 and bit 3 in row 5; with a equal to b the same bit is simply set
    // twice.
    auto set = [&](int row, int col) {
        if (ignore) {
            impl_->layerMatrix[row] &= ~(1u << col);
        } else {
            impl_->layerMatrix[row] |= 1u << col;
        }
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers out of range count as not ignored, and no warning is given.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !impl_->LayersMeet(a, b);
}

// Bit b is set if the layer collides with layer b. A layer out of range gives 0, which matches
// nothing.
std::uint32_t PhysicsWorld::GetLayerCollisionMask(int layer) const {
    return (layer >= 0 && layer < 32) ? impl_->layerMatrix[layer] : 0;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) {
        Log::Warning("IgnoreCollision needs two different colliders.");
        return;
    }
    const detail::PairKey key = detail::MakeKey(a, b);
    if (ignore) {
        // The counts change only when the set really does, so repeating a call with the same
        // arguments cannot upset them.
        if (impl_->ignorePairs.insert(key).second) {
            ++a->state_->ignoreCount;
            ++b->state_->ignoreCount;
        }
    } else if (impl_->ignorePairs.erase(key) > 0) {
        --a->state_->ignoreCount;
        --b->state_->ignoreCount;
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    return a && b && impl_->Ignored(a, b);
}

void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

void PhysicsWorld::Simulate(float dt) {
    // Turns away zero, negative, NaN and infinite steps; the first test is negated so that NaN
    // fails it.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    World::Scope scope(world_);
    impl_->Step(dt);
}

int PhysicsWorld::ColliderCount() const {
    return impl_->colliderCount;
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl_->bodies_.size());
}

}  // namespace engine
