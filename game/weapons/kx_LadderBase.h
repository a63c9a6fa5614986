// kx_LadderBase: the contract of a climbable ladder that the first-person controller attaches to.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class kx_PlayerReferences;

namespace Zarn::Runtime::Level {

enum class LadderStatus { None = 0, Attaching = 1, Climbing = 2, Detaching = 3 };

// The ladder's forward axis points along the climb. The controller does the moving; the ladder says
// where to attach, where the limits are, which way to look and where to get off.
class kx_LadderBase : public engine::Behaviour {
public:
    LadderStatus Status() const { return status_; }
    void SetStatus(LadderStatus status) { status_ = status; }
    // Set by the controller while it gets off.
    bool Exiting() const { return exiting_; }
    void SetExiting(bool exiting) { exiting_ = exiting; }

    // False within the lock-out after the last jump-off.
    virtual bool CanUse() = 0;
    virtual bool IsTopTrigger(const engine::Collider* collider) = 0;
    virtual bool IsBottomTrigger(const engine::Collider* collider) = 0;
    virtual engine::Vec3 GetAttachPosition(const engine::Collider* enteredCollider,
                                           float characterHeight) = 0;
    // Remembers the climber, sets the limits, Status = Attaching.
    virtual void SetUpBounds(kx_PlayerReferences* climber) = 0;
    // While Climbing: Status = Detaching once the climber passes a limit.
    virtual void WatchLimits() = 0;
    // The direction the climber faces, in world space.
    virtual engine::Vec3 GetLookDirection() = 0;
    virtual engine::Vec3 GetNearestExitPosition(const engine::Transform* player) = 0;
    // Status = None, forgets the climber and starts the lock-out.
    virtual void JumpOut() = 0;

private:
    LadderStatus status_ = LadderStatus::None;
    bool exiting_ = false;
};

}  // namespace Zarn::Runtime::Level
