// Effective visibility: whether a player sees a UI element, and at what alpha.
#pragma once

namespace engine {
class GameObject;
}

namespace engine::ui {

struct Visibility {
    bool visible = false;
    float alpha = 0;
};

// visible = the object is active in the hierarchy, lies under a canvas, every canvas from its
// nearest one up to the root is enabled, and alpha > 0, where alpha = the product of the enabled
// canvas-group alphas above it (stopping after a group that ignores its parents) x the drawn alpha
// of its graphic (colour alpha x renderer tint alpha). An element with a disabled graphic, or the
// graphic of a mask that hides it, is not visible; an element without a graphic uses the groups
// alone. When not visible, alpha is what it would be drawn at (0 when inactive or off-canvas).
Visibility QueryVisibility(const GameObject* go);
inline bool IsVisible(const GameObject* go) {
    return QueryVisibility(go).visible;
}

}  // namespace engine::ui
