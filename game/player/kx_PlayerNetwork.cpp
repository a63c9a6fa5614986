// kx_PlayerNetwork: the character's per-tick record, the remote pose and head look, the third-person
// weapon models, the replays of the owner's weapon calls and the hurt rules of remote bodies.
#include "game/player/kx_PlayerNetwork.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CharacterController.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/hud/kx_NamePlateBase.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/player/kx_FirstPersonController.h"
#include "game/player/kx_FirstPersonControllerBase.h"
#include "game/player/kx_PlayerAnimationsBase.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerIKBase.h"
#include "game/player/kx_PlayerRagdollBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/weapons/kx_CustomGunBase.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "game/weapons/kx_NetworkGunBase.h"
#include "net/NetworkClient.h"

namespace Calls = Zarn::PlayerController::NetworkCalls;
using engine::IsFinite;

namespace {
// Keeps a character in step between its owner's machine and the others. On the owner, OnUpdate
// feeds the body animation from the controller, and OnNetSerializeView writes pose, look point,
// states and weapon id to the stream. On other copies the same method reads that record into
// fields, and UpdateRemote applies them each frame. Single events such as shots travel as remote
// calls: a sending method addresses the others, and the handler of the same call checks the sender
// before replaying it on currentGun_, the model CurrentTPVGun picked. Awake has to run first,
// because it creates the interpolators and registers the calls.
constexpr std::string_view kIdentityRefresh = "RefreshIdentity";
constexpr float kIdentityRefreshSeconds = 1.0f;
constexpr std::string_view kUndefinedFireTypeLog = "Not defined weapon type to sync bullets.";
constexpr std::string_view kNoGrenadeGunLog = "Grenade is not active on TPS Player";
constexpr std::string_view kNotFromOwnerLog = " was ignored: it came from actor ";
constexpr std::string_view kBadVectorLog = " was ignored: a position, direction or rotation is not finite.";
constexpr std::string_view kBadCustomTableLog =
    "RPCFireCustom was ignored: it needs a table with a \"position\" vector and a \"rotation\".";
constexpr std::string_view kBadBodyStateLog = "Player state record: unknown body state ";
constexpr std::string_view kBadFPStateLog = "Player state record: unknown weapon state ";
constexpr std::string_view kBadVectorRecordLog =
    "Player state record: a look point or velocity is not finite; kept the last.";

// The range check relies on Stealth being the highest state. One added above it would be refused
// here, and remote bodies would keep their last state.
bool IsKnownBodyState(std::uint8_t v) {
    return v <= static_cast<std::uint8_t>(PlayerState::Stealth);
}

// Weapon states are listed one by one, so a byte between or beyond their values is refused. A new
// state has to be added here too, or remote copies will never show it.
bool IsKnownFPState(std::uint8_t v) {
    switch (static_cast<PlayerFPState>(v)) {
        case PlayerFPState::Idle:
        case PlayerFPState::Firing:
        case PlayerFPState::Reloading:
        case PlayerFPState::Aiming:
        case PlayerFPState::Running:
        case PlayerFPState::FireAiming:
            return true;
    }
    return false;
}

// No room, no such property or a value that is not a bool all count as friendly fire off.
bool RoomFriendlyFire(const net::NetworkClient& client) {
    const net::Room* room = client.CurrentRoom();
    const net::Value* value = room ? room->customProperties.Find(RoomPropertyKeys::FriendlyFire) : nullptr;
    const bool* on = value ? value->TryGet<bool>() : nullptr;
    return on && *on;
}
}  // namespace

// Any id that does not fit below kNoWeaponByte goes out as "no weapon" instead of being cut down
// to another gun's id. So -1 is sent as kNoWeaponByte and DecodeWeaponId turns it back into -1.
std::uint8_t EncodeWeaponId(int gunId) {
    if (gunId < 0 || gunId >= kNoWeaponByte) return kNoWeaponByte;
    return static_cast<std::uint8_t>(gunId);
}

int DecodeWeaponId(std::uint8_t wire) {
    return wire == kNoWeaponByte ? -1 : static_cast<int>(wire);
}

