// Shaders by name: the properties a material of that shader has, and the per-world shader library.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Math.h"
#include "engine/Resources.h"

namespace engine {

class World;

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Color defaultColor = Color::White();
    Vec4 defaultVector = Vec4::Zero();
    float defaultFloat = 0.0f;
};

class Shader final : public Asset {
public:
    Shader(std::string name, std::vector<ShaderProperty> properties, bool supported = true);

    // Content form: {"name": "Custom/Shock", "supported": true,
    //   "properties": {"_Center": {"type": "Vector", "default": [0.5, 0.5, 0, 0]}, "_WaveTime": "Float",
    //                  "_Color": {"type": "Color", "default": [1, 1, 1, 1]}, "_MainTex": "Texture"}}.
    static std::shared_ptr<Shader> FromJson(const nlohmann::json& json);
    // The current world's shader of that name (see ShaderLibrary::Find); null with a warning when none.
    static std::shared_ptr<Shader> Find(std::string_view name);

    const std::string& name() const { return name_; }
    // An unsupported shader is one the device cannot run; effects that need it switch themselves off.
    bool isSupported() const { return supported_; }
    void SetSupported(bool on) { supported_ = on; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return FindProperty(name) != nullptr; }

private:
    std::string name_;
    std::vector<ShaderProperty> properties_;
    bool supported_ = true;
};

// The shaders of one world by name. It starts with the built-in shaders: "Standard" (_Color, _MainTex,
// _EmissionColor, _Glossiness, _Metallic, _BumpMap), "Unlit/Color" (_Color), "Unlit/Texture" (_MainTex),
// "Sprites/Default" (_MainTex, _Color), "Hidden/BlitCopy" (_MainTex), and the screen shaders of the
// vision effects: "Hidden/NightVision" (_MainTex, _NoiseTex, _MaskTex, _LuminanceThreshold,
// _ColorAmplification, _LightTreshold, _Zoom), "Hidden/ThermalVision" and "Hidden/ThermalVision2"
// (_MainTex, _ColorAmplification).
class ShaderLibrary {
public:
    explicit ShaderLibrary(World& world);

    // Adds or replaces a shader under its name.
    void Add(std::shared_ptr<Shader> shader);
    // The library's shader, else a content asset of that name (then kept in the library), else null
    // with a warning.
    std::shared_ptr<Shader> Find(std::string_view name);
    bool Has(std::string_view name) const { return shaders_.count(name) > 0; }

private:
    World& world_;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders_;
};

}  // namespace engine
