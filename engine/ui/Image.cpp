// Image, raw image and mask: sprite and texture references, fill settings and the filled mesh.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Keeps the content of images and raw images, marks their vertices dirty when it changes, and
// builds the partial quad of a linear fill. The mask functions here only require a rect transform
// and look it up.
void Image::SetSprite(std::shared_ptr<Asset> sprite, std::string name) {
    sprite_ = std::move(sprite);
    spriteName_ = std::move(name);
    SetVerticesDirty();
}

// Out-of-range origins go to the nearest end: -2 becomes 0 and 7 becomes 3.
void Image::SetFillOrigin(int o) {
    fillOrigin_ = o < 0 ? 0 : (o > 3 ? 3 : o);
}

void Image::SetFillAmount(float a) {
    // NaN and infinity are ignored and the previous amount stays.
    if (!std::isfinite(a)) return;
    fillAmount_ = Mathf::Clamp01(a);
    SetVerticesDirty();
}

void Image::PopulateMesh(std::vector<UIVertex>& stream) {
    RectTransform* r = rectTransform();
    if (!r) return;
    const Rect rc = r->rect();
    // Radial fills and the other image types get the base graphic's mesh, whatever the fill
    // amount.
    if (type_ != ImageType::Filled ||
        (fillMethod_ != FillMethod::Horizontal && fillMethod_ != FillMethod::Vertical)) {
        Graphic::PopulateMesh(stream);
        return;
    }
    if (fillAmount_ <= 0) return;
    Vec2 lo = rc.min();
    Vec2 hi = rc.max();
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // Origin 0 fills from the left (bottom), 1 from the right (top).
    if (fillOrigin_ == 1)
        lo[axis] = hi[axis] - (hi[axis] - lo[axis]) * fillAmount_;
    else
        hi[axis] = lo[axis] + (hi[axis] - lo[axis]) * fillAmount_;
    AddQuad(stream, lo, hi, color());
}

void RawImage::SetTexture(std::shared_ptr<Asset> texture, std::string name) {
    texture_ = std::move(texture);
    textureName_ = std::move(name);
    SetVerticesDirty();
}

void Mask::Awake() {
    RequireRect(gameObject());
}

RectTransform* Mask::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

}  // namespace engine::ui
