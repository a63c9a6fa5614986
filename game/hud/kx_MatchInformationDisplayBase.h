// kx_MatchInformationDisplayBase: the contract of the title card shown once the local player first spawns.
#pragma once

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

class kx_MatchInformationDisplayBase : public engine::Behaviour {
public:
    // The display of the current world's scene (inactive included), kept until it is destroyed.
    static kx_MatchInformationDisplayBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_MatchInformationDisplayBase>();
    }

    virtual void DisplayInfo() = 0;
};
