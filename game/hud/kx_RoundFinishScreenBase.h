// kx_RoundFinishScreenBase: the contract of the round finish banner that the modes and the match timer call.
#pragma once

#include <string>

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

class kx_RoundFinishScreenBase : public engine::Behaviour {
public:
    // The banner of the current world's scene (inactive included), kept until it is destroyed.
    static kx_RoundFinishScreenBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_RoundFinishScreenBase>();
    }

    virtual void Show(const std::string& winner) = 0;
    virtual void Hide() = 0;
    virtual void SetCountdown(int seconds) = 0;
};
