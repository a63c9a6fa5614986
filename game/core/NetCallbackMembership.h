// NetCallbackMembership: whether a behaviour sits in its world client's callback lists.
#pragma once

#include "engine/World.h"
#include "net/NetworkClient.h"

namespace Zarn::Internal {

// The client keeps plain pointers to its targets. A behaviour that joins at wake (callbacks may fire
// before it is enabled) must leave on disable and also on a destroy that never saw it enabled;
// joining twice would deliver every callback twice.
class NetCallbackMembership {
public:
    template <class T>
    void Join(T* target, net::NetworkClient& client) {
        if (joined_) return;
        client.AddCallbackTarget(target);
        joined_ = true;
    }
    // The client may already be gone when the world is torn down.
    template <class T>
    void Leave(T* target, engine::World& world) {
        if (!joined_) return;
        if (net::NetworkClient* client = world.FindService<net::NetworkClient>())
            client->RemoveCallbackTarget(target);
        joined_ = false;
    }
    bool Joined() const { return joined_; }

private:
    bool joined_ = false;
};

}  // namespace Zarn::Internal
