// Content bindings: a per-class registry of bindable UI handlers and the loader of authored UI calls.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class World;
}

namespace engine::ui {

// One world's table of the handlers that content may name: per class name, the methods a UI event
// may call, each taking nothing or one int, float, string or bool. A class registers its handlers
// once per world (usually at start-up):
//
//     registry.Register<kx_LobbyUI>("kx_LobbyUI").Add("Home", &kx_LobbyUI::Home)
//                                                  .Add("ChangeWindow", &kx_LobbyUI::ChangeWindow);
class HandlerRegistry {
public:
    struct Handler {
        ArgKind kind = ArgKind::None;
        std::function<void(Component*, const BindingArg&)> call;
    };

    template <class T>
    class ClassBinder {
    public:
        ClassBinder(HandlerRegistry& r, std::string cls) : r_(r), cls_(std::move(cls)) {}
        ClassBinder& Add(std::string name, void (T::*fn)()) {
            return Put(std::move(name), ArgKind::None, [fn](T* t, const BindingArg&) { (t->*fn)(); });
        }
        ClassBinder& Add(std::string name, void (T::*fn)(int)) {
            return Put(std::move(name), ArgKind::Int,
                       [fn](T* t, const BindingArg& a) { (t->*fn)(std::get<int>(a)); });
        }
        ClassBinder& Add(std::string name, void (T::*fn)(float)) {
            return Put(std::move(name), ArgKind::Float,
                       [fn](T* t, const BindingArg& a) { (t->*fn)(std::get<float>(a)); });
        }
        ClassBinder& Add(std::string name, void (T::*fn)(bool)) {
            return Put(std::move(name), ArgKind::Bool,
                       [fn](T* t, const BindingArg& a) { (t->*fn)(std::get<bool>(a)); });
        }
        ClassBinder& Add(std::string name, void (T::*fn)(const std::string&)) {
            return Put(std::move(name), ArgKind::String,
                       [fn](T* t, const BindingArg& a) { (t->*fn)(std::get<std::string>(a)); });
        }
        ClassBinder& Add(std::string name, void (T::*fn)(std::string)) {
            return Put(std::move(name), ArgKind::String,
                       [fn](T* t, const BindingArg& a) { (t->*fn)(std::get<std::string>(a)); });
        }
        // A handler that is not a plain member function (a lambda over the component).
        ClassBinder& AddCall(std::string name, ArgKind kind, std::function<void(T*, const BindingArg&)> fn) {
            return Put(std::move(name), kind, std::move(fn));
        }

    private:
        ClassBinder& Put(std::string name, ArgKind kind, std::function<void(T*, const BindingArg&)> fn) {
            r_.AddHandler(cls_, std::move(name), kind,
                          [fn = std::move(fn)](Component* c, const BindingArg& a) {
                              if (auto* t = dynamic_cast<T*>(c)) fn(t, a);
                          });
            return *this;
        }
        HandlerRegistry& r_;
        std::string cls_;
    };

    template <class T>
    ClassBinder<T> Register(std::string className) {
        static_assert(std::is_base_of_v<Component, T>, "bindable handlers belong to components");
        finders_[className] = [](GameObject* go) -> Component* {
            return go ? go->GetComponent<T>() : nullptr;
        };
        classes_[className];
        return ClassBinder<T>(*this, std::move(className));
    }

    bool HasClass(std::string_view cls) const { return classes_.find(cls) != classes_.end(); }
    const Handler* Find(std::string_view cls, std::string_view method) const;
    Component* FindComponent(GameObject* go, std::string_view cls) const;

    // Resolves one authored call on `target` (an object) to a persistent call; false with one
    // warning naming the problem (`where` says which binding it was).
    bool Resolve(GameObject* target, std::string_view cls, std::string_view method, const BindingArg& arg,
                 bool hasArg, ArgKind eventKind, const std::string& where, PersistentCall& out) const;

private:
    void AddHandler(const std::string& cls, std::string name, ArgKind kind,
                    std::function<void(Component*, const BindingArg&)> call);

    std::map<std::string, std::map<std::string, Handler, std::less<>>, std::less<>> classes_;
    std::map<std::string, std::function<Component*(GameObject*)>, std::less<>> finders_;
};

// Applies authored UI calls to the world's objects:
//
//     {"bindings": [{"source": "Lobby/Menu/PlayButton", "event": "onClick",
//                    "calls": [{"target": "Lobby/Controller", "component": "kx_Lobby", "method":
//                    "AutoMatch"},
//                              {"target": "Lobby/UI", "component": "kx_LobbyUI", "method": "ChangeWindow",
//                               "string": "room list"}]}]}
//
// Events: "onClick" (buttons), "onValueChanged" (toggle: bool, slider and scrollbar: float,
// drop-down: int, input field: string), "onEndEdit" and "onSubmit" (input fields). A call's argument
// is given by one of the keys "int", "float", "string" or "bool"; a call without one passes the
// event's own value when the method takes that kind (and nothing when it takes nothing). Every
// call that does not fit (unknown source, event, class, component, method, or a wrong argument) is
// skipped with one warning; the rest are bound. Returns the number of calls bound.
int ApplyUiBindings(World& world, const nlohmann::json& doc);
// The same for a content file by name (see Resources); 0 with a warning when it is missing.
int LoadUiBindings(World& world, std::string_view contentName);

// The event of that name on the object's controls, with the kind of value it passes.
UIEventBase* FindUiEvent(GameObject* go, std::string_view eventName);

}  // namespace engine::ui
