// kx_AIManangerBase: the contract of the bot manager that the match flow reads bot counts and
// statistics from.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/World.h"
#include "game/bots/ZarnBotProperties.h"
#include "game/core/GameEnums.h"
#include "game/core/Multicast.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

// The name of the record GetBotWithMoreScore gives when there are no bots.
inline constexpr std::string_view kNoBotName = "None";

class kx_AIManangerBase : public kx_NetHelper {
public:
    using ZarnBotProperties = Zarn::Runtime::AI::ZarnBotProperties;

    // The bot manager of the current world's scene (inactive included), kept until it is destroyed.
    static kx_AIManangerBase* Instance() { return Zarn::Internal::SceneInstance<kx_AIManangerBase>(); }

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

    // Raised (per world) after this peer's bot statistics changed: a kill, a death, a record added or
    // removed, the master's full list. Every peer raises it for the changes it applies.
    static Multicast<void()>& BotStatisticsChanged() {
        return engine::PerWorld<StatisticsEvents>::Get().changed;
    }

protected:
    static void RaiseBotStatisticsChanged() { BotStatisticsChanged().Raise(); }

private:
    struct StatisticsEvents {
        Multicast<void()> changed;
    };
};
