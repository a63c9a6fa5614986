// Input modules and the shared pointer rules: enter/exit, press, release, click, drag, scroll, submit.
#include "engine/ui/InputModule.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/input/Input.h"

namespace engine::ui {

namespace pointer {

namespace {
// Turns mouse, touch and virtual pointer state into events on UI objects. Each module fills a
// PointerEventData, raycasts, then handles press and release, hovering and dragging in that order,
// since every step reads the raycast result and what earlier steps left in the data. That data is
// kept per pointer id between frames, which is how a release finds its press. The selected object
// gets its update event before any pointer work.
GameObject* ParentOf(GameObject* go) {
    Transform* p = go->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// Finds the nearest object that is an ancestor of both, counting a and b themselves. Returns null
// when either is null or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = ParentOf(x)) {
        for (GameObject* y = b; y; y = ParentOf(y)) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

void RemoveHovered(PointerEventData& e, GameObject* go) {
    // Empty references are swept out along the way.
    std::erase_if(e.hovered, [go](const Ref<GameObject>& r) { return !r || r.Get() == go; });
}
}  // namespace

// Only the objects between the old and new target and their common ancestor hear of a move: going
// from Panel/A to Panel/B exits A and enters B, while Panel gets nothing. A null target exits
// everything hovered.
void HandleEnterExit(PointerEventData& e, GameObject* over) {
    if (!over || !e.pointerEnter) {
        // Iterates over a copy, so a handler that changes the hovered list can't break the loop.
        auto hovered = e.hovered;
        for (auto& h : hovered) {
            if (h)
                ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), e, &IPointerExitHandler::OnPointerExit);
        }
        e.hovered.clear();
        e.pointerEnter.Reset();
        if (!over) return;
    }
    if (e.pointerEnter.Get() == over) return;
    GameObject* common = CommonRoot(e.pointerEnter.Get(), over);
    for (GameObject* t = e.pointerEnter.Get(); t && t != common; t = ParentOf(t)) {
        ExecuteEvents::Execute<IPointerExitHandler>(t, e, &IPointerExitHandler::OnPointerExit);
        RemoveHovered(e, t);
    }
    // Updated before the enter handlers run, so they already see the new target.
    e.pointerEnter.Reset(over);
    for (GameObject* t = over; t && t != common; t = ParentOf(t)) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t, e, &IPointerEnterHandler::OnPointerEnter);
        e.hovered.emplace_back(t);
    }
}

void Press(PointerEventData& e, GameObject* over, double now) {
    e.eligibleForClick = true;
    e.delta = Vec2::Zero();
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;

    // A press on something that does not take the selection clears it.
    EventSystem& es = EventSystem::Current();
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != es.currentSelectedGameObject()) {
        es.SetSelectedGameObject(nullptr);
    }
    // Objects under the pointer are entered before they receive the pointer-down.
    if (e.pointerEnter.Get() != over) HandleEnterExit(e, over);

    GameObject* pressed =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, e, &IPointerDownHandler::OnPointerDown);
    // With no pointer-down handler, the click handler counts as pressed. Otherwise an object that
    // handles only clicks could never match in Release.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Measured from press to press, on the object that was last released: presses at 10.0 and 10.2
    // seconds count 1 and 2, and one at 10.6 starts again at 1.
    if (pressed && pressed == e.lastPress.Get() && now - e.clickTime < 0.3) {
        ++e.clickCount;
    } else {
        e.clickCount = 1;
    }
    e.clickTime = now;
    e.pointerPress.Reset(pressed);
    e.rawPointerPress.Reset(over);
    // Only a candidate so far. It is told at once, but the drag begins in Drag, after enough
    // movement.
    e.pointerDrag.Reset(ExecuteEvents::GetEventHandler<IDragHandler>(over));
    if (GameObject* d = e.pointerDrag.Get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            d, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

// Ends a press: pointer-up, then a click or a drop, then end-drag. The press and drag fields are
// cleared only after the handlers that may need them.
void Release(PointerEventData& e, GameObject* over) {
    GameObject* pressed = e.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, e, &IPointerUpHandler::OnPointerUp);
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to be over the pressed object's own click handler. If the dragged
    // object is also the pressed one it stays eligible, and releasing over it clicks instead of
    // dropping.
    if (pressed && pressed == upHandler && e.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, e, &IPointerClickHandler::OnPointerClick);
    } else if (e.pointerDrag && e.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, e, &IDropHandler::OnDrop);
    }
    e.eligibleForClick = false;
    // Remembered for the click count of the next press.
    e.lastPress.Reset(pressed);
    e.pointerPress.Reset();
    e.rawPointerPress.Reset();
    // Comes after the drop, so the drop target still finds the drag in progress. The reference is
    // read again because a handler may have changed it.
    if (GameObject* d = e.pointerDrag.Get(); d && e.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(d, e, &IEndDragHandler::OnEndDrag);
    }
    e.dragging = false;
    e.pointerDrag.Reset();
    if (over != e.pointerEnter.Get()) HandleEnterExit(e, over);
}

