// Textures, render textures and sprites: names and sizes only, as nothing is drawn.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

class Texture : public Asset {
public:
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    void SetSize(int width, int height);

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
};

class Texture2D final : public Texture {
public:
    Texture2D(std::string name, int width, int height) : Texture(std::move(name), width, height) {}

    // Content form: {"name": "grass", "width": 512, "height": 512}; sizes must be positive.
    static std::shared_ptr<Texture2D> FromJson(const nlohmann::json& json);
    // From the current world's resources; the resource name names a texture whose content gave none.
    static std::shared_ptr<Texture2D> Load(std::string_view name);
};

// An off-screen target. Cameras render into one when it is their target texture.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24, std::string name = "RenderTexture");

    int depth() const { return depth_; }
    bool IsCreated() const { return created_; }
    bool Create();
    void Release() { created_ = false; }
    // Resizing releases it.
    void Resize(int width, int height);

private:
    int depth_ = 24;
    bool created_ = false;
};

// A region of a texture drawn as a 2-D image.
class Sprite final : public Asset {
public:
    // rect in texture pixels; pivot normalised within the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vec2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    // Content form: {"name": "icon", "texture": "ui/icons", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5],
    // "pixelsPerUnit": 100}; without a rect the whole texture.
    static std::shared_ptr<Sprite> FromJson(const nlohmann::json& json);
    static std::shared_ptr<Sprite> Load(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vec2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // World size at pixelsPerUnit.
    Vec2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