void kx_PlayerNetwork::Awake() {
    kx_Behaviour::Awake();
    // The interpolators and the remote calls are set up before the room check below, so stream
    // records and calls can be handled even if the object woke before the room was ready.
    positionControl_ = std::make_unique<Zarn::PlayerController::NetPositionInterpolator>(m_PositionModel);
    rotationControl_ = std::make_unique<Zarn::PlayerController::NetRotationInterpolator>(m_RotationModel);
    if (net::NetworkView* view = NetView(); view && !rpcsRegistered_) {
        view->RegisterRpc(std::string(Calls::FireSync), this, &kx_PlayerNetwork::FireSync);
        view->RegisterRpc(std::string(Calls::RPCSetWBlocked), this, &kx_PlayerNetwork::RPCSetWBlocked);
        view->RegisterRpc(std::string(Calls::SyncOffAmmoGrenade), this,
                          &kx_PlayerNetwork::SyncOffAmmoGrenade);
        view->RegisterRpc(std::string(Calls::FireGrenadeRpc), this, &kx_PlayerNetwork::FireGrenadeRpc);
        view->RegisterRpc(std::string(Calls::RPCFireCustom), this, &kx_PlayerNetwork::RPCFireCustom);
        view->RegisterRpc(std::string(Calls::SyncCustomizer), this, &kx_PlayerNetwork::SyncCustomizer);
        rpcsRegistered_ = true;
    }
    if (!isRoomReady()) return;
    CachedTransform();
    namePlate_.Reset(GetComponentInChildren<kx_NamePlateBase>(true));
    // All models start hidden; CurrentTPVGun later switches on the one that matches the id.
    HideAllGuns();
}

void kx_PlayerNetwork::OnEnable() {
    kx_Behaviour::OnEnable();
    // Zero stands for "not subscribed". The check keeps a repeated enable from adding a second
    // handler, whose id would overwrite the first and leave that one impossible to remove.
    if (playerEnteredHandler_ == 0)
        playerEnteredHandler_ =
            kx_NetCallbacks::PlayerEnteredRoom().Add(this, &kx_PlayerNetwork::OnNetPlayerConnected);
}

void kx_PlayerNetwork::OnDisable() {
    if (kx_GameData* data = kx_GameData::Instance(); data && data->DropGunOnDeath) {
        const kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance();
        // The weapon root is left alone while the application quits. With DropGunOnDeath set,
        // NetGunsRoot only looks up the parent and does not switch models first.
        if (menu && !menu->isApplicationQuitting()) {
            if (engine::Transform* root = NetGunsRoot()) root->gameObject()->SetActive(false);
        }
    }
    if (playerEnteredHandler_ != 0) {
        kx_NetCallbacks::PlayerEnteredRoom().Remove(playerEnteredHandler_);
        playerEnteredHandler_ = 0;
    }
    kx_Behaviour::OnDisable();
}

void kx_PlayerNetwork::Start() {
    RefreshIdentity();
    // The name and team are read again every second, so a change of side or nickname reaches the
    // plate and isFriend_ with up to a second's delay.
    InvokeRepeating(kIdentityRefresh, kIdentityRefreshSeconds, kIdentityRefreshSeconds,
                    [this] { RefreshIdentity(); });
}

// The lookup happens once and its result is kept even when it is null, so a references component
// added after the first call is not found.
kx_PlayerReferences* kx_PlayerNetwork::PlayerReferences() {
    if (!referencesLooked_) {
        playerReferences_.Reset(GetComponent<kx_PlayerReferences>());
        referencesLooked_ = true;
    }
    return playerReferences_.Get();
}

// A character without a network view counts as the owner's, so it is driven by its local
// controller.
bool kx_PlayerNetwork::IsOwnerCopy() const {
    const net::NetworkView* view = NetView();
    return !view || view->IsMine();
}

// Guard at the head of each remote call handler: only the actor that owns the view may drive this
// body. Without a view nobody qualifies, and each refusal is logged with the call's name.
bool kx_PlayerNetwork::FromOwner(std::string_view call, const net::MessageInfo& info) const {
    const net::NetworkView* view = NetView();
    if (view && info.senderActor == view->OwnerActor()) return true;
    engine::Log::Warning(engine::Str(call, kNotFromOwnerLog, info.senderActor, ", not the owner of view ",
                                     view ? view->ViewID() : 0, "."));
    return false;
}

