// kx_KillFeedBase: the companion base through which other subsystems reach the match's kill feed.
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"
#include "net/Value.h"

class kx_KillFeedBase : public kx_NetHelper {
public:
    // The kill feed of the current world's scene, found on first use; null when there is none.
    static kx_KillFeedBase* Instance() { return Zarn::Internal::SceneInstance<kx_KillFeedBase>(); }

    // Decodes one received kill feed event (code 106). `senderActor` is the sender as the server
    // stamped it.
    virtual void OnMessageReceive(const net::Table& data, int senderActor) = 0;
};
