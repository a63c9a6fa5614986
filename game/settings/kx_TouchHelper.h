// kx_TouchHelper: the hub of the on-screen touch buttons: the fire and aim states and the button events.
#pragma once

#include "engine/Component.h"
#include "game/core/Multicast.h"

inline constexpr std::string_view kNoTouchHelper =
    "A touch button was used, but the scene has no kx_TouchHelper.";

// The first hub that wakes in a world is that world's instance and survives scene loads; a later one
// destroys itself, so the first keeps its state. The events are the world's own lists, not the
// hub's, so their subscribers outlive any particular hub object.
class kx_TouchHelper : public engine::Behaviour {
public:
    void Awake() override;

    static kx_TouchHelper* Instance();

    bool FireDown() const { return fireDown_; }
    void SetFireDown(bool down) { fireDown_ = down; }
    bool isAim() const { return isAim_; }
    void SetisAim(bool aim) { isAim_ = aim; }

    // Raised on press and on release, after FireDown has been updated.
    static Multicast<void()>& OnFireClick();
    static Multicast<void()>& OnReload();
    static Multicast<void()>& OnJump();
    static Multicast<void()>& OnCrouch();

    void OnFireButton(bool down);
    void OnAimButton(bool aim);
    void OnReloadButtonClicked();
    void OnJumpButtonClicked();
    void OnCrouchButtonClicked();

    // The instance, or null with a warning (for the buttons, which cannot work without one).
    static kx_TouchHelper* RequireInstance();

private:
    bool fireDown_ = false;
    bool isAim_ = false;
};
