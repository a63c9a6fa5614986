// Resources: named assets with type-checked loading, JSON content, asynchronous loads and templates.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

// A content file as parsed JSON (engine/JsonAsset.h), for code that reads the document itself.
class JsonAsset;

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
struct HasFromJson<T, std::void_t<decltype(T::FromJson(std::declval<const nlohmann::json&>()))>>
    : std::true_type {};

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
            // The decoding runs in Resources.cpp, so this header needs only the JSON library's
            // forward declarations: the decoder below only passes the document on by reference.
            bool exists = false;
            if constexpr (HasFromJson<T>::value) {
                std::shared_ptr<Asset> made = LoadContent(
                    name,
                    [](const nlohmann::json& json) -> std::shared_ptr<Asset> { return T::FromJson(json); },
                    exists);
                if (exists) return std::static_pointer_cast<T>(made);
            }
            if constexpr (std::is_same_v<T, JsonAsset>) {
                std::shared_ptr<Asset> made = LoadContent(name, nullptr, exists);
                if (exists) return std::static_pointer_cast<T>(made);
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
    // Reads the content file `name` and registers what `decode` makes of it (a JsonAsset of the
    // document when `decode` is empty). `exists` tells whether the file was there and parsed; null
    // then means the decoder refused it (with a warning).
    std::shared_ptr<Asset> LoadContent(
        std::string_view name, const std::function<std::shared_ptr<Asset>(const nlohmann::json&)>& decode,
        bool& exists);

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
