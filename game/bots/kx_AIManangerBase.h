// kx_AIManangerBase: the contract of the bot manager that the match flow reads bot counts from.
#pragma once

#include "game/core/GameEnums.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

class kx_AIManangerBase : public kx_NetHelper {
public:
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
};
