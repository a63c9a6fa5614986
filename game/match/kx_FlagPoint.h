// kx_FlagPoint: one team's flag: its home pose, its state, its carrier, where it lies when dropped,
// and its screen marker.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_NetHelper.h"

namespace engine {
class Texture;
class Transform;
}  // namespace engine

enum class FlagState { InHome = 0, PickUp = 1, Captured = 2, Dropped = 3 };

// What the panel and the match summary say of a flag: "Home", "Carried" or "Dropped" (a capture
// sends the flag home at once).
std::string_view FlagStateText(FlagState state);

// The flag only changes state through the mode's event handler, so every peer moves it through the
// same transitions in the same order. A carried flag follows its carrier's flag point without being
// parented to it: destroying the carrier's character never takes the flag with it.
class kx_FlagPoint : public kx_NetHelper {
public:
    Team flagTeam = Team::Team1;
    float ReturnTime = 15.0f;
    // Distance within which the local character touches the flag.
    float touchRange = 1.5f;
    std::shared_ptr<engine::Texture> FlagIcon;
    engine::Ref<engine::Transform> IconTarget;  // the flag itself when unset
    engine::Vec2 IconSize{7, 7};

    void Awake() override;
    void LateUpdate() override;
    void OnGUI() override;

    FlagState State() const { return state_; }
    bool IsHome() const;
    // Whether a player of `team` may take the flag now: an enemy at home, anyone when it lies dropped.
    bool CanBePickedUpBy(Team team) const;
    int CarrierViewID() const { return carrierViewID_; }
    // The carrier's character as this peer holds it; null when none or when it has been destroyed.
    engine::Transform* Carrier() const;
    // Where the flag is now: with its carrier, where it was last seen.
    engine::Vec3 LastPosition() const;
    const engine::Vec3& HomePosition() const { return homePosition_; }

    // Puts the flag on the carrier's flag position; with `withCarrierMotion` it then keeps that
    // placement relative to the carrier's moving carrier point (the aim position) instead.
    void SetFlagToCarrier(int viewId, bool withCarrierMotion);
    void SetFlagToOrigin();
    void DropFlag(const engine::Vec3& position);

private:
    void AttachToCarrier();
    void FollowCarrier();

    FlagState state_ = FlagState::InHome;
    engine::Vec3 homePosition_;
    engine::Quat homeRotation_;
    engine::Vec3 homeScale_ = engine::Vec3::One();
    int carrierViewID_ = 0;
    engine::Ref<engine::Transform> follow_;
    engine::Vec3 followOffset_;    // in the followed transform's space
    engine::Quat followRotation_;  // relative to the followed transform
    bool withCarrierMotion_ = true;
    bool attached_ = false;  // found the carrier's character once; after that a gone one stays gone
    bool homeTaken_ = false;
};
