// kx_Behaviour: registration with the update dispatcher across the lifecycle, and the cached transform.
#include "game/core/kx_Behaviour.h"

#include "engine/Transform.h"
#include "game/core/kx_UpdateManager.h"

namespace Zarn::Internal {

void kx_Behaviour::Register() {
    if (isRegisteredForUpdates_) return;
    kx_UpdateManager::AddItem(this);
    // Set even when no dispatcher took it: a behaviour created before the dispatcher stays without
    // hooks until it is disabled and enabled again.
    isRegisteredForUpdates_ = true;
}

void kx_Behaviour::Unregister() {
    if (!isRegisteredForUpdates_) return;
    kx_UpdateManager::RemoveSpecificItem(this);
    isRegisteredForUpdates_ = false;
}

void kx_Behaviour::Awake() {
    Register();
}
void kx_Behaviour::OnEnable() {
    Register();
}
void kx_Behaviour::OnDisable() {
    Unregister();
}
void kx_Behaviour::OnDestroy() {
    Unregister();
}

engine::Transform* kx_Behaviour::CachedTransform() {
    if (!cachedTransform_) cachedTransform_ = transform();
    return cachedTransform_;
}

}  // namespace Zarn::Internal
