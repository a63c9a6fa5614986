// Content bindings: resolving authored UI calls against the per-class handler registry.
#include "engine/ui/Bindings.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/JsonAsset.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDriver.h"

namespace engine::ui {

void HandlerRegistry::AddHandler(const std::string& cls, std::string name, ArgKind kind,
                                 std::function<void(Component*, const BindingArg&)> call) {
    classes_[cls][std::move(name)] = Handler{kind, std::move(call)};
}

const HandlerRegistry::Handler* HandlerRegistry::Find(std::string_view cls, std::string_view method) const {
    auto c = classes_.find(cls);
    if (c == classes_.end()) return nullptr;
    auto m = c->second.find(method);
    return m == c->second.end() ? nullptr : &m->second;
}

Component* HandlerRegistry::FindComponent(GameObject* go, std::string_view cls) const {
    auto f = finders_.find(cls);
    return f == finders_.end() ? nullptr : f->second(go);
}

bool HandlerRegistry::Resolve(GameObject* target, std::string_view cls, std::string_view method,
                              const BindingArg& arg, bool hasArg, ArgKind eventKind, const std::string& where,
                              PersistentCall& out) const {
    if (!HasClass(cls)) {
        Log::Warning(Str(where, ": class '", cls, "' has no registered UI handlers."));
        return false;
    }
    const Handler* h = Find(cls, method);
    if (!h) {
        Log::Warning(Str(where, ": '", cls, "' has no UI handler '", method, "'."));
        return false;
    }
    Component* c = FindComponent(target, cls);
    if (!c) {
        Log::Warning(Str(where, ": '", UiDriver::PathOf(target), "' has no component '", cls, "'."));
        return false;
    }
    BindingArg a = arg;
    bool dynamic = false;
    if (hasArg) {
        const ArgKind k = KindOf(arg);
        if (k == ArgKind::Int && h->kind == ArgKind::Float) {
            a = static_cast<float>(std::get<int>(arg));
        } else if (k != h->kind) {
            Log::Warning(Str(where, ": '", cls, ".", method, "' takes ", ArgKindName(h->kind),
                             ", the content gives ", ArgKindName(k), "."));
            return false;
        }
    } else if (h->kind != ArgKind::None) {
        if (h->kind != eventKind) {
            Log::Warning(
                Str(where, ": '", cls, ".", method, "' needs a ", ArgKindName(h->kind), " argument."));
            return false;
        }
        dynamic = true;
    }
    out.target.Reset(c);
    out.className = std::string(cls);
    out.method = std::string(method);
    out.argument = a;
    out.dynamic = dynamic;
    out.invoke = h->call;
    return true;
}

UIEventBase* FindUiEvent(GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    if (name == "onClick") {
        if (auto* b = go->GetComponent<Button>()) return &b->onClick;
        return nullptr;
    }
    if (auto* f = go->GetComponent<InputField>()) {
        if (name == "onValueChanged") return &f->onValueChanged;
        if (name == "onEndEdit") return &f->onEndEdit;
        if (name == "onSubmit") return &f->onSubmit;
        return nullptr;
    }
    if (name != "onValueChanged") return nullptr;
    if (auto* t = go->GetComponent<Toggle>()) return &t->onValueChanged;
    if (auto* s = go->GetComponent<Slider>()) return &s->onValueChanged;
    if (auto* s = go->GetComponent<Scrollbar>()) return &s->onValueChanged;
    if (auto* d = go->GetComponent<Dropdown>()) return &d->onValueChanged;
    if (auto* r = go->GetComponent<ScrollRect>()) return &r->onValueChanged;
    return nullptr;
}

namespace {

bool ReadString(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty()) return false;
    out = it->get<std::string>();
    return true;
}

// The authored argument: at most one of "int", "float", "string", "bool", of the matching JSON type.
bool ReadArg(const nlohmann::json& call, BindingArg& arg, bool& has, std::string& error) {
    has = false;
    int count = 0;
    for (const char* k : {"int", "float", "string", "bool"}) count += call.contains(k) ? 1 : 0;
    if (count > 1) {
        error = "gives more than one argument";
        return false;
    }
    if (auto it = call.find("int"); it != call.end()) {
        if (!it->is_number_integer() || it->get<long long>() < INT32_MIN ||
            it->get<long long>() > INT32_MAX) {
            error = "\"int\" is not a 32-bit integer";
            return false;
        }
        arg = static_cast<int>(it->get<long long>());
    } else if (auto it2 = call.find("float"); it2 != call.end()) {
        if (!it2->is_number() || !std::isfinite(it2->get<double>())) {
            error = "\"float\" is not a finite number";
            return false;
        }
        arg = it2->get<float>();
    } else if (auto it3 = call.find("string"); it3 != call.end()) {
        if (!it3->is_string()) {
            error = "\"string\" is not a string";
            return false;
        }
        arg = it3->get<std::string>();
    } else if (auto it4 = call.find("bool"); it4 != call.end()) {
        if (!it4->is_boolean()) {
            error = "\"bool\" is not true or false";
            return false;
        }
        arg = it4->get<bool>();
    } else {
        return true;
    }
    has = true;
    return true;
}

}  // namespace

