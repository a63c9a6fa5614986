// CharacterController: the three-sweep collide-and-slide move, with steps, slope limit and flags.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBt;
using detail::ToBt;

namespace {

constexpr float kGap = detail::kMoverGap;
constexpr int kSlideIterations = 4;  // planes a single pass may slide along
// The probe that reads the surface behind an edge the capsule lands on: this far past the contact
// and starting this far above it, so it meets the face the edge bounds and not the face below.
constexpr float kEdgeProbeInset = 0.01f;
constexpr float kEdgeProbeRise = 0.05f;  // Bullet's rays miss a box face they start within ~1 cm of
// Contacts up to this much above the step offset still count as within it (the flat pass's rule too).
constexpr float kStepTolerance = 0.01f;

float HalfSegmentOf(const CharacterController& m) {
    return std::max(m.height() * 0.5f - m.radius(), 0.0f);
}

// One Move: the three passes and what they touched.
class MoveSolver {
public:
    MoveSolver(CharacterController& m, detail::PhysicsImpl& impl)
        : m_(m), impl_(impl), cosLimit_(std::cos(m.slopeLimit() * Mathf::Deg2Rad)) {}

    std::vector<ControllerColliderHit> hits;
    CollisionFlags flags = CollisionFlags::None;
    bool sideHit = false;  // the horizontal pass touched something

    // Runs the passes from `start`; returns the end position. `climbedSteep` tells whether the
    // step offset carried the capsule onto ground steeper than the slope limit, or onto something
    // higher than the step offset (the round bottom can come down on such an edge from above).
    btVector3 Run(const btVector3& start, const Vec3& displacement, float stepUp, bool& climbedSteep) {
        hits.clear();
        flags = CollisionFlags::None;
        sideHit = false;
        climbedSteep = false;
        landedTooHigh_ = false;
        btVector3 pos = start;
        const float vertical = displacement.y;
        const btVector3 horizontal(displacement.x, 0, displacement.z);
        footY_ = start.y() - BottomOffset();

        float gainedStep = 0;
        const float upWanted = stepUp + std::max(vertical, 0.0f);
        if (upWanted > 0) {
            detail::SweepHit hit;
            const float moved = SweepMove(pos, btVector3(0, upWanted, 0), hit);
            if (hit.hit && vertical > 0) flags |= CollisionFlags::Above;
            gainedStep = moved - std::min(moved, std::max(vertical, 0.0f));
        }
        if (!horizontal.fuzzyZero()) SlideSide(pos, horizontal);
        const float downWanted = gainedStep + std::max(-vertical, 0.0f);
        bool landedSteep = false;
        if (downWanted > 0) landedSteep = SlideDown(pos, downWanted, stepUp > 0);
        climbedSteep =
            landedTooHigh_ || (stepUp > 0 && landedSteep && pos.y() > start.y() + 1e-4f && GroundSteep(pos));
        return pos;
    }

private:
    float BottomOffset() const { return HalfSegmentOf(m_) + m_.radius() + m_.skinWidth(); }

    // Sweeps by `delta`, stops kGap short of a contact, records it; returns the distance moved.
    float SweepMove(btVector3& pos, const btVector3& delta, detail::SweepHit& hit) {
        const btScalar len = delta.length();
        if (len < btScalar(1e-7)) return 0;
        hit = impl_.MoverSweep(&m_, pos, pos + delta);
        const btVector3 dir = delta / len;
        if (!hit.hit) {
            pos += delta;
            return len;
        }
        const float moved = std::max(hit.distance - kGap, 0.0f);
        pos += dir * moved;
        ControllerColliderHit h;
        h.controller = &m_;
        h.collider = hit.collider;
        h.point = hit.point;
        h.normal = hit.normal;
        h.moveDirection = FromBt(dir);
        h.moveLength = moved;
        hits.push_back(h);
        return moved;
    }

    bool Walkable(const Vec3& n) const { return n.y >= cosLimit_ - 1e-4f; }
    bool WithinStep(const detail::SweepHit& hit) const {
        return hit.point.y <= footY_ + m_.stepOffset() + kStepTolerance;
    }

    void SlideSide(btVector3& pos, const btVector3& horizontal) {
        const btVector3 wish = horizontal.normalized();
        btVector3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-12f; ++i) {
            detail::SweepHit hit;
            const btScalar len = remaining.length();
            const float moved = SweepMove(pos, remaining, hit);
            if (!hit.hit) break;
            sideHit = true;
            btVector3 n = ToBt(hit.normal);
            // Steep faces, and anything touched above the step height, act as vertical walls.
            const bool walkable = Walkable(hit.normal) && WithinStep(hit);
            if (!walkable) {
                n.setY(0);
                n = n.fuzzyZero() ? -wish : n.normalized();
                flags |= CollisionFlags::Sides;
            }
            btVector3 left = remaining * ((len - moved) / len);
            left -= n * left.dot(n);
            if (left.dot(wish) <= btScalar(1e-6)) break;
            remaining = left;
        }
    }

