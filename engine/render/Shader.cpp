// Shaders: property look-up, content decoding and the per-world library with its built-in shaders.
#include "engine/render/Shader.h"

#include <nlohmann/json.hpp>

#include "engine/StrictJsonFields.h"
#include "engine/World.h"

namespace engine {

namespace {

// Builds shaders from code or JSON and finds them by name in the current world's library.
// Shader::Find goes through ShaderLibrary::Find, which looks in its map first and falls back to
// the world's resources, keeping what it loads. The library's constructor fills the map with the
// built-in shaders, so they are found before content of the same name. Shaders are handed out as
// shared pointers, so a change to one is seen by everyone holding it.
struct TypeName {
    ShaderPropertyType type;
    const char* name;
};
// Type names accepted in content. The match is exact, including case, so "float" is refused.
constexpr TypeName kTypeNames[] = {{ShaderPropertyType::Color, "Color"},
                                   {ShaderPropertyType::Vector, "Vector"},
                                   {ShaderPropertyType::Float, "Float"},
                                   {ShaderPropertyType::Range, "Range"},
                                   {ShaderPropertyType::Texture, "Texture"}};

ShaderProperty Prop(std::string name, ShaderPropertyType type, float f = 0.0f, Color c = Color::White()) {
    ShaderProperty p;
    p.name = std::move(name);
    p.type = type;
    p.defaultFloat = f;
    p.defaultColor = c;
    return p;
}

}  // namespace

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, bool supported)
    : name_(std::move(name)), properties_(std::move(properties)), supported_(supported) {}

// Linear search; the first match wins. The pointer refers into this shader's own list and must not
// outlive the shader.
const ShaderProperty* Shader::FindProperty(std::string_view name) const {
    for (const ShaderProperty& p : properties_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Decodes everything before building the shader, so a failure yields null and never a partly
// filled shader. The property loop ends early once f has failed.
std::shared_ptr<Shader> Shader::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Shader");
    const std::string name = f.String("name");
    const bool supported = f.Bool("supported", true);
    std::vector<ShaderProperty> props;
    if (const nlohmann::json* pj = f.Object("properties")) {
        for (auto it = pj->begin(); it != pj->end() && f.ok(); ++it) {
            ShaderProperty p;
            p.name = it.key();
            std::string type;
            const nlohmann::json* entry = &it.value();
            // Declared outside the branch below because entry may point to it for the rest of this
            // iteration.
            nlohmann::json wrapped;
            // Short form: "_WaveTime": "Float" is rewritten as {"type": "Float"}, so both forms
            // share the decoding below.
            if (entry->is_string()) {
                wrapped = nlohmann::json{{"type", *entry}};
                entry = &wrapped;
            }
            detail::StrictJsonFields pf(*entry, Str("property '", p.name, "'"));
            type = pf.String("type");
            bool known = false;
            for (const TypeName& t : kTypeNames) {
                if (type == t.name) {
                    p.type = t.type;
                    known = true;
                }
            }
            // Checked only while pf is still good, so a missing or malformed type is not reported
            // a second time as unknown.
            if (pf.ok() && !known) pf.Fail(Str("has unknown type '", type, "'"));
            if (pf.ok() && pf.Has("default")) {
                // Each type fills its own default field; the others keep the values ShaderProperty
                // starts with. Range is stored as a float, and textures have no default field.
                switch (p.type) {
                    case ShaderPropertyType::Color:
                        p.defaultColor = pf.Color("default", Color::White());
                        break;
                    case ShaderPropertyType::Vector:
                        p.defaultVector = pf.Vector4("default", Vec4::Zero());
                        break;
                    case ShaderPropertyType::Float:
                    case ShaderPropertyType::Range:
                        p.defaultFloat = pf.Float("default", 0.0f);
                        break;
                    case ShaderPropertyType::Texture:
                        break;
                }
            }
            f.Absorb(pf);
            props.push_back(std::move(p));
        }
    }
    // An empty name is refused because the library uses the name as its key.
    if (f.ok() && name.empty()) f.Fail("has no name");
    if (!f.Report()) return nullptr;
    return std::make_shared<Shader>(name, std::move(props), supported);
}

// Needs a current world, since each world has its own library. The library service is looked up on
// the world at each call.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(Str("Shader '", name, "' asked for with no current world."));
        return nullptr;
    }
    return world->Service<ShaderLibrary>().Find(name);
}

