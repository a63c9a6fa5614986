// EventHub: the per-world handler lists and their raise operations.
#include "game/core/EventHub.h"

#include "engine/World.h"

namespace {
// Every list of one world; the hub never clears them.
struct EventHubLists {
    // Carries game events from the code that raises them to the handlers that subscribed, with a
    // separate set of lists for each world. A Raise method and the accessor of the same event both
    // go through Lists(), so subscribers and raisers meet in the same list, and an event in one
    // world does not reach handlers added in another. Each event has three parts that must stay in
    // step: a field here, a ZARN_HUB_LIST line and a Raise method.
    Multicast<void()> GameSettingsApplied;
    Multicast<void()> LocalPlayerSpawned;
    // The old state comes first and the new one second. Both have the same type, so a handler that
    // swaps them still compiles.
    Multicast<void(PlayerState, PlayerState)> LocalPlayerStateChanged;
    Multicast<void(int)> LocalWeaponFired;
    Multicast<void(int)> HealthPickedUp;
    Multicast<void(EventHub::CoinPtr)> CoinsChanged;
    Multicast<void(int)> LocalAmmoChanged;
    Multicast<void(const engine::Vec3&, int)> SupplyDropCalled;
    Multicast<void(int)> LocalPlayerDamaged;
    Multicast<void(const std::shared_ptr<ZarnPlayer>&)> PlayerDied;
    Multicast<void(RoomUILayers)> UIMaskChanged;
    // The flags are, in order, chromatic aberration, antialiasing, bloom, ambient occlusion and
    // motion blur. Five plain bools give no help from the compiler, so handlers must keep exactly
    // this order.
    Multicast<void(bool, bool, bool, bool, bool)> EffectsSettingsChanged;
    Multicast<void()> RoundFinished;
    Multicast<void(int)> LocalWeaponChanged;
    Multicast<void(bool)> LocalAimChanged;
    Multicast<void()> PlayerClassChanged;
    Multicast<void(const DamageDealtInfo&)> LocalDamageDealt;
    Multicast<void(const std::string&)> BotDied;
    Multicast<void(const EventHub::ShakerPtr&, const std::string&, float)> CameraShakeRequested;
    Multicast<void()> MatchDataReset;
    Multicast<void()> MatchTimeStarted;
    Multicast<void(MatchState)> MatchStateChanged;
    Multicast<void(bool)> PauseMenuToggled;
    Multicast<void()> LocalPlayerDied;
    Multicast<void(float)> LocalPlayerLanded;
    Multicast<void(const KillInfo&)> LocalKillConfirmed;
    // The only list whose handlers return a value. The arguments are bullets, projectiles and gun
    // id, in that order.
    Multicast<bool(int, int, int)> AmmoPickedUp;
    Multicast<void(const RemoteActorChange&)> RemoteActorChanged;
    Multicast<void(const GunPickUpData&)> GunPickedUp;
    Multicast<void()> BotStatsSynced;
    Multicast<void(const RoomNotification&)> RoomNotificationPosted;
};

// The lookup is repeated on every call and its result is not stored. A cached reference would go
// on pointing at one world's lists after another world had become current.
EventHubLists& Lists() {
    return engine::PerWorld<EventHubLists>::Get();
}
}  // namespace

// Constructing a notification from a text is what posts it, so a statement that only creates a
// temporary is enough. Passing such an object to RaiseRoomNotificationPosted as well would post it
// twice. Text is set before the body runs, so handlers see it filled in, but a handler that needs
// the notification later must copy it, as a temporary is gone after the statement.
RoomNotification::RoomNotification(std::string text) : Text(std::move(text)) {
    EventHub::RaiseRoomNotificationPosted(*this);
}

// The return type is taken from the field with decltype, so a signature is written only once in
// this file. The name given must be that of both a field in EventHubLists and a method declared in
// EventHub.
#define ZARN_HUB_LIST(Name)                           \
    decltype(EventHubLists::Name)& EventHub::Name() { \
        return Lists().Name;                          \
    }

// This line expands to a method EventHub::GameSettingsApplied that returns a Multicast<void()>
// reference to the field of the same name. Leaving out the line for a declared event shows up only
// at link time, when something calls the accessor.
ZARN_HUB_LIST(GameSettingsApplied)
ZARN_HUB_LIST(LocalPlayerSpawned)
ZARN_HUB_LIST(LocalPlayerStateChanged)
ZARN_HUB_LIST(LocalWeaponFired)
ZARN_HUB_LIST(HealthPickedUp)
ZARN_HUB_LIST(CoinsChanged)
ZARN_HUB_LIST(LocalAmmoChanged)
ZARN_HUB_LIST(SupplyDropCalled)
ZARN_HUB_LIST(LocalPlayerDamaged)
ZARN_HUB_LIST(PlayerDied)
ZARN_HUB_LIST(UIMaskChanged)
ZARN_HUB_LIST(EffectsSettingsChanged)
ZARN_HUB_LIST(RoundFinished)
ZARN_HUB_LIST(LocalWeaponChanged)
ZARN_HUB_LIST(LocalAimChanged)
ZARN_HUB_LIST(PlayerClassChanged)
ZARN_HUB_LIST(LocalDamageDealt)
ZARN_HUB_LIST(BotDied)
ZARN_HUB_LIST(CameraShakeRequested)
ZARN_HUB_LIST(MatchDataReset)
ZARN_HUB_LIST(MatchTimeStarted)
ZARN_HUB_LIST(MatchStateChanged)
ZARN_HUB_LIST(PauseMenuToggled)
ZARN_HUB_LIST(LocalPlayerDied)
ZARN_HUB_LIST(LocalPlayerLanded)
ZARN_HUB_LIST(LocalKillConfirmed)
ZARN_HUB_LIST(AmmoPickedUp)
ZARN_HUB_LIST(RemoteActorChanged)
ZARN_HUB_LIST(GunPickedUp)
ZARN_HUB_LIST(BotStatsSynced)
ZARN_HUB_LIST(RoomNotificationPosted)

