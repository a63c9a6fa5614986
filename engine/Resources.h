// Resources: named assets with type-checked loading, JSON content, asynchronous loads and templates.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Math.h"

namespace engine {

class World;
class GameObject;
class Transform;

class Asset {
public:
    virtual ~Asset() = default;
};

// A content file as parsed JSON, for assets that read themselves from it.
class JsonAsset final : public Asset {
public:
    explicit JsonAsset(nlohmann::json d) : data(std::move(d)) {}
    nlohmann::json data;
};

// A load that completes over frames. Done is set by the world's frame loop.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    int framesLeft = 1;
    std::shared_ptr<Asset> asset;
    std::function<void(AsyncOperation&)> complete;
};

template <class T, class = void>
struct HasFromJson : std::false_type {};
template <class T>
struct HasFromJson<T, std::void_t<decltype(T::FromJson(std::declval<const nlohmann::json&>()))>> : std::true_type {};

class Resources {
public:
    // Builds an object tree and returns its root; the world wakes the tree once the recipe returns.
    using Recipe = std::function<GameObject*(World&)>;

    explicit Resources(World& world);

    // Content files are indexed once by their path below the folder, without ".json"
    // ("GameData", "maps/arena"). Look-ups only consult this index, so no file path is ever
    // formed from a name.
    void SetContentDirectory(const std::filesystem::path& dir);
    const std::filesystem::path& ContentDirectory() const { return contentDir_; }
    bool HasContent(std::string_view name) const { return contentIndex_.count(std::string(name)) > 0; }

    void Register(std::string name, std::shared_ptr<Asset> asset);
    void RegisterFactory(std::string name, std::function<std::shared_ptr<Asset>()> factory);
    bool Has(std::string_view name) const;

    // The asset of that name if it is a T: a registered asset, a factory's product, or a content
    // file turned into a T by T::FromJson. Anything else is null with a warning.
    template <class T>
    std::shared_ptr<T> Load(std::string_view name) {
        std::shared_ptr<Asset> a = Find(name);
        if (!a) {
            if constexpr (HasFromJson<T>::value) {
                if (auto json = ReadJson(name)) {
                    std::shared_ptr<T> made = T::FromJson(*json);
                    if (made) {
                        Register(std::string(name), made);
                        return made;
                    }
                    Log::Warning(Str("Resource '", name, "' could not be read as the requested type."));
                    return nullptr;
                }
            }
            if constexpr (std::is_same_v<T, JsonAsset>) {
                if (auto json = ReadJson(name)) {
                    auto made = std::make_shared<JsonAsset>(std::move(*json));
                    Register(std::string(name), made);
                    return made;
                }
            }
            Log::Warning(Str("Resource '", name, "' was not found."));
            return nullptr;
        }
        auto typed = std::dynamic_pointer_cast<T>(a);
        if (!typed) Log::Warning(Str("Resource '", name, "' is not of the requested type."));
        return typed;
    }

    // Completes after a frame with `asset` set (null when it could not be loaded).
    template <class T>
    std::shared_ptr<AsyncOperation> LoadAsync(std::string_view name) {
        auto op = std::make_shared<AsyncOperation>();
        std::string n(name);
        op->complete = [this, n](AsyncOperation& o) { o.asset = Load<T>(n); };
        pending_.push_back(op);
        return op;
    }
    void AddPending(std::shared_ptr<AsyncOperation> op) { pending_.push_back(std::move(op)); }
    void StepAsync();

    // Templates ("prefabs").
    void RegisterTemplate(std::string name, Recipe recipe);
    bool HasTemplate(std::string_view name) const;
    std::vector<std::string> TemplateNames() const;
    GameObject* Instantiate(std::string_view name, const Vec3& position = Vec3::Zero(),
                            const Quat& rotation = Quat::Identity(), Transform* parent = nullptr);

private:
    std::shared_ptr<Asset> Find(std::string_view name);
    std::optional<nlohmann::json> ReadJson(std::string_view name);

    World& world_;
    std::filesystem::path contentDir_;
    std::map<std::string, std::filesystem::path, std::less<>> contentIndex_;
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets_;
    std::map<std::string, std::function<std::shared_ptr<Asset>()>, std::less<>> factories_;
    std::map<std::string, Recipe, std::less<>> templates_;
    std::vector<std::shared_ptr<AsyncOperation>> pending_;
};

// Shorthand for the current world's templates.
GameObject* Instantiate(std::string_view templateName, const Vec3& position = Vec3::Zero(),
                        const Quat& rotation = Quat::Identity(), Transform* parent = nullptr);

}  // namespace engine
