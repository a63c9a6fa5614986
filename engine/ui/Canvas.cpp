// Canvas and canvas group: hierarchy queries, screen projection and the combined group state.
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Canvas::Awake() {
    RequireRect(gameObject());
}

void Canvas::OnEnable() {
    UiSystem::Of(world()).canvases().Add(this);
    if (auto* r = rectTransform()) r->SyncTree();
}

void Canvas::OnDisable() {
    UiSystem::Of(world()).canvases().Remove(this);
}

void Canvas::SetRenderMode(RenderMode m) {
    renderMode_ = m;
    if (auto* r = rectTransform()) r->SyncTree();
}

void Canvas::SetScaleFactor(float f) {
    if (!(f > 0) || !std::isfinite(f)) {
        Log::Warning(Str("Canvas '", Name(), "': scale factor ", f, " refused (must be positive)."));
        return;
    }
    scaleFactor_ = f;
    if (auto* r = rectTransform()) r->SyncTree();
}

Vec2 Canvas::WorldToScreen(const Vec3& world) const {
    const Canvas* root = rootCanvas();
    if (root && root->projects()) return root->projector_(world);
    return {world.x, world.y};
}

Canvas* Canvas::parentCanvas() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponentInParent<Canvas>(true) : nullptr;
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return const_cast<Canvas*>(c);
}

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting_) {
        Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c->sortingOrder_;
}

bool Canvas::EnabledInHierarchy() const {
    for (const Canvas* c = this; c; c = c->parentCanvas()) {
        if (!c->isActiveAndEnabled()) return false;
    }
    return true;
}

RectTransform* Canvas::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

void CanvasGroup::SetAlpha(float a) {
    alpha_ = std::isfinite(a) ? Mathf::Clamp01(a) : alpha_;
}

GroupState CombinedGroups(const GameObject* go) {
    GroupState s;
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha();
            s.interactable = s.interactable && g->interactable();
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts();
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) break;
    }
    return s;
}

}  // namespace engine::ui
