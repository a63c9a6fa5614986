// Graphic raycaster: hit-testing the raycast-target graphics of one canvas against a screen point.
#include "engine/ui/GraphicRaycaster.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Answers which graphics of a canvas lie under a screen point. While enabled, the component is in
// the world's UI system's list of raycasters. A query checks the canvas first, then Walk goes
// depth first through the object tree, parents before children, numbering graphics with one
// counter shared by the whole walk. Hits are appended in that order, each with its number and the
// sorting order of its canvas, which leaves the ranking to the caller.
void GraphicRaycaster::Awake() {
    RequireRect(gameObject());
}

void GraphicRaycaster::OnEnable() {
    UiSystem::Of(world()).raycasters().Add(this);
}

void GraphicRaycaster::OnDisable() {
    UiSystem::Of(world()).raycasters().Remove(this);
}

Canvas* GraphicRaycaster::canvas() const {
    return gameObject()->GetComponent<Canvas>();
}

namespace {

// The climb starts at the parent, so a mask does not clip graphics on its own object. It goes on
// to the root, past the raycaster's canvas, and one enabled mask that misses the point is enough.
bool ClippedByMasks(const GameObject* go, const Vec2& screen) {
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) {
        for (Mask* m : t->gameObject()->GetComponents<Mask>()) {
            if (!m->isActiveAndEnabled()) continue;
            RectTransform* r = m->rectTransform();
            if (r && !r->ContainsScreenPoint(screen)) return true;
        }
    }
    return false;
}

void Walk(const GraphicRaycaster* self, GameObject* go, const Vec2& screen, int& depth,
          std::vector<RaycastResult>& out) {
    if (!go->activeInHierarchy()) return;
    if (go != self->gameObject()) {
        if (auto* own = go->GetComponent<GraphicRaycaster>(); own && own->isActiveAndEnabled()) return;
        if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
    }
    for (Graphic* g : go->GetComponents<Graphic>()) {
        // Counted before any test, so skipped graphics use up a number too: if the first of three
        // is disabled, the others still get 1 and 2.
        const int d = depth++;
        if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
        if (!g->Raycast(screen)) continue;
        if (!CombinedGroups(go).blocksRaycasts) continue;
        if (ClippedByMasks(go, screen)) continue;
        RaycastResult r;
        r.gameObject = go;
        r.graphic = g;
        Canvas* c = g->canvas();
        r.sortingOrder = c ? c->effectiveSortingOrder() : 0;
        r.depth = d;
        r.screenPosition = screen;
        out.push_back(r);
    }
    for (Transform* child : go->transform()->Children()) Walk(self, child->gameObject(), screen, depth, out);
}

}  // namespace

void GraphicRaycaster::Raycast(const Vec2& screen, std::vector<RaycastResult>& out) const {
    const Canvas* c = canvas();
    if (!c || !c->EnabledInHierarchy()) return;
    int depth = 0;
    Walk(this, gameObject(), screen, depth, out);
}

}  // namespace engine::ui