void kx_PlayerNetwork::RefreshIdentity() {
    const net::NetworkView* view = NetView();
    const net::Player* owner = view ? view->Owner() : nullptr;
    // With no owner to read, the last known name, team and friend flag stay in force.
    if (!owner) return;
    remoteName_ = owner->nickName;
    remoteTeam_ = PlayerPropertyExtensions::GetPlayerTeam(owner);
    gameObject()->SetName(remoteName_);
    if (kx_NamePlateBase* plate = namePlate_.Get()) plate->SetName(remoteName_);
    // A player without a side is nobody's team mate.
    const Team localTeam = PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer());
    isFriend_ = (remoteTeam_ == Team::Team1 || remoteTeam_ == Team::Team2) && remoteTeam_ == localTeam;
}

void kx_PlayerNetwork::OnUpdate() {
    if (!isRoomReady()) return;
    if (IsOwnerCopy()) {
        UpdateOwner();
    } else {
        UpdateRemote();
    }
}

void kx_PlayerNetwork::UpdateOwner() {
    kx_PlayerReferences* refs = PlayerReferences();
    kx_PlayerAnimationsBase* body = refs ? refs->playerAnimations.Get() : nullptr;
    kx_FirstPersonControllerBase* controller = refs ? refs->firstPersonController.Get() : nullptr;
    if (!body || !controller) return;
    body->SetBodyState(controller->State());
    body->SetIsGrounded(controller->isGrounded());
    body->SetVelocity(controller->Velocity());
    body->SetFPState(FPState);
}

// Resizes the remote capsule to match the crouch or slide of the owner, so hits and collisions
// meet the height that is shown.
void kx_PlayerNetwork::MirrorCrouch() {
    kx_PlayerReferences* refs = PlayerReferences();
    engine::CharacterController* capsule = refs ? refs->characterController.Get() : nullptr;
    kx_FirstPersonControllerBase* base = refs ? refs->firstPersonController.Get() : nullptr;
    Zarn::PlayerController::kx_FirstPersonController* controller = base ? base->ZarnController() : nullptr;
    if (!capsule || !controller) return;
    // Remembered once, before this method has changed the capsule; taken later it could be a
    // crouched height, and the body would never stand up fully.
    if (!(remoteStandingHeight_ > 0)) remoteStandingHeight_ = capsule->height();
    const bool low = networkBodyState_ == PlayerState::Crouching || networkBodyState_ == PlayerState::Sliding;
    const float target = low ? controller->crouchHeight : remoteStandingHeight_;
    const float height = capsule->height();
    // Exact comparison works here because MoveTowards ends on the target itself instead of passing
    // it.
    if (height == target) return;
    const float span = std::fabs(remoteStandingHeight_ - controller->crouchHeight);
    // crouchTransitionSpeed acts as a duration in seconds. With heights 2.0 and 1.2 and a value of
    // 0.25 the capsule changes by 0.8 / 0.25 = 3.2 units per second, or 0.064 in a 0.02 s frame.
    // Zero or less makes the change at once.
    const float step = controller->crouchTransitionSpeed > 0
                           ? span / controller->crouchTransitionSpeed * engine::Time::deltaTime()
                           : span;
    // The small minimum step keeps the height moving even when the frame time or the span is close
    // to zero.
    const float next = engine::Mathf::MoveTowards(height, target, std::max(step, 1e-4f));
    capsule->SetHeight(next);
    // Centring at half the height keeps the capsule's bottom at local y = 0, so the feet stay on
    // the floor while the top moves.
    capsule->SetCenter({0.0f, next * 0.5f, 0.0f});
}