    // Returns whether the pass ended on ground steeper than the slope limit. `edgesHold`: landing
    // on the edge of walkable ground holds (the raised try over a step, see WalkableEdge).
    bool SlideDown(btVector3& pos, float amount, bool edgesHold) {
        btVector3 remaining(0, -amount, 0);
        bool steep = false;
        for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-12f; ++i) {
            detail::SweepHit hit;
            const btScalar len = remaining.length();
            const float moved = SweepMove(pos, remaining, hit);
            if (!hit.hit) break;
            if (edgesHold && !WithinStep(hit)) {
                landedTooHigh_ = true;
                break;
            }
            if (hit.normal.y > 1e-3f) {
                flags |= CollisionFlags::Below;
            } else {
                flags |= CollisionFlags::Sides;
            }
            if (Walkable(hit.normal) || (edgesHold && WalkableEdge(hit))) {
                steep = false;
                break;
            }
            steep = true;
            // Slide down the steep face.
            const btVector3 n = ToBt(hit.normal);
            btVector3 left = remaining * ((len - moved) / len);
            left -= n * left.dot(n);
            if (left.y() >= -1e-6f) break;
            remaining = left;
        }
        return steep;
    }

    // The round bottom of a capsule coming down on a step's edge touches the edge's corner, and the
    // contact's normal leans toward the capsule as steeply as the capsule overhangs the step: at
    // walking speed the raised try overhangs by a few centimetres only, so the edge reads as a steep
    // face, the capsule slid back off it and never climbed. What counts is the face behind the edge,
    // read by a short ray just past the contact: walkable there means the capsule may rest on the
    // edge, and the next moves carry it onto the step.
    bool WalkableEdge(const detail::SweepHit& hit) {
        Vec3 inward(-hit.normal.x, 0, -hit.normal.z);
        const float len = inward.Magnitude();
        if (len < 1e-4f) return false;
        inward = inward / len;
        const Vec3 from = hit.point + inward * kEdgeProbeInset + Vec3(0, kEdgeProbeRise, 0);
        Vec3 normal;
        float distance = 0;
        if (!impl_.MoverGroundRay(&m_, ToBt(from), 2 * kEdgeProbeRise, normal, &distance)) return false;
        // The face must lie at the contact's height: a slope past the contact is met lower down.
        return Walkable(normal) && distance <= kEdgeProbeRise + 0.005f;
    }

    // Confirms a steep landing with a ray straight down the capsule's axis: the edge of a step
    // touched from above looks steep to the capsule, but the ground under the axis is flat.
    bool GroundSteep(const btVector3& pos) {
        const float half = HalfSegmentOf(m_);
        const btVector3 from = pos - btVector3(0, half, 0);
        Vec3 normal;
        if (!impl_.MoverGroundRay(&m_, from, m_.radius() + m_.skinWidth() + m_.stepOffset() + 0.05f, normal))
            return true;
        return !Walkable(normal);
    }

    CharacterController& m_;
    detail::PhysicsImpl& impl_;
    float cosLimit_;
    float footY_ = 0;
    bool landedTooHigh_ = false;
};

}  // namespace

float CharacterController::HalfSegment() const {
    return std::max(height_ * 0.5f - radius_, 0.0f);
}

