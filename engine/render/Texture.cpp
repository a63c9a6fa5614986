// Textures and sprites: size checks and content decoding.
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include "engine/StrictJsonFields.h"
#include "engine/World.h"

namespace engine {

namespace {
constexpr int kMaxTextureSize = 16384;

bool SizeFits(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxTextureSize && h <= kMaxTextureSize;
}
}  // namespace

Texture::Texture(std::string name, int width, int height) : name_(std::move(name)) {
    SetSize(width, height);
}

void Texture::SetSize(int width, int height) {
    if (!SizeFits(width, height)) {
        Log::Warning(Str("Texture '", name_, "': size ", width, " x ", height, " refused; using 1 x 1."));
        width = height = 1;
    }
    width_ = width;
    height_ = height;
}

std::shared_ptr<Texture2D> Texture2D::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Texture");
    const std::string name = f.String("name");
    const int w = f.Int("width", 0);
    const int h = f.Int("height", 0);
    if (f.ok() && !SizeFits(w, h)) f.Fail(Str("size ", w, " x ", h, " is not in 1..", kMaxTextureSize));
    if (!f.Report()) return nullptr;
    return std::make_shared<Texture2D>(name, w, h);
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view name) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(Str("Texture '", name, "' asked for with no current world."));
        return nullptr;
    }
    auto t = world->resources().Load<Texture2D>(name);
    if (t && t->name().empty()) t->SetName(std::string(name));
    return t;
}

RenderTexture::RenderTexture(int width, int height, int depth, std::string name)
    : Texture(std::move(name), width, height),
      depth_(depth == 0 || depth == 16 || depth == 24 || depth == 32 ? depth : 24) {}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Resize(int width, int height) {
    if (width == this->width() && height == this->height()) return;
    SetSize(width, height);
    created_ = false;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vec2& pivot, float pixelsPerUnit) {
    if (!texture) {
        Log::Warning("Sprite::Create needs a texture.");
        return nullptr;
    }
    const bool inside = rect.width > 0 && rect.height > 0 && rect.xMin() >= 0 && rect.yMin() >= 0 &&
                        rect.xMax() <= texture->width() && rect.yMax() <= texture->height();
    if (!inside || !(pixelsPerUnit > 0.0f)) {
        Log::Warning(Str("Sprite::Create: rect ", rect, " or pixels per unit ", pixelsPerUnit,
                         " does not fit texture '", texture->name(), "'."));
        return nullptr;
    }
    auto s = std::make_shared<Sprite>();
    s->name_ = texture->name();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Sprite");
    const std::string name = f.String("name");
    const std::string textureName = f.String("texture");
    const Vec4 r = f.Vector4("rect", Vec4(-1, -1, -1, -1));
    const Vec2 pivot = f.Vector2("pivot", {0.5f, 0.5f});
    const float ppu = f.Float("pixelsPerUnit", 100.0f);
    if (f.ok() && textureName.empty()) f.Fail("names no texture");
    if (!f.Report()) return nullptr;
    auto texture = Texture2D::Load(textureName);
    if (!texture) return nullptr;
    const Rect rect =
        r.x < 0 ? Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))
                : Rect(r.x, r.y, r.z, r.w);
    auto s = Create(std::move(texture), rect, pivot, ppu);
    if (s && !name.empty()) s->name_ = name;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view name) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(Str("Sprite '", name, "' asked for with no current world."));
        return nullptr;
    }
    return world->resources().Load<Sprite>(name);
}

}  // namespace engine
