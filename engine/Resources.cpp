// Resources: the content index, asset look-up, pending loads and template instantiation.
#include "engine/Resources.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/JsonAsset.h"
#include "engine/World.h"

namespace engine {

// ZARN_CONTENT, when set, wins over the folder compiled in through ZARN_CONTENT_DIR; with neither,
// "content" is taken relative to the working directory. The index is built here, so files added to
// the folder later stay unknown until SetContentDirectory runs again.
Resources::Resources(World& world) : world_(world) {
    const char* env = std::getenv("ZARN_CONTENT");
#ifdef ZARN_CONTENT_DIR
    std::filesystem::path dir = env ? std::filesystem::path(env) : std::filesystem::path(ZARN_CONTENT_DIR);
#else
    std::filesystem::path dir = env ? std::filesystem::path(env) : std::filesystem::path("content");
#endif
    SetContentDirectory(dir);
}

// Rebuilds the index from nothing, and a folder that does not exist leaves it empty. Assets
// already in assets_ stay there, and Load asks Find first, so they still win over a file of the
// same name in the new folder.
void Resources::SetContentDirectory(const std::filesystem::path& dir) {
    contentDir_ = dir;
    contentIndex_.clear();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return;
    // The error_code overloads make an unreadable folder end the walk instead of throwing; entries
    // indexed before that point are kept.
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::filesystem::path rel = std::filesystem::relative(it->path(), dir, ec);
        if (ec) continue;
        rel.replace_extension();
        // generic_string writes forward slashes on every platform, so <dir>/maps/arena.json is
        // "maps/arena" everywhere.
        contentIndex_[rel.generic_string()] = it->path();
    }
}

void Resources::Register(std::string name, std::shared_ptr<Asset> asset) {
    assets_[std::move(name)] = std::move(asset);
}

void Resources::RegisterFactory(std::string name, std::function<std::shared_ptr<Asset>()> factory) {
    factories_[std::move(name)] = std::move(factory);
}

// True means the name is known, not that it will load: a factory can still return null and an
// indexed file can fail to parse.
bool Resources::Has(std::string_view name) const {
    return assets_.count(name) || factories_.count(name) || contentIndex_.count(std::string(name));
}

// A registered asset hides a factory of the same name. The factory's product is cached, so later
// look-ups share one instance; a null product is not cached, and the next look-up runs the factory
// again. Content files are left to Load, which tries them when this returns null.
std::shared_ptr<Asset> Resources::Find(std::string_view name) {
    if (auto it = assets_.find(name); it != assets_.end()) return it->second;
    if (auto it = factories_.find(name); it != factories_.end() && it->second) {
        auto made = it->second();
        if (made) assets_[std::string(name)] = made;
        return made;
    }
    return nullptr;
}

std::optional<nlohmann::json> Resources::ReadJson(std::string_view name) {
    auto it = contentIndex_.find(std::string(name));
    if (it == contentIndex_.end()) return std::nullopt;
    std::ifstream in(it->second, std::ios::binary);
    if (!in) {
        Log::Warning(Str("Content '", name, "' could not be opened."));
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    // With exceptions off, malformed text comes back as a discarded value, which the next check
    // turns into a warning.
    auto parsed = nlohmann::json::parse(buf.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        Log::Warning(Str("Content '", name, "' is not valid JSON."));
        return std::nullopt;
    }
    return parsed;
}

std::shared_ptr<Asset> Resources::LoadContent(
    std::string_view name, const std::function<std::shared_ptr<Asset>(const nlohmann::json&)>& decode,
    bool& exists) {
    std::optional<nlohmann::json> json = ReadJson(name);
    // Set before decoding, so that Load can tell a refused document (null, exists true) from one
    // that was never read, and adds its "not found" warning only for the latter.
    exists = json.has_value();
    if (!json) return nullptr;
    std::shared_ptr<Asset> made = decode ? decode(*json) : std::make_shared<JsonAsset>(std::move(*json));
    if (!made) {
        Log::Warning(Str("Resource '", name, "' could not be read as the requested type."));
        return nullptr;
    }
    // From now on Find returns this object, so the file is not read again. A later Load of the
    // same name as an unrelated type fails its cast rather than decoding the file anew.
    Register(std::string(name), made);
    return made;
}

void Resources::StepAsync() {
    if (pending_.empty()) return;
    // Callbacks may queue further operations, so the loop runs over a copy while pending_ is
    // refilled. An operation added by a callback waits for the next step.
    auto batch = pending_;
    pending_.clear();
    for (auto& op : batch) {
        // With framesLeft 1 an operation completes on its first step; with 2 the first step leaves
        // 1 and reports 0.5, and the second completes it.
        if (--op->framesLeft > 0) {
            op->progress = 0.5f;
            pending_.push_back(op);
            continue;
        }
        // The callback runs before isDone is set, so code polling isDone finds the asset already
        // filled in.
        if (op->complete) op->complete(*op);
        op->progress = 1;
        op->isDone = true;
    }
}

void Resources::RegisterTemplate(std::string name, Recipe recipe) {
    templates_[std::move(name)] = std::move(recipe);
}

bool Resources::HasTemplate(std::string_view name) const {
    return templates_.count(name) > 0;
}

std::vector<std::string> Resources::TemplateNames() const {
    std::vector<std::string> out;
    for (auto& [n, r] : templates_) out.push_back(n);
    return out;
}

GameObject* Resources::Instantiate(std::string_view name, const Vec3& position, const Quat& rotation,
                                   Transform* parent) {
    auto it = templates_.find(name);
    if (it == templates_.end() || !it->second) {
        Log::Warning(Str("Template '", name, "' is not registered."));
        return nullptr;
    }
    World::Scope scope(world_);
    GameObject* root = nullptr;
    {
        // The inner block keeps the batch open through parenting and placing, so the tree has its
        // final parent and pose before the batch closes.
        World::BuildBatch batch(world_);
        root = it->second(world_);
        if (!root) {
            Log::Warning(Str("Template '", name, "' built nothing."));
            return nullptr;
        }
        // Passing false keeps the root's local scale, so a root of scale 1 under a parent of scale
        // 2 appears at scale 2. The pose is set afterwards because it is in world space and must
        // be converted through the new parent.
        if (parent) root->transform()->SetParent(parent, false);
        root->transform()->SetPositionAndRotation(position, rotation);
    }
    return root;
}

GameObject* Instantiate(std::string_view templateName, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    return World::Require().resources().Instantiate(templateName, position, rotation, parent);
}

}  // namespace engine
