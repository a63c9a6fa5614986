// UI driver: path look-up, player-like clicks and typing through the pointer rules, and canvas snapshots.
#include "engine/ui/UiDriver.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchJoystick.h"

namespace engine::ui {

namespace {

// Drives a UI the way a player would, addressing objects by slash-separated names, and reports
// what a canvas shows as JSON. Actions look the object up, check that a pointer at its centre
// would reach it, and then either send pointer events or set the control's value. A refused action
// logs a warning with its reason and returns false. One simulated pointer, held in pointer_ and
// down_, is shared by the pointer calls, so a press lasts until PointerUp or the next press. Empty
// path parts are skipped, so "/a//b/" means "a/b".
std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) parts.push_back(part);
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return parts;
}

// Tries each child with the right name and backs out if the rest of the path is missing below it.
// With two siblings called "Panel", "Panel/Ok" is found even if only the second has an "Ok".
// Objects being destroyed are passed over.
GameObject* Descend(GameObject* go, const std::vector<std::string_view>& parts, std::size_t i) {
    if (i == parts.size()) return go;
    for (Transform* c : go->transform()->Children()) {
        GameObject* child = c->gameObject();
        if (child->IsBeingDestroyed() || child->name() != parts[i]) continue;
        if (GameObject* found = Descend(child, parts, i + 1)) return found;
    }
    return nullptr;
}

bool Within(const GameObject* a, const GameObject* b) {
    return a->transform()->IsChildOf(b->transform());
}

// Appending (rather than "#" + text) keeps g++ 12's false -Wrestrict report away.
std::string ColorText(const Color& c) {
    std::string s(1, '#');
    s.append(ToHtmlRGBA(c));
    return s;
}

// The order decides the answer when an object carries several components: controls are tested
// before Graphic, so a button with an image on the same object reads "Button" and not the image's
// type.
const char* TypeOf(const GameObject* go) {
    if (go->GetComponent<Dropdown>()) return "Dropdown";
    if (go->GetComponent<InputField>()) return "InputField";
    if (go->GetComponent<Slider>()) return "Slider";
    if (go->GetComponent<Scrollbar>()) return "Scrollbar";
    if (go->GetComponent<Toggle>()) return "Toggle";
    if (go->GetComponent<Button>()) return "Button";
    if (go->GetComponent<ScrollRect>()) return "ScrollRect";
    if (go->GetComponent<TouchJoystick>()) return "TouchJoystick";
    if (auto* g = go->GetComponent<Graphic>()) return g->TypeName();
    if (go->GetComponent<Canvas>()) return "Canvas";
    if (go->GetComponent<RectTransform>()) return "RectTransform";
    return "GameObject";
}

float Round4(float v) {
    // Four decimals keep float noise out of snapshots: 0.123456 becomes 0.1235.
    return std::round(v * 10000.0f) / 10000.0f;
}

}  // namespace

GameObject* UiDriver::TryFind(std::string_view path) const {
    const auto parts = Split(path);
    if (parts.empty()) return nullptr;
    for (const auto& go : world_.Objects()) {
        // A path starts at an object without a parent. Several roots may share a name, so the
        // search goes on until one of them holds the whole path.
        if (!go || go->IsBeingDestroyed() || go->transform()->parent() || go->name() != parts[0]) continue;
        if (GameObject* found = Descend(go.get(), parts, 1)) return found;
    }
    return nullptr;
}

GameObject* UiDriver::Find(std::string_view path) const {
    GameObject* go = TryFind(path);
    if (!go) Log::Warning(Str("UiDriver: no object at '", path, "'."));
    return go;
}

