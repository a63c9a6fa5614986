// Post-processing stand-in: the effect profile the settings switch, and full-screen effects by shader name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"

namespace engine::platform {

// The switches of the post-processing stack. One profile asset is usually shared by every camera's
// stack, so switching an effect here switches it for all of them.
class PostProcessProfile final : public Asset {
public:
    bool bloom = true;
    bool ambientOcclusion = true;
    bool motionBlur = false;
    bool chromaticAberration = false;
    bool antialiasing = true;
    bool vignette = true;
    bool colorGrading = true;

    // Content form: {"bloom": true, "ambientOcclusion": false, "motionBlur": false,
    //  "chromaticAberration": true, "antialiasing": true, "vignette": true, "colorGrading": true}; missing
    // switches keep their defaults, anything not true/false rejects the profile with one warning.
    static std::shared_ptr<PostProcessProfile> FromJson(const nlohmann::json& json);
};

// The stack on a camera: while enabled it applies its profile once per render of the camera.
class PostProcessingBehaviour final : public ImageEffect {
public:
    const std::shared_ptr<PostProcessProfile>& profile() const { return profile_; }
    void SetProfile(std::shared_ptr<PostProcessProfile> p) { profile_ = std::move(p); }
    int renderedFrames() const { return renderedFrames_; }

    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

private:
    std::shared_ptr<PostProcessProfile> profile_;
    int renderedFrames_ = 0;
};

// A full-screen effect on a camera: the camera's image passes through a material made from a screen
// shader named on construction ("Hidden/NightVision", "Hidden/ThermalVision", "Hidden/ThermalVision2").
//
// At Start the effect switches itself off (with a warning) when the device has no image-effect support
// or the shader is missing or unsupported. The material is made on first use and thrown away when the
// effect is disabled. On every render of its camera the effect writes its parameters (SetFloat and the
// like) into the material, calls UpdateMaterial for what a derived effect computes itself, then blits the
// image through the material. Derived effects that override OnEnable / OnDisable / Start call these.
class ScreenEffect : public ImageEffect {
public:
    explicit ScreenEffect(std::string shaderName = {}) : shaderName_(std::move(shaderName)) {}

    void Start() override;
    void OnDisable() override;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;

    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string name);
    // Looked up by name when not set; null when there is none.
    std::shared_ptr<Shader> shader();
    void SetShader(std::shared_ptr<Shader> s);
    // The effect's own material (null without a shader).
    Material* material();
    bool HasMaterial() const { return material_ != nullptr; }
    bool IsSupported();

    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, const Color& value);
    void SetVector(std::string_view name, const Vec4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
    int renderedFrames() const { return renderedFrames_; }

protected:
    virtual void UpdateMaterial(Material& /*material*/) {}

private:
    struct Param {
        std::string name;
        int kind = 0;  // 0 float, 1 colour, 2 vector, 3 texture
        float f = 0.0f;
        Color c;
        Vec4 v;
        std::shared_ptr<Texture> t;
    };
    Param& Slot(std::string_view name, int kind);

    std::string shaderName_;
    std::shared_ptr<Shader> shader_;
    std::shared_ptr<Material> material_;
    std::vector<Param> params_;
    int renderedFrames_ = 0;
};

}  // namespace engine::platform
