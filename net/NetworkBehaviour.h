// NetworkBehaviour and CallbackBehaviour: behaviour bases that know their view and, for the second,
// receive the client's callbacks while enabled.
#pragma once

#include "engine/Component.h"
#include "net/Callbacks.h"
#include "net/NetworkView.h"

namespace net {

class NetworkClient;

// Caches the view of its object (or the nearest parent's) on first use.
class NetworkBehaviour : public engine::Behaviour {
public:
    NetworkView* NetView() const;
    bool IsMine() const;
    NetworkClient& Network() const;

private:
    mutable engine::Ref<NetworkView> view_;
};

// Registered as callback target of its world's client from OnEnable to OnDisable. A derived class
// that overrides OnEnable or OnDisable calls the base version.
class CallbackBehaviour : public NetworkBehaviour,
                          public ConnectionCallbacks,
                          public MatchmakingCallbacks,
                          public InRoomCallbacks,
                          public EventCallbacks {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace net
