// SceneInstance: the per-world "find it in the scene on first use and keep it" behind every Instance().
#pragma once

#include "engine/Object.h"
#include "engine/World.h"

namespace Zarn::Internal {

template <class T>
struct SceneInstanceCache {
    engine::Ref<T> instance;
    // The world's component version when a search last found nothing: until a component is added
    // the answer stays null, so the many per-frame callers of a missing one do not scan the scene.
    std::uint64_t missedAt = ~0ull;
};

// The kept object of type T in the current world; looked up again (inactive objects included) when
// none is kept or the kept one has been destroyed or is about to be. Null when the scene has none.
template <class T>
T* SceneInstance() {
    auto& cache = engine::PerWorld<SceneInstanceCache<T>>::Get();
    T* kept = cache.instance.Get();
    if (kept && !kept->IsBeingDestroyed()) return kept;
    engine::World& world = engine::World::Require();
    if (cache.missedAt == world.ComponentVersion()) return nullptr;
    cache.instance = world.FindObjectOfType<T>(true);
    cache.missedAt = cache.instance ? ~0ull : world.ComponentVersion();
    return cache.instance.Get();
}

}  // namespace Zarn::Internal
