// kx_FlagPoint: one team's flag: its home pose, its state, its carrier and where it lies when dropped.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_NetHelper.h"

namespace engine {
class Transform;
}

enum class FlagState { InHome = 0, PickUp = 1, Captured = 2, Dropped = 3 };

// The flag only changes state through the mode's event handler, so every peer moves it through the
// same transitions in the same order. A carried flag follows its carrier's flag point without being
// parented to it: destroying the carrier's character never takes the flag with it.
class kx_FlagPoint : public kx_NetHelper {
public:
    Team flagTeam = Team::Team1;
    float ReturnTime = 15.0f;
    // Distance within which the local character touches the flag.
    float touchRange = 1.5f;

    void Awake() override;
    void LateUpdate() override;

    FlagState State() const { return state_; }
    bool IsHome() const;
    // Whether a player of `team` may take the flag now: an enemy at home, anyone when it lies dropped.
    bool CanBePickedUpBy(Team team) const;
    int CarrierViewID() const { return carrierViewID_; }
    // The carrier's character as this peer holds it; null when none or when it has been destroyed.
    engine::Transform* Carrier() const;
    // Where the flag was last seen with its carrier (its position when not carried).
    engine::Vec3 LastPosition() const;
    const engine::Vec3& HomePosition() const { return homePosition_; }

    void SetFlagToCarrier(int viewId);
    void SetFlagToOrigin();
    void DropFlag(const engine::Vec3& position);

private:
    void FollowCarrier();

    FlagState state_ = FlagState::InHome;
    engine::Vec3 homePosition_;
    engine::Quat homeRotation_;
    engine::Vec3 homeScale_ = engine::Vec3::One();
    int carrierViewID_ = 0;
    engine::Ref<engine::Transform> carrierPoint_;
    bool homeTaken_ = false;
};