void kx_PlayerNetwork::UpdateRemote() {
    engine::Transform* t = CachedTransform();
    // A parented body (a vehicle seat, a ladder rig) follows its parent, not the stream.
    if (!t->parent() && receivedPacket_) {
        const float dt = engine::Time::deltaTime();
        if (m_PositionModel.SynchronizeEnabled)
            t->SetLocalPosition(positionControl_->UpdatePosition(t->localPosition(), dt));
        if (m_RotationModel.SynchronizeEnabled)
            t->SetLocalRotation(rotationControl_->UpdateRotation(t->localRotation(), dt));
    }
    if (engine::Transform* head = HeadTarget.Get()) head->LookAt(lookPoint_);
    MirrorCrouch();

    kx_PlayerReferences* refs = PlayerReferences();
    if (kx_PlayerAnimationsBase* body = refs ? refs->playerAnimations.Get() : nullptr) {
        body->SetBodyState(networkBodyState_);
        body->SetIsGrounded(grounded_);
        body->SetVelocity(velocity_);
        body->SetFPState(FPState);
    }
    ApplyHurtRules();
    // While weapons are blocked no model is picked, which keeps those hidden by ApplyWeaponBlocked
    // from coming back.
    if (!weaponsBlocked_) {
        CurrentTPVGun(false, false);
        // Stored after the call, because CurrentTPVGun compares the two ids to see whether
        // anything changed; stored before it, a new weapon would never be shown.
        lastShownGunId_ = networkGunID_;
    }
}

// Runs every frame, so a changed team, friendly-fire setting or spectator mode takes effect
// without an event.
void kx_PlayerNetwork::ApplyHurtRules() {
    kx_PlayerReferences* refs = PlayerReferences();
    kx_PlayerHealthManagerBase* health = refs ? refs->playerHealthManager.Get() : nullptr;
    kx_NamePlateBase* plate = namePlate_.Get();
    // In one-team mode everyone is an opponent, even players on the same side. Opponents can be
    // hurt, and their name plates show only to an active spectator.
    if (isOneTeamMode() || !isFriend_) {
        if (health) health->SetDamageEnabled(true);
        if (plate) {
            const kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
            plate->SetActive(spectator && spectator->isActive());
        }
        return;
    }
    if (health) health->SetDamageEnabled(RoomFriendlyFire(Network()));
    if (plate) plate->SetActive(true);
    // Team mates walk through each other.
    if (refs && refs->characterController) refs->characterController->SetEnabled(false);
    // The ragdoll is told once for the life of this component, unlike the capsule above, which is
    // switched off again in each frame.
    if (!friendCollisionDone_ && refs && refs->playerRagdoll) {
        refs->playerRagdoll->IgnorePlayerCollider();
        friendCollisionDone_ = true;
    }
}

void kx_PlayerNetwork::HideAllGuns() {
    for (const auto& gun : NetworkGuns) {
        if (gun) gun->gameObject()->SetActive(false);
    }
}

// Switches on the one model that matches the wanted id and hides the rest. Unless forced, it does
// nothing while networkGunID_ equals the last shown id, and that test also applies when the local
// weapon is asked for.
void kx_PlayerNetwork::CurrentTPVGun(bool useLocalWeapon, bool force) {
    kx_PlayerReferences* refs = PlayerReferences();
    kx_GunManagerBase* manager = refs ? refs->gunManager.Get() : nullptr;
    if (!manager) return;
    if (networkGunID_ == lastShownGunId_ && !force) return;
    const int wanted = useLocalWeapon ? manager->GetCurrentGunID() : networkGunID_;
    kx_NetworkGunBase* shown = nullptr;
    for (const auto& ref : NetworkGuns) {
        kx_NetworkGunBase* gun = ref.Get();
        if (!gun) continue;
        // The first match wins: a second model with the same weapon id is hidden, so two never
        // show together.
        if (!shown && gun->GetWeaponID() == wanted) {
            shown = gun;
            gun->gameObject()->SetActive(true);
        } else {
            gun->gameObject()->SetActive(false);
        }
    }
    // Showing the local manager's weapon is display only; currentGun_, which the replays use,
    // stays as it was.
    if (useLocalWeapon) return;
    // With no model for the id (no weapon), replays have nothing to play on: they would otherwise
    // run on the hidden model of the previous weapon.
    currentGun_.Reset(shown);
    if (shown) shown->SetUpType();
}

// Gives the parent of the first live model, or null when there is none. When guns are not dropped
// on death it first asks for the local weapon's model to be shown, so the call can change what is
// visible.
engine::Transform* kx_PlayerNetwork::NetGunsRoot() {
    if (kx_GameData* data = kx_GameData::Instance(); data && !data->DropGunOnDeath)
        CurrentTPVGun(true, false);
    for (const auto& gun : NetworkGuns) {
        if (gun) return gun->transform()->parent();
    }
    return nullptr;
}

