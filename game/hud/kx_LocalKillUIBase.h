// kx_LocalKillUIBase: the card that shows one kill of the local player, as the local kill notifier
// drives it.
#pragma once

#include "engine/Component.h"
#include "game/match/kx_KillFeedBase.h"

class kx_LocalKillUIBase : public engine::Behaviour {
public:
    // The reused card of the queue display; it reports LocalDisplayDone to the notifier when it expires.
    virtual void InitIndividual(const KillInfo& info) = 0;
    // One list card; it removes itself when done.
    virtual void InitMultiple(const KillInfo& info, bool headshotLine) = 0;
};
