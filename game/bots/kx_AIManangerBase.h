// kx_AIManangerBase: the contract of the bot manager that the match flow and the bots call.
#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"
#include "game/bots/ZarnBotProperties.h"
#include "game/core/GameEnums.h"
#include "game/core/Multicast.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

namespace engine {
class Transform;
}
class kx_AIShooter;

// The bot-facing operations have do-nothing defaults, so the match flow's stand-ins need not
// implement them.
class kx_AIManangerBase : public kx_NetHelper {
public:
    // The bot manager of the current world's scene (inactive included), kept until it is destroyed.
    static kx_AIManangerBase* Instance() { return Zarn::Internal::SceneInstance<kx_AIManangerBase>(); }

    // The whole statistics list arrived from the master (per world).
    static Multicast<void(const std::vector<Zarn::Runtime::AI::ZarnBotProperties>&)>& OnMaterStatsReceived() {
        return engine::PerWorld<Events>::Get().materStatsReceived;
    }
    // One statistics record changed (per world).
    static Multicast<void(const Zarn::Runtime::AI::ZarnBotProperties&)>& OnBotStatUpdate() {
        return engine::PerWorld<Events>::Get().botStatUpdate;
    }

    // Bots are enabled in this room.
    virtual bool BotsActive() const = 0;
    // The bot statistics records this peer holds: one per bot in the match.
    virtual int BotsStatisticsCount() const = 0;
    // The statistics records of bots on that team.
    virtual int BotsInTeam(Team team) const = 0;
    // Starts the manager's own sequence that brings every bot back for a new round; `forcedRespawn`
    // respawns the bots that are still alive too. Only the master acts on it.
    virtual void RespawnAllBots(bool forcedRespawn) = 0;

    // Frames between two look-point updates of a bot.
    virtual int UpdateBotsLookAtEach() const { return 50; }
    // Clears `targets` and fills it with the aim targets of every enemy of `bot`.
    virtual void GetTargetsFor(kx_AIShooter* /*bot*/, std::vector<engine::Ref<engine::Transform>>& targets) {
        targets.clear();
    }
    // Kill and death reporting of the bot health.
    virtual void SetBotKill(const std::string& /*name*/) {}
    virtual void SetBotDeath(const std::string& /*name*/) {}
    // Master only: the bot left the driven bots and waits for its respawn. `killer` may be null.
    virtual void OnBotDeath(kx_AIShooter* /*bot*/, kx_AIShooter* /*killer*/) {}
    // This peer's statistics record of the bot.
    virtual void SetBotGameState(kx_AIShooter* /*bot*/, Zarn::Runtime::AI::BotGameState /*state*/) {}
    virtual void UpdateBotView(kx_AIShooter* /*bot*/, int /*viewId*/) {}

private:
    struct Events {
        Multicast<void(const std::vector<Zarn::Runtime::AI::ZarnBotProperties>&)> materStatsReceived;
        Multicast<void(const Zarn::Runtime::AI::ZarnBotProperties&)> botStatUpdate;
    };
};
