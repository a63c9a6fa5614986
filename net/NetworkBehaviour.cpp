// NetworkBehaviour and CallbackBehaviour: cached view lookup and callback registration.
#include "net/NetworkBehaviour.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "net/NetworkClient.h"

namespace net {

// Finds and caches a behaviour's network view, and keeps callback behaviours registered with their
// world's client while they are enabled.
NetworkView* NetworkBehaviour::NetView() const {
    if (!view_) view_ = GetComponentInParent<NetworkView>(true);
    return view_.Get();
}

bool NetworkBehaviour::IsMine() const {
    NetworkView* v = NetView();
    return v && v->IsMine();
}

NetworkClient& NetworkBehaviour::Network() const {
    return world().Service<NetworkClient>();
}

void CallbackBehaviour::OnEnable() {
    Network().AddCallbackTarget(this);
}

void CallbackBehaviour::OnDisable() {
    // Looked up with a null check, so disabling in a world without a client does nothing.
    if (NetworkClient* c = world().FindService<NetworkClient>()) c->RemoveCallbackTarget(this);
}

}  // namespace net
