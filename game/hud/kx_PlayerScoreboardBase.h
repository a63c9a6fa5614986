// kx_PlayerScoreboardBase: the contract of the match scoreboard that the HUD hub and the match flow call.
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_PlayerScoreboardBase : public Zarn::Internal::kx_Behaviour {
public:
    // The scoreboard of the current world's scene (inactive included), kept until it is destroyed.
    static kx_PlayerScoreboardBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_PlayerScoreboardBase>();
    }

    // While set, no call shows the tables; setting it hides them first.
    bool BlockScoreboards() const { return blockScoreboards_; }
    void SetBlockScoreboards(bool block) {
        if (block) SetActive(false, false);
        blockScoreboards_ = block;
    }

    virtual void ForceUpdateAll() = 0;
    virtual void SetActive(bool active, bool showJoinButtons) = 0;
    virtual void SetActiveByTeamMode(bool showJoinButtons) = 0;
    virtual void SetActiveByGameState(bool active) = 0;
    virtual void SetActiveJoinButtons(bool active) = 0;
    virtual void ResetJoinButtons() = 0;

private:
    bool blockScoreboards_ = false;
};
