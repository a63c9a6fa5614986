// kx_OfflineRoom: the offline switch, the local room and its properties.
#include "game/lobby/kx_OfflineRoom.h"

#include <algorithm>
#include <cstdint>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/core/PropertyKeys.h"
#include "game/core/SceneInstance.h"
#include "game/core/VisualStyle.h"
#include "game/core/ZarnCoin.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetSession.h"
#include "game/settings/kx_Input.h"
#include "net/NetworkClient.h"

using engine::Log;
using engine::Str;

namespace {
// Runs a match without a server by putting the network client into offline mode and opening a
// local room. Waking picks the game mode, joins the network callbacks, makes sure a session exists
// and flips the client over. The client's connected callback then creates the room from the fields
// as they stand at that moment. So callbacks must be joined and the nickname set before the
// switch, and the map and rules before the connection is reported.
constexpr std::int32_t kOfflineMaxPing = 1000;

net::NetworkClient& Network() {
    return engine::World::Require().Service<net::NetworkClient>();
}
}  // namespace

kx_OfflineRoom* kx_OfflineRoom::Instance() {
    return Zarn::Internal::SceneInstance<kx_OfflineRoom>();
}

kx_OfflineRoom* kx_OfflineRoom::Create(const Settings& settings) {
    // World::Require is used because the room belongs to the current world, which must already
    // exist here.
    engine::World& world = engine::World::Require();
    // Holds back waking until the fields below are filled in. Awake reads forceOffline, so waking
    // earlier would see the default false and could leave offline mode off.
    engine::World::BuildBatch batch(world);
    engine::GameObject* object = world.CreateGameObject(std::string(kOfflineRoomName));
    // Made before the map scene it plays on is loaded: the load must not take the room, whose fields
    // the match reads until its end.
    world.MarkSurvivor(object);
    auto* room = object->AddComponent<kx_OfflineRoom>();
    room->forceOffline = settings.forceOffline;
    room->mapSceneName = settings.mapSceneName;
    room->MatchTime = settings.matchTime;
    room->gameModeGoal = settings.gameModeGoal;
    room->roundStyle = settings.roundStyle;
    // Negative bot counts act like none: 3 bots give withBots true and maxPlayers 4, while -2
    // gives false and 1.
    room->withBots = settings.bots > 0;
    room->maxPlayers = 1 + std::max(0, settings.bots);
    return room;
}

void kx_OfflineRoom::Awake() {
    // The menu choice overwrites whatever gameMode held before, and every choice other than
    // HostageRescue becomes FFA. It has to precede the offline switch, since the room properties
    // include the mode.
    gameMode = VisualStyle::SelectedMenuMode() == VisualStyle::MenuMode::HostageRescue ? GameMode::RH
                                                                                       : GameMode::FFA;
    net::NetworkClient& client = Network();
    callbacks_.Join(this, client);
    Zarn::Internal::Scriptables::ZarnCoin::InstallPayout();

    if (client.IsConnected() && client.InRoom()) return;  // an online match runs here
    const kx_GameData* data = kx_GameData::Instance();
    // Either switch is enough, and a missing configuration counts as off. With both off, offline
    // mode is turned off explicitly, so a client that was still in it does not stay there.
    if (!(data && data->offlineMode) && !forceOffline) {
        client.SetOfflineMode(false);
        return;
    }
    kx_Input::RefreshBindings();
    if (!kx_NetSession::Instance()) {
        engine::World& world = engine::World::Require();
        // An empty NetObject takes the default session silently, while a name without a template
        // takes it with a warning.
        if (!NetObject.empty() && world.resources().HasTemplate(NetObject)) {
            world.resources().Instantiate(NetObject);
        } else {
            if (!NetObject.empty())
                Log::Warning(Str("Offline room: the session template '", NetObject,
                                 "' is missing; using the default."));
            kx_NetSession::EnsureSession();
        }
    }
    // The nickname goes with the hello, which offline mode sends at once.
    client.SetNickName(std::string(kOfflineNickName));
    // Only an online connection is dropped; a client already offline keeps its state.
    if (client.IsConnected() && !client.OfflineMode()) client.Disconnect();
    client.SetOfflineMode(true);
}

void kx_OfflineRoom::OnEnable() {
    callbacks_.Join(this, Network());
}

void kx_OfflineRoom::OnDisable() {
    callbacks_.Leave(this, world());
}

void kx_OfflineRoom::OnDestroy() {
    callbacks_.Leave(this, world());
}

// Resolves the map first, then fills the table. The map starts as the first of the list and is
// replaced only by an exact match on RealSceneName. With no configuration or an empty list it
// stays null, and both map names are written as empty strings.
net::Table kx_OfflineRoom::BuildRoomProperties() const {
    const kx_GameData* data = kx_GameData::Instance();
    const Zarn::Internal::Structures::MapInfo* map = nullptr;
    if (data && !data->AllScenes.empty()) {
        map = &data->AllScenes.front();
        if (!mapSceneName.empty()) {
            auto it = std::find_if(data->AllScenes.begin(), data->AllScenes.end(),
                                   [&](const auto& m) { return m.RealSceneName == mapSceneName; });
            if (it != data->AllScenes.end()) {
                map = &*it;
            } else {
                Log::Warning(Str("Offline room: '", mapSceneName,
                                 "' is not a map of the game configuration; using ", map->RealSceneName,
                                 "."));
            }
        }
    } else {
        Log::Warning("Offline room: the game configuration lists no map; the room names none.");
    }
    using K = RoomPropertyKeys;
    net::Table t;
    t.Set(K::RoundTime, net::Value(static_cast<std::int32_t>(MatchTime)));
    t.Set(K::GameMode, net::Value(EnumToString(gameMode)));
    t.Set(K::SceneName, net::Value(map ? map->RealSceneName : std::string()));
    t.Set(K::RoundStyle, net::Value(static_cast<std::int32_t>(roundStyle)));
    t.Set(K::AutoTeam, net::Value(autoTeamSelection));
    t.Set(K::MapName, net::Value(map ? map->ShowName : std::string()));
    t.Set(K::GameGoal, net::Value(static_cast<std::int32_t>(gameModeGoal)));
    t.Set(K::FriendlyFire, net::Value(friendlyFire));
    t.Set(K::MaxPing, net::Value(kOfflineMaxPing));
    t.Set(K::HasPassword, net::Value(false));
    t.Set(K::WithBots, net::Value(withBots));
    return t;
}

void kx_OfflineRoom::OnConnectedToMaster() {
    net::NetworkClient& client = Network();
    // An online connection reports here too, and it must not create the local room.
    if (!client.OfflineMode()) return;
    Log::Info("Offline Connected to Master");
    net::RoomOptions options;
    options.isVisible = true;
    options.isOpen = true;
    options.cleanupCacheOnLeave = true;
    options.publishUserId = true;
    // Kept within 1 to 255 whatever the field holds: 0 becomes 1 and 300 becomes 255.
    options.maxPlayers = std::clamp(maxPlayers, 1, 255);
    options.emptyRoomTtl = 0;
    options.broadcastPropsChangeToAll = false;
    options.customRoomProperties = BuildRoomProperties();
    client.CreateRoom(kOfflineRoomName, options);
}
