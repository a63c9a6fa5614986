// Mask: clips the pointer hits of everything below it to its own rectangle.
#pragma once

#include "engine/Component.h"

namespace engine::ui {

class RectTransform;

// While enabled, graphics below the mask take pointer hits only inside the mask's rectangle. The
// mask's own graphic is drawn only with showMaskGraphic (otherwise it counts as not visible).
class Mask : public Behaviour {
public:
    void Awake() override;
    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }
    RectTransform* rectTransform() const;

private:
    bool showMaskGraphic_ = true;
};

}  // namespace engine::ui
