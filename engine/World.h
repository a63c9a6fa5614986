// World: everything one peer's process holds, and the frame loop that steps it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace engine {

class Preferences;
class Resources;
class SceneManager;
struct ApplicationState;
class LogCapture;

// Engine systems plug into fixed points of the frame. Handlers of one phase run in `order`, then
// in the order they were added.
enum class FramePhase {
    NetworkReceive,  // before input
    Input,
    FixedStep,    // once per fixed step, after the fixed hooks (physics and its callbacks)
    Animation,    // after per-frame hooks and sequences (animators, then their IK pass)
    Render,       // after the after-frame hooks: cameras and their render callbacks
    Gui,          // just before the OnGUI hooks (the immediate-mode GUI starts its frame record)
    NetworkSend,  // after the GUI pass
    FrameEnd,     // after deferred destroys
};

namespace detail {
struct ServiceHolderBase {
    virtual ~ServiceHolderBase() = default;
};
template <class T>
struct ServiceHolder final : ServiceHolderBase {
    template <class... A>
    explicit ServiceHolder(A&&... a) : value(std::forward<A>(a)...) {}
    T value;
};
struct TaskState;
struct InvokeEntry;
}  // namespace detail

class World {
public:
    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world being stepped (or made current by a Scope). A world constructed while none is
    // current becomes current; a world that is destroyed while current leaves none current.
    static World* Current();
    static World& Require();  // Current(), asserting that there is one

    class Scope {
    public:
        explicit Scope(World& w);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        World* world_;
        World* previous_;
    };

    // Runs one frame of `dt` seconds of real time.
    void Step(float dt);
    // Runs frames of `dt` until `seconds` of real time have passed.
    void Advance(float seconds, float dt = 1.0f / 60.0f);
    bool InFrame() const { return inFrame_; }

    TimeState& time() { return time_; }
    Random& random() { return random_; }
    Resources& resources() { return *resources_; }
    SceneManager& scenes() { return *scenes_; }
    ApplicationState& application() { return *application_; }
    Preferences& prefs();
    void SetPreferences(std::unique_ptr<Preferences> prefs);

