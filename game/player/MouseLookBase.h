// MouseLookBase: the contract of the local player's view rotation that the controller owns and drives.
#pragma once

namespace engine {
class Transform;
}
namespace Zarn::Runtime::Level {
class kx_LadderBase;
}

namespace Zarn::PlayerController {

// A plain object held by the first-person controller, not a component. The first five operations are
// the look's own contract; the rest are the calls the controller makes on the look itself (reloading
// settings, tilt, aim sensitivity, the slide's body lock, the pitch the drop steers by).
class MouseLookBase {
public:
    virtual ~MouseLookBase() = default;

    // The ladder is the one being climbed, or null.
    virtual void UpdateLook(engine::Transform* body, engine::Transform* camera,
                            Zarn::Runtime::Level::kx_LadderBase* ladder) = 0;
    virtual void Init(engine::Transform* body, engine::Transform* camera) = 0;
    // Camera roll, degrees.
    virtual void SetTiltAngle(float angle) = 0;
    // Camera pitch offset, degrees.
    virtual void SetVerticalOffset(float angle) = 0;
    virtual void CommitVerticalOffset() = 0;

    virtual void LoadSettings() = 0;
    // Eases the roll toward its target; run each frame before UpdateLook.
    virtual void UpdateTilt() = 0;
    virtual void SetAiming(bool aiming) = 0;
    virtual void LockBodyRotation() = 0;
    virtual void UnlockBodyRotation() = 0;
    // The camera's local pitch in [0, 360); positive looks down.
    virtual float VerticalAngle() = 0;
};

}  // namespace Zarn::PlayerController
