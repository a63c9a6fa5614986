// Renderers: material slots and copies, world bounds, visibility bookkeeping.
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Registers each renderer once with the world's RenderSystem, then answers its questions about
// materials, bounds and visibility. Culling asks for bounds() and stamps the renderer with the
// render frame number, which isVisible later compares with the current one. Material slots and
// their ownership flags are parallel arrays, so code that resizes one must resize the other.
void Renderer::Awake() {
    if (registered_) return;
    registered_ = true;
    world().Service<RenderSystem>().Register(this);
}

// The seenFrame_ >= 0 test keeps a never-seen renderer, still at -1, from counting as visible.
bool Renderer::isVisible() const {
    if (!gameObject()) return false;
    const RenderSystem* rs = world().FindService<RenderSystem>();
    return rs && seenFrame_ >= 0 && seenFrame_ == rs->renderFrame();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        own_.push_back(false);
    } else {
        materials_[0] = std::move(m);
        own_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    own_.assign(materials_.size(), false);
}

// Copies on first call only; the ownership flag makes later calls return the same copy.
std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    if (!own_[0]) {
        auto copy = std::make_shared<Material>(*materials_[0]);
        copy->SetName(materials_[0]->name() + " (Instance)");
        materials_[0] = std::move(copy);
        own_[0] = true;
    }
    return materials_[0];
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Set after SetSharedMaterial, which guarantees that slot 0 exists but clears its flag.
    own_[0] = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (own_[i] || !materials_[i]) continue;
        auto copy = std::make_shared<Material>(*materials_[i]);
        copy->SetName(materials_[i]->name() + " (Instance)");
        materials_[i] = std::move(copy);
        own_[i] = true;
    }
    return materials_;
}

// Absolute matrix entries give the tightest axis-aligned box around the transformed one. A unit
// cube turned 45 degrees about z gets x extent 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
Bounds Renderer::WorldBoxOf(const Bounds& local) const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    const Vec3 center = m.MultiplyPoint3x4(local.center);
    Vec3 extents;
    for (int row = 0; row < 3; ++row) {
        extents[row] = std::fabs(m(row, 0)) * local.extents.x + std::fabs(m(row, 1)) * local.extents.y +
                       std::fabs(m(row, 2)) * local.extents.z;
    }
    return {center, extents};
}

Bounds Renderer::bounds() const {
    return WorldBoxOf(localBounds_);
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite_) return Renderer::bounds();
    const Vec2 size = sprite_->size();
    const Vec2 pivot = sprite_->pivot();
    // The pivot is a fraction of the size: size (2, 1) with pivot (0, 0) centers the box at (1,
    // 0.5).
    const Vec3 center((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f);
    return WorldBoxOf({center, Vec3(size.x * 0.5f, size.y * 0.5f, 0.0f)});
}

}  // namespace engine
