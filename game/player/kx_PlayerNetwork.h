// kx_PlayerNetwork: a player character's state stream and its replays of the owner's weapon use on the
// other peers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_Behaviour.h"
#include "game/player/kx_NetTransformInterpolation.h"
#include "net/NetworkView.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

class kx_NamePlateBase;
class kx_NetworkGunBase;
class kx_PlayerReferences;

namespace Zarn::PlayerController::NetworkCalls {
inline constexpr std::string_view FireSync = "FireSync";
inline constexpr std::string_view RPCSetWBlocked = "RPCSetWBlocked";
inline constexpr std::string_view SyncOffAmmoGrenade = "SyncOffAmmoGrenade";
inline constexpr std::string_view FireGrenadeRpc = "FireGrenadeRpc";
inline constexpr std::string_view RPCFireCustom = "RPCFireCustom";
inline constexpr std::string_view SyncCustomizer = "SyncCustomizer";
}  // namespace Zarn::PlayerController::NetworkCalls

// The weapon identifier field of the state record is one byte: "no weapon" (-1), and any identifier
// a byte cannot hold, travel as 255 and read back as -1.
inline constexpr std::uint8_t kNoWeaponByte = 255;
std::uint8_t EncodeWeaponId(int gunId);
int DecodeWeaponId(std::uint8_t wire);

// On the owner's peer it feeds the body animation and writes one state record per serialisation tick;
// on the other peers it moves the copy from those records, shows the held weapon model and replays
// what the owner fired. Every replay call is accepted only from the view's owner, as a peer could
// otherwise make anyone's copy fire.
class kx_PlayerNetwork : public Zarn::Internal::kx_Behaviour, public net::NetworkObserver {
public:
    using PositionModel = Zarn::PlayerController::NetPositionModel;
    using RotationModel = Zarn::PlayerController::NetRotationModel;

    // The owner's weapon-hand state, written by its weapon code; replicated.
    PlayerFPState FPState = PlayerFPState::Idle;
    // Editor data.
    engine::Ref<engine::Transform> HeadTarget;
    std::vector<engine::Ref<kx_NetworkGunBase>> NetworkGuns;
    PositionModel m_PositionModel;
    RotationModel m_RotationModel;
    std::shared_ptr<engine::Material> InvicibleMat;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnUpdate() override;

    PlayerState NetworkBodyState() const { return networkBodyState_; }
    int networkGunID() const { return networkGunID_; }
    kx_NetworkGunBase* CurrenGun() const { return currentGun_.Get(); }
    Team RemoteTeam() const { return remoteTeam_; }
    bool isFriend() const { return isFriend_; }
    bool isWeaponsBlocked() const { return weaponsBlocked_; }
    const std::string& RemotePlayerName() const { return remoteName_; }
    const engine::Vec3& NetworkLookPoint() const { return lookPoint_; }
    bool NetworkGrounded() const { return grounded_; }
    const engine::Vec3& NetworkVelocity() const { return velocity_; }
    // The references hub of the same object, fetched once and kept.
    kx_PlayerReferences* PlayerReferences();
    // The object holding the third-person weapon models; null when there is none.
    engine::Transform* NetGunsRoot();

    // Owner side: each sends one call to the other peers.
    void ReplicateFire(GunType type, const engine::Vec3& position, const engine::Vec3& direction);
    void SetWeaponBlocked(int state);
    void SetActiveGrenade(bool active);
    void IsFireGrenade(float spread, const engine::Vec3& position, const engine::Quat& rotation,
                       const engine::Vec3& direction);
    void SyncCustomProjectile(const net::Table& table);

    void SetNetworkWeapon(GunType type, kx_NetworkGunBase* gun);
    void SetSynchronizedValues(const engine::Vec3& speed, float turnSpeed);
    // Shows the model of the held weapon (the local weapon's, or the received one) and hides the rest.
    void CurrentTPVGun(bool useLocalWeapon, bool force);
    // Re-reads the owner's name and team, renames the object and its name plate.
    void RefreshIdentity();

    void OnNetPlayerConnected(const net::Player& player);
    void OnNetSerializeView(net::SerializeStream& stream, const net::MessageInfo& info) override;

    // The remote calls, as the view runs them.
    void FireSync(GunType type, engine::Vec3 position, engine::Vec3 direction, const net::MessageInfo& info);
    void RPCSetWBlocked(std::int32_t state, const net::MessageInfo& info);
    void SyncOffAmmoGrenade(bool active, const net::MessageInfo& info);
    void FireGrenadeRpc(float spread, engine::Vec3 position, engine::Quat rotation, engine::Vec3 direction,
                        const net::MessageInfo& info);
    void RPCFireCustom(net::Value table, const net::MessageInfo& info);
    void SyncCustomizer(std::int32_t id, std::string data, const net::MessageInfo& info);

private:
    // The owner's copy (or a character without a view) simulates; every other copy mirrors.
    bool IsOwnerCopy() const;
    bool FromOwner(std::string_view call, const net::MessageInfo& info) const;
    void ApplyWeaponBlocked(int state);
    void HideAllGuns();
    void UpdateOwner();
    void UpdateRemote();
    void ApplyHurtRules();
    // Lowers and raises this copy's capsule as the owner's crouches and stands, at the owner's pace,
    // so what follows the capsule (the hit boxes) crouches on every peer.
    void MirrorCrouch();
    engine::Vec3 OwnerLookPoint();
    int OwnerGunId();

    PlayerState networkBodyState_ = PlayerState::Idle;
    int networkGunID_ = -1;
    engine::Ref<kx_NetworkGunBase> currentGun_;
    Team remoteTeam_ = Team::None;
    bool isFriend_ = false;
    engine::Ref<kx_PlayerReferences> playerReferences_;
    bool referencesLooked_ = false;
    engine::Vec3 lookPoint_ = engine::Vec3::Zero();
    bool grounded_ = false;
    engine::Vec3 velocity_ = engine::Vec3::Zero();
    bool receivedPacket_ = false;
    float remoteStandingHeight_ = 0;  // the capsule's height when this copy first mirrored a crouch
    int lastShownGunId_ = -1;
    bool weaponsBlocked_ = false;
    bool friendCollisionDone_ = false;
    std::string remoteName_;
    engine::Ref<kx_NamePlateBase> namePlate_;
    std::unique_ptr<Zarn::PlayerController::NetPositionInterpolator> positionControl_;
    std::unique_ptr<Zarn::PlayerController::NetRotationInterpolator> rotationControl_;
    std::uint64_t playerEnteredHandler_ = 0;
    bool rpcsRegistered_ = false;
};
