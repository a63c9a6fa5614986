// MatchScene: the map's geometry, bases and spawn points, and the match scene's managers.
#include "game/content/MatchScene.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/bots/kx_AICoverPoint.h"
#include "game/bots/kx_AICovertPointManager.h"
#include "game/bots/kx_AIMananger.h"
#include "game/content/MatchHud.h"
#include "game/core/MapLayout.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/match/CaptureOfFlagContent.h"
#include "game/match/HostageRescueContent.h"
#include "game/match/KickVotationContent.h"
#include "game/match/MatchResultsContent.h"
#include "game/match/SpectatingContent.h"
#include "game/match/kx_CountDown.h"
#include "game/match/kx_FreeForAll.h"
#include "game/match/kx_FreeForAllUI.h"
#include "game/match/kx_GameModeObject.h"
#include "game/match/kx_KillFeed.h"
#include "game/match/kx_MatchTimeManager.h"
#include "game/match/kx_RoomMenu.h"
#include "game/match/kx_SpawnPoint.h"
#include "game/match/kx_SpawnPointManager.h"
#include "game/match/kx_TeamDeathMatch.h"
#include "game/match/kx_TeamDeathMatchUI.h"
#include "game/settings/TouchControls.h"
#include "game/weapons/ProjectileTemplates.h"
#include "game/weapons/WeaponTemplates.h"
#include "net/NetworkView.h"