// Builds the path from the object up to its root. Siblings with equal names get equal paths, so
// looking the result up again can return a different object.
std::string UiDriver::PathOf(const GameObject* go) {
    if (!go) return {};
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

Visibility UiDriver::VisibilityOf(std::string_view path) const {
    return QueryVisibility(Find(path));
}

std::string UiDriver::TextOf(std::string_view path) const {
    GameObject* go = Find(path);
    if (!go) return {};
    // Input fields and drop-downs answer with their own content before the general search, which
    // would take the first Text found among the children.
    if (auto* f = go->GetComponent<InputField>()) return f->text();
    if (auto* d = go->GetComponent<Dropdown>()) {
        // The caption is what is on display; the selected option's text stands in when no caption
        // is set.
        if (d->captionText()) return d->captionText()->displayedText();
        return d->options().empty() ? std::string() : d->options()[static_cast<std::size_t>(d->value())].text;
    }
    if (auto* t = go->GetComponentInChildren<Text>(true)) return t->displayedText();
    return {};
}

// Checks in the order inactive, no rect, nothing hit, covered, so the warning names the first
// obstacle. hit is written only once the raycast finds something, and callers use it only after a
// true result.
bool UiDriver::CheckReachable(GameObject* target, const char* action, GameObject*& hit) const {
    const std::string path = PathOf(target);
    if (!target->activeInHierarchy()) {
        Log::Warning(Str("UiDriver: ", action, " '", path, "': the object is inactive."));
        return false;
    }
    auto* r = target->GetComponent<RectTransform>();
    if (!r) {
        Log::Warning(Str("UiDriver: ", action, " '", path, "': the object has no rect transform."));
        return false;
    }
    const auto hits = world_.Service<EventSystem>().RaycastAll(r->ScreenCenter());
    if (hits.empty()) {
        Log::Warning(
            Str("UiDriver: ", action, " '", path,
                "': nothing there takes pointers (no raycaster, no raycast target, or a group that lets "
                "pointers through)."));
        return false;
    }
    hit = hits.front().gameObject.Get();
    // Either direction counts as reaching the target: the hit may be a label inside the button
    // asked for, or the button around the label asked for.
    if (!Within(hit, target) && !Within(target, hit)) {
        Log::Warning(Str("UiDriver: ", action, " '", path, "': covered by '", PathOf(hit), "'."));
        return false;
    }
    return true;
}

bool UiDriver::Click(std::string_view path) {
    GameObject* go = Find(path);
    if (!go) return false;
    World::Scope scope(world_);
    GameObject* hit = nullptr;
    if (!CheckReachable(go, "click", hit)) return false;
    // The search starts from the object hit, not the one named, because that is where a real click
    // would arrive. Controls that react to the press alone are accepted as a second choice.
    GameObject* handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (!handler) handler = ExecuteEvents::GetEventHandler<IPointerDownHandler>(hit);
    bool takes = handler != nullptr;
    if (takes) {
        if (auto* s = handler->GetComponent<Selectable>(); s && !s->IsInteractable()) {
            // The press below is still sent, as it would be for a player tapping a disabled
            // control; only the result becomes false.
            Log::Warning(Str("UiDriver: click '", path, "': '", PathOf(handler), "' is not interactable."));
            takes = false;
        }
    } else {
        Log::Warning(Str("UiDriver: click '", path, "': nothing there handles a click."));
    }
    // takes was settled before this point because the click may run callbacks that change or
    // remove the handler. The rect transform exists, as CheckReachable has tested for it.
    PointerDownAt(go->GetComponent<RectTransform>()->ScreenCenter());
    PointerUp();
    return takes;
}

bool UiDriver::PointerDown(std::string_view path) {
    GameObject* go = Find(path);
    if (!go) return false;
    World::Scope scope(world_);
    GameObject* hit = nullptr;
    if (!CheckReachable(go, "press", hit)) return false;
    return PointerDownAt(go->GetComponent<RectTransform>()->ScreenCenter());
}

bool UiDriver::PointerDownAt(const Vec2& screen) {
    World::Scope scope(world_);
    // A press still held is released first, so the object under it gets its release before
    // pointer_ is overwritten.
    if (down_) PointerUp();
    // A fresh event carries nothing over from the previous press, such as its drag state or its
    // target.
    pointer_ = PointerEventData{};
    pointer_.pointerId = kPointerId;
    pointer_.position = screen;
    // The raycast has to come first, since Press takes the object it finds.
    pointer::Raycast(pointer_);
    pointer::Press(pointer_, pointer_.pointerCurrentRaycast.gameObject.Get(), world_.time().unscaledTime);
    down_ = true;
    // True means that something was under the pointer, not that it reacted.
    return pointer_.pointerCurrentRaycast.isValid();
}

void UiDriver::PointerMove(const Vec2& screen) {
    World::Scope scope(world_);
    // The delta must be taken before the position is overwritten: from (10, 10) to (25, 10) it is
    // (15, 0).
    pointer_.delta = screen - pointer_.position;
    pointer_.position = screen;
    pointer::Raycast(pointer_);
    pointer::HandleEnterExit(pointer_, pointer_.pointerCurrentRaycast.gameObject.Get());
    // Without a press, a move only updates what the pointer is over.
    if (down_) pointer::Drag(pointer_, world_.Service<EventSystem>().pixelDragThreshold());
}

void UiDriver::PointerUp() {
    if (!down_) return;
    World::Scope scope(world_);
    // Cast again at the last position, because the objects there may have changed since the press
    // or the last move.
    pointer::Raycast(pointer_);
    pointer::Release(pointer_, pointer_.pointerCurrentRaycast.gameObject.Get());
    // Passing no object ends the hover, as when a finger lifts from the screen.
    pointer::HandleEnterExit(pointer_, nullptr);
    down_ = false;
}

bool UiDriver::Type(std::string_view path, std::string_view text, bool submit) {
    GameObject* go = Find(path);
    if (!go) return false;
    auto* f = go->GetComponent<InputField>();
    if (!f) {
        Log::Warning(Str("UiDriver: type into '", path, "': it is not an input field."));
        return false;
    }
    World::Scope scope(world_);
    // A field that already has the focus is not clicked again. Otherwise the click must succeed,
    // so a covered or non-interactable field gets no text.
    if (!f->isFocused() && !Click(path)) return false;
    // A click that was taken does not prove focus, so it is checked separately.
    if (!f->isFocused()) {
        Log::Warning(Str("UiDriver: type into '", path, "': the field did not take the focus."));
        return false;
    }
    if (f->readOnly()) {
        Log::Warning(Str("UiDriver: type into '", path, "': the field is read-only."));
        return false;
    }
    f->ProcessTyped(text);
    if (submit) f->Submit();
    return true;
}

namespace {
// Finds the control and lets it through only if a player could operate it now: active, enabled,
// interactable and not covered at its centre. Each refusal logs its own reason, so callers just
// return false on null.
template <class T>
T* ReachableControl(UiDriver& d, World& w, std::string_view path, const char* what) {
    GameObject* go = d.Find(path);
    if (!go) return nullptr;
    auto* c = go->GetComponent<T>();
    if (!c) {
        Log::Warning(Str("UiDriver: '", path, "' is not a ", what, "."));
        return nullptr;
    }
    // The object may be active while the component itself is disabled, hence both tests.
    if (!go->activeInHierarchy() || !c->isActiveAndEnabled()) {
        Log::Warning(Str("UiDriver: ", what, " '", path, "' is inactive."));
        return nullptr;
    }
    if (!c->IsInteractable()) {
        Log::Warning(Str("UiDriver: ", what, " '", path, "' is not interactable."));
        return nullptr;
    }
    auto* r = go->template GetComponent<RectTransform>();
    const auto hits = w.Service<EventSystem>().RaycastAll(r->ScreenCenter());
    GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.Get();
    // The same two-way test as in CheckReachable: a hit on a part of the control, or on something
    // that contains it, counts.
    if (!hit ||
        (!hit->transform()->IsChildOf(go->transform()) && !go->transform()->IsChildOf(hit->transform()))) {
        Log::Warning(Str(
            "UiDriver: ", what, " '", path, "' cannot be reached",
            hit ? Str(" (covered by '", UiDriver::PathOf(hit), "')") : std::string(" by a pointer"), "."));
        return nullptr;
    }
    return c;
}
}  // namespace

bool UiDriver::SetSlider(std::string_view path, float value) {
    World::Scope scope(world_);
    auto* s = ReachableControl<Slider>(*this, world_, path, "slider");
    if (!s) return false;
    // The value is set directly and no drag is simulated; the pointer only mattered for the
    // reachability check.
    s->SetValue(value);
    return true;
}

bool UiDriver::SetScrollbar(std::string_view path, float value) {
    World::Scope scope(world_);
    auto* s = ReachableControl<Scrollbar>(*this, world_, path, "scrollbar");
    if (!s) return false;
    s->SetValue(value);
    return true;
}

bool UiDriver::SetToggle(std::string_view path, bool on) {
    World::Scope scope(world_);
    auto* t = ReachableControl<Toggle>(*this, world_, path, "toggle");
    if (!t) return false;
    // Already in the wanted state counts as success without a click, but only after the control
    // has proved reachable.
    if (t->isOn() == on) return true;
    Click(path);
    // The click's own result is not used. What counts is the state afterwards, because a group
    // that forbids switching off turns its last toggle back on.
    if (t->isOn() != on) {
        Log::Warning(
            Str("UiDriver: toggle '", path, "' stayed ", t->isOn() ? "on" : "off", " (its group keeps it)."));
        return false;
    }
    return true;
}

bool UiDriver::SelectDropdown(std::string_view path, int index) {
    World::Scope scope(world_);
    auto* d = ReachableControl<Dropdown>(*this, world_, path, "drop-down");
    if (!d) return false;
    // Valid indices run from 0 to size - 1, so a drop-down without options refuses every index.
    if (index < 0 || index >= static_cast<int>(d->options().size())) {
        Log::Warning(Str("UiDriver: drop-down '", path, "' has no option ", index, "."));
        return false;
    }
    d->SetValue(index);
    // Closes the list in case it was open, as picking an entry would.
    d->Hide();
    return true;
}

bool UiDriver::SelectDropdown(std::string_view path, std::string_view optionText) {
    GameObject* go = Find(path);
    auto* d = go ? go->GetComponent<Dropdown>() : nullptr;
    if (!d) {
        // A missing object was already reported by Find, so only the wrong type is logged here.
        if (go) Log::Warning(Str("UiDriver: '", path, "' is not a drop-down."));
        return false;
    }
    const auto& opts = d->options();
    for (std::size_t i = 0; i < opts.size(); ++i) {
        // The text must match exactly, and the first of several equal options wins. Reachability
        // is checked by the index overload.
        if (opts[i].text == optionText) return SelectDropdown(path, static_cast<int>(i));
    }
    Log::Warning(Str("UiDriver: drop-down '", path, "' has no option '", optionText, "'."));
    return false;
}

void UiDriver::ClickGuiButton(std::string label) {
    // The label is only queued, so the caller gets no word here on whether such a button exists.
    world_.Service<GuiSystem>().QueueClick(std::move(label));
}

namespace {
// Appends one entry for the object and then its children depth first, which makes a flat array
// with parents ahead of their children. Inactive objects are included and marked by "active"; an
// object being destroyed is left out with everything below it.
void SnapshotInto(const GameObject* go, nlohmann::json& out) {
    nlohmann::json e;
    e["path"] = UiDriver::PathOf(go);
    e["type"] = TypeOf(go);
    e["active"] = go->activeInHierarchy();
    const Visibility v = QueryVisibility(go);
    e["visible"] = v.visible;
    e["alpha"] = Round4(v.alpha);
    if (auto* t = go->GetComponent<Text>()) e["text"] = t->displayedText();
    if (auto* g = go->GetComponent<Graphic>()) e["color"] = ColorText(g->drawnColor());
    if (auto* i = go->GetComponent<Image>()) {
        e["fill"] = Round4(i->fillAmount());
        if (!i->spriteName().empty()) e["sprite"] = i->spriteName();
    }
    if (auto* s = go->GetComponent<Selectable>()) e["interactable"] = s->IsInteractable();
    // The first control found supplies "value", whose JSON type follows the control: a number, a
    // boolean, a string, or an array of two numbers for scroll positions and stick directions.
    if (auto* s = go->GetComponent<Slider>())
        e["value"] = s->value();
    else if (auto* b = go->GetComponent<Scrollbar>())
        e["value"] = b->value();
    else if (auto* t = go->GetComponent<Toggle>())
        e["value"] = t->isOn();
    else if (auto* f = go->GetComponent<InputField>()) {
        e["value"] = f->text();
        // Overwrites the text taken from a Text component on the same object, if there was one.
        e["text"] = f->text();
    } else if (auto* d = go->GetComponent<Dropdown>()) {
        e["value"] = d->value();
        nlohmann::json opts = nlohmann::json::array();
        for (const auto& o : d->options()) opts.push_back(o.text);
        e["options"] = opts;
        // An empty option list has no selected entry to read, so "text" is not set from it.
        if (!d->options().empty()) e["text"] = d->options()[static_cast<std::size_t>(d->value())].text;
    } else if (auto* r = go->GetComponent<ScrollRect>()) {
        const Vec2 n = r->normalizedPosition();
        e["value"] = {Round4(n.x), Round4(n.y)};
    } else if (auto* j = go->GetComponent<TouchJoystick>()) {
        const Vec2 d = j->Direction();
        e["value"] = {Round4(d.x), Round4(d.y)};
    }
    // The entry is moved into the array before the recursion, which puts it ahead of its children;
    // e must not be used after this.
    out.push_back(std::move(e));
    for (const Transform* c : go->transform()->Children()) {
        if (!c->gameObject()->IsBeingDestroyed()) SnapshotInto(c->gameObject(), out);
    }
}
}  // namespace

nlohmann::json UiDriver::Snapshot(std::string_view path) const {
    GameObject* go = Find(path);
    // An unknown path gives JSON null, while a known one gives an array with at least the object
    // itself.
    if (!go) return nullptr;
    nlohmann::json out = nlohmann::json::array();
    SnapshotInto(go, out);
    return out;
}

}  // namespace engine::ui