int ApplyUiBindings(World& world, const nlohmann::json& doc) {
    World::Scope scope(world);
    if (!doc.is_object() || !doc.contains("bindings") || !doc["bindings"].is_array()) {
        Log::Warning("UI bindings need an object with a \"bindings\" array.");
        return 0;
    }
    const HandlerRegistry& registry = world.Service<HandlerRegistry>();
    UiDriver finder(world);
    int bound = 0;
    const auto& list = doc["bindings"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& b = list[i];
        const std::string where = Str("UI binding ", i);
        std::string source, event;
        if (!b.is_object() || !ReadString(b, "source", source) || !ReadString(b, "event", event) ||
            !b.contains("calls") || !b["calls"].is_array()) {
            Log::Warning(Str(where, ": needs \"source\", \"event\" and a \"calls\" array."));
            continue;
        }
        GameObject* src = finder.TryFind(source);
        if (!src) {
            Log::Warning(Str(where, ": source '", source, "' was not found."));
            continue;
        }
        UIEventBase* ev = FindUiEvent(src, event);
        if (!ev) {
            Log::Warning(Str(where, ": '", source, "' has no event '", event, "'."));
            continue;
        }
        const auto& calls = b["calls"];
        for (std::size_t j = 0; j < calls.size(); ++j) {
            const auto& c = calls[j];
            const std::string cw = Str(where, " call ", j, " (", source, ".", event, ")");
            std::string target, cls, method;
            if (!c.is_object() || !ReadString(c, "target", target) || !ReadString(c, "component", cls) ||
                !ReadString(c, "method", method)) {
                Log::Warning(Str(cw, ": needs \"target\", \"component\" and \"method\"."));
                continue;
            }
            GameObject* t = finder.TryFind(target);
            if (!t) {
                Log::Warning(Str(cw, ": target '", target, "' was not found."));
                continue;
            }
            BindingArg arg;
            bool hasArg = false;
            std::string error;
            if (!ReadArg(c, arg, hasArg, error)) {
                Log::Warning(Str(cw, ": ", error, "."));
                continue;
            }
            PersistentCall pc;
            if (!registry.Resolve(t, cls, method, arg, hasArg, ev->valueKind(), cw, pc)) continue;
            ev->AddPersistentCall(std::move(pc));
            ++bound;
        }
    }
    return bound;
}

int LoadUiBindings(World& world, std::string_view contentName) {
    World::Scope scope(world);
    auto asset = world.resources().Load<JsonAsset>(contentName);
    if (!asset) return 0;
    return ApplyUiBindings(world, asset->data);
}

}  // namespace engine::ui
