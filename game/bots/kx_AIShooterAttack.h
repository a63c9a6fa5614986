// kx_AIShooterAttack: a bot's weapon: the shot decision on the master, bullets with the bot's spread,
// reloads, grenade throws on a ballistic arc, and their mirrors on the other peers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/bots/kx_AIBehaviorSettings.h"
#include "game/bots/kx_AIShooterAttackBase.h"

namespace engine {
class Animator;
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine
namespace net {
struct MessageInfo;
struct Player;
}  // namespace net
namespace Zarn::Runtime::AI {
class kx_AIWeapon;
}
class kx_AIShooterAgent;
class kx_AIShooterReferences;
class ShotParams;

inline constexpr std::string_view kSyncAIWeaponRpc = "SyncAIWeapon";
inline constexpr std::string_view kRpcAIFireRpc = "RpcAIFire";
inline constexpr std::string_view kRpcReloadRpc = "RpcReload";
inline constexpr std::string_view kFireGrenadeRPC = "FireGrenadeRPC";
inline constexpr std::string_view kGunTypeParameter = "GunType";
inline constexpr std::string_view kFireStatePrefix = "Fire";
inline constexpr std::string_view kFireGrenadeState = "FireGrenade";
inline constexpr std::string_view kGrenadeWeaponName = "Grenade";
inline constexpr std::string_view kAttackNotFromMasterLog =
    " was ignored: only the master client fires bots' weapons; sender ";
inline constexpr std::string_view kNoGrenadeTemplateLog =
    "The bot grenade template is missing or has no projectile: ";

// The spread a bot's accuracy gives its shots: (multiplier, magnitude) for ShotParams::SetSpread.
struct BotSpread {
    float multiplier = 0;
    float spread = 0;
};
BotSpread SpreadFor(Zarn::Runtime::AI::AIWeaponAccuracy accuracy);

// The launch velocity (speed 15) that carries a grenade from `origin` to `target` under `gravity`;
// out of reach, a fixed lob along the horizontal direction of the target.
engine::Vec3 GrenadeLaunchVelocity(const engine::Vec3& origin, const engine::Vec3& target,
                                   const engine::Vec3& gravity);

// Whether a requested shot turns into a grenade throw instead: grenades left, the target at least
// `minimumDistance` away, more than 5 shots in a row, and the draw (a whole number in [0, 200)) above 165.
bool ShouldThrowGrenade(int grenadesLeft, float targetDistance, float minimumDistance, int shotsInRow,
                        int draw);

class kx_AIShooterAttack : public kx_AIShooterAttackBase {
public:
    // Editor data.
    bool ForceFireWhenTargetClose = true;
    int Grenades = 3;
    float GrenadeSpeed = 50.0f;
    float MinumumDistanceForGranades = 20.0f;
    std::vector<engine::Ref<Zarn::Runtime::AI::kx_AIWeapon>> aiWeapons;
    std::string Grenade;  // the grenade template's name; empty: no grenades
    engine::Ref<engine::Transform> GrenadeFirePoint;
    engine::Ref<engine::AudioSource> FireSource;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsFiring() const override { return isFiring_; }
    void SetIsFiring(bool firing) override { isFiring_ = firing; }
    void Fire(FireReason reason) override;
    void OnDeath() override;
    engine::Vec3 GetFirePosition() override;

    Zarn::Runtime::AI::kx_AIWeapon* Weapon() const { return weapon_.Get(); }
    int WeaponIndex() const { return weaponIndex_; }
    int BulletsLeft() const { return bullets_; }
    bool CanFire() const { return canFire_; }
    int ShotsInRow() const { return shotsInRow_; }
    float NextFireTime() const { return nextFireTime_; }
    // The shots this peer started, most recent last (kept for tests and effects; bounded).
    engine::GameObject* LastProjectile() const { return lastProjectile_.Get(); }

    void OnPlayerConnected(const net::Player& player);

    // ---- remote calls ----
    void SyncAIWeapon(int index, const net::MessageInfo& info);
    void RpcAIFire(engine::Vec3 firePosition, engine::Vec3 targetPosition, const net::MessageInfo& info);
    void RpcReload(const net::MessageInfo& info);
    void FireGrenadeRPC(engine::Vec3 velocity, engine::Vec3 forward, const net::MessageInfo& info);

private:
    bool SentByMaster(const net::MessageInfo& info, std::string_view call) const;
    void Equip(int index);
    void SpawnBullet(const engine::Vec3& origin, const engine::Vec3& target, bool replica);
    void PlayFireAnimation();
    void PlayFireEffects();
    void SetUpperState(int state);
    engine::Coroutine Reload();
    engine::Coroutine ReplicaReload();
    engine::Coroutine ReloadSounds();
    engine::Coroutine ThrowGrenade(bool replica, engine::Vec3 velocity, engine::Vec3 forward);
    kx_AIShooterAgent* Agent();
    int BotViewID();

    engine::Ref<Zarn::Runtime::AI::kx_AIWeapon> weapon_;
    int weaponIndex_ = -1;
    int bullets_ = 0;
    bool canFire_ = true;
    float nextFireTime_ = 0;
    int shotsInRow_ = 0;
    bool isFiring_ = false;
    bool hasGrenadeTemplate_ = false;
    engine::Ref<kx_AIShooterReferences> references_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::GameObject> lastProjectile_;
    std::uint64_t playerEnteredHandler_ = 0;
    std::uint64_t leftRoomHandler_ = 0;
};
