// Graphic raycaster: the component that makes a canvas's graphics hittable by pointers.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

class Canvas;

// Sits beside a Canvas. It hits the raycast-target graphics below its canvas, down to (not into)
// any nested object that has a raycaster of its own. Overrides of OnEnable/OnDisable call the base.
class GraphicRaycaster : public Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Canvas* canvas() const;
    // Appends the hits at the screen point (unsorted).
    void Raycast(const Vec2& screen, std::vector<RaycastResult>& out) const;
};

}  // namespace engine::ui
