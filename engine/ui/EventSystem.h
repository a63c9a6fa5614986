// Event system: pointer and selection event data, the handler interfaces, event delivery and the selected
// object.
#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {
class World;
}

namespace engine::ui {

class Graphic;
class BaseInputModule;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // of the graphic's canvas
    int depth = 0;         // drawing order within the canvas; higher is on top
    Vec2 screenPosition;
    bool isValid() const { return gameObject.Get() != nullptr; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
};

// One pointer (mouse, finger, the game-pad pointer or the test driver) as the event system tracks
// it across frames. Positions are screen pixels from the bottom-left corner.
struct PointerEventData : BaseEventData {
    int pointerId = -1;
    Vec2 position;
    Vec2 delta;
    Vec2 pressPosition;
    Vec2 scrollDelta;
    InputButton button = InputButton::Left;
    int clickCount = 0;
    double clickTime = -1000;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.SqrMagnitude() > 0; }
    bool IsScrolling() const { return scrollDelta.SqrMagnitude() > 0; }
};

// Handler interfaces. A component receives an event when it implements the interface and is active
// and enabled (a plain component: when its object is active in the hierarchy).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};
class ISubmitHandler {
public:
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& e) = 0;
};
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& e) = 0;
};
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};

namespace ExecuteEvents {

inline bool Receives(Component* c) {
    if (!c || c->IsBeingDestroyed()) return false;
    if (auto* b = dynamic_cast<Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

template <class H>
bool CanHandle(const GameObject* go) {
    if (!go) return false;
    for (auto& c : go->Components()) {
        if (dynamic_cast<H*>(c.get()) && Receives(c.get())) return true;
    }
    return false;
}

// Sends the event to every receiving handler on `go`; true when there was one.
template <class H, class D>
bool Execute(GameObject* go, D& data, void (H::*fn)(D&)) {
    if (!go) return false;
    std::vector<std::pair<Ref<Component>, H*>> targets;
    for (auto& c : go->Components()) {
        if (auto* h = dynamic_cast<H*>(c.get()); h && Receives(c.get())) targets.emplace_back(c.get(), h);
    }
    for (auto& [ref, h] : targets) {
        if (ref && Receives(ref.Get())) (h->*fn)(data);
    }
    return !targets.empty();
}

// The first object from `go` up to the root that would receive H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g;) {
        if (CanHandle<H>(g)) return g;
        Transform* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return nullptr;
}

// Sends the event to the first object from `go` upwards that handles it; returns that object.
template <class H, class D>
GameObject* ExecuteHierarchy(GameObject* go, D& data, void (H::*fn)(D&)) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, data, fn);
    return target;
}

}  // namespace ExecuteEvents

// One world's event system: the selected object, the raycast over every canvas and the input module
// run. Each frame, in FramePhase::Input right after the input state is read, the first active input
// module (a component in the scene, see InputModule.h) turns the input into pointer events. Without
// an input module nothing reaches the UI from the input devices; the test driver still works.
class EventSystem {
public:
    explicit EventSystem(World& world);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Sends deselect to the old object and select to the new one; a call made from inside a select
    // or deselect handler is refused with a warning.
    void SetSelectedGameObject(GameObject* go);
    bool alreadySelecting() const { return selecting_; }

    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // Every raycast-target graphic under the point, top-most first (canvas sorting order, then
    // drawing order). Graphics of disabled canvases, of groups that do not block raycasts, and
    // points outside an enabled mask above them are left out; transparent graphics are hit.
    std::vector<RaycastResult> RaycastAll(const Vec2& screen) const;
    // Whether the pointer (by id) of the current input module is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    BaseInputModule* currentInputModule() const { return current_.Get(); }
    void AddModule(BaseInputModule* m);
    void RemoveModule(BaseInputModule* m);

    // Runs the input module; the world calls it once per frame.
    void Update();

private:
    World& world_;
    int phaseHandler_ = 0;
    Ref<GameObject> selected_;
    bool selecting_ = false;
    int dragThreshold_ = 10;
    std::vector<Ref<BaseInputModule>> modules_;
    Ref<BaseInputModule> current_;
};

}  // namespace engine::ui
