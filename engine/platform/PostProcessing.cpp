// Post-processing stand-in: profile decoding, the stack's render pass and screen effects.
#include "engine/platform/PostProcessing.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/StrictJsonFields.h"
#include "engine/World.h"
#include "engine/render/RenderSettings.h"

namespace engine::platform {

// Reads effect switches from JSON and runs full-screen effects as image passes on a camera. A
// ScreenEffect resolves its shader and material lazily, while its parameters live in a separate
// list that is written into the material on each render. The material can therefore be dropped on
// disable or a shader change and rebuilt later without losing a setting.
std::shared_ptr<PostProcessProfile> PostProcessProfile::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Post-processing profile");
    auto p = std::make_shared<PostProcessProfile>();
    // Each switch passes its own initial value as the fallback, so the defaults live only in the
    // class declaration.
    p->bloom = f.Bool("bloom", p->bloom);
    p->ambientOcclusion = f.Bool("ambientOcclusion", p->ambientOcclusion);
    p->motionBlur = f.Bool("motionBlur", p->motionBlur);
    p->chromaticAberration = f.Bool("chromaticAberration", p->chromaticAberration);
    p->antialiasing = f.Bool("antialiasing", p->antialiasing);
    p->vignette = f.Bool("vignette", p->vignette);
    p->colorGrading = f.Bool("colorGrading", p->colorGrading);
    if (!f.Report()) return nullptr;
    return p;
}

void PostProcessingBehaviour::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    ++renderedFrames_;
    Graphics::Blit(source, destination);
}

void ScreenEffect::SetShaderName(std::string name) {
    // Both caches must go: a kept shader would stop the lookup of the new name, and a kept
    // material would still draw with the old shader. This also discards a shader given through
    // SetShader.
    shaderName_ = std::move(name);
    shader_.reset();
    material_.reset();
}

std::shared_ptr<Shader> ScreenEffect::shader() {
    // A failed lookup isn't remembered, so the next call tries again.
    if (!shader_ && !shaderName_.empty()) shader_ = Shader::Find(shaderName_);
    return shader_;
}

// The name is kept, so passing null makes shader() fall back to looking it up by name.
void ScreenEffect::SetShader(std::shared_ptr<Shader> s) {
    shader_ = std::move(s);
    material_.reset();
}

Material* ScreenEffect::material() {
    if (!material_) {
        auto s = shader();
        if (!s) return nullptr;
        material_ = std::make_shared<Material>(s, shaderName_.empty() ? s->name() : shaderName_);
    }
    return material_.get();
}

bool ScreenEffect::IsSupported() {
    if (!SystemInfo::Current().supportsImageEffects) return false;
    auto s = shader();
    return s && s->isSupported();
}

void ScreenEffect::Start() {
    if (IsSupported()) return;
    Log::Warning(Str("Screen effect '", shaderName_, "' on '", gameObject()->name(),
                     "' is not supported here and switches itself off."));
    SetEnabled(false);
}

void ScreenEffect::OnDisable() {
    material_.reset();
}

ScreenEffect::Param& ScreenEffect::Slot(std::string_view name, int kind) {
    for (Param& p : params_) {
        // Name and kind together form the key: a float and a colour of the same name take separate
        // slots, while setting the same pair again overwrites its value.
        if (p.name == name && p.kind == kind) return p;
    }
    params_.push_back({});
    params_.back().name = std::string(name);
    params_.back().kind = kind;
    return params_.back();
}

void ScreenEffect::SetFloat(std::string_view name, float value) {
    Slot(name, 0).f = value;
}
void ScreenEffect::SetColor(std::string_view name, const Color& value) {
    Slot(name, 1).c = value;
}
void ScreenEffect::SetVector(std::string_view name, const Vec4& value) {
    Slot(name, 2).v = value;
}
void ScreenEffect::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Slot(name, 3).t = std::move(value);
}

void ScreenEffect::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    Material* m = material();
    if (!m) {
        // Without a material the image is still copied, so the destination gets a picture; this
        // pass isn't counted in renderedFrames_.
        Graphics::Blit(source, destination);
        return;
    }
    for (const Param& p : params_) {
        switch (p.kind) {
            case 0:
                m->SetFloat(p.name, p.f);
                break;
            case 1:
                m->SetColor(p.name, p.c);
                break;
            case 2:
                m->SetVector(p.name, p.v);
                break;
            default:
                m->SetTexture(p.name, p.t);
                break;
        }
    }
    // Runs after the stored parameters, so a value a derived effect computes wins over a stored
    // one of the same name.
    UpdateMaterial(*m);
    ++renderedFrames_;
    Graphics::Blit(source, destination, m);
}

}  // namespace engine::platform
