// kx_NetworkGunBase: the contract of a third-person weapon model that replays the owner's shots.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/GameEnums.h"
#include "net/Value.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

// The player's network synchronisation shows one model per body and hands it what the owner fired;
// a replay only shows effects and plays sounds, it never deals damage.
class kx_NetworkGunBase : public engine::Behaviour {
public:
    // The weapon identifier this model mirrors; -1 while it mirrors none.
    virtual int GetWeaponID() = 0;
    // The type of the mirrored weapon (its configuration's Type).
    virtual GunType GetGunType() = 0;
    // Tells the body which weapon it holds now.
    virtual void SetUpType() = 0;
    virtual void Fire(const engine::Vec3& aimPoint, const engine::Vec3& deviation) = 0;
    virtual void KnifeFire() = 0;
    virtual void GrenadeFire(float spread, const engine::Vec3& position, const engine::Quat& rotation,
                             const engine::Vec3& force) = 0;
    virtual void DesactiveGrenade(bool active, const std::shared_ptr<engine::Material>& material) = 0;
    // False when the model has no custom weapon to replay the table with.
    virtual bool FireCustomLogic(const net::Table& table) = 0;
    // Asked before each replayed shot or throw: false when it comes faster than the mirrored weapon
    // can fire, so a peer cannot make a body fire without limit.
    virtual bool AdmitReplay() { return true; }

    // What the body animates the model with; the defaults are a model without a set-up of its own.
    // The upper-body state the body holds the model in.
    virtual int GetUpperStateID() { return static_cast<int>(GetGunType()); }
    // The state the body plays for a shot instead of the weapon type's own; empty for the type's.
    virtual std::string_view CustomFireAnimation() { return {}; }
    // Where the left hand grips the model; null for no grip.
    virtual engine::Transform* LeftHandGrip() { return nullptr; }
    // The reload time of the owner's weapon this model mirrors, on the owner's peer; none elsewhere.
    virtual std::optional<float> LocalGunReloadTime() { return std::nullopt; }
};
