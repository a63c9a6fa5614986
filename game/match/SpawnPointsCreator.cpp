// SpawnPointsCreator: the frame-stepped generation of team points and the on-demand single point.
#include "game/match/SpawnPointsCreator.h"

#include <algorithm>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "game/core/SceneInstance.h"
#include "game/lobby/kx_OfflineRoomBase.h"
#include "game/match/kx_SpawnPoint.h"
#include "net/NetworkClient.h"

namespace {
// Makes spawn points by drawing random positions, casting a ray down from each and keeping hits on
// tagged ground near the navigation mesh. The start-up coroutine makes the whole set over many
// frames, records it in the shared point lists that later draws are checked against, and then
// reports Done. A single point can also be requested at once, outside those lists and their
// distance rules.
constexpr float kMinRayHeight = 0.1f;
constexpr float kMaxRayHeight = 11.0f;

struct GenerationSetup {
    int needed = 0;
    bool hostageRescue = false;
    bool freeForAll = false;
};

// What the offline room says; a scene without one sizes the points by the current room.
GenerationSetup ReadSetup(engine::World& world) {
    GenerationSetup setup;
    int maxPlayers = 1;
    if (const kx_OfflineRoomBase* room = kx_OfflineRoomBase::Instance()) {
        maxPlayers = room->maxPlayers;
        setup.hostageRescue = room->gameMode == GameMode::RH;
        setup.freeForAll = room->gameMode == GameMode::FFA;
    } else if (const net::Room* current = world.Service<net::NetworkClient>().CurrentRoom()) {
        maxPlayers = current->MaxPlayers();
    }
    // Clamped before rounding, so a negative maximum means no points. The remainder rounds odd
    // counts up: 7 gives 8, 8 stays 8 and 0 stays 0.
    maxPlayers = std::max(maxPlayers, 0);
    setup.needed = maxPlayers + maxPlayers % 2;
    return setup;
}
}  // namespace

SpawnPointsCreator* SpawnPointsCreator::Instance() {
    return Zarn::Internal::SceneInstance<SpawnPointsCreator>();
}

void SpawnPointsCreator::Start() {
    StartCoroutine(GeneratePoints());
}

engine::Coroutine SpawnPointsCreator::GeneratePoints() {
    // Read once: a room change while the coroutine runs does not alter the number of points or the
    // mode.
    const GenerationSetup setup = ReadSetup(world());
    const int half = setup.needed / 2;
    std::optional<engine::Vec2> clusterCentre;
    int i = 0;
    int attempts = 0;
    while (i < setup.needed) {
        // Counts draws for the current point, whether they fail on distance or on ground, and
        // restarts at 0 after a success. 200 draws are tried; the next pass gives up on this point
        // and on those after it.
        if (attempts++ >= kMaxAttemptsPerPoint) {
            engine::Log::Warning(engine::Str(kSpawnGenerationGaveUpLog, i, "."));
            break;
        }
        engine::Vec3 start;
        if (setup.hostageRescue && i <= half) {
            // Team 1's cluster: one centre for all of its points, no distance rules.
            if (!clusterCentre) clusterCentre = RandomInArea();
            engine::Random& random = world().random();
            // The offsets are drawn per axis, so the cluster fills a square around the centre:
            // with a radius of 50 it is 100 by 100. The Vec2's y holds the world z.
            start = engine::Vec3(clusterCentre->x + random.Range(-teamRadius, teamRadius), kClusterRayHeight,
                                 clusterCentre->y + random.Range(-teamRadius, teamRadius));
        } else {
            const engine::Vec2 xz = RandomInArea();
            start = engine::Vec3(xz.x, world().random().Range(kMinRayHeight, kMaxRayHeight), xz.y);
            // Tested on the ray's start, before the ground is known, so the drawn height counts
            // towards the distance.
            if (!FarEnough(start)) {
                co_await engine::NextFrame();
                continue;
            }
        }
        engine::Vec3 ground;
        // Retries in the same frame, without yielding. The attempt limit is what keeps this from
        // looping forever over a map with no ground.
        if (!FindGround(start, _layerMask, ground)) continue;

        const Team team = setup.freeForAll ? Team::All : (i <= half ? Team::Team1 : Team::Team2);
        CreatePoint(engine::Str(kCreatedSpawnPointName, i), ground, team);
        if (setup.hostageRescue && i < half) clusterPoints_.push_back(ground);
        allPoints_.push_back(ground);
        ++i;
        attempts = 0;
        co_await engine::NextFrame();
    }
    // Also reached after giving up, so code waiting for Done is released even when AllPoints()
    // holds fewer points than planned, or none.
    _spawnStatus = SpawnStatus::Done;
}