void kx_PlayerNetwork::SetNetworkWeapon(GunType type, kx_NetworkGunBase* gun) {
    kx_PlayerReferences* refs = PlayerReferences();
    if (kx_PlayerAnimationsBase* body = refs ? refs->playerAnimations.Get() : nullptr)
        body->SetNetworkGun(type, gun);
}

void kx_PlayerNetwork::SetSynchronizedValues(const engine::Vec3& speed, float turnSpeed) {
    // Before Awake there is no interpolator yet and the values are dropped.
    if (positionControl_) positionControl_->SetSynchronizedValues(speed, turnSpeed);
}

// Without a look target the point lies one unit ahead of the head: a head at (0, 1.6, 0) facing +z
// gives (0, 1.6, 1). Remote copies turn their head toward whatever is sent here.
engine::Vec3 kx_PlayerNetwork::OwnerLookPoint() {
    kx_PlayerReferences* refs = PlayerReferences();
    kx_PlayerIKBase* ik = refs ? refs->playerIK() : nullptr;
    if (engine::Transform* target = ik ? ik->HeadLookTarget() : nullptr) return target->position();
    const engine::Transform* head = HeadTarget ? HeadTarget.Get() : CachedTransform();
    return head->position() + head->forward();
}

int kx_PlayerNetwork::OwnerGunId() {
    kx_PlayerReferences* refs = PlayerReferences();
    kx_GunManagerBase* manager = refs ? refs->gunManager.Get() : nullptr;
    return manager ? manager->GetCurrentGunID() : -1;
}

// Both branches must handle the same fields in the same order: position, rotation, look point,
// body state, grounded, weapon id, weapon state, velocity. A field added or moved on one side only
// shifts everything read after it.
void kx_PlayerNetwork::OnNetSerializeView(net::SerializeStream& stream, const net::MessageInfo& info) {
    engine::Transform* t = CachedTransform();
    if (!positionControl_ || !rotationControl_) return;  // not woken yet: nothing to write or apply
    if (stream.IsWriting()) {
        kx_PlayerReferences* refs = PlayerReferences();
        kx_FirstPersonControllerBase* controller = refs ? refs->firstPersonController.Get() : nullptr;
        positionControl_->OnSerialize(t->localPosition(), stream, info);
        rotationControl_->OnSerialize(t->localRotation(), stream);
        stream.Write(OwnerLookPoint());
        // Without a controller the record still carries every field, as an idle, grounded body at
        // rest, so the reader's order holds.
        stream.Write(static_cast<std::uint8_t>(controller ? controller->State() : PlayerState::Idle));
        stream.Write(controller ? controller->isGrounded() : true);
        stream.Write(EncodeWeaponId(OwnerGunId()));
        stream.Write(static_cast<std::uint8_t>(FPState));
        stream.Write(controller ? controller->Velocity() : engine::Vec3::Zero());
        return;
    }
    positionControl_->OnSerialize(t->localPosition(), stream, info);
    rotationControl_->OnSerialize(t->localRotation(), stream);
    // All fields are read before any is judged, so one refused value does not leave the rest of
    // the record unread.
    const engine::Vec3 look = stream.Read<engine::Vec3>(lookPoint_);
    const std::uint8_t body = stream.Read<std::uint8_t>(static_cast<std::uint8_t>(networkBodyState_));
    grounded_ = stream.Read<bool>(grounded_);
    // The current id is encoded before it is handed to Read, because that value has to be in wire
    // form like the byte it stands beside; decoding then brings it back.
    networkGunID_ = DecodeWeaponId(stream.Read<std::uint8_t>(EncodeWeaponId(networkGunID_)));
    const std::uint8_t fp = stream.Read<std::uint8_t>(static_cast<std::uint8_t>(FPState));
    const engine::Vec3 velocity = stream.Read<engine::Vec3>(velocity_);
    // Checked before the cast, so a byte with no matching state never reaches the animation code.
    if (IsKnownBodyState(body)) {
        networkBodyState_ = static_cast<PlayerState>(body);
    } else {
        engine::Log::Warning(engine::Str(kBadBodyStateLog, static_cast<int>(body), "; kept the last."));
    }
    if (IsKnownFPState(fp)) {
        FPState = static_cast<PlayerFPState>(fp);
    } else {
        engine::Log::Warning(engine::Str(kBadFPStateLog, static_cast<int>(fp), "; kept the last."));
    }
    // The look point and velocity are accepted or refused together. A NaN let through here would
    // spread into the head's rotation and the animation.
    if (IsFinite(look) && IsFinite(velocity)) {
        lookPoint_ = look;
        velocity_ = velocity;
    } else {
        engine::Log::Warning(kBadVectorRecordLog);
    }
    // Set even when single fields were refused, since the pose was handed to the interpolators;
    // from now on UpdateRemote may move the body.
    receivedPacket_ = true;
}