namespace Zarn::Content {

namespace {
// Turns a map layout into a complete match scene. BuildMatchScene lays down the geometry and base
// areas, then the spawn and cover points, the pools and pick-ups, the managers, the HUD, the game
// modes and the touch controls, and bakes the navigation mesh at the end. The overload that takes
// a name only loads the layout and passes it on. Several steps depend on objects created before
// them, so the order of the calls is part of the design.
constexpr std::string_view kFloorKind = "Floor";
constexpr std::string_view kSequentialMode = "Sequential";
constexpr std::string_view kCubeShape = "Cube";
constexpr int kEnvironmentLayer = 0;  // the configuration's environment-only mask is this layer
// Areas stay out of every ray: shots, spawn snapping and ground searches pass through them.
constexpr int kAreaLayer = engine::Physics::IgnoreRaycastLayer;

// A null parent leaves the object at the top level of the scene. Parenting happens here, before
// the callers set a position, so poses are always applied to an object that is already in its
// place in the tree.
engine::GameObject* CreateChild(engine::World& world, std::string name, engine::Transform* parent) {
    engine::GameObject* object = world.CreateGameObject(std::move(name));
    if (parent) object->transform()->SetParent(parent, false);
    return object;
}

void BuildBlock(engine::World& world, const MapLayout& map, const MapLayout::Block& block,
                engine::Transform* root) {
    // A block is a collider and nothing more: no visible component is added here. Its rotation is
    // about the vertical axis only, so floors and walls cannot be tilted through the layout.
    engine::GameObject* object = CreateChild(world, block.name, root);
    object->SetLayer(kEnvironmentLayer);
    // The comparison is exact and case-sensitive: a block of kind "floor" would be built but would
    // not get the ground tag.
    if (block.kind == kFloorKind) object->SetTag(map.groundTag);
    object->transform()->SetPositionAndRotation(MapLayout::ToVec3(block.center),
                                                engine::Quat::Euler(0.0f, block.rotationY, 0.0f));
    // The size goes to the collider and not to the transform, so the object's scale stays
    // untouched.
    object->AddComponent<engine::BoxCollider>()->SetSize(MapLayout::ToVec3(block.size));
}

// Unlike a block, a base has no rotation, so its volume stays aligned with the axes.
void BuildBase(engine::World& world, const MapLayout::Base& base, engine::Transform* root) {
    engine::GameObject* object =
        CreateChild(world, engine::Str(EnumToString(base.team), kBaseNameSuffix), root);
    object->SetLayer(kAreaLayer);
    object->transform()->SetPosition(MapLayout::ToVec3(base.center));
    auto* volume = object->AddComponent<engine::BoxCollider>();
    volume->SetSize(MapLayout::ToVec3(base.size));
    volume->SetIsTrigger(true);  // an area, not an obstacle: neither blocks nor is baked
}

void BuildSpawnPoint(engine::World& world, const MapLayout::SpawnPoint& point, int index,
                     engine::Transform* parent) {
    // The index runs through the whole list and is not counted per team. Points for Team1, Team2
    // and Team1 become "SpawnPoint Team1 0", "SpawnPoint Team2 1" and "SpawnPoint Team1 2", which
    // keeps the names unique.
    engine::GameObject* object =
        CreateChild(world, engine::Str("SpawnPoint ", EnumToString(point.team), " ", index), parent);
    object->transform()->SetPositionAndRotation(MapLayout::ToVec3(point.position),
                                                engine::Quat::Euler(0.0f, point.rotationY, 0.0f));
    auto* spawn = object->AddComponent<kx_SpawnPoint>();
    spawn->team = point.team;
    // Any shape text other than "Cube", including a misspelt one, gives a dome without a warning.
    spawn->shape = point.shape == kCubeShape ? kx_SpawnPoint::Shape::Cube : kx_SpawnPoint::Shape::Dome;
    spawn->SpawnSpace = point.space;
    spawn->randomRotation = point.randomRotation;
}
// Usable points become objects under the registry; neighbour indices are those of the authored list.
void BuildCoverPoints(engine::World& world, const MapLayout& map) {
    engine::GameObject* covers = world.CreateGameObject(std::string(kCoverPointsObjectName));
    covers->AddComponent<kx_AICovertPointManager>();
    // One slot for each authored point, left null where a point is skipped, so authored indices
    // stay valid. With three points and the middle one unusable, the slots are first, null, third,
    // and a neighbour index of 2 still means the third; a compacted list would have moved it to 1.
    std::vector<kx_AICoverPoint*> built(map.coverPoints.size(), nullptr);
    for (std::size_t i = 0; i < map.coverPoints.size(); ++i) {
        const MapLayout::CoverPoint& point = map.coverPoints[i];
        if (!MapLayout::Usable(point)) continue;
        engine::GameObject* object = CreateChild(world, engine::Str("CoverPoint ", i), covers->transform());
        object->transform()->SetPosition(MapLayout::ToVec3(point.position));
        built[i] = object->AddComponent<kx_AICoverPoint>();
        built[i]->Crouch = point.crouch;
    }
    // Links need a second pass because a point may name a neighbour that comes later in the list
    // and has no object during the first pass.
    for (std::size_t i = 0; i < built.size(); ++i) {
        if (!built[i]) continue;
        // Every index must lie within the authored list, since the lookup takes it as given. A
        // neighbour that was skipped as unusable still adds an entry, but an empty one.
        for (int n : map.coverPoints[i].neighbours)
            built[i]->NeighbordPoints.emplace_back(built[static_cast<std::size_t>(n)]);
    }
}

engine::ui::Text* CreateText(engine::World& world, std::string name, engine::Transform* parent) {
    return CreateChild(world, std::move(name), parent)->AddComponent<engine::ui::Text>();
}

// A mode's object is kept only in rooms that play the mode; its score panel starts hidden.
engine::GameObject* CreateModeObject(engine::World& world, std::string_view name, GameMode mode,
                                     engine::GameObject*& panel) {
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    object->AddComponent<kx_GameModeObject>()->m_GameMode = mode;
    // Handed back through the reference parameter, because the function already returns the mode
    // object and the caller needs both to wire the score texts.
    panel = CreateChild(world, std::string(kScorePanelObjectName), object->transform());
    panel->SetActive(false);
    return object;
}

// Both modes are built whatever the room plays; kx_GameModeObject carries the mode each object
// belongs to. The panel variable is reused, so the first mode must be fully wired before the
// second CreateModeObject call points it at another panel.
void BuildGameModes(engine::World& world) {
    engine::GameObject* panel = nullptr;
    engine::GameObject* tdm = CreateModeObject(world, kTeamDeathMatchObjectName, GameMode::TDM, panel);
    // The UI component is added and filled before the mode's logic goes onto the same object. Keep
    // this order, so that the logic never joins an object whose score texts are unset.
    auto* tdmUI = tdm->AddComponent<kx_TeamDeathMatchUI>();
    tdmUI->Content.Reset(panel);
    tdmUI->Team1ScoreText.Reset(CreateText(world, "Team1 Score", panel->transform()));
    tdmUI->Team2ScoreText.Reset(CreateText(world, "Team2 Score", panel->transform()));
    // The same text is registered twice: once as the field for the score and once as the only
    // entry in the team's list of UI elements.
    tdmUI->Team1UI.emplace_back(tdmUI->Team1ScoreText.Get());
    tdmUI->Team2UI.emplace_back(tdmUI->Team2ScoreText.Get());
    tdm->AddComponent<kx_TeamDeathMatch>();

    engine::GameObject* ffa = CreateModeObject(world, kFreeForAllObjectName, GameMode::FFA, panel);
    auto* ffaUI = ffa->AddComponent<kx_FreeForAllUI>();
    ffaUI->Content.Reset(panel);
    ffaUI->ScoreText.Reset(CreateText(world, "Leader", panel->transform()));
    ffa->AddComponent<kx_FreeForAll>();
}
}  // namespace

void BuildMatchScene(engine::World& world, const MapLayout& map) {
    // Opened before anything else, because calls such as EnsureSession take no world argument and
    // need to know which world is being built.
    engine::World::Scope scope(world);
    kx_NetSession::EnsureSession();

    engine::Transform* root = world.CreateGameObject(std::string(kMapRootName))->transform();
    for (const MapLayout::Block& block : map.blocks) BuildBlock(world, map, block, root);
    for (const MapLayout::Base& base : map.bases) BuildBase(world, base, root);

    engine::GameObject* spawns = world.CreateGameObject(std::string(kSpawnPointsObjectName));
    // Kept in a variable because BuildSpectating needs the manager near the end of this function.
    auto* manager = spawns->AddComponent<kx_SpawnPointManager>();
    // Only the exact text "Sequential" selects that mode. Any other value, an empty one included,
    // falls back to random spawning.
    manager->spawnMode = map.spawnMode == kSequentialMode ? SpawnMode::Sequential : SpawnMode::Random;
    int index = 0;
    for (const MapLayout::SpawnPoint& point : map.spawnPoints)
        BuildSpawnPoint(world, point, index++, spawns->transform());

    BuildCoverPoints(world, map);
    BuildObjectPool(world);
    BuildWeaponPickUps(world);
    BuildLevelExplosions(world, map);
    BuildBulletDecals(world);

    // The view takes its fixed id before it wakes, so it is registered under it on every peer.
    engine::GameObject* game = world.CreateGameObject(std::string(kGameManagerObjectName));
    game->AddComponent<net::NetworkView>()->SetViewID(kGameManagerViewID);
    game->AddComponent<kx_GameManager>();
    engine::GameObject* bots = world.CreateGameObject(std::string(kBotManagerObjectName));
    // The same order as for the match manager: the view has its fixed id before the component that
    // uses it is added.
    bots->AddComponent<net::NetworkView>()->SetViewID(kAIManangerViewID);
    bots->AddComponent<kx_AIMananger>();

    // After the match manager: entering the scene resets the counters and places the player in a
    // team through it, and the round clock with its start countdown sets its match state.
    world.CreateGameObject(std::string(kRoomSettingsObjectName))->AddComponent<kx_RoomSettings>();
    engine::GameObject* clock = world.CreateGameObject(std::string(kMatchTimeObjectName));
    clock->AddComponent<net::NetworkView>()->SetViewID(kMatchTimeManagerViewID);
    // The round clock and the start countdown share one object, and so one network view and one
    // id.
    clock->AddComponent<kx_MatchTimeManager>();
    clock->AddComponent<kx_CountDown>();
    BuildHostageRescue(world, map);
    BuildMatchResults(world);
    // Last: the hub reads the room settings' team rules when it wakes.
    BuildMatchHud(world);

    world.CreateGameObject(std::string(kKillFeedObjectName))->AddComponent<kx_KillFeed>();
    world.CreateGameObject(std::string(kRoomMenuObjectName))->AddComponent<kx_RoomMenu>();
    BuildKickVotation(world);
    // After the HUD and the room menu: a spectator from the waiting room steers both as it wakes.
    BuildSpectating(world, *manager);
    // The mode objects come after the match manager, the room settings and the HUD, so those
    // already exist when the mode logic is added.
    BuildGameModes(world);
    BuildCaptureOfFlag(world, map);

    // The local character's controller reads the joystick and the touch hub's buttons.
    BuildTouchControls(world);

    // Baked after all the geometry is in place, since blocks added later would be missing from the
    // mesh. A failed bake does not stop the match: for a map named "Factory" it logs "Factory: the
    // navigation mesh could not be baked; bots will not move."
    if (!engine::NavMesh::Bake(world, map.navigation))
        engine::Log::Warning(engine::Str(map.name, kMapNotBakedLog));
}

void BuildMatchScene(engine::World& world, std::string_view mapName) {
    // The local variable holds the layout for the length of the build. The test below it skips
    // building altogether when loading gives nothing, so not even the managers are created.
    auto map = world.resources().Load<MapLayout>(engine::Str(kMapLayoutFolder, mapName));
    if (map) BuildMatchScene(world, *map);
}

}  // namespace Zarn::Content
