// Materials: a shader and named float, colour, vector and texture properties, plus keywords.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// Which properties a material has is its shader's business: HasProperty answers from the shader alone,
// so a caller that tests before it writes never touches a property the shader lacks. Setting a property
// the shader lacks is still kept (and read back), as a later shader may have it. Reading a property
// that was neither set nor declared logs one warning per material and name and gives zero (or null).
// A declared property that was not set reads as the shader's default.
class Material final : public Asset {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // A copy of another material's shader, properties and keywords.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // Content form: {"name": "Arms", "shader": "Standard", "color": [1, 1, 1, 1], "mainTexture": "arms_t1",
    //   "floats": {"_Glossiness": 0.2}, "colors": {"_EmissionColor": [0, 0, 0, 1]},
    //   "vectors": {"_Center": [0.5, 0.5, 0, 0]}, "textures": {"_BumpMap": "arms_n"}, "keywords":
    //   ["_EMISSION"]}.
    // The shader and textures come from the current world by name.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json);
    static std::shared_ptr<Material> Load(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
    bool HasProperty(std::string_view name) const { return shader_ && shader_->HasProperty(name); }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Vec4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vec4& value);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value);

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& shaderKeywords() const { return keywords_; }

private:
    enum class Kind { Float, Color, Vector, Texture };
    struct Value {
        std::string name;
        Kind kind = Kind::Float;
        float f = 0.0f;
        Color c;
        Vec4 v;
        std::shared_ptr<Texture> t;
    };
    const Value* Find(std::string_view name, Kind kind) const;
    Value& Slot(std::string_view name, Kind kind);
    void WarnMissing(std::string_view name) const;

    std::string name_;
    std::shared_ptr<Shader> shader_;
    std::vector<Value> values_;
    std::vector<std::string> keywords_;
    mutable std::vector<std::string> warned_;
};

}  // namespace engine
