// Clip event handlers registered by name on an object's behaviours, and the dispatch a clip event takes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/World.h"
#include "engine/anim/AnimationClip.h"

namespace engine {

// The per-world table of clip event handlers. There is no reflection: a behaviour that wants a clip to
// call it registers a handler under the event's function name (usually in Awake). A clip event on an
// animator or clip player calls every handler of that name registered by a behaviour of the same game
// object, in registration order. Handlers are called whether or not their behaviour is enabled (as a
// method call would be), and stop being called once the behaviour is destroyed.
//
// An event with no handler on its object logs one warning per object and function name, then stays
// quiet, so a clip that fires every frame does not flood the log.
class AnimationEventHandlers {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    // Any callable taking (), (int), (const std::string&) or (const AnimationEvent&). An int handler
    // gets the event's int argument and a string handler its string argument (0 / "" when the event
    // carries none).
    template <class F>
    void Add(Behaviour* owner, std::string functionName, F&& handler) {
        using Fn = std::decay_t<F>;
        if constexpr (std::is_invocable_v<Fn&, const AnimationEvent&>) {
            AddHandler(owner, std::move(functionName), Handler(std::forward<F>(handler)));
        } else if constexpr (std::is_invocable_v<Fn&, int>) {
            AddHandler(
                owner, std::move(functionName),
                [h = Fn(std::forward<F>(handler))](const AnimationEvent& e) mutable { h(e.intParameter); });
        } else if constexpr (std::is_invocable_v<Fn&, const std::string&>) {
            AddHandler(owner, std::move(functionName),
                       [h = Fn(std::forward<F>(handler))](const AnimationEvent& e) mutable {
                           h(e.stringParameter);
                       });
        } else {
            static_assert(std::is_invocable_v<Fn&>,
                          "a clip event handler takes (), int, string or AnimationEvent");
            AddHandler(owner, std::move(functionName),
                       [h = Fn(std::forward<F>(handler))](const AnimationEvent&) mutable { h(); });
        }
    }
    void AddHandler(Behaviour* owner, std::string functionName, Handler handler);
    // Removes the owner's handlers of that name (all of them for an empty name).
    void Remove(const Behaviour* owner, std::string_view functionName = {});

    // Calls the handlers of e.functionName on `target`; returns how many ran.
    int Dispatch(GameObject* target, const AnimationEvent& e);
    bool HasHandler(const GameObject* target, std::string_view functionName) const;

private:
    struct Entry {
        std::string name;
        Ref<Behaviour> owner;
        Handler fn;
    };
    struct PerObject {
        Ref<GameObject> object;
        std::vector<Entry> entries;
        std::vector<std::string> warned;
    };
    void Sweep();

    std::unordered_map<std::uint64_t, PerObject> objects_;
    int changesSinceSweep_ = 0;
};

// Shorthand: registers on the owner's world.
template <class F>
void AddAnimationEventHandler(Behaviour* owner, std::string functionName, F&& handler) {
    if (!owner || !owner->gameObject()) return;
    owner->world().Service<AnimationEventHandlers>().Add(owner, std::move(functionName),
                                                         std::forward<F>(handler));
}

}  // namespace engine