// The blocked flag is not part of the per-tick record, so a player who joins later would not learn
// it. The owner sends it again to all others, and those who already have it apply the same value
// once more.
void kx_PlayerNetwork::OnNetPlayerConnected(const net::Player& /*player*/) {
    if (!isRoomReady() || !IsOwnerCopy()) return;
    if (net::NetworkView* view = NetView())
        view->RPC(Calls::RPCSetWBlocked, net::RpcTarget::Others,
                  static_cast<std::int32_t>(weaponsBlocked_ ? 1 : 0));
}

void kx_PlayerNetwork::ReplicateFire(GunType type, const engine::Vec3& position,
                                     const engine::Vec3& direction) {
    // The arguments must match the parameters of the FireSync handler in type and order. The owner
    // is not among the receivers, so its own shot is not replayed here.
    if (net::NetworkView* view = NetView())
        view->RPC(Calls::FireSync, net::RpcTarget::Others, type, position, direction);
}

void kx_PlayerNetwork::SetWeaponBlocked(int state) {
    // Only 1 means blocked; every other value unblocks.
    weaponsBlocked_ = state == 1;
    // Offline there are no others to receive the call, so its effect is applied directly to this
    // body.
    if (Network().OfflineMode()) {
        ApplyWeaponBlocked(state);
        return;
    }
    if (net::NetworkView* view = NetView())
        view->RPC(Calls::RPCSetWBlocked, net::RpcTarget::Others, static_cast<std::int32_t>(state));
}

void kx_PlayerNetwork::SetActiveGrenade(bool active) {
    if (net::NetworkView* view = NetView())
        view->RPC(Calls::SyncOffAmmoGrenade, net::RpcTarget::Others, active);
}

void kx_PlayerNetwork::IsFireGrenade(float spread, const engine::Vec3& position, const engine::Quat& rotation,
                                     const engine::Vec3& direction) {
    if (net::NetworkView* view = NetView())
        view->RPC(Calls::FireGrenadeRpc, net::RpcTarget::Others, spread, position, rotation, direction);
}

void kx_PlayerNetwork::SyncCustomProjectile(const net::Table& table) {
    if (net::NetworkView* view = NetView()) view->RPC(Calls::RPCFireCustom, net::RpcTarget::Others, table);
}

// Replays the owner's shot on the model shown here. The sender and the vectors are checked before
// the gun is touched, and with no current gun the shot is dropped silently.
void kx_PlayerNetwork::FireSync(GunType type, engine::Vec3 position, engine::Vec3 direction,
                                const net::MessageInfo& info) {
    if (!FromOwner(Calls::FireSync, info)) return;
    if (!IsFinite(position) || !IsFinite(direction)) {
        engine::Log::Warning(engine::Str(Calls::FireSync, kBadVectorLog));
        return;
    }
    kx_NetworkGunBase* gun = currentGun_.Get();
    if (!gun) return;
    const bool known = type == GunType::Shotgun || type == GunType::Sniper || type == GunType::Burst ||
                       type == GunType::Machinegun || type == GunType::Pistol || type == GunType::Knife;
    // AdmitReplay is asked only for types the switch can play. An unknown type skips it and goes
    // on to the warning in the default case.
    if (known && !gun->AdmitReplay()) return;
    kx_PlayerReferences* refs = PlayerReferences();
    kx_PlayerAnimationsBase* body = refs ? refs->playerAnimations.Get() : nullptr;
    switch (type) {
        case GunType::Shotgun:
        case GunType::Sniper:
        case GunType::Burst:
            // These three play on the gun alone, while the automatic and pistol cases below also
            // start the body's fire animation.
            gun->Fire(position, direction);
            break;
        case GunType::Machinegun:
        case GunType::Pistol:
            gun->Fire(position, direction);
            if (body) body->PlayFireAnimation(type);
            break;
        case GunType::Knife:
            // A knife has no shot to trace, so the position and direction sent with it go unused.
            gun->KnifeFire();
            if (body) body->PlayFireAnimation(GunType::Knife);
            break;
        default:
            engine::Log::Warning(kUndefinedFireTypeLog);
            break;
    }
}

