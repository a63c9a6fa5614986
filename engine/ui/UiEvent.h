// UI events: the callback lists of controls, with runtime listeners and calls authored in content.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine::ui {

// The argument an authored call carries (or none).
using BindingArg = std::variant<std::monostate, int, float, std::string, bool>;
enum class ArgKind { None = 0, Int = 1, Float = 2, String = 3, Bool = 4 };
inline ArgKind KindOf(const BindingArg& a) {
    return static_cast<ArgKind>(a.index());
}
const char* ArgKindName(ArgKind k);

template <class T>
constexpr ArgKind ArgKindOf() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<U, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<U, std::string>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<U, bool>)
        return ArgKind::Bool;
    else
        return ArgKind::None;
}

// A call authored in content, resolved once when the content is applied (see Bindings.h): a
// handler of a component, with a fixed argument, or with the event's own value when `dynamic`.
struct PersistentCall {
    Ref<Component> target;
    std::string className;
    std::string method;
    BindingArg argument;
    bool dynamic = false;
    std::function<void(Component*, const BindingArg&)> invoke;
};

class UIEventBase {
public:
    virtual ~UIEventBase() = default;
    // The kind of value the event passes (None for events without one or with a non-bindable one).
    virtual ArgKind valueKind() const = 0;

    void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    void RemoveAllPersistentCalls() { persistent_.clear(); }

protected:
    // Calls whose target is gone are skipped.
    void InvokePersistent(const BindingArg& value) const {
        const auto calls = persistent_;
        for (const auto& c : calls) {
            Component* t = c.target.Get();
            if (!t || !c.invoke) continue;
            c.invoke(t, c.dynamic ? value : c.argument);
        }
    }
    std::vector<PersistentCall> persistent_;
};

// Authored calls run first, then runtime listeners in the order they were added. Listeners added
// or removed while the event runs take effect from its next invocation.
template <class... Args>
class UIEvent final : public UIEventBase {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener l) {
        listeners_.push_back({nextId_, std::move(l)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Runtime listeners only; authored calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        BindingArg value;
        if constexpr (sizeof...(Args) == 1) {
            if constexpr (ArgKindOf<Args...>() != ArgKind::None) value = (args, ...);
        }
        InvokePersistent(value);
        const auto listeners = listeners_;
        for (const auto& e : listeners) {
            if (e.fn) e.fn(args...);
        }
    }

    ArgKind valueKind() const override {
        if constexpr (sizeof...(Args) == 1) {
            return ArgKindOf<Args...>();
        } else {
            return ArgKind::None;
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace engine::ui