#undef ZARN_HUB_LIST

void EventHub::RaiseGameSettingsApplied() {
    // Like the other Raise methods, this finds the lists at the moment of the call, so the event
    // goes to the world that is current then.
    Lists().GameSettingsApplied.Raise();
}
void EventHub::RaiseLocalPlayerSpawned() {
    Lists().LocalPlayerSpawned.Raise();
}
void EventHub::RaiseLocalPlayerStateChanged(PlayerState from, PlayerState to) {
    Lists().LocalPlayerStateChanged.Raise(from, to);
}
void EventHub::RaiseLocalWeaponFired(int gunId) {
    Lists().LocalWeaponFired.Raise(gunId);
}
void EventHub::RaiseHealthPickedUp(int amount) {
    Lists().HealthPickedUp.Raise(amount);
}
void EventHub::RaiseCoinsChanged(CoinPtr coin) {
    Lists().CoinsChanged.Raise(coin);
}
void EventHub::RaiseLocalAmmoChanged(int bulletsLeft) {
    Lists().LocalAmmoChanged.Raise(bulletsLeft);
}
void EventHub::RaiseSupplyDropCalled(const engine::Vec3& position, int kitId) {
    Lists().SupplyDropCalled.Raise(position, kitId);
}
void EventHub::RaiseLocalPlayerDamaged(int damage) {
    Lists().LocalPlayerDamaged.Raise(damage);
}
void EventHub::RaisePlayerDied(const std::shared_ptr<ZarnPlayer>& player) {
    Lists().PlayerDied.Raise(player);
}
void EventHub::RaiseUIMaskChanged(RoomUILayers layers) {
    Lists().UIMaskChanged.Raise(layers);
}
void EventHub::RaiseEffectsSettingsChanged(bool chromaticAberration, bool antialiasing, bool bloom,
                                           bool ambientOcclusion, bool motionBlur) {
    // The order must match the field's signature. Swapping two flags here would compile and
    // quietly switch the wrong effect.
    Lists().EffectsSettingsChanged.Raise(chromaticAberration, antialiasing, bloom, ambientOcclusion,
                                         motionBlur);
}
void EventHub::RaiseRoundFinished() {
    Lists().RoundFinished.Raise();
}
void EventHub::RaiseLocalWeaponChanged(int gunId) {
    Lists().LocalWeaponChanged.Raise(gunId);
}
void EventHub::RaiseLocalAimChanged(bool aiming) {
    Lists().LocalAimChanged.Raise(aiming);
}
void EventHub::RaisePlayerClassChanged(PlayerClass /*newClass*/) {
    // The new class is deliberately not passed on, because the list's signature has no parameter.
    // Handlers learn only that the class changed and must read the current one themselves.
    Lists().PlayerClassChanged.Raise();
}
void EventHub::RaiseLocalDamageDealt(const DamageDealtInfo& info) {
    Lists().LocalDamageDealt.Raise(info);
}
void EventHub::RaiseBotDied(const std::string& botName) {
    Lists().BotDied.Raise(botName);
}
void EventHub::RaiseCameraShakeRequested(const ShakerPtr& preset, const std::string& key, float influence) {
    Lists().CameraShakeRequested.Raise(preset, key, influence);
}
void EventHub::RaiseMatchDataReset() {
    Lists().MatchDataReset.Raise();
}
void EventHub::RaiseMatchTimeStarted() {
    Lists().MatchTimeStarted.Raise();
}
void EventHub::RaiseMatchStateChanged(MatchState state) {
    Lists().MatchStateChanged.Raise(state);
}
void EventHub::RaisePauseMenuToggled(bool open) {
    Lists().PauseMenuToggled.Raise(open);
}
void EventHub::RaiseLocalPlayerDied() {
    Lists().LocalPlayerDied.Raise();
}
void EventHub::RaiseLocalPlayerLanded(float fallDistance) {
    Lists().LocalPlayerLanded.Raise(fallDistance);
}
void EventHub::RaiseLocalKillConfirmed(const KillInfo& info) {
    Lists().LocalKillConfirmed.Raise(info);
}
bool EventHub::RaiseAmmoPickedUp(int bullets, int projectiles, int gunId) {
    // The handlers' result goes back to the caller, unlike in the other Raise methods, which
    // return nothing.
    return Lists().AmmoPickedUp.Raise(bullets, projectiles, gunId);
}
void EventHub::RaiseRemoteActorChanged(const RemoteActorChange& change) {
    Lists().RemoteActorChanged.Raise(change);
}
void EventHub::RaiseGunPickedUp(const GunPickUpData& data) {
    Lists().GunPickedUp.Raise(data);
}
void EventHub::RaiseBotStatsSynced() {
    Lists().BotStatsSynced.Raise();
}
void EventHub::RaiseRoomNotificationPosted(const RoomNotification& notification) {
    // Also called by the RoomNotification constructor. The handlers receive the caller's object by
    // reference, not a copy made by the hub.
    Lists().RoomNotificationPosted.Raise(notification);
}
