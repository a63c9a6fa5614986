// kx_ExplosionDamage: the blast of grenades, launcher shells and level hazards: damage to players and
// damageable objects in range, a push to loose bodies, the local camera shake and the object's removal.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/weapons/DamageInfo.h"
#include "game/weapons/kx_ExplosionBase.h"

namespace Zarn::Core::Motion {
class ShakerPresent;
}
namespace engine {
class Transform;
}

enum class ExplosionType { Normal = 0, Shake = 1, Level = 2 };

inline constexpr std::string_view kExplosionNotInitializedLog = "Explosion has not been initialized.";
inline constexpr std::string_view kExplosionShakeKey = "explosion";

class kx_ExplosionDamage : public kx_ExplosionBase {
public:
    ExplosionType explosionType = ExplosionType::Normal;
    bool CheckRootsOnly = false;
    float explosionDamage = 50;
    float explosionRadius = 50;  // metres
    float DisappearIn = 3;       // the object is removed after half of it
    // Impulse given at the centre to a loose rigid body, falling off like the damage.
    float explosionForce = 10;
    std::uint32_t detectLayers = 0xFFFFFFFFu;
    std::shared_ptr<Zarn::Core::Motion::ShakerPresent> shakerPresent;
    std::string shakerKey = std::string(kExplosionShakeKey);

    void InitExplosion(const ShotParams& shot, std::shared_ptr<ZarnPlayer> owner) override;
    void SetRadius(float radius) override;
    void Start() override;

    // Damage at `distance` from the centre: damage x (radius - distance) / radius truncated, never
    // below 0 nor above the whole damage; 0 for a radius that is not positive.
    static int DamageAt(float damage, float radius, float distance);
    // The push magnitude at `distance`, with the same linear falloff (0 at and beyond the radius).
    static float PushAt(float force, float radius, float distance);

    const std::optional<ShotParams>& Shot() const { return shot_; }

private:
    void SetUpAudio();
    void PlayerPass();
    void ObjectPass();
    void Push();
    void PushRagdolls();
    void Shake();
    // Whether a ray from the centre raised by `height` towards `point` first meets `target` (or, out
    // of root mode, one of its descendants).
    bool CanSee(engine::Transform* target, float height, const engine::Vec3& point, bool rootMode) const;
    // The owner's damage record; a level blast has no attacker and travels with an empty name.
    DamageInfo BaseRecord() const;
    bool OwnerIsBot() const;

    std::optional<ShotParams> shot_;
    std::shared_ptr<ZarnPlayer> owner_;
};
