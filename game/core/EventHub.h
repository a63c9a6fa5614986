// EventHub: the game-wide local events of one peer, with the payload records declared for them.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/Multicast.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Payload types owned by other subsystems.
struct KillInfo;
class ZarnPlayer;
namespace Zarn::Internal::Scriptables {
class ZarnCoin;
}
namespace Zarn::Core::Motion {
class ShakerPresent;
}

struct GunPickUpData {
    int gunId = 0;
    engine::Ref<engine::GameObject> pickUpObject;
    int clips = 0;
    int bullets = 0;
};

struct DamageDealtInfo {
    std::string victimName;  // name of the damaged character's object
    int damage = 0;
    engine::Vec3 victimPosition = engine::Vec3::Zero();
    engine::Ref<engine::Transform> victimTransform;
};

struct RemoteActorChange {
    std::string actorName;
    std::shared_ptr<ZarnPlayer> player;  // may be null
    bool isAlive = false;                // true: the actor appeared or respawned; false: it went away
    int actorView = 0;                   // view identity of the actor's network object
};

// Constructing one with a text posts it: RoomNotificationPosted is raised at once with the new record.
struct RoomNotification {
    RoomNotification() = default;
    explicit RoomNotification(std::string text);
    std::string Text;
};

// Every event is a list of handlers kept per world, added to when a listener is enabled and removed
// from when it is disabled; raising runs the handlers synchronously in the order they were added
// (see Multicast for changes made during a raise). A raise with no listener does nothing. No event
// crosses the network. Add handlers with EventHub::LocalPlayerSpawned().Add(this, &T::OnSpawn) and
// remove them with the same pair.
class EventHub {
public:
    using CoinPtr = Zarn::Internal::Scriptables::ZarnCoin*;
    using ShakerPtr = std::shared_ptr<Zarn::Core::Motion::ShakerPresent>;

    static Multicast<void()>& GameSettingsApplied();
    static Multicast<void()>& LocalPlayerSpawned();
    static Multicast<void(PlayerState from, PlayerState to)>& LocalPlayerStateChanged();
    static Multicast<void(int gunId)>& LocalWeaponFired();
    static Multicast<void(int amount)>& HealthPickedUp();
    static Multicast<void(CoinPtr coin)>& CoinsChanged();  // null: every coin
    static Multicast<void(int bulletsLeft)>& LocalAmmoChanged();
    static Multicast<void(const engine::Vec3& position, int kitId)>& SupplyDropCalled();
    static Multicast<void(int damage)>& LocalPlayerDamaged();
    static Multicast<void(const std::shared_ptr<ZarnPlayer>& player)>& PlayerDied();
    static Multicast<void(RoomUILayers layers)>& UIMaskChanged();
    static Multicast<void(bool chromaticAberration, bool antialiasing, bool bloom, bool ambientOcclusion,
                          bool motionBlur)>&
    EffectsSettingsChanged();
    static Multicast<void()>& RoundFinished();
    static Multicast<void(int gunId)>& LocalWeaponChanged();
    static Multicast<void(bool aiming)>& LocalAimChanged();
    static Multicast<void()>& PlayerClassChanged();
    static Multicast<void(const DamageDealtInfo& info)>& LocalDamageDealt();
    static Multicast<void(const std::string& botName)>& BotDied();
    static Multicast<void(const ShakerPtr& preset, const std::string& key, float influence)>&
    CameraShakeRequested();
    static Multicast<void()>& MatchDataReset();
    static Multicast<void()>& MatchTimeStarted();
    static Multicast<void(MatchState state)>& MatchStateChanged();
    static Multicast<void(bool open)>& PauseMenuToggled();
    static Multicast<void()>& LocalPlayerDied();
    static Multicast<void(float fallDistance)>& LocalPlayerLanded();
    static Multicast<void(const KillInfo& info)>& LocalKillConfirmed();
    // A query: the answer is the last handler's; false when nobody listens.
    static Multicast<bool(int bullets, int projectiles, int gunId)>& AmmoPickedUp();
    static Multicast<void(const RemoteActorChange& change)>& RemoteActorChanged();
    static Multicast<void(const GunPickUpData& data)>& GunPickedUp();
    static Multicast<void()>& BotStatsSynced();
    static Multicast<void(const RoomNotification& notification)>& RoomNotificationPosted();

    static void RaiseGameSettingsApplied();
    static void RaiseLocalPlayerSpawned();
    static void RaiseLocalPlayerStateChanged(PlayerState from, PlayerState to);
    static void RaiseLocalWeaponFired(int gunId);
    static void RaiseHealthPickedUp(int amount);
    static void RaiseCoinsChanged(CoinPtr coin);
    static void RaiseLocalAmmoChanged(int bulletsLeft);
    static void RaiseSupplyDropCalled(const engine::Vec3& position, int kitId);
    static void RaiseLocalPlayerDamaged(int damage);
    static void RaisePlayerDied(const std::shared_ptr<ZarnPlayer>& player);
    static void RaiseUIMaskChanged(RoomUILayers layers);
    static void RaiseEffectsSettingsChanged(bool chromaticAberration, bool antialiasing, bool bloom,
                                            bool ambientOcclusion, bool motionBlur);
    static void RaiseRoundFinished();
    static void RaiseLocalWeaponChanged(int gunId);
    static void RaiseLocalAimChanged(bool aiming);
    // The new class is not passed on: handlers read it where they need it.
    static void RaisePlayerClassChanged(PlayerClass newClass);
    static void RaiseLocalDamageDealt(const DamageDealtInfo& info);
    static void RaiseBotDied(const std::string& botName);
    static void RaiseCameraShakeRequested(const ShakerPtr& preset, const std::string& key, float influence);
    static void RaiseMatchDataReset();
    static void RaiseMatchTimeStarted();
    static void RaiseMatchStateChanged(MatchState state);
    static void RaisePauseMenuToggled(bool open);
    static void RaiseLocalPlayerDied();
    static void RaiseLocalPlayerLanded(float fallDistance);
    static void RaiseLocalKillConfirmed(const KillInfo& info);
    static bool RaiseAmmoPickedUp(int bullets, int projectiles, int gunId);
    static void RaiseRemoteActorChanged(const RemoteActorChange& change);
    static void RaiseGunPickedUp(const GunPickUpData& data);
    static void RaiseBotStatsSynced();
    static void RaiseRoomNotificationPosted(const RoomNotification& notification);
};
