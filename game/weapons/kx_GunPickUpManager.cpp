// kx_GunPickUpManager: the pick-up and throw events (code 113), checked and applied on every peer.
#include "game/weapons/kx_GunPickUpManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/NetEventCodes.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/player/kx_NetTransformInterpolation.h"
#include "game/weapons/kx_GunPickUp.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

namespace {
// Turns local throw and pick-up requests into event tables and, when such a table arrives, checks
// it before touching the scene. ThrowGun and SendPickUp only send; the spawn or removal happens
// once OnEvent receives the table and routes it by type to SpawnThrown or ApplyPickUp. The two
// paths meet in the object's name: the thrower chooses its ending, each receiver assigns it, and a
// later pick-up searches for it. Delivery depends on the callback that OnEnable adds and OnDisable
// removes.
constexpr std::string_view kType = "type";
constexpr std::string_view kName = "name";
constexpr std::string_view kGunId = "gunID";
constexpr std::string_view kBullets = "bullets";
constexpr std::string_view kClips = "clips";
constexpr std::string_view kActor = "actorID";
constexpr std::string_view kInfo = "info";
constexpr std::string_view kDestroy = "destroy";
constexpr std::string_view kOrigin = "origin";
constexpr std::string_view kDirection = "dir";
constexpr std::string_view kCloneSuffix = "(Clone)";
constexpr int kPickUpType = 0;
constexpr int kThrowType = 1;
// Object names are short; a longer one cannot name a pick-up of this game.
constexpr std::size_t kMaxNameLength = 128;
// Far beyond any magazine or reserve, and small enough that products cannot overflow.
constexpr int kMaxAmmoValue = 10000;

// Also false while there is no kx_GameData, so after a true result SpawnThrown can dereference the
// instance and index AllWeapons without testing again. With 5 weapons, ids 0 to 4 pass.
bool ValidGun(int id) {
    kx_GameData* data = kx_GameData::Instance();
    return data && id >= 0 && id < static_cast<int>(data->AllWeapons.size());
}

// Out-of-range counts are pulled in rather than refused: -5 becomes 0 and 20000 becomes 10000, and
// the event still applies.
int ClampAmmo(int v) {
    return std::clamp(v, 0, kMaxAmmoValue);
}
}  // namespace

void kx_GunPickUpManager::OnEnable() {
    kx_GunPickUpManagerBase::OnEnable();
    // A repeated enable must not add the callback again, or one event could be applied twice.
    if (registered_) return;
    registered_ = true;
    kx_NetSession::AddNetworkCallback(NetEventCodes::GunPickUp, this, &kx_GunPickUpManager::OnEvent);
}

void kx_GunPickUpManager::OnDisable() {
    if (registered_) {
        registered_ = false;
        kx_NetSession::RemoveNetworkCallback(this, &kx_GunPickUpManager::OnEvent);
    }
    kx_GunPickUpManagerBase::OnDisable();
}

void kx_GunPickUpManager::ThrowGun(const ThrowGunRequest& request) {
    kx_NetSession* session = kx_NetSession::Instance();
    if (!session) return;
    // The number is drawn once here and sent along. If each peer drew its own, the same gun would
    // carry different names and a later pick-up could not find it. The nickname Guest with 42
    // gives Guest42.
    const std::string name =
        engine::Str(kx_NetSession::NickName(), engine::World::Require().random().Range(0, 9999));
    // The order is part of the message: SpawnThrown reads [0] as magazines, [1] as rounds and [2]
    // as the thrower's view, and refuses an array of another length.
    net::IntArray info = {request.Ammo[0], request.Ammo[1], kx_GameManager::LocalPlayerViewID()};
    session->SendDataOverNetwork(NetEventCodes::GunPickUp,
                                 net::Table{{std::string(kType), net::Value(kThrowType)},
                                            {std::string(kName), net::Value(name)},
                                            {std::string(kGunId), net::Value(request.GunID)},
                                            {std::string(kInfo), net::Value(info)},
                                            {std::string(kDestroy), net::Value(request.AutoDestroy)},
                                            {std::string(kOrigin), net::Value(request.Origin)},
                                            {std::string(kDirection), net::Value(request.Direction)}});
}

void kx_GunPickUpManager::SendPickUp(const PickUpRequest& request) {
    kx_NetSession* session = kx_NetSession::Instance();
    // Receivers compare this player's actor number with the event's sender, so without a local
    // player there is nothing valid to send and the request is dropped.
    const net::Player* local = kx_NetSession::LocalPlayer();
    if (!session || !local) return;
    session->SendDataOverNetwork(NetEventCodes::GunPickUp,
                                 net::Table{{std::string(kType), net::Value(kPickUpType)},
                                            {std::string(kName), net::Value(request.Name)},
                                            {std::string(kGunId), net::Value(request.GunID)},
                                            {std::string(kBullets), net::Value(request.Ammunition.Bullets)},
                                            {std::string(kClips), net::Value(request.Ammunition.Clips)},
                                            {std::string(kActor), net::Value(local->actorNumber)}});
}

void kx_GunPickUpManager::OnEvent(const net::Table& data, int senderActor) {
    int type = -1;
    if (!data.TryGet(kType, type)) {
        engine::Log::Warning(engine::Str(kBadGunPickUpEventWarning, senderActor));
        return;
    }
    // A readable type other than 0 or 1 passes both branches and is dropped without a warning;
    // only an unreadable one is logged above.
    if (type == kThrowType)
        SpawnThrown(data, senderActor);
    else if (type == kPickUpType)
        ApplyPickUp(data, senderActor);
}

