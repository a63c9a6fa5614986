// Effective visibility: active x enabled canvases x canvas-group alphas x graphic alpha.
#include "engine/ui/Visibility.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine::ui {

Visibility QueryVisibility(const GameObject* go) {
    Visibility v;
    // Null, inactive and dying objects, like those without a canvas above, return the default
    // Visibility.
    if (!go || !go->activeInHierarchy() || go->IsBeingDestroyed()) return v;
    Canvas* canvas = go->GetComponentInParent<Canvas>(true);
    if (!canvas) return v;
    bool drawn = canvas->EnabledInHierarchy();
    float alpha = CombinedGroups(go).alpha;
    // An object without a graphic is judged by its canvas and groups alone. With one, the alphas
    // multiply: groups at 0.5 and a graphic at 0.5 give 0.25.
    if (Graphic* g = go->GetComponent<Graphic>()) {
        alpha *= g->drawnAlpha();
        drawn = drawn && g->enabled();
        // A hidden mask graphic clears only the drawn flag; the alpha is still reported.
        if (Mask* m = go->GetComponent<Mask>(); m && m->enabled() && !m->showMaskGraphic()) drawn = false;
    }
    v.alpha = alpha;
    v.visible = drawn && alpha > 0;
    return v;
}

}  // namespace engine::ui