void kx_PlayerNetwork::RPCSetWBlocked(std::int32_t state, const net::MessageInfo& info) {
    if (!FromOwner(Calls::RPCSetWBlocked, info)) return;
    ApplyWeaponBlocked(state);
}

// Shared by the remote call and the offline path of SetWeaponBlocked.
void kx_PlayerNetwork::ApplyWeaponBlocked(int state) {
    weaponsBlocked_ = state == 1;
    if (weaponsBlocked_) {
        HideAllGuns();
    } else {
        // Forced, because the weapon id is usually the same as before the block and the
        // unchanged-id test would otherwise leave all models hidden.
        CurrentTPVGun(false, true);
    }
    kx_PlayerReferences* refs = PlayerReferences();
    if (kx_PlayerAnimationsBase* body = refs ? refs->playerAnimations.Get() : nullptr)
        body->BlockWeapons(state);
    // Forgetting the shown id makes the next unblocked UpdateRemote pick the model afresh, which
    // covers a weapon changed during the block.
    lastShownGunId_ = -1;
}

void kx_PlayerNetwork::SyncOffAmmoGrenade(bool active, const net::MessageInfo& info) {
    if (!FromOwner(Calls::SyncOffAmmoGrenade, info)) return;
    kx_NetworkGunBase* gun = currentGun_.Get();
    if (!gun) {
        engine::Log::Error(kNoGrenadeGunLog);
        return;
    }
    gun->DesactiveGrenade(active, InvicibleMat);
}

void kx_PlayerNetwork::FireGrenadeRpc(float spread, engine::Vec3 position, engine::Quat rotation,
                                      engine::Vec3 direction, const net::MessageInfo& info) {
    if (!FromOwner(Calls::FireGrenadeRpc, info)) return;
    if (!std::isfinite(spread) || !IsFinite(position) || !IsFinite(rotation) || !IsFinite(direction)) {
        engine::Log::Warning(engine::Str(Calls::FireGrenadeRpc, kBadVectorLog));
        return;
    }
    kx_NetworkGunBase* gun = currentGun_.Get();
    // The values are checked before AdmitReplay is asked, so a malformed call is turned away
    // without reaching the gun.
    if (gun && gun->AdmitReplay()) gun->GrenadeFire(spread, position, rotation, direction);
}

// The argument arrives as a general value, so its being a table is checked here. ReadShotTable
// must then find both position and rotation before the shot goes on.
void kx_PlayerNetwork::RPCFireCustom(net::Value table, const net::MessageInfo& info) {
    if (!FromOwner(Calls::RPCFireCustom, info)) return;
    const net::Table* shot = table.TryGet<net::Table>();
    engine::Vec3 position;
    engine::Quat rotation;
    if (!shot || !kx_CustomGunBase::ReadShotTable(*shot, position, rotation)) {
        engine::Log::Warning(kBadCustomTableLog);
        return;
    }
    kx_NetworkGunBase* gun = currentGun_.Get();
    if (!gun || !gun->AdmitReplay()) return;
    // The whole table is passed on, so a custom gun can read further entries of its own beside the
    // two checked above.
    gun->FireCustomLogic(*shot);
    kx_PlayerReferences* refs = PlayerReferences();
    if (kx_PlayerAnimationsBase* body = refs ? refs->playerAnimations.Get() : nullptr)
        body->PlayFireAnimation(gun->GetGunType());
}

// The arguments are ignored; the sender check is made only for the warning it logs.
void kx_PlayerNetwork::SyncCustomizer(std::int32_t /*id*/, std::string /*data*/,
                                      const net::MessageInfo& info) {
    // Nothing in the game sends it; it stays known so such a call is not reported as unknown.
    FromOwner(Calls::SyncCustomizer, info);
}
