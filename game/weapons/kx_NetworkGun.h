// kx_NetworkGun: the third-person model of one weapon on a remote body, which replays the owner's shots.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/kx_GunInfo.h"
#include "game/weapons/ShotParams.h"
#include "game/weapons/kx_NetworkGunBase.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class kx_Gun;
class kx_PlayerNetwork;

// A replay only shows effects and plays sounds: its bullets carry no damage and no push, and its
// grenades are replicas. The owner's own bullets and knife deal the damage.
class kx_NetworkGun : public kx_NetworkGunBase {
public:
    // Hearing distance of a knife model, metres.
    static constexpr float kKnifeHearingDistance = 5.0f;
    // The closest distance a weapon sound is heard at full volume, as a share of its hearing distance.
    static constexpr float kMinDistanceShare = 0.09f;
    // Upper-body animation ids up to this are the weapon types' own.
    static constexpr int kCustomUpperAnimationFloor = 20;
    // How many volleys a burst of late-delivered replays may bunch into before the rest are refused.
    static constexpr float kReplayBurstVolleys = 2.0f;

    // ---- editor data ----
    engine::Ref<kx_Gun> LocalGun;
    bool useCustomPlayerAnimations = false;
    int customUpperAnimationID = kCustomUpperAnimationFloor;
    std::string customFireAnimationName = "Fire";
    std::string Bullet;  // template of the thrown object for grenade replays
    engine::Ref<engine::ParticleSystem> MuzzleFlash;
    engine::Ref<engine::GameObject> DesactiveOnOffAmmo;
    engine::Ref<engine::Transform> LeftHandPosition;
    bool AutoSetup = false;

    void Awake() override;
    void OnEnable() override;

    // The mirrored weapon's definition; weapon 0's (with an error) without LocalGun.
    kx_GunInfo& Info();
    int GetWeaponID() override;
    GunType GetGunType() override { return Info().Type; }
    int GetUpperStateID() override;
    std::string_view CustomFireAnimation() override;
    engine::Transform* LeftHandGrip() override { return LeftHandPosition.Get(); }
    std::optional<float> LocalGunReloadTime() override;
    void SetUpType() override;

    void Fire(const engine::Vec3& aimPoint, const engine::Vec3& deviation) override;
    void KnifeFire() override;
    void GrenadeFire(float spread, const engine::Vec3& position, const engine::Quat& rotation,
                     const engine::Vec3& force) override;
    void DesactiveGrenade(bool active, const std::shared_ptr<engine::Material>& material) override;
    bool FireCustomLogic(const net::Table& table) override;
    bool AdmitReplay() override;
    void PlayMuzzleflash();
    void PlayLocalFireAudio();

    engine::AudioSource* audioSource() const { return audio_.Get(); }
    // The record of the last replayed bullet.
    const ShotParams& BulletData() const { return m_BulletData; }
    // Refilled by a custom weapon's replay before its projectile takes a copy.
    ShotParams& BulletData() { return m_BulletData; }
    engine::GameObject* lastReplay() const { return lastReplay_.Get(); }

private:
    void SetUpAudio();
    engine::Vec3 RootPosition();
    kx_PlayerNetwork* PlayerNetwork();

    engine::Ref<engine::AudioSource> audio_;
    int weaponId_ = -1;
    bool infoKept_ = false;
    kx_GunInfo info_;
    ShotParams m_BulletData;
    engine::Vec3 lastReplayPosition_ = engine::Vec3::Zero();
    engine::Quat lastReplayRotation_ = engine::Quat::Identity();
    engine::Ref<engine::Transform> root_;
    engine::Ref<kx_PlayerNetwork> playerNetwork_;
    engine::Ref<engine::GameObject> lastReplay_;
    // Replays the model may still play at once; refilled at the weapon's fire rate.
    float replayAllowance_ = -1.0f;
    float allowanceTime_ = 0.0f;
};
