// Scenes: named recipes that build a level, loaded in single mode with a loaded callback.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Resources.h"

namespace engine {

class World;

class SceneManager {
public:
    using SceneRecipe = std::function<void(World&)>;
    using LoadedHandler = std::function<void(const std::string& sceneName)>;

    explicit SceneManager(World& world) : world_(world) {}

    void RegisterScene(std::string name, SceneRecipe recipe);
    bool HasScene(std::string_view name) const { return scenes_.count(name) > 0; }
    std::vector<std::string> SceneNames() const;

    // Single mode: every object not marked to survive is destroyed, then the scene is built and
    // woken, then the loaded handlers run. Asked for during a frame, the load happens at the end of
    // that frame. An unknown name logs a warning and loads nothing (returns false).
    bool LoadScene(std::string_view name);
    // Completes on a later frame; null for an unknown name.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    const std::string& ActiveSceneName() const { return active_; }
    int LoadCount() const { return loads_; }

    int AddLoadedHandler(LoadedHandler handler);
    void RemoveLoadedHandler(int id);

private:
    void LoadNow(const std::string& name);

    World& world_;
    std::map<std::string, SceneRecipe, std::less<>> scenes_;
    std::string active_;
    int loads_ = 0;
    std::vector<std::pair<int, LoadedHandler>> handlers_;
    int nextHandler_ = 1;
};

}  // namespace engine