void Drag(PointerEventData& e, int threshold) {
    GameObject* d = e.pointerDrag.Get();
    if (!d || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        const float t = static_cast<float>(threshold);
        // Compares squares to avoid a root: with threshold 10, a move of (6, 8) gives 100 >= 100
        // and starts the drag.
        if (!e.useDragThreshold || (e.pressPosition - e.position).SqrMagnitude() >= t * t) {
            ExecuteEvents::Execute<IBeginDragHandler>(d, e, &IBeginDragHandler::OnBeginDrag);
            e.dragging = true;
        }
    }
    if (!e.dragging) return;
    // A drag taken by another object, such as a scrolling parent of a button, releases the pressed
    // one and cancels its click.
    if (e.pointerPress.Get() != d) {
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.Get(), e, &IPointerUpHandler::OnPointerUp);
        e.eligibleForClick = false;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    // Read again, since the handlers above may have cleared it.
    if (GameObject* dd = e.pointerDrag.Get())
        ExecuteEvents::Execute<IDragHandler>(dd, e, &IDragHandler::OnDrag);
}

void Raycast(PointerEventData& e) {
    auto hits = EventSystem::Current().RaycastAll(e.position);
    // Takes the first hit, so it relies on the order of RaycastAll. With no hits, an empty result
    // replaces the one from the last frame.
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
}

}  // namespace pointer

void BaseInputModule::OnEnable() {
    world().Service<EventSystem>().AddModule(this);
}

void BaseInputModule::OnDisable() {
    world().Service<EventSystem>().RemoveModule(this);
}

EventSystem& BaseInputModule::eventSystem() const {
    return world().Service<EventSystem>();
}

// The entry stays until it is removed, carrying press, hover and drag state across frames. Without
// create, an unknown id gives null.
PointerEventData* PointerInputModule::GetPointerData(int id, bool create) {
    auto it = pointers_.find(id);
    if (it != pointers_.end()) return &it->second;
    if (!create) return nullptr;
    PointerEventData& e = pointers_[id];
    e.pointerId = id;
    return &e;
}

bool PointerInputModule::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // Reflects the last processed hover, not a new raycast.
    return it != pointers_.end() && it->second.pointerEnter;
}

void PointerInputModule::ProcessMove(PointerEventData& e) {
    pointer::HandleEnterExit(e, e.pointerCurrentRaycast.gameObject.Get());
}

void PointerInputModule::ProcessDrag(PointerEventData& e) {
    pointer::Drag(e, eventSystem().pixelDragThreshold());
}

void PointerInputModule::ProcessPress(PointerEventData& e, bool pressed, bool released) {
    GameObject* over = e.pointerCurrentRaycast.gameObject.Get();
    // Press goes before release, so a tap that starts and ends in one frame still clicks.
    if (pressed) pointer::Press(e, over, world().time().unscaledTime);
    if (released) pointer::Release(e, over);
}

void PointerInputModule::DeselectIfSelectionChanged(GameObject* over) {
    EventSystem& es = eventSystem();
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != es.currentSelectedGameObject()) {
        es.SetSelectedGameObject(nullptr);
    }
}

