// SceneInstance: the per-world "find it in the scene on first use and keep it" behind every Instance().
#pragma once

#include "engine/Object.h"
#include "engine/World.h"

namespace Zarn::Internal {

template <class T>
struct SceneInstanceCache {
    engine::Ref<T> instance;
};

// The kept object of type T in the current world; looked up again (inactive objects included) when
// none is kept or the kept one has been destroyed or is about to be. Null when the scene has none.
template <class T>
T* SceneInstance() {
    auto& cache = engine::PerWorld<SceneInstanceCache<T>>::Get();
    T* kept = cache.instance.Get();
    if (kept && !kept->IsBeingDestroyed()) return kept;
    cache.instance = engine::FindObjectOfType<T>(true);
    return cache.instance.Get();
}

}  // namespace Zarn::Internal
