// Renderers: what an object draws with (materials, bounds), its enabled switch and whether a camera saw it.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

// Materials: sharedMaterials are the assets as assigned; material()/materials() give this renderer its
// own copies on first use (named "<name> (Instance)") and from then on the slot holds the copy, so a
// change through material() touches this renderer only, and a change through sharedMaterial() touches
// every renderer sharing the asset.
//
// Visibility: isVisible is true when some camera's last render saw it: enabled, its object active, its
// layer in the camera's culling mask and its world bounds inside the camera's view frustum.
class Renderer : public Component {
public:
    void Awake() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool isVisible() const;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);
    // Slot 0 as this renderer's own copy (null when the renderer has no material).
    std::shared_ptr<Material> material();
    // Assigns m as this renderer's own material for slot 0 (no further copy is made of it).
    void SetMaterial(std::shared_ptr<Material> m);
    std::vector<std::shared_ptr<Material>> materials();

    // Local bounds (a unit cube by default) and their world axis-aligned box under the transform.
    const Bounds& localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& b) { localBounds_ = b; }
    virtual Bounds bounds() const;

    // Render bookkeeping.
    void MarkSeen(long long renderFrame) { seenFrame_ = renderFrame; }

protected:
    // The world box of local-space points under the transform.
    Bounds WorldBoxOf(const Bounds& local) const;

private:
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> own_;  // slot holds this renderer's copy
    Bounds localBounds_{Vec3::Zero(), Vec3(0.5f, 0.5f, 0.5f)};
    long long seenFrame_ = -1;
    bool registered_ = false;
};

class MeshRenderer final : public Renderer {};

class SkinnedMeshRenderer final : public Renderer {
public:
    Transform* rootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* t) { rootBone_.Reset(t); }

private:
    Ref<Transform> rootBone_;
};

class SpriteRenderer final : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool on) { flipY_ = on; }
    // The sprite's rectangle around its pivot (the local bounds without a sprite).
    Bounds bounds() const override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