// Does all its draws within the call and ignores _layerMask and the distance rules. The point is
// not added to allPoints_, so a running generation will not keep away from it.
kx_SpawnPoint* SpawnPointsCreator::SpawnAndReturnRandomPoint() {
    for (int attempt = 0; attempt < kMaxAttemptsPerPoint; ++attempt) {
        const engine::Vec2 xz = RandomInArea();
        engine::Vec3 ground;
        if (FindGround(engine::Vec3(xz.x, kClusterRayHeight, xz.y), engine::Physics::AllLayers, ground)) {
            return CreatePoint(std::string(kSingleSpawnPointName), ground, Team::All);
        }
    }
    engine::Log::Warning(kSingleSpawnPointGaveUpLog);
    return nullptr;
}

bool SpawnPointsCreator::IsPointOnNavMesh(const engine::Vec3& point) const {
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(point, hit, maxDistance, engine::NavAreas::AllAreas)) return false;
    return (hit.position - point).Magnitude() <= maxDistance;
}

bool SpawnPointsCreator::FindGround(const engine::Vec3& start, std::uint32_t mask,
                                    engine::Vec3& ground) const {
    engine::RaycastHit hit;
    // Follows this object's own up axis, so tilting the creator tilts the rays too.
    const engine::Vec3 down = -transform()->up();
    if (!engine::Physics::Raycast(start, down, hit, kRayLength, mask)) return false;
    engine::GameObject* object = hit.gameObject();
    // One hit is examined: an untagged object in the way rejects the draw, and the ray does not go
    // on to ground beneath it. `ground` is written only on success.
    if (!object || !object->CompareTag(ground_tag) || !IsPointOnNavMesh(hit.point)) return false;
    ground = hit.point;
    return true;
}

bool SpawnPointsCreator::FarEnough(const engine::Vec3& candidate) const {
    for (const engine::Vec3& p : clusterPoints_) {
        // clusterPoints_ is filled only in hostage rescue, so elsewhere this loop passes at once.
        // A distance exactly equal to the minimum is accepted.
        if ((p - candidate).Magnitude() < minDistanceFromTeamPoints) return false;
    }
    for (const engine::Vec3& p : allPoints_) {
        if ((p - candidate).Magnitude() < minDistanceBetweenBots) return false;
    }
    return true;
}

engine::Vec2 SpawnPointsCreator::RandomInArea() {
    engine::Random& random = world().random();
    const float x = random.Range(xPointsRange.x, xPointsRange.y);
    const float z = random.Range(zPointsRange.x, zPointsRange.y);
    return engine::Vec2(x, z);
}

// The inner block ends the batch before the return, so the caller gets a point that has already
// woken with its team and position.
kx_SpawnPoint* SpawnPointsCreator::CreatePoint(const std::string& name, const engine::Vec3& position,
                                               Team team) {
    engine::World& w = world();
    kx_SpawnPoint* point = nullptr;
    {
        // The team is set before the point wakes and registers.
        engine::World::BuildBatch batch(w);
        engine::GameObject* object = w.CreateGameObject(name);
        object->transform()->SetPosition(position);
        point = object->AddComponent<kx_SpawnPoint>();
        point->team = team;
    }
    return point;
}
