// UI system: one world's registries of live UI parts and the per-frame UI pass.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/Object.h"

namespace engine {
class World;
class Behaviour;
}  // namespace engine

namespace engine::ui {

class Graphic;
class Selectable;
class GraphicRaycaster;
class ScrollRect;
class Canvas;

// Live components of one kind, held by reference so that a component destroyed in the middle of
// a pass reads as gone.
template <class T>
class Registry {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.emplace_back(item);
    }
    void Remove(T* item) {
        std::erase_if(items_, [item](const Ref<T>& r) { return r.Get() == item || !r; });
    }
    // A copy, so the pass may add and remove while it walks.
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (const auto& r : items_) {
            if (r) out.push_back(r.Get());
        }
        return out;
    }
    bool empty() const { return items_.empty(); }

private:
    std::vector<Ref<T>> items_;
};

// The UI pass runs once per frame in FramePhase::Render (after the late hooks): screen-driven root
// canvases follow the screen size, enabled layout groups and content size fitters lay out their
// children (parents before children), selectables apply their state colours, cross-fades advance,
// and scroll rects report position changes.
class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& Of(World& world);

    void AddFade(Graphic* g);
    void RemoveFade(Graphic* g);
    Registry<Selectable>& selectables() { return selectables_; }
    Registry<GraphicRaycaster>& raycasters() { return raycasters_; }
    Registry<Behaviour>& layouts() { return layouts_; }
    Registry<ScrollRect>& scrollRects() { return scrollRects_; }
    Registry<Canvas>& canvases() { return canvases_; }

    // Runs the layout part of the pass at once (what the per-frame pass would do).
    void RebuildLayouts();
    // The pass; the world calls it once per frame.
    void Update();

private:
    World& world_;
    int phaseHandler_ = 0;
    Registry<Graphic> fades_;
    Registry<Selectable> selectables_;
    Registry<GraphicRaycaster> raycasters_;
    Registry<Behaviour> layouts_;
    Registry<ScrollRect> scrollRects_;
    Registry<Canvas> canvases_;
    int screenWidth_ = -1;
    int screenHeight_ = -1;
};

}  // namespace engine::ui