    // A per-world singleton of type T, created on first use (with this world when T takes one).
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<detail::ServiceHolder<T>*>(it->second.get())->value;
        std::unique_ptr<detail::ServiceHolderBase> holder;
        if constexpr (std::is_constructible_v<T, World&>) {
            holder = std::make_unique<detail::ServiceHolder<T>>(*this);
        } else {
            holder = std::make_unique<detail::ServiceHolder<T>>();
        }
        auto* raw = static_cast<detail::ServiceHolder<T>*>(holder.get());
        serviceOrder_.push_back(std::type_index(typeid(T)));
        services_.emplace(std::type_index(typeid(T)), std::move(holder));
        return raw->value;
    }
    template <class T>
    T* FindService() {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr
                                     : &static_cast<detail::ServiceHolder<T>*>(it->second.get())->value;
    }

    int AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order = 0);
    void RemovePhaseHandler(int id);

    // Objects.
    GameObject* CreateGameObject(std::string name = "GameObject");
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
    std::size_t ObjectCount() const { return liveObjects_; }
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    void DestroyImmediate(GameObject* go);
    // Destroys the object after `delay` seconds of game time.
    void Destroy(GameObject* go, float delay);

    template <class T>
    T* FindObjectOfType(bool includeInactive = true) const {
        for (auto& go : objects_) {
            if (!go || go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& go : objects_) {
            if (!go || go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
            for (T* t : go->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    GameObject* FindByName(std::string_view name, bool includeInactive = false) const;

    // While a build batch is open, new objects and components wait; closing the outermost batch
    // wakes them all (awake, then enable) so a recipe can wire its tree before any hook runs.
    class BuildBatch {
    public:
        explicit BuildBatch(World& w);
        ~BuildBatch();
        BuildBatch(const BuildBatch&) = delete;
        BuildBatch& operator=(const BuildBatch&) = delete;

    private:
        World& world_;
    };
    bool Building() const { return buildDepth_ > 0; }

    // Layer names 0..31.
    const std::string& LayerToName(int layer) const;
    int NameToLayer(std::string_view name) const;  // -1 when unknown
    void SetLayerName(int layer, std::string name);
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;

    // Bumped by every change of a transform's local pose or parent in this world, so systems that
    // mirror poses (physics) can skip their sync when nothing has moved since they last looked.
    std::uint64_t TransformVersion() const { return transformVersion_; }
    void NoteTransformChanged() { ++transformVersion_; }
    // Bumped by every component added in this world, so a search by type that found nothing can be
    // answered again without a scan until something new may match.
    std::uint64_t ComponentVersion() const { return componentVersion_; }

    // Runs every live behaviour's OnApplicationQuit and records that the application should end.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    // Single-mode teardown used by scene loading: destroys at once every root not marked to survive.
    void DestroyAllExceptSurvivors();
    void MarkSurvivor(GameObject* go);

    // Sequences and delayed calls (used through Behaviour).
    CoroutineHandle StartCoroutine(Behaviour* owner, Coroutine&& routine);
    void StopCoroutine(const CoroutineHandle& handle);
    void StopAllCoroutines(Behaviour* owner);
    void AddInvoke(Behaviour* owner, std::string_view name, float delay, float repeat,
                   std::function<void()> call);
    void CancelInvoke(const Behaviour* owner, std::string_view name, bool all);
    bool IsInvoking(const Behaviour* owner, std::string_view name, bool any) const;

    // Called by the scene manager when a load is done.
    void OnSceneLoaded();
    void RunAfterFrame(std::function<void()> fn);  // runs after deferred destroys of this frame
    std::vector<LogCapture*>& LogSinks() { return captures_; }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class LogCapture;

    void RegisterObject(std::unique_ptr<GameObject> go);
    void WakeComponent(Component* c);
    void SetLive(Behaviour* b, bool live);
    void RefreshActive(GameObject* go);
    void ApplyActiveChange(GameObject* go, bool parentActive);
    void Wake(GameObject* go);
    void RunStarts();
    void RunHookList(int list);
    void CompactList(int list);
    void ResumeTasks(detail::WaitKind kindFilter);
    void RunInvokes();
    void RunPhase(FramePhase phase);
    void ProcessDestroys();
    void DestroyTreeNow(GameObject* go);
    void ReleaseObject(GameObject* go);
    void StopTask(const std::shared_ptr<detail::TaskState>& task);
    void RunTask(const std::shared_ptr<detail::TaskState>& task);

    World* previousCurrent_ = nullptr;
    TimeState time_;
    Random random_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<ApplicationState> application_;
    std::unique_ptr<Preferences> prefs_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null holes until compaction
    std::size_t liveObjects_ = 0;
    bool objectHoles_ = false;
    std::vector<Behaviour*> hookLists_[kHookListCount];
    bool listHoles_[kHookListCount] = {false, false, false, false};
    int iterating_ = 0;
    std::vector<Behaviour*> pendingStart_;
    std::vector<GameObject*> pendingWake_;
    int buildDepth_ = 0;
    std::vector<Object*> destroyQueue_;
    struct DelayedDestroy {
        Ref<GameObject> target;
        float at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::function<void()>> afterFrame_;

    std::vector<std::shared_ptr<detail::TaskState>> tasks_;
    std::vector<std::unique_ptr<detail::InvokeEntry>> invokes_;

    struct PhaseHandler {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
    };
    std::vector<PhaseHandler> phaseHandlers_;
    int nextPhaseId_ = 1;

    std::string layerNames_[32];
    std::vector<LogCapture*> captures_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::uint64_t transformVersion_ = 0;
    std::uint64_t componentVersion_ = 0;

    std::unordered_map<std::type_index, std::unique_ptr<detail::ServiceHolderBase>> services_;
    std::vector<std::type_index> serviceOrder_;
};

// A game static kept per world: PerWorld<Counters>::Get() is this world's own copy.
template <class T>
struct PerWorld {
    static T& Get() { return World::Require().Service<T>(); }
};

// Shorthands in the current world.
void Destroy(GameObject* go);
void Destroy(GameObject* go, float delay);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = true) {
    return World::Require().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Require().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
