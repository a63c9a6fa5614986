// kx_AICovertPointManager: the scene's registry of cover points and the cover choices bots ask for.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "game/bots/kx_AICoverPoint.h"
#include "game/bots/kx_AICoverPointBase.h"

namespace engine {
class Transform;
}

inline constexpr std::string_view kNoCoverPointsLog =
    "There is no Cover Points for bots in this scene, bots behave will be limited.";

// Bots are spread over the covers: a cover handed out within the last UsageTime seconds is busy, and a
// busy cover is swapped for a free neighbour (or refused when it has none and only one bot may use a
// cover). Distances are measured between world positions, so covers and bots may sit under parents.
class kx_AICovertPointManager : public kx_AICovertPointManagerBase {
public:
    // Editor data.
    float MaxDistance = 50.0f;
    float UsageTime = 10.0f;
    float maxNeighbordDistance = 25.0f;  // read by editor tooling only
    bool onlyAllowOneBotPerCover = true;
    bool ShowGizmos = true;

    // The manager of the current world's scene, found on first use; null when there is none.
    static kx_AICovertPointManager* Instance();
    // Every cover point of the current world that registered and still exists.
    static std::vector<kx_AICoverPoint*> AllCovers();
    static void Register(kx_AICoverPoint* cover);

    void OnDestroy() override;

    // The nearest cover nearer than MaxDistance, through the usage check.
    kx_AICoverPoint* GetCloseCover(engine::Transform* origin) override;
    // The same, never answering `excluded`; an empty registry answers null without a warning.
    kx_AICoverPoint* GetCloseCover(engine::Transform* origin, kx_AICoverPointBase* excluded) override;
    // The nearest cover at any distance, through the usage check.
    kx_AICoverPoint* GetCloseCoverForced(engine::Transform* origin) override;
    // A random cover at or within `radius`, else a random cover of the whole scene; no usage check.
    kx_AICoverPoint* GetCoverOnRadius(engine::Transform* origin, float radius) override;
    // The cover itself when free, else a free neighbour, a random neighbour, itself or nothing; the
    // answer is marked as used now.
    kx_AICoverPoint* CheckCoverUsage(kx_AICoverPoint* cover);

private:
    kx_AICoverPoint* Nearest(engine::Transform* origin, float limit, const kx_AICoverPointBase* excluded);
};
