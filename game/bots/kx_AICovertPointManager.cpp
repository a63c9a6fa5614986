// kx_AICovertPointManager: the per-world cover registry, nearest and radius queries and the usage check.
#include "game/bots/kx_AICovertPointManager.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/bots/kx_AICoverPoint.h"
#include "game/core/SceneInstance.h"

namespace {
// Held per world and reached without a manager instance, so Register works for covers whether or
// not the scene has a manager.
struct CoverRegistry {
    std::vector<engine::Ref<kx_AICoverPoint>> covers;
};
// Handed to Nearest as its limit, so a forced search takes no notice of MaxDistance.
constexpr float kForcedSearchStart = 100000.0f;

kx_AICoverPoint* PickRandom(const std::vector<kx_AICoverPoint*>& covers) {
    if (covers.empty()) return nullptr;
    // The index is used unchecked, which relies on Range leaving out its upper bound: three covers
    // give 0, 1 or 2.
    const int index = engine::World::Require().random().Range(0, static_cast<int>(covers.size()));
    return covers[static_cast<std::size_t>(index)];
}
}  // namespace

kx_AICovertPointManager* kx_AICovertPointManager::Instance() {
    return Zarn::Internal::SceneInstance<kx_AICovertPointManager>();
}

std::vector<kx_AICoverPoint*> kx_AICovertPointManager::AllCovers() {
    std::vector<kx_AICoverPoint*> out;
    for (const auto& cover : engine::PerWorld<CoverRegistry>::Get().covers) {
        // Skips references whose cover is gone and covers already being destroyed, so callers can
        // use the pointers without a null test.
        if (kx_AICoverPoint* point = cover.Get(); point && !point->IsBeingDestroyed()) out.push_back(point);
    }
    return out;
}

void kx_AICovertPointManager::Register(kx_AICoverPoint* cover) {
    if (!cover) return;
    auto& covers = engine::PerWorld<CoverRegistry>::Get().covers;
    // Dead references go first, so the list does not grow with covers that were destroyed; the
    // search below then keeps a second registration from adding a duplicate.
    std::erase_if(covers, [](const engine::Ref<kx_AICoverPoint>& c) { return !c; });
    if (std::find(covers.begin(), covers.end(), cover) == covers.end()) covers.emplace_back(cover);
}

void kx_AICovertPointManager::OnDestroy() {
    engine::PerWorld<CoverRegistry>::Get().covers.clear();
}

kx_AICoverPoint* kx_AICovertPointManager::Nearest(engine::Transform* origin, float limit,
                                                  const kx_AICoverPointBase* excluded) {
    if (!origin) return nullptr;
    const engine::Vec3 from = origin->position();
    kx_AICoverPoint* best = nullptr;
    // The limit doubles as the first distance to beat, and the comparison is strict. With a limit
    // of 50 and covers at 60, 30 and 30, the first one at 30 wins.
    float bestDistance = limit;
    for (kx_AICoverPoint* cover : AllCovers()) {
        if (cover == excluded) continue;
        const float distance = engine::Vec3::Distance(from, cover->Position());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = cover;
        }
    }
    return best;
}

kx_AICoverPoint* kx_AICovertPointManager::GetCloseCover(engine::Transform* origin) {
    if (AllCovers().empty()) {
        engine::Log::Warning(kNoCoverPointsLog);
        return nullptr;
    }
    // The busy test comes after the search, so a busy nearest cover leads to one of its own
    // neighbours and not to the second nearest cover in the scene.
    return CheckCoverUsage(Nearest(origin, MaxDistance, nullptr));
}

kx_AICoverPoint* kx_AICovertPointManager::GetCloseCover(engine::Transform* origin,
                                                        kx_AICoverPointBase* excluded) {
    return CheckCoverUsage(Nearest(origin, MaxDistance, excluded));
}

kx_AICoverPoint* kx_AICovertPointManager::GetCloseCoverForced(engine::Transform* origin) {
    if (AllCovers().empty()) {
        engine::Log::Warning(kNoCoverPointsLog);
        return nullptr;
    }
    return CheckCoverUsage(Nearest(origin, kForcedSearchStart, nullptr));
}

kx_AICoverPoint* kx_AICovertPointManager::GetCoverOnRadius(engine::Transform* origin, float radius) {
    const std::vector<kx_AICoverPoint*> all = AllCovers();
    if (all.empty()) {
        engine::Log::Warning(kNoCoverPointsLog);
        return nullptr;
    }
    if (!origin) return PickRandom(all);
    const engine::Vec3 from = origin->position();
    std::vector<kx_AICoverPoint*> inRange;
    for (kx_AICoverPoint* cover : all) {
        if (engine::Vec3::Distance(from, cover->Position()) <= radius) inRange.push_back(cover);
    }
    // An empty inRange falls back to the whole list, which is known to hold something here, so
    // PickRandom has a cover to answer.
    return PickRandom(inRange.empty() ? all : inRange);
}

kx_AICoverPoint* kx_AICovertPointManager::CheckCoverUsage(kx_AICoverPoint* cover) {
    if (!cover) return nullptr;
    if (!cover->IsAvailable(UsageTime)) {
        // Neighbours are tried before onlyAllowOneBotPerCover is looked at. With neighbours that
        // are all busy, a random one is answered even when that flag is set.
        if (cover->HasNeighbords()) {
            kx_AICoverPoint* neighbour = cover->TryGetAvailableNeighbord(UsageTime);
            if (!neighbour) {
                const auto& list = cover->NeighbordPoints;
                const int index = world().random().Range(0, static_cast<int>(list.size()));
                neighbour = list[static_cast<std::size_t>(index)].Get();
            }
            cover = neighbour;
        } else if (onlyAllowOneBotPerCover) {
            cover = nullptr;
        }
    }
    // Also catches a randomly picked neighbour whose reference no longer resolves.
    if (!cover) return nullptr;
    // Starts the busy period of the cover being handed out, which may be a neighbour of the one
    // passed in.
    cover->lastUseTime = engine::Time::time();
    return cover;
}
