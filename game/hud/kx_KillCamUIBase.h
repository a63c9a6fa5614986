// kx_KillCamUIBase: the contract of the kill cam's panel (killer, weapon, respawn countdown).
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"
#include "game/match/kx_KillCamBase.h"

class kx_KillCamUIBase : public Zarn::Internal::kx_Behaviour {
public:
    // The panel of the current world's scene (inactive included), kept until it is destroyed.
    static kx_KillCamUIBase* Instance() { return Zarn::Internal::SceneInstance<kx_KillCamUIBase>(); }

    virtual void Show(const KillCamInfo& info) = 0;
    virtual void Hide() = 0;
};
