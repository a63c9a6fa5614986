// Scenes: teardown of the old level, build and wake of the new one, loaded notifications.
#include "engine/Scene.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, SceneRecipe recipe) {
    scenes_[std::move(name)] = std::move(recipe);
}

// The names come out sorted, since scenes_ is an ordered map.
std::vector<std::string> SceneManager::SceneNames() const {
    std::vector<std::string> out;
    for (auto& [n, r] : scenes_) out.push_back(n);
    return out;
}

bool SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Warning(Str("Scene '", name, "' couldn't be loaded because it has not been registered."));
        return false;
    }
    // The deferred load can outlive the caller's string_view, so the lambda holds its own copy. In
    // that case true means only that the load is queued; ActiveSceneName changes later.
    std::string n(name);
    if (world_.InFrame()) {
        world_.RunAfterFrame([this, n] { LoadNow(n); });
    } else {
        LoadNow(n);
    }
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        Log::Warning(Str("Scene '", name, "' couldn't be loaded because it has not been registered."));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The first StepAsync leaves one frame and the second runs the callback. That callback only
    // hands LoadNow to RunAfterFrame, so isDone marks the hand-over, not the finished build, and
    // asset stays null.
    op->framesLeft = 2;
    std::string n(name);
    op->complete = [this, n](AsyncOperation&) { world_.RunAfterFrame([this, n] { LoadNow(n); }); };
    world_.resources().AddPending(op);
    return op;
}

void SceneManager::LoadNow(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    World::Scope scope(world_);
    // Teardown comes before the recipe, or the new scene's objects would be destroyed along with
    // the old ones.
    world_.DestroyAllExceptSurvivors();
    {
        World::BuildBatch batch(world_);
        it->second(world_);
    }
    // Changed only after the recipe has returned, so during the build ActiveSceneName still gives
    // the previous scene.
    active_ = name;
    ++loads_;
    world_.OnSceneLoaded();
    // Iterating over a copy lets a handler add or remove handlers. One removed during this round
    // is still called; one added waits for the next load.
    auto handlers = handlers_;
    for (auto& [id, h] : handlers) {
        if (h) h(name);
    }
}

int SceneManager::AddLoadedHandler(LoadedHandler handler) {
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void SceneManager::RemoveLoadedHandler(int id) {
    std::erase_if(handlers_, [id](auto& p) { return p.first == id; });
}

}  // namespace engine
