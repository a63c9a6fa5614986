// kx_Behaviour: the base of the game's behaviours whose per-frame hooks the update dispatcher calls.
#pragma once

#include <cstdint>
#include <type_traits>

#include "game/core/kx_NetHelper.h"

namespace engine {
class Transform;
}

namespace Zarn::Internal {

// Which managed hooks a class overrides; one dispatcher list per bit.
enum ManagedHookBits : std::uint8_t {
    kManagedUpdate = 1,
    kManagedFixedUpdate = 2,
    kManagedSlowUpdate = 4,
    kManagedLateUpdate = 8,
};

class kx_Behaviour;

// A hook counts as overridden when the most derived declaration visible in T is not kx_Behaviour's.
// Overrides must be public so that this test can see them.
template <class T>
constexpr std::uint8_t ManagedHookMaskOf();

// A behaviour derived from kx_Behaviour overrides any of OnUpdate, OnFixedUpdate, OnLateUpdate and
// OnSlowUpdate; the dispatcher (kx_UpdateManager) calls only the hooks its class overrides, in
// registration order. The class is seen at AddComponent<T>, which is the only way a component comes
// into being, so the override mask is recorded for every instance with nothing to declare.
//
// Registration happens when the behaviour wakes or is enabled, and is undone when it is disabled or
// destroyed. A derived class that overrides Awake, OnEnable, OnDisable or OnDestroy must call the
// kx_Behaviour version, first or last as it needs.
class kx_Behaviour : public kx_NetHelper {
public:
    void OnDisable() override;
    virtual void OnSlowUpdate() {}
    void OnEnable() override;
    void Awake() override;
    void OnDestroy() override;
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnUpdate() {}

    // The transform of this behaviour's object, read once and kept.
    engine::Transform* CachedTransform();

    // True while the behaviour counts as registered, even when no dispatcher existed to add it to.
    bool isRegisteredForUpdates() const { return isRegisteredForUpdates_; }
    std::uint8_t ManagedHooks() const { return managedHooks_; }

    // Called by engine::GameObject::AddComponent with the concrete class, before any hook runs.
    template <class U>
    static void OnAddComponent(U& component) {
        component.managedHooks_ = ManagedHookMaskOf<U>();
    }

private:
    void Register();
    void Unregister();

    bool isRegisteredForUpdates_ = false;
    engine::Transform* cachedTransform_ = nullptr;  // the object's own transform lives as long as we do
    std::uint8_t managedHooks_ = 0;
};

template <class T>
constexpr std::uint8_t ManagedHookMaskOf() {
    static_assert(std::is_base_of_v<kx_Behaviour, T>);
    using Hook = void (kx_Behaviour::*)();
    std::uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnUpdate), Hook>) m |= kManagedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnFixedUpdate), Hook>) m |= kManagedFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnSlowUpdate), Hook>) m |= kManagedSlowUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnLateUpdate), Hook>) m |= kManagedLateUpdate;
    return m;
}

}  // namespace Zarn::Internal
