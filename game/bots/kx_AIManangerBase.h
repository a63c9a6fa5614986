// kx_AIManangerBase: the contract of the bot manager that the match flow and the bots call, and that
// the match flow reads bot counts and statistics from.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

// The name of the record GetBotWithMoreScore gives when there are no bots.
inline constexpr std::string_view kNoBotName = "None";

// The bot-facing operations have do-nothing defaults, so the match flow's stand-ins need not
// implement them.
class kx_AIManangerBase : public kx_NetHelper {
public:
    using ZarnBotProperties = Zarn::Runtime::AI::ZarnBotProperties;

    // The bot manager of the current world's scene (inactive included), kept until it is destroyed.
    static kx_AIManangerBase* Instance() { return Zarn::Internal::SceneInstance<kx_AIManangerBase>(); }

    // The whole statistics list arrived from the master (per world).
    static Multicast<void(const std::vector<ZarnBotProperties>&)>& OnMaterStatsReceived() {
        return engine::PerWorld<Events>::Get().materStatsReceived;
    }
    // One statistics record changed (per world).
    static Multicast<void(const ZarnBotProperties&)>& OnBotStatUpdate() {
        return engine::PerWorld<Events>::Get().botStatUpdate;
    }
    // Raised (per world) after this peer's bot statistics changed: a kill, a death, a record added or
    // removed, the master's full list. Every peer raises it for the changes it applies.
    static Multicast<void()>& BotStatisticsChanged() { return engine::PerWorld<Events>::Get().changed; }

    // Bots are enabled in this room.
    virtual bool BotsActive() const = 0;
    // The bot statistics records this peer holds: one per bot in the match.
    virtual int BotsStatisticsCount() const = 0;
    // The statistics records of bots on that team.
    virtual int BotsInTeam(Team team) const = 0;
    // Starts the manager's own sequence that brings every bot back for a new round; `forcedRespawn`
    // respawns the bots that are still alive too. Only the master acts on it.
    virtual void RespawnAllBots(bool forcedRespawn) = 0;

    // A copy of the statistics records this peer holds, in their order; none until the manager
    // implements it.
    virtual std::vector<ZarnBotProperties> GetBotsStatistics() const { return {}; }
    // The first record with the strictly highest score; the scan starts from 0, so the first record
    // when nobody scored. Without records, one named "None" with nothing counted.
    virtual ZarnBotProperties GetBotWithMoreScore() const {
        const std::vector<ZarnBotProperties> records = GetBotsStatistics();
        if (records.empty()) {
            ZarnBotProperties none;
            none.Name = std::string(kNoBotName);
            return none;
        }
        std::size_t best = 0;
        int bestScore = 0;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (records[i].Score > bestScore) {
                bestScore = records[i].Score;
                best = i;
            }
        }
        return records[best];
    }
    // A copy of the record of that name, or none.
    std::optional<ZarnBotProperties> FindBotStatistics(std::string_view name) const {
        for (ZarnBotProperties& record : GetBotsStatistics()) {
            if (record.Name == name) return record;
        }
        return std::nullopt;
    }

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

protected:
    static void RaiseBotStatisticsChanged() { BotStatisticsChanged().Raise(); }

private:
    struct Events {
        Multicast<void(const std::vector<ZarnBotProperties>&)> materStatsReceived;
        Multicast<void(const ZarnBotProperties&)> botStatUpdate;
        Multicast<void()> changed;
    };
};
