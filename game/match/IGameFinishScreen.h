// IGameFinishScreen: the contract of the match results screen, and the scene look-up the match timer uses.
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

class IGameFinishScreen {
public:
    virtual ~IGameFinishScreen() = default;
    // Computes and prints the local player's figures of the match.
    virtual void CollectData() = 0;
    virtual void Show() = 0;
};

// The component side of the results screen, so that the timer can find it in the scene.
class kx_GameFinishBase : public kx_NetHelper, public IGameFinishScreen {
public:
    static kx_GameFinishBase* Instance() { return Zarn::Internal::SceneInstance<kx_GameFinishBase>(); }
};
