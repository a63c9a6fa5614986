// kx_KillFeedUIBase: the contract of the HUD list that draws the kill feed's entries.
#pragma once

#include "engine/Component.h"
#include "game/core/SceneInstance.h"
#include "game/match/kx_KillFeedBase.h"

class kx_KillFeedUIBase : public engine::Behaviour {
public:
    // The kill feed list of the current world's scene (inactive included), kept until it is destroyed.
    static kx_KillFeedUIBase* Instance() { return Zarn::Internal::SceneInstance<kx_KillFeedUIBase>(); }

    // Draws one entry on top of the list.
    virtual void SetKillFeed(const KillFeedEntry& entry) = 0;
};
