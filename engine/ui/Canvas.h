// Canvas: the root of a drawn UI tree (render mode, sorting order, scale factor) and its screen projection.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine::ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A disabled canvas draws nothing and takes no clicks, and neither does any canvas nested below it.
// Screen-space canvases map world x and y to screen pixels directly (see RectTransform). For a
// world-space canvas (or a camera canvas placed away from the screen plane) the game sets a
// projector, usually its camera's world-to-screen; without one, world x and y are used as pixels.
class Canvas : public Behaviour {
public:
    void Awake() override;
    // Overrides call the base.
    void OnEnable() override;
    void OnDisable() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // A nested canvas sorts by its own order only with override sorting; otherwise by its root's.
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on) { overrideSorting_ = on; }
    // Pixels per UI unit of a root screen-space canvas; must be positive.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);

    Component* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Component* camera) { worldCamera_.Reset(camera); }
    using Projector = std::function<Vec2(const Vec3&)>;
    void SetProjector(Projector p) { projector_ = std::move(p); }
    Vec2 WorldToScreen(const Vec3& world) const;
    bool projects() const {
        return renderMode_ != RenderMode::ScreenSpaceOverlay && static_cast<bool>(projector_);
    }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    Canvas* parentCanvas() const;
    int effectiveSortingOrder() const;
    // Enabled, active, and every canvas above it enabled.
    bool EnabledInHierarchy() const;
    RectTransform* rectTransform() const;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    float scaleFactor_ = 1.0f;
    Ref<Component> worldCamera_;
    Projector projector_;
};

}  // namespace engine::ui
