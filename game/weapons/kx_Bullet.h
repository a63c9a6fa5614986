// kx_Bullet: the pooled, fixed-step bullet of every hitscan weapon: flight, hit checks and hit dispatch.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/Physics.h"
#include "game/weapons/DamageInfo.h"
#include "game/weapons/kx_ProjectileBase.h"

namespace engine {
class Collider;
class LineRenderer;
}  // namespace engine

// Pooled effect names.
inline constexpr std::string_view kBloodEffectName = "blood";
inline constexpr std::string_view kBulletOwnerNotFoundLog =
    "Bullet ownerID {0} not found, ignore this if a player just enter in the match.";
// Tags the bullet dispatches on, besides the fixed character tags.
inline constexpr std::string_view kIgnoreBulletTag = "IgnoreBullet";

// A local shot deals damage and pushes loose bodies; a replica (another peer's shot mirrored here)
// flies the same way and shows the same effects, but hurts and pushes nothing.
//
// Hit boxes are trigger colliders (so that the character's own mover never stands on them). The
// check ray therefore reports triggers, but only those tagged "BodyPart"; every other trigger, and
// every "IgnoreBullet" collider, is looked through, and the ray goes on behind it; so is everything of
// the shooter's own character.
class kx_Bullet : public kx_ProjectileBase {
public:
    // ---- editor data ----
    bool checkDamageables = false;  // surfaces may receive damage through IDamageable
    std::uint32_t HittableLayers = engine::Physics::DefaultRaycastLayers;
    engine::Ref<engine::LineRenderer> Trail;

    int ActorViewID() const { return actorViewID_; }
    void SetActorViewID(int id) { actorViewID_ = id; }

    void InitProjectile(const ShotParams& shot) override;
    void OnFixedUpdate() override;

    // The pooled impact effect of a surface tag: "Metal" "decalm", "Wood" "decalw", "Concrete" "decalc",
    // "Dirt" "decals", "Water" "decalwt", anything else "decal".
    static std::string_view SurfacePoolName(std::string_view tag);

    // Read by tests and the flight benchmark.
    bool IsFlying() const { return shot_.has_value() && !hasHit_; }
    float TravelledDistance() const { return travelled_; }
    const engine::Vec3& Velocity() const { return velocity_; }
    std::uint32_t EffectiveHitMask() const { return hitMask_; }

private:
    // One check ray over [from, from + direction * length]; false when nothing counts.
    bool CastSegment(const engine::Vec3& from, const engine::Vec3& direction, float length,
                     engine::RaycastHit& hit) const;
    // Whether the collider belongs to the shooter's own character: a shot leaves from inside its
    // shooter's hit boxes (the eye sits in the head, a downward aim crosses the chest), so they are
    // looked through, whoever fired.
    bool IsShootersOwn(const engine::Collider* collider) const;
    // True when the hit ends the flight.
    bool ResolveHit(const engine::RaycastHit& hit);
    DamageInfo BuildDamage() const;
    void PlayerRootHit(const engine::RaycastHit& hit);
    void BotHit(const engine::RaycastHit& hit);
    void BodyPartHit(const engine::RaycastHit& hit);
    void SurfaceHit(const engine::RaycastHit& hit, std::string_view poolName, bool damageAllowed);
    void SpawnBlood(const engine::RaycastHit& hit);
    void Deactivate();

    std::optional<ShotParams> shot_;  // the bullet's own copy, kept until it deactivates
    int actorViewID_ = 0;
    engine::Vec3 currentPosition_ = engine::Vec3::Zero();
    engine::Vec3 lastCheckPosition_ = engine::Vec3::Zero();
    engine::Vec3 velocity_ = engine::Vec3::Zero();
    engine::Vec3 gravity_ = engine::Vec3::Zero();
    engine::Vec3 worldDeviation_ = engine::Vec3::Zero();
    float range_ = 0;
    float travelled_ = 0;
    float segmentLength_ = 0;
    engine::Vec3 segmentDirection_ = engine::Vec3::Zero();
    float stepLength_ = 0;
    bool hasHit_ = false;
    bool realistic_ = true;
    int stepCounter_ = 0;
    int hitDetectionStep_ = 1;
    std::uint32_t hitMask_ = 0;
    int localPlayerLayer_ = -2;  // -2: not looked up yet
};
