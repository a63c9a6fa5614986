// kx_SpawnPointManager: registry upkeep, team look-ups, random and sequential choice and their fall-backs.
#include "game/match/kx_SpawnPointManager.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/SceneInstance.h"
#include "game/match/SpawnPointsCreator.h"
#include "game/match/kx_SpawnPoint.h"
#include "game/match/kx_SpawnPointBase.h"

// Chooses where a player of a team spawns. Points enter the registry through AddSpawnPoint; each
// choice first has EnsureRegistry drop dead entries, then filters with PointsForTeam and picks at
// random or in turn. A chosen registry point passes through Give, which records it with its pose,
// so that LastPointGiven and GetPlayerSpawnPosition still have an answer once the registry is used
// up.
kx_SpawnPointManager* kx_SpawnPointManager::Instance() {
    return Zarn::Internal::SceneInstance<kx_SpawnPointManager>();
}

void kx_SpawnPointManager::AddSpawnPoint(kx_SpawnPointBase* point) {
    kx_SpawnPointManager* manager = Instance();
    if (!manager || !point) return;
    auto& registry = manager->registry_;
    // The same point can arrive twice, from its own OnEnable and from the scan in EnsureRegistry.
    // A second entry would double its chance in a random choice and give it two turns in the
    // cycle.
    if (std::find(registry.begin(), registry.end(), point) != registry.end()) return;
    registry.emplace_back(point);
}

kx_SpawnPointBase* kx_SpawnPointManager::GetSpawnPointForTeam(Team team) {
    return GetSpawnPointForTeam(team, spawnMode);
}

kx_SpawnPointBase* kx_SpawnPointManager::GetSpawnPointForTeam(Team team, SpawnMode mode) {
    return mode == SpawnMode::Sequential ? GetSequentialSpawnPoint(team) : GetRandomSpawnPoint(team);
}

kx_SpawnPointBase* kx_SpawnPointManager::GetRandomSpawnPoint(Team team) {
    // The answer can be null here, even after earlier spawns; GetPlayerSpawnPosition then turns to
    // the stored pose.
    if (!EnsureRegistry()) return LastPointGiven();
    const std::vector<kx_SpawnPointBase*> points = PointsForTeam(team);
    // A fall-back point stays registered, unlike the team point taken below, so a team without
    // points may be given the same one repeatedly.
    if (points.empty()) return AnyRegisteredPoint();
    engine::Log::Info(kRandomSpawnPointLog);
    kx_SpawnPointBase* chosen =
        points[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(points.size())))];
    // Each random team point is used once.
    registry_.erase(std::remove(registry_.begin(), registry_.end(), chosen), registry_.end());
    // The next line still reads the point's transform, so this relies on the object outliving the
    // call. Until it is gone, the IsBeingDestroyed tests keep it out of later choices.
    world().Destroy(chosen->gameObject());
    return Give(chosen);
}

kx_SpawnPointBase* kx_SpawnPointManager::GetSequentialSpawnPoint(Team team) {
    if (!EnsureRegistry()) return LastPointGiven();
    const std::vector<kx_SpawnPointBase*> points = PointsForTeam(team);
    if (points.empty()) return AnyRegisteredPoint();
    // Starting from -1, the first choice takes index 0; three points then go 0, 1, 2, 0. The
    // modulo also fits the shared index to a shorter list: after index 2, a team with two points
    // gets (2 + 1) % 2 = 1.
    sequenceIndex_ = (sequenceIndex_ + 1) % static_cast<int>(points.size());
    return Give(points[static_cast<std::size_t>(sequenceIndex_)]);
}

std::vector<kx_SpawnPointBase*> kx_SpawnPointManager::GetListOfPointsForTeam(Team team) {
    if (!EnsureRegistry()) return {};
    return PointsForTeam(team);
}

bool kx_SpawnPointManager::SpawnPointsReady() {
    // A scene without a creator has its points placed by hand: they are ready at once.
    const SpawnPointsCreator* creator = SpawnPointsCreator::Instance();
    return !creator || creator->_spawnStatus == SpawnPointsCreator::SpawnStatus::Done;
}

