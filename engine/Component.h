// Components and behaviours: what sits on a game object and the lifecycle hooks the world calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct ControllerColliderHit;
class Coroutine;
class CoroutineHandle;

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    World& world() const;
    const std::string& Name() const override;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    bool IsAwake() const { return awoken_; }
    // Set once Destroy has been asked for; the component still exists until the end of the frame.
    bool IsBeingDestroyed() const { return destroyPending_; }

    // The lifecycle hooks. Overrides must be public: the world decides from the class which of the
    // per-frame hooks a behaviour overrides, so that only those land in the frame lists.
    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool destroyPending_ = false;
};

enum HookBits : std::uint8_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4, kHookOnGUI = 8 };
inline constexpr int kHookListCount = 4;

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }

    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    // Sent to the behaviours of an object whose character mover touched something during a move.
    virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
    // Sent by an animator to the behaviours of its object during the IK pass, once per IK layer.
    virtual void OnAnimatorIK(int /*layerIndex*/) {}
    // The immediate-mode GUI pass, once per frame after the after-frame hooks.
    virtual void OnGUI() {}

    // Timed sequences owned by this behaviour. The first segment runs inside this call. A sequence
    // stops when the behaviour is disabled, its object deactivated, or either destroyed.
    CoroutineHandle StartCoroutine(Coroutine&& routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines();

    // Delayed and repeating calls by name. They keep running while the behaviour is disabled or its
    // object inactive (as the calls are scheduled, not per-frame), and end when it is destroyed.
    void Invoke(std::string_view name, float delaySeconds, std::function<void()> call);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds,
                         std::function<void()> call);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    std::uint8_t HookMask() const { return hooks_; }
    bool HasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
    std::uint8_t hooks_ = 0;
    int listIndex_[kHookListCount] = {-1, -1, -1, -1};
    int coroutines_ = 0;  // running sequences, so stopping them all can skip the scan
};

namespace detail {
template <class T>
constexpr std::uint8_t HookMaskOf() {
    if constexpr (!std::is_base_of_v<Behaviour, T>) {
        return 0;
    } else {
        std::uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            m |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) m |= kHookOnGUI;
        return m;
    }
}
}  // namespace detail

}  // namespace engine