CollisionFlags CharacterController::Move(const Vec3& displacement) {
    detail::PhysicsImpl* impl = state_->owner;
    if (!impl) return CollisionFlags::None;
    if (!IsFinite(displacement)) {
        Log::Warning(Str("CharacterController.Move on '", Name(), "': the displacement must be finite."));
        return CollisionFlags::None;
    }
    World& w = world();
    World::Scope scope(w);
    impl->Sync();
    detail::ColliderState& st = *state_;
    const btVector3 start = ToBt(st.pose);
    btVector3 pos = start;
    if (st.depenEpoch != impl->geometryEpoch) {
        pos = impl->Depenetrate(this, pos);
        st.depenEpoch = impl->geometryEpoch;
    }
    MoveSolver solver(*this, *impl);
    bool climbedSteep = false;
    btVector3 end = solver.Run(pos, displacement, 0.0f, climbedSteep);
    const bool horizontal = displacement.x != 0 || displacement.z != 0;
    if (horizontal && stepOffset_ > 0 && solver.sideHit) {
        // Something stood in the way at foot level: try again raised by the step offset, and keep
        // whichever gets further along the wanted direction. The flat move wins when the step
        // would climb ground steeper than the slope limit, or would meet what the capsule passes
        // under (a low bar while crouching).
        const btVector3 wish = btVector3(displacement.x, 0, displacement.z).normalized();
        std::vector<ControllerColliderHit> flatHits = solver.hits;
        const CollisionFlags flatFlags = solver.flags;
        const btVector3 flat = end;
        const btVector3 stepped = solver.Run(pos, displacement, stepOffset_, climbedSteep);
        if (!climbedSteep && (stepped - pos).dot(wish) > (flat - pos).dot(wish) + btScalar(1e-4)) {
            end = stepped;
        } else {
            solver.hits = std::move(flatHits);
            solver.flags = flatFlags;
        }
    }
    const Vec3 delta = FromBt(end - start);
    const bool clean = impl->syncedVersion == w.TransformVersion() && !impl->structureDirty;
    if (!delta.ExactlyEquals(Vec3::Zero())) transform()->SetPosition(transform()->position() + delta);
    Vec3 p;
    Quat q;
    Vec3 s;
    ShapePose(p, q, s);
    impl->PlaceMover(this, ToBt(p));
    // Only this mover moved since the last sync, and its Bullet object is already in place.
    if (clean) impl->syncedVersion = w.TransformVersion();

    flags_ = solver.flags;
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    const float dt = Time::deltaTime();
    velocity_ = dt > 0 ? delta / dt : Vec3::Zero();

    if (!solver.hits.empty()) {
        std::vector<Ref<Behaviour>> receivers;
        for (auto& comp : gameObject()->Components()) {
            auto* b = dynamic_cast<Behaviour*>(comp.get());
            if (b && b->isActiveAndEnabled() && !dynamic_cast<Collider*>(b)) receivers.emplace_back(b);
        }
        for (const ControllerColliderHit& hit : solver.hits) {
            for (auto& r : receivers) {
                if (!InPhysics()) break;
                if (Behaviour* b = r.Get(); b && b->isActiveAndEnabled()) b->OnControllerColliderHit(hit);
            }
        }
    }
    if (InPhysics()) {
        std::vector<detail::PendingEvent> exits;
        std::vector<detail::PendingEvent> enters;
        impl->RefreshMoverTriggers(this, exits, enters);
        for (auto& e : enters) exits.push_back(std::move(e));
        impl->DeliverEvents(exits);
    }
    return flags_;
}

void CharacterController::SetHeight(float h) {
    if (!(h > 0) || !std::isfinite(h)) {
        Log::Warning(
            Str("A character controller height must be above 0, not ", h, " (object '", Name(), "')."));
        return;
    }
    height_ = h;
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    if (!(r > 0) || !std::isfinite(r)) {
        Log::Warning(
            Str("A character controller radius must be above 0, not ", r, " (object '", Name(), "')."));
        return;
    }
    radius_ = r;
    ShapeChanged();
}

void CharacterController::SetCenter(const Vec3& c) {
    if (!IsFinite(c)) return;
    center_ = c;
    ShapeChanged();
}

void CharacterController::SetStepOffset(float s) {
    if (!(s >= 0) || !std::isfinite(s)) {
        Log::Warning(Str("A character controller step offset must be 0 or more, not ", s, " (object '",
                         Name(), "')."));
        return;
    }
    stepOffset_ = s;
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!std::isfinite(degrees)) return;
    slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}

void CharacterController::SetSkinWidth(float w) {
    if (!(w >= 0.0001f) || !std::isfinite(w)) {
        Log::Warning(Str("A character controller skin width must be at least 0.0001, not ", w, " (object '",
                         Name(), "')."));
        return;
    }
    skinWidth_ = w;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vec3&) const {
    return std::make_unique<btCapsuleShape>(radius_, 2 * HalfSegment());
}

void CharacterController::ShapePose(Vec3& position, Quat& rotation, Vec3& scale) const {
    Transform* t = transform();
    position = t->position() + t->rotation() * center_;
    rotation = Quat::Identity();
    scale = Vec3::One();
}

Vec3 CharacterController::ClosestPointLocal(const Vec3& p, const Vec3&) const {
    const float hs = HalfSegment();
    const Vec3 q(0, std::clamp(p.y, -hs, hs), 0);
    const Vec3 d = p - q;
    const float len = d.Magnitude();
    return len <= radius_ ? p : q + d * (radius_ / len);
}

bool CharacterController::ContainsLocal(const Vec3& p, const Vec3&) const {
    const float hs = HalfSegment();
    const Vec3 q(0, std::clamp(p.y, -hs, hs), 0);
    return (p - q).SqrMagnitude() <= radius_ * radius_;
}

Bounds CharacterController::LocalBounds(const Vec3&) const {
    return Bounds{Vec3::Zero(), Vec3(radius_, radius_ + HalfSegment(), radius_)};
}

}  // namespace engine