ShaderLibrary::ShaderLibrary(World& world) : world_(world) {
    using T = ShaderPropertyType;
    // Prop's fourth argument is the color, so _EmissionColor passes 0.0f only to reach it. Colors
    // without one default to white, and floats without a value to 0, as _Metallic does.
    Add(std::make_shared<Shader>(
        "Standard", std::vector<ShaderProperty>{Prop("_Color", T::Color), Prop("_MainTex", T::Texture),
                                                Prop("_EmissionColor", T::Color, 0.0f, Color::Black()),
                                                Prop("_Glossiness", T::Range, 0.5f),
                                                Prop("_Metallic", T::Range), Prop("_BumpMap", T::Texture)}));
    Add(std::make_shared<Shader>("Unlit/Color", std::vector<ShaderProperty>{Prop("_Color", T::Color)}));
    Add(std::make_shared<Shader>("Unlit/Texture", std::vector<ShaderProperty>{Prop("_MainTex", T::Texture)}));
    Add(std::make_shared<Shader>("Sprites/Default", std::vector<ShaderProperty>{Prop("_MainTex", T::Texture),
                                                                                Prop("_Color", T::Color)}));
    Add(std::make_shared<Shader>("Hidden/BlitCopy",
                                 std::vector<ShaderProperty>{Prop("_MainTex", T::Texture)}));
    Add(std::make_shared<Shader>(
        "Hidden/NightVision",
        std::vector<ShaderProperty>{Prop("_MainTex", T::Texture), Prop("_NoiseTex", T::Texture),
                                    Prop("_MaskTex", T::Texture), Prop("_LuminanceThreshold", T::Float, 0.3f),
                                    Prop("_ColorAmplification", T::Float, 6.0f),
                                    Prop("_LightTreshold", T::Float, 0.2f), Prop("_Zoom", T::Float, 0.0f)}));
    Add(std::make_shared<Shader>("Hidden/ThermalVision",
                                 std::vector<ShaderProperty>{Prop("_MainTex", T::Texture),
                                                             Prop("_ColorAmplification", T::Float, 0.6f)}));
    Add(std::make_shared<Shader>("Hidden/ThermalVision2",
                                 std::vector<ShaderProperty>{Prop("_MainTex", T::Texture),
                                                             Prop("_ColorAmplification", T::Float, 0.4f)}));
}

// Replacing a shader changes later look-ups only; whoever already holds the old one keeps it alive
// and keeps using it.
void ShaderLibrary::Add(std::shared_ptr<Shader> shader) {
    if (!shader || shader->name().empty()) {
        Log::Warning("ShaderLibrary: a shader needs a name.");
        return;
    }
    // Copied, so the key stays valid on its own when the shader pointer is moved into the map.
    std::string name = shader->name();
    shaders_[std::move(name)] = std::move(shader);
}

std::shared_ptr<Shader> ShaderLibrary::Find(std::string_view name) {
    // The map's transparent comparison lets a string_view be searched for without building a
    // string.
    if (auto it = shaders_.find(name); it != shaders_.end()) return it->second;
    // Asking first separates two failures: an unknown name gets the warning below, while content
    // that exists but does not load returns null without it.
    if (world_.resources().HasContent(name) || world_.resources().Has(name)) {
        if (auto s = world_.resources().Load<Shader>(name)) {
            // Stored under the name asked for, even if the shader's own name differs, so the next
            // look-up of that name stops at the map.
            shaders_[std::string(name)] = s;
            return s;
        }
        return nullptr;
    }
    Log::Warning(Str("Shader '", name, "' was not found."));
    return nullptr;
}

}  // namespace engine
