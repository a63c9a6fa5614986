// CharacterController: the capsule character mover, moved by collide-and-slide with steps and slopes.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An upright capsule (it ignores the object's rotation and scale; `center` is rotated with the
// object) that moves only when told to. It is a collider too: casts hit it, dynamic bodies bounce
// off it, and other movers are blocked by it. A disabled mover neither moves, blocks nor triggers.
//
// Move(displacement) is a collide-and-slide against enabled solid colliders (the layer collision
// matrix and ignore pairs apply; triggers never block), in passes:
//   1. up by any upward part of the displacement (Above when something stops it);
//   2. along the horizontal part, sliding along what it meets. A surface steeper than the slope
//      limit, or touched higher than the step offset above the feet, acts as a vertical wall (Sides);
//   3. down by any downward part, stopping on walkable ground and sliding down steeper ground
//      (Below either way).
// When something stands in the way of pass 2, the move is tried again with the capsule first
// raised by the step offset and lowered by it again in pass 3, and the try that gets further
// along the wanted direction is kept; a raised try that ends on ground steeper than the slope
// limit is dropped, while one that comes down on the edge of walkable ground (a step's corner,
// whose contact leans however far the capsule overhangs it) rests there. So steps up to the step
// offset are climbed at any speed, higher ones and steep slopes are not, and a crouched capsule
// still passes under what the raise would hit. The capsule keeps
// `skinWidth` between itself and what it touches; contacts within that gap count as touching.
// Geometry that moved into the capsule (or that the capsule was put into) pushes it out before the
// move, so a move never ends inside geometry.
//
// After the move: isGrounded is whether the move touched below, velocity is the displacement
// actually made over Time::deltaTime() (the fixed step inside fixed hooks), the contacts of the
// move are sent to OnControllerColliderHit of the object's behaviours (after the move, in the order
// they were made), and trigger exits and then enters are raised for the object (on both sides).
// A teleport (setting the transform) updates the trigger overlaps at the next physics step. While
// the capsule stays in a trigger, stays are raised at each physics step. There is no gravity here:
// the game adds it to the displacement.
class CharacterController final : public Collider {
public:
    // A disabled mover (or one on an inactive object) does nothing and returns None.
    CollisionFlags Move(const Vec3& displacement);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    const Vec3& velocity() const { return velocity_; }

    float height() const { return height_; }
    void SetHeight(float h);  // at least twice the radius (less is raised to that), else refused
    float radius() const { return radius_; }
    void SetRadius(float r);  // above 0
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& c);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float s);  // 0 or more
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);  // clamped to [0, 90]
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float w);  // 0.0001 or more

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    void ShapePose(Vec3& position, Quat& rotation, Vec3& scale) const override;
    Vec3 ClosestPointLocal(const Vec3& p, const Vec3& scale) const override;
    bool ContainsLocal(const Vec3& p, const Vec3& scale) const override;
    Bounds LocalBounds(const Vec3& scale) const override;

private:
    friend class PhysicsWorld;
    friend class detail::PhysicsImpl;
    float HalfSegment() const;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    Vec3 center_ = Vec3::Zero();
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vec3 velocity_;
};

}  // namespace engine
