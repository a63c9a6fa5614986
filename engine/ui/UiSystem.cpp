// UI system: the per-frame UI pass (screen-driven canvases, layouts, state colours, fades, scroll reports).
#include "engine/ui/UiSystem.h"

#include "engine/Application.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

UiSystem::UiSystem(World& world) : world_(world) {
    // The handler captures this, so it must not outlive the system; the destructor removes it by
    // the stored id.
    phaseHandler_ = world.AddPhaseHandler(
        FramePhase::Render, [this] { Update(); }, 50);
}

UiSystem::~UiSystem() {
    world_.RemovePhaseHandler(phaseHandler_);
}

UiSystem& UiSystem::Of(World& world) {
    return world.Service<UiSystem>();
}

void UiSystem::AddFade(Graphic* g) {
    fades_.Add(g);
}
void UiSystem::RemoveFade(Graphic* g) {
    fades_.Remove(g);
}

namespace {
// Counts ancestors: a root gives 0, and TimeText in "HUD/Top/TimeText" gives 2.
int Depth(const Behaviour* b) {
    int d = 0;
    for (const Transform* t = b->transform()->parent(); t; t = t->parent()) ++d;
    return d;
}
}  // namespace

void UiSystem::RebuildLayouts() {
    struct Item {
        int depth;
        int order;
        Behaviour* b;
    };
    std::vector<Item> items;
    for (Behaviour* b : layouts_.Live()) {
        if (!b->isActiveAndEnabled()) continue;
        // At one object the fitter sizes the rect before its group lays out the children.
        items.push_back({Depth(b), dynamic_cast<ContentSizeFitter*>(b) ? 0 : 1, b});
    }
    // A parent has to size its children before they lay out their own. A fitter and a group on one
    // object at depth 2 sort as (2, 0) and (2, 1), ahead of a group at depth 3. Equal items keep
    // their registration order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Item& it : items) {
        if (auto* f = dynamic_cast<ContentSizeFitter*>(it.b))
            f->SetLayout();
        else if (auto* g = dynamic_cast<LayoutGroup*>(it.b))
            g->SetLayout();
    }
}

void UiSystem::Update() {
    const auto& app = world_.application();
    // The stored size starts at -1 x -1, so the first pass with a real screen size syncs the root
    // canvases too. This comes before the layouts so that they work from the new sizes.
    if (app.screenWidth != screenWidth_ || app.screenHeight != screenHeight_) {
        screenWidth_ = app.screenWidth;
        screenHeight_ = app.screenHeight;
        for (Canvas* c : canvases_.Live()) {
            if (c->isRootCanvas()) {
                if (RectTransform* r = c->rectTransform()) r->SyncTree();
            }
        }
    }
    RebuildLayouts();
    for (Selectable* s : selectables_.Live()) s->UpdateState(false);
    const float unscaled = world_.time().unscaledDeltaTime;
    const float scaled = world_.time().deltaTime;
    for (Graphic* g : fades_.Live()) {
        // StepFade gets both clocks, and a false result ends the fade. Removing it here does not
        // disturb the loop, which walks a copy.
        if (!g->StepFade(unscaled, scaled)) fades_.Remove(g);
    }
    // Scroll rects come last, so they see the positions left by this frame's layouts.
    for (ScrollRect* s : scrollRects_.Live()) {
        if (s->isActiveAndEnabled()) s->UpdateScroll();
    }
}

}  // namespace engine::ui
