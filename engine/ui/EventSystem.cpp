// Event system: selection, raycasting over every canvas, and running the active input module each frame.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Runs the UI's per-frame input step for one world and holds its selected object. The constructor
// hooks Update into the input phase; Update lets the live modules refresh, picks one and has it
// process input. RaycastAll merges the hits of the active raycasters into one front-to-back order,
// and selection changes pass through a guard against re-entry.
const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Bool:
            return "bool";
    }
    return "none";
}

EventSystem::EventSystem(World& world) : world_(world) {
    // The input system first: made later, inside a frame, its handler would shift the phase list.
    world.Service<InputSystem>();
    // Right after the input system has read this frame's input (it runs at order -1000).
    phaseHandler_ = world.AddPhaseHandler(
        FramePhase::Input, [this] { Update(); }, 100);
}

EventSystem::~EventSystem() {
    // The handler captured this object, so it must not outlive it.
    world_.RemovePhaseHandler(phaseHandler_);
}

EventSystem& EventSystem::Current() {
    return World::Require().Service<EventSystem>();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        Log::Warning(Str("EventSystem: selecting '", go ? go->name() : std::string("nothing"),
                         "' while a selection is being changed is refused."));
        return;
    }
    // Reselecting the same object sends no events; passing null clears the selection, as Execute
    // ignores a null object.
    if (go == selected_.Get()) return;
    World::Scope scope(world_);
    selecting_ = true;
    BaseEventData e;
    GameObject* old = selected_.Get();
    // The old object is still the current selection during its deselect handler; the new one is in
    // place before its select handler runs.
    ExecuteEvents::Execute<IDeselectHandler>(old, e, &IDeselectHandler::OnDeselect);
    selected_.Reset(go);
    BaseEventData s;
    ExecuteEvents::Execute<ISelectHandler>(go, s, &ISelectHandler::OnSelect);
    selecting_ = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vec2& screen) const {
    std::vector<RaycastResult> hits;
    for (GraphicRaycaster* r : UiSystem::Of(world_).raycasters().Live()) {
        if (r->isActiveAndEnabled()) r->Raycast(screen, hits);
    }
    // Hits with order and depth (0, 5), (30000, 0), (0, 7) come out as (30000, 0), (0, 7), (0, 5).
    // Full ties keep the order in which the raycasters reported them.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder > b.sortingOrder : a.depth > b.depth;
    });
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    BaseInputModule* m = current_.Get();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::AddModule(BaseInputModule* m) {
    if (std::find(modules_.begin(), modules_.end(), m) == modules_.end()) modules_.emplace_back(m);
}

void EventSystem::RemoveModule(BaseInputModule* m) {
    // Also drops entries whose module no longer exists.
    std::erase_if(modules_, [m](const Ref<BaseInputModule>& r) { return r.Get() == m || !r; });
    if (current_.Get() == m) current_.Reset();
}

void EventSystem::Update() {
    // Working from a separate list lets modules register or unregister during their update without
    // upsetting the loop.
    std::vector<BaseInputModule*> live;
    for (auto& r : modules_) {
        if (r && r->isActiveAndEnabled()) live.push_back(r.Get());
    }
    for (BaseInputModule* m : live) m->UpdateModule();
    BaseInputModule* chosen = nullptr;
    // Registration order decides: the first willing module wins. If none is willing, the current
    // module becomes null.
    for (BaseInputModule* m : live) {
        if (m->ShouldActivateModule()) {
            chosen = m;
            break;
        }
    }
    current_.Reset(chosen);
    if (chosen) chosen->Process();
}

}  // namespace engine::ui