void kx_GunPickUpManager::ApplyPickUp(const net::Table& data, int senderActor) {
    std::string name;
    int gunId = 0, bullets = 0, clips = 0, actor = 0;
    // ValidGun has to come after the reads, because gunId holds only its initial 0 until TryGet
    // fills it.
    if (!data.TryGet(kName, name) || !data.TryGet(kGunId, gunId) || !data.TryGet(kBullets, bullets) ||
        !data.TryGet(kClips, clips) || !data.TryGet(kActor, actor) || name.size() > kMaxNameLength ||
        !ValidGun(gunId)) {
        engine::Log::Warning(engine::Str(kBadGunPickUpEventWarning, senderActor));
        return;
    }
    // Only the picker itself may claim a weapon for a player.
    if (actor != senderActor) {
        engine::Log::Warning(TextUtility::Format(kForeignGunPickUpEventWarning, std::to_string(senderActor)));
        return;
    }
    engine::GameObject* object = nullptr;
    // The first match wins, so names must be unique among the pick-ups. When two players claim one
    // gun, the claim handled after its removal finds nothing and ends in the warning below.
    for (auto* pickUp : engine::World::Require().FindObjectsOfType<kx_GunPickUpBase>(false)) {
        if (pickUp->gameObject()->name() == name) {
            object = pickUp->gameObject();
            break;
        }
    }
    if (!object) {
        engine::Log::Warning(kGunDoesNotExistWarning);
        return;
    }
    const net::Player* local = kx_NetSession::LocalPlayer();
    // Only the picker's own peer raises the event that hands over the weapon; the others just
    // remove the object.
    if (local && actor == local->actorNumber) {
        GunPickUpData picked;
        picked.gunId = gunId;
        picked.pickUpObject.Reset(object);
        picked.clips = ClampAmmo(clips);
        picked.bullets = ClampAmmo(bullets);
        EventHub::RaiseGunPickedUp(picked);
    }
    // Destruction follows the event because picked refers to this object, and listeners must run
    // while it still exists.
    engine::World::Require().Destroy(object);
}

void kx_GunPickUpManager::SpawnThrown(const net::Table& data, int senderActor) {
    std::string name;
    int gunId = 0;
    net::IntArray info;
    bool destroy = true;
    engine::Vec3 origin, direction;
    // The length test must pass before info[0] to info[2] are read below. The finite tests keep
    // NaN and infinity out of the new object's position and force.
    if (!data.TryGet(kName, name) || !data.TryGet(kGunId, gunId) || !data.TryGet(kInfo, info) ||
        !data.TryGet(kDestroy, destroy) || !data.TryGet(kOrigin, origin) ||
        !data.TryGet(kDirection, direction) || info.size() != 3 || name.size() > kMaxNameLength ||
        !ValidGun(gunId) || !engine::IsFinite(origin) || !engine::IsFinite(direction)) {
        engine::Log::Warning(engine::Str(kBadGunPickUpEventWarning, senderActor));
        return;
    }
    engine::World& world = engine::World::Require();
    net::NetworkView* view = world.Service<net::NetworkClient>().FindView(info[2]);
    // Without the view neither the ownership test nor the thrower's colliders can be resolved, so
    // the throw is skipped on this peer.
    if (!view) return;
    // A throw comes from the thrower's own peer.
    if (view->OwnerActor() != senderActor) {
        engine::Log::Warning(TextUtility::Format(kForeignGunPickUpEventWarning, std::to_string(senderActor)));
        return;
    }
    const kx_GunInfo& weapon = kx_GameData::Instance()->AllWeapons[static_cast<std::size_t>(gunId)];
    if (weapon.PickUpPrefab.empty() || !world.resources().HasTemplate(weapon.PickUpPrefab)) {
        engine::Log::Error(TextUtility::Format(kNoPickUpPrefabError, weapon.Name));
        return;
    }
    // The view may sit below the top of the player's hierarchy, so colliders are gathered from the
    // root down.
    engine::GameObject* thrower = view->gameObject()->transform()->root()->gameObject();
    engine::GameObject* object = world.resources().Instantiate(weapon.PickUpPrefab, origin);
    if (!object) return;
    // The gun can appear within the thrower's own colliders. The pairs are ignored before the
    // force is applied, so that it does not bounce off the body it leaves.
    if (auto* ownCollider = object->GetComponent<engine::Collider>()) {
        for (engine::Collider* c : thrower->GetComponentsInChildren<engine::Collider>(true))
            engine::Physics::IgnoreCollision(c, ownCollider);
    }
    // The direction is not normalised here, so its length scales the throw: with the default
    // ForceImpulse, length 1 gives a force of 350 and length 2 gives 700.
    if (auto* body = object->GetComponent<engine::Rigidbody>()) body->AddForce(direction * ForceImpulse);
    if (auto* pickUp = object->GetComponent<kx_GunPickUpBase>()) {
        pickUp->Ammunition.Clips = ClampAmmo(info[0]);
        pickUp->Ammunition.Bullets = ClampAmmo(info[1]);
        pickUp->AutoDestroy = destroy;
    }
    std::string base = object->name();
    // An object named Rifle(Clone) and thrown as Guest42 ends up as RifleGuest42, and a pick-up
    // request must quote that full name to match.
    if (const auto at = base.find(kCloneSuffix); at != std::string::npos) base.erase(at, kCloneSuffix.size());
    object->SetName(base + name);
    object->transform()->SetParent(transform(), true);
}