bool PointerInputModule::SendUpdateEventToSelectedObject() {
    GameObject* sel = eventSystem().currentSelectedGameObject();
    if (!sel) return false;
    BaseEventData e;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(sel, e, &IUpdateSelectedHandler::OnUpdateSelected);
    // True when the selected object used the event, which a focused input field does.
    return e.used;
}

void StandaloneInputModule::Process() {
    // An object that used its update event gets no submit or cancel this frame, so Escape in a
    // focused field is not handled twice.
    if (!SendUpdateEventToSelectedObject()) SendSubmitAndCancel();
    // Touches take precedence: the mouse is not processed while there is one.
    if (Input::touchCount() > 0) {
        ProcessTouches();
    } else if (Input::mousePresent()) {
        ProcessMouse();
    }
}

void StandaloneInputModule::SendSubmitAndCancel() {
    GameObject* sel = eventSystem().currentSelectedGameObject();
    if (!sel) return;
    InputSystem& in = Input::System();
    BaseEventData e;
    // The axis is looked up first, so a name that is not set up is skipped. An empty name turns
    // the action off.
    if (!submit_.empty() && in.HasAxis(submit_) && in.GetButtonDown(submit_)) {
        ExecuteEvents::Execute<ISubmitHandler>(sel, e, &ISubmitHandler::OnSubmit);
    }
    // The submit handler may have moved or cleared the selection, so cancel goes to whatever is
    // selected now.
    sel = eventSystem().currentSelectedGameObject();
    if (sel && !cancel_.empty() && in.HasAxis(cancel_) && in.GetButtonDown(cancel_)) {
        ExecuteEvents::Execute<ICancelHandler>(sel, e, &ICancelHandler::OnCancel);
    }
}

void StandaloneInputModule::ProcessTouches() {
    const auto touches = Input::touches();
    for (const Touch& t : touches) {
        const bool pressed = t.phase == TouchPhase::Began;
        const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        PointerEventData* e = GetPointerData(t.fingerId, true);
        e->position = t.position;
        e->delta = pressed ? Vec2::Zero() : t.deltaPosition;
        e->scrollDelta = Vec2::Zero();
        e->button = InputButton::Left;
        pointer::Raycast(*e);
        ProcessPress(*e, pressed, released);
        if (released) {
            // A lifted finger hovers over nothing, so everything it entered is exited. Its data is
            // then removed, e must not be used afterwards, and a later touch with the same id
            // starts from new data.
            pointer::HandleEnterExit(*e, nullptr);
            RemovePointerData(t.fingerId);
        } else {
            ProcessMove(*e);
            ProcessDrag(*e);
        }
    }
}

void StandaloneInputModule::ProcessMouse() {
    PointerEventData* e = GetPointerData(kMouseLeftId, true);
    const Vec2 pos = Input::mousePosition();
    // Must come before the position is overwritten: from x 100 to 130 the delta is 30.
    e->delta = pos - e->position;
    e->position = pos;
    e->scrollDelta = Input::mouseScrollDelta();
    e->button = InputButton::Left;
    // Has to precede the steps below, which take their target from its result.
    pointer::Raycast(*e);
    ProcessPress(*e, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    ProcessMove(*e);
    ProcessDrag(*e);
    if (e->IsScrolling()) {
        // The scroll starts at the object under the pointer and may be taken by a parent.
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(e->pointerCurrentRaycast.gameObject.Get(), *e,
                                                        &IScrollHandler::OnScroll);
    }
}

void VirtualPointerModule::Process() {
    // The result is ignored because this module sends no submit or cancel events.
    SendUpdateEventToSelectedObject();
    PointerEventData* e = GetPointerData(kPointerId, true);
    e->delta = position_ - e->position;
    e->position = position_;
    e->scrollDelta = Vec2::Zero();
    e->button = InputButton::Left;
    pointer::Raycast(*e);
    // The submit key plays the left button: key down presses at the virtual position and key up
    // releases there.
    ProcessPress(*e, Input::GetKeyDown(submitKey_), Input::GetKeyUp(submitKey_));
    ProcessMove(*e);
    ProcessDrag(*e);
}

}  // namespace engine::ui
