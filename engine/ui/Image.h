// Image and raw image: graphics that show a sprite (with fill modes) or a texture.
#pragma once

#include <memory>
#include <string>

#include "engine/Resources.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

// Sprites are assets of the render module; the image keeps the asset and its name (the name is
// what snapshots show).
class Image : public Graphic {
public:
    const std::shared_ptr<Asset>& sprite() const { return sprite_; }
    const std::string& spriteName() const { return spriteName_; }
    void SetSprite(std::shared_ptr<Asset> sprite, std::string name = {});
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Which edge or corner the fill starts from (0..3, meaning depends on the method).
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);  // clamped to [0, 1]
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool on) { fillClockwise_ = on; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }

    const char* TypeName() const override { return "Image"; }

protected:
    // A filled horizontal or vertical image draws the filled part only.
    void PopulateMesh(std::vector<UIVertex>& stream) override;

private:
    std::shared_ptr<Asset> sprite_;
    std::string spriteName_;
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Asset>& texture() const { return texture_; }
    const std::string& textureName() const { return textureName_; }
    void SetTexture(std::shared_ptr<Asset> texture, std::string name = {});
    const Rect& uvRect() const { return uvRect_; }
    void SetUVRect(const Rect& r) { uvRect_ = r; }

    const char* TypeName() const override { return "RawImage"; }

private:
    std::shared_ptr<Asset> texture_;
    std::string textureName_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