// Every call makes a real choice: it can use up a random point or advance the sequence, so it must
// not serve as a mere query.
bool kx_SpawnPointManager::GetPlayerSpawnPosition(Team team, engine::Vec3& position, engine::Quat& rotation) {
    if (kx_SpawnPointBase* point = GetSpawnPointForTeam(team)) {
        point->GetSpawnPosition(position, rotation);
        return true;
    }
    if (hasLastGiven_) {
        // The last point was a random one and has been destroyed since; its place is still known.
        position = lastGivenPosition_;
        rotation = lastGivenRotation_;
        return true;
    }
    // The outputs are set on failure too, so a caller that ignores the result still reads defined
    // values.
    position = engine::Vec3::Zero();
    rotation = engine::Quat::Identity();
    engine::Log::Warning(
        engine::Str(kSpawnPointNotFoundLogStart, EnumToString(team), kSpawnPointNotFoundLogEnd));
    return false;
}

kx_SpawnPointBase* kx_SpawnPointManager::GetSingleRandom() {
    SpawnPointsCreator* creator = SpawnPointsCreator::Instance();
    if (!creator) {
        engine::Log::Warning(kNoSpawnPointsCreatorLog);
        return nullptr;
    }
    // The new point does not pass through Give here, so this call does not record it as the last
    // point given.
    return creator->SpawnAndReturnRandomPoint();
}

std::vector<kx_SpawnPointBase*> kx_SpawnPointManager::RegisteredPoints() const {
    std::vector<kx_SpawnPointBase*> out;
    for (const auto& point : registry_) {
        // This const look-up cannot prune the registry, so it skips dead entries itself; it may
        // also be called without EnsureRegistry before it.
        if (point && !point->IsBeingDestroyed() && !point->gameObject()->IsBeingDestroyed())
            out.push_back(point.Get());
    }
    return out;
}

bool kx_SpawnPointManager::EnsureRegistry() {
    // Pruning comes before the emptiness test: a registry holding only destroyed points would
    // otherwise look filled and never trigger the scan.
    registry_.erase(std::remove_if(registry_.begin(), registry_.end(),
                                   [](const engine::Ref<kx_SpawnPointBase>& p) {
                                       return !p || p->IsBeingDestroyed() ||
                                              p->gameObject()->IsBeingDestroyed();
                                   }),
                    registry_.end());
    if (registry_.empty()) {
        // Initialize registers through the static AddSpawnPoint, so the result is tested again
        // below. One live entry is enough to skip this scan.
        for (kx_SpawnPointBase* point : world().FindObjectsOfType<kx_SpawnPointBase>()) point->Initialize();
    }
    if (registry_.empty()) {
        engine::Log::Warning(kNoSpawnPointsInSceneLog);
        return false;
    }
    return true;
}

std::vector<kx_SpawnPointBase*> kx_SpawnPointManager::PointsForTeam(Team team) const {
    if (team == Team::None) team = Team::All;
    std::vector<kx_SpawnPointBase*> out;
    for (kx_SpawnPointBase* point : RegisteredPoints()) {
        // All is compared like any other team: a request for it finds only points marked All, and
        // a registry of Team1 and Team2 points alone leads to the fall-back.
        if (point->team == team) out.push_back(point);
    }
    // A note, not a fault: the caller falls back to any point of the registry.
    if (out.empty())
        engine::Log::Info(engine::Str(kNoSpawnPointsForTeamLog, PlayerPropertyExtensions::GetTeamName(team)));
    return out;
}

kx_SpawnPointBase* kx_SpawnPointManager::AnyRegisteredPoint() {
    const std::vector<kx_SpawnPointBase*> points = RegisteredPoints();
    if (points.empty()) return LastPointGiven();
    return Give(points[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(points.size())))]);
}

kx_SpawnPointBase* kx_SpawnPointManager::LastPointGiven() {
    if (!hasLastGiven_) return nullptr;
    engine::Log::Warning(kSpawnPointsUsedUpLog);
    return lastGiven_.Get();
}

kx_SpawnPointBase* kx_SpawnPointManager::Give(kx_SpawnPointBase* point) {
    lastGiven_.Reset(point);
    hasLastGiven_ = true;
    // This is the pose of the point itself, not a place sampled in its area, so spawns answered
    // from it share one spot. It is copied because it must outlast the point.
    lastGivenPosition_ = point->transform()->position();
    lastGivenRotation_ = point->transform()->rotation();
    return point;
}
