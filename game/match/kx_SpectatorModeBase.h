// kx_SpectatorModeBase: the contract of the spectator mode that other subsystems ask and switch.
#pragma once

#include "engine/World.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_SpectatorModeBase : public Zarn::Internal::kx_Behaviour {
public:
    // The spectator mode of the current world's scene (inactive included), kept until it is destroyed.
    static kx_SpectatorModeBase* Instance() { return Zarn::Internal::SceneInstance<kx_SpectatorModeBase>(); }

    // Set by the waiting room for a player who enters the match as a spectator; kept across scenes.
    static bool EnterAsSpectator() { return engine::PerWorld<Statics>::Get().enterAsSpectator; }
    static void SetEnterAsSpectator(bool on) { engine::PerWorld<Statics>::Get().enterAsSpectator = on; }

    virtual bool isActive() const { return isActive_; }
    virtual void SetisActive(bool active) { isActive_ = active; }
    virtual void SetActiveSpectatorMode(bool active) = 0;
    virtual void SetActiveUI(bool active) = 0;

private:
    struct Statics {
        bool enterAsSpectator = false;
    };
    bool isActive_ = false;
};
