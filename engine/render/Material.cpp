// Materials: property storage with shader defaults, keywords, copies and content decoding.
#include "engine/render/Material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/StrictJsonFields.h"
#include "engine/World.h"

namespace engine {

// Stores property values over a shader's defaults and decodes materials from JSON. Getters look in
// the stored values first and then at what the shader declares; a name found in neither gives a
// warning and zero or null. Setters write through Slot, which adds an entry when none matches.
// Kind is part of the key, so a float and a colour of the same name are separate entries. FromJson
// fills a new material through the same setters and gives it up if a field fails.
Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : name_(std::move(name)), shader_(std::move(shader)) {}

// The shader and textures are shared with the other material, while the value and keyword lists
// are the copy's own. Names already warned about are not carried over, so the copy warns afresh.
Material::Material(const Material& other)
    : Asset(),
      name_(other.name_),
      shader_(other.shader_),
      values_(other.values_),
      keywords_(other.keywords_) {}

const Material::Value* Material::Find(std::string_view name, Kind kind) const {
    for (const Value& v : values_) {
        if (v.name == name && v.kind == kind) return &v;
    }
    return nullptr;
}

// The reference points into values_, and a later call that adds an entry can invalidate it, so
// callers write through it at once and do not keep it.
Material::Value& Material::Slot(std::string_view name, Kind kind) {
    for (Value& v : values_) {
        if (v.name == name && v.kind == kind) return v;
    }
    values_.push_back({});
    values_.back().name = std::string(name);
    values_.back().kind = kind;
    return values_.back();
}

void Material::WarnMissing(std::string_view name) const {
    // One list serves all kinds: a name that has warned as a float stays quiet when it is next
    // read as a colour. The list is mutable because the const getters add to it.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.emplace_back(name);
    Log::Warning(Str("Material '", name_, "' has no property '", name, "'."));
}

float Material::GetFloat(std::string_view name) const {
    if (const Value* v = Find(name, Kind::Float)) return v->f;
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr) return p->defaultFloat;
    WarnMissing(name);
    return 0.0f;
}

void Material::SetFloat(std::string_view name, float value) {
    // A NaN or infinite value is dropped before Slot runs, so no entry is made and the earlier
    // value or the shader's default still reads back.
    if (std::isfinite(value)) Slot(name, Kind::Float).f = value;
}

Color Material::GetColor(std::string_view name) const {
    if (const Value* v = Find(name, Kind::Color)) return v->c;
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr) return p->defaultColor;
    WarnMissing(name);
    return Color();
}

void Material::SetColor(std::string_view name, const Color& value) {
    Slot(name, Kind::Color).c = value;
}

Vec4 Material::GetVector(std::string_view name) const {
    if (const Value* v = Find(name, Kind::Vector)) return v->v;
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr) return p->defaultVector;
    WarnMissing(name);
    return Vec4::Zero();
}

void Material::SetVector(std::string_view name, const Vec4& value) {
    Slot(name, Kind::Vector).v = value;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    // A stored null counts as set and comes back without a warning, as does a declared texture
    // that was never set.
    if (const Value* v = Find(name, Kind::Texture)) return v->t;
    if (!HasProperty(name)) WarnMissing(name);
    return nullptr;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    Slot(name, Kind::Texture).t = std::move(value);
}

void Material::EnableKeyword(std::string_view keyword) {
    if (!keyword.empty() && !IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase_if(keywords_, [&](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json) {
    detail::StrictJsonFields f(json, "Material");
    const std::string name = f.String("name");
    const std::string shaderName = f.String("shader", "Standard");
    if (!f.ok()) {
        f.Report();
        return nullptr;
    }
    auto shader = Shader::Find(shaderName);
    if (!shader) {
        Log::Warning(Str("Material '", name, "' names shader '", shaderName,
                         "', which was not found; it is rejected."));
        return nullptr;
    }
    auto m = std::make_shared<Material>(shader, name);
    if (f.Has("color")) m->SetColor(f.Color("color", Color::White()));
    // A failed load is noted on f, so the null texture set in the meantime goes away with the
    // rejected material.
    auto texture = [&](const std::string& texName) -> std::shared_ptr<Texture> {
        auto t = Texture2D::Load(texName);
        if (!t) f.Fail(Str("texture '", texName, "' could not be loaded"));
        return t;
    };
    if (f.Has("mainTexture")) {
        const std::string tex = f.String("mainTexture");
        if (f.ok()) m->SetMainTexture(texture(tex));
    }
    auto each = [&](const char* key, auto&& apply) {
        if (const nlohmann::json* obj = f.Object(key)) {
            for (auto it = obj->begin(); it != obj->end() && f.ok(); ++it) {
                // The field reader works on named fields, so each bare value is wrapped in an
                // object of its own: "_Glossiness": 0.2 is read as {"v": 0.2}, with the property's
                // name kept for messages.
                nlohmann::json one = nlohmann::json{{"v", it.value()}};
                detail::StrictJsonFields vf(one, Str("property '", it.key(), "'"));
                apply(it.key(), vf);
                // Passes the property's errors on to f, whose state ends the loop at the first bad
                // one.
                f.Absorb(vf);
            }
        }
    };
    each("floats", [&](const std::string& k, detail::StrictJsonFields& vf) {
        const float v = vf.Float("v", 0.0f);
        if (vf.ok()) m->SetFloat(k, v);
    });
    each("colors", [&](const std::string& k, detail::StrictJsonFields& vf) {
        const Color c = vf.Color("v", Color());
        if (vf.ok()) m->SetColor(k, c);
    });
    each("vectors", [&](const std::string& k, detail::StrictJsonFields& vf) {
        const Vec4 v = vf.Vector4("v", Vec4::Zero());
        if (vf.ok()) m->SetVector(k, v);
    });
    each("textures", [&](const std::string& k, detail::StrictJsonFields& vf) {
        const std::string tex = vf.String("v");
        if (vf.ok()) m->SetTexture(k, texture(tex));
    });
    if (const nlohmann::json* kw = f.Array("keywords")) {
        for (const nlohmann::json& k : *kw) {
            if (!k.is_string()) {
                f.Fail("lists a keyword that is not a string");
                break;
            }
            m->EnableKeyword(k.get<std::string>());
        }
    }
    // Failures from the colour, textures, property groups and keywords all meet here, so a
    // half-read material is never returned.
    if (!f.Report()) return nullptr;
    return m;
}

std::shared_ptr<Material> Material::Load(std::string_view name) {
    World* world = World::Current();
    if (!world) {
        Log::Warning(Str("Material '", name, "' asked for with no current world."));
        return nullptr;
    }
    auto m = world->resources().Load<Material>(name);
    // Only an empty name is filled in; a name given by the content stays.
    if (m && m->name_.empty()) m->name_ = std::string(name);
    return m;
}

}  // namespace engine
