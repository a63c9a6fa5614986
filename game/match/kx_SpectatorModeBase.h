// kx_SpectatorModeBase: the contract of the spectator mode that other subsystems ask and switch.
#pragma once

#include "engine/World.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"
#include "game/core/kx_GameData.h"

class kx_SpectatorModeBase : public Zarn::Internal::kx_Behaviour {
public:
    // The spectator mode of the current world's scene (inactive included), kept until it is destroyed.
    static kx_SpectatorModeBase* Instance() { return Zarn::Internal::SceneInstance<kx_SpectatorModeBase>(); }

    // Set by the waiting room for a player who enters the match as a spectator, cleared there when
    // the player joins a team; kept across scenes (the match scene's spectator mode reads and clears it).
    static bool EnterAsSpectator() { return engine::PerWorld<Statics>::Get().enterAsSpectator; }
    static void SetEnterAsSpectator(bool on) { engine::PerWorld<Statics>::Get().enterAsSpectator = on; }

    // Whether the scene's spectator mode is on; false without one.
    static bool IsSpectating() {
        const kx_SpectatorModeBase* spectator = Instance();
        return spectator && spectator->isActive();
    }

    virtual bool isActive() const { return isActive_; }
    virtual void SetisActive(bool active) { isActive_ = active; }
    virtual void SetActiveSpectatorMode(bool active) = 0;
    virtual void SetActiveUI(bool active) = 0;
    // False only while spectating when leaving the spectator mode means leaving the match.
    virtual bool CanSelectTeam() const {
        if (!isActive()) return true;
        const kx_GameData* data = kx_GameData::Instance();
        return !data || data->onLeaveSpectatorMode == LeaveSpectatorModeAction::AllowSelectTeam;
    }

private:
    struct Statics {
        bool enterAsSpectator = false;
    };
    bool isActive_ = false;
};
