// World: object registry, lifecycle transitions, frame loop, deferred destroys, sequences and delayed calls.
#include "engine/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Application.h"
#include "engine/CoroutineState.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace engine {

namespace detail {
// Drives a game world from creation to teardown: objects become live, take part in frames, and are
// destroyed at fixed points. Step is the hub: it advances the clocks, starts queued behaviours,
// then runs hook lists, phase handlers, delayed calls and sequences in a set order before it
// carries out queued destroys. Game code can re-enter the world from inside a hook, so loops walk
// by index or over copies, and removal mostly nulls or flags an entry that is compacted later.
// Work runs under a Scope so that code called from it finds this world through World::Current().
struct InvokeEntry {
    Behaviour* owner = nullptr;
    // Tells whether the owner still exists; the raw pointer above serves for comparison only.
    Ref<Behaviour> ownerRef;
    std::string name;
    // Due time on the scaled game clock, so a time scale of 0 holds the call back.
    double at = 0;
    float repeat = -1;  // below 0: a one-shot call
    std::function<void()> call;
    // Set instead of erasing the entry, because a cancel can come from a call that RunInvokes is
    // making; the entry is erased at the end of that pass.
    bool cancelled = false;
};
}  // namespace detail

namespace {
// One per thread: making a world current on one thread does not affect another.
thread_local World* g_current = nullptr;

// Entries past the listed ones are null, which the World constructor checks for before it fills
// layerNames_.
const char* kDefaultLayers[32] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
}  // namespace

// ---- current world ----------------------------------------------------------------------------

World* World::Current() {
    return g_current;
}

// Precondition: a world is current on the calling thread.
World& World::Require() {
    assert(g_current && "no engine::World is current");
    return *g_current;
}

// Scopes must close in the reverse order of opening, since each one puts back the world it found.
World::Scope::Scope(World& w) : world_(&w), previous_(g_current) {
    g_current = &w;
}
// When the scope re-entered the world that was already current, there is nothing to restore, and
// the world may have been destroyed inside the scope (leaving none current).
World::Scope::~Scope() {
    if (previous_ != world_) g_current = previous_;
}

// With no world current, this one is set before the Scope opens, so the Scope finds it as its own
// predecessor and leaves it current after construction. Otherwise the earlier world is restored at
// the end. The Scope is open while the resource and scene services are built, so their
// constructors can already reach this world.
World::World(std::uint64_t seed) : random_(seed) {
    for (int i = 0; i < 32; ++i) layerNames_[i] = kDefaultLayers[i] ? kDefaultLayers[i] : "";
    if (!g_current) g_current = this;
    Scope scope(*this);
    resources_ = std::make_unique<Resources>(*this);
    scenes_ = std::make_unique<SceneManager>(*this);
    application_ = std::make_unique<ApplicationState>();
}

World::~World() {
    {
        Scope scope(*this);
        // Tear down every object with its hooks while the world's services still exist.
        for (auto& go : objects_) {
            // Only roots are marked here; DestroyTreeNow below reaches their descendants.
            if (go && !go->transform_->parent_) go->destroyPending_ = true;
        }
        // The size is read again on each turn, so a root that an OnDestroy hook creates during
        // teardown is appended and destroyed as well.
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* go = objects_[i].get();
            if (go && !go->transform_->parent_) DestroyTreeNow(go);
        }
        objects_.clear();
        for (auto& task : tasks_) {
            // Sequences that are left have their frames destroyed here, while services still exist
            // for the destructors of their locals.
            if (task->root) task->root.destroy();
            task->root = {};
            task->done = true;
        }
        tasks_.clear();
        invokes_.clear();
        scenes_.reset();
        resources_.reset();
        // Newest first. A service that fetches another in its constructor is recorded after that
        // one, so it is also destroyed before it.
        for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
        prefs_.reset();
    }
    // The inner Scope has closed by now and may have put this world back as current, so the
    // pointer is cleared last.
    if (g_current == this) g_current = nullptr;
}

// Creates an in-memory store on first use if none was set. After SetPreferences(nullptr) the next
// call does so again.
Preferences& World::prefs() {
    if (!prefs_) prefs_ = Preferences::OpenMemory();
    return *prefs_;
}

void World::SetPreferences(std::unique_ptr<Preferences> prefs) {
    prefs_ = std::move(prefs);
}

// ---- objects ------------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name) {
    Scope scope(*this);
    auto go = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = go.get();
    RegisterObject(std::move(go));
    return raw;
}

// index_ is the object's slot in objects_. ReleaseObject uses it to find the slot without a
// search, so any move within objects_ must update it, as the compaction in Step does.
void World::RegisterObject(std::unique_ptr<GameObject> go) {
    go->index_ = objects_.size();
    objects_.push_back(std::move(go));
    ++liveObjects_;
}

// Returns the first match in creation order. Objects already marked for destruction are skipped
// although they still exist until the end of the frame.
GameObject* World::FindByName(std::string_view name, bool includeInactive) const {
    for (auto& go : objects_) {
        if (!go || go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
        if (go->name_ == name) return go.get();
    }
    return nullptr;
}

// The flag is set before the hook, so an Awake that leads back here does not run twice. It also
// decides later whether OnDestroy is called.
void World::WakeComponent(Component* c) {
    if (c->awoken_) return;
    c->awoken_ = true;
    c->Awake();
}

// Goes component by component: each gets Awake and, if it is an enabled behaviour, OnEnable before
// the next one's Awake. A disabled behaviour still gets its Awake.
void World::Wake(GameObject* go) {
    // Index loop: a hook may add components to this object while we walk it.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        // Checked on each turn because the previous component's hook may have deactivated the
        // object or marked it for destruction.
        if (!go->activeInHierarchy_ || go->destroyPending_) return;
        Component* c = go->components_[i].get();
        if (c->destroyPending_) continue;
        WakeComponent(c);
        if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled_ && !b->live_ && go->activeInHierarchy_) {
            SetLive(b, true);
        }
    }
}

// The single place where a behaviour enters or leaves the hook lists. live_ changes before the
// hooks run, so a nested call with the same value returns at once.
void World::SetLive(Behaviour* b, bool live) {
    if (b->live_ == live) return;
    b->live_ = live;
    if (live) {
        for (int l = 0; l < kHookListCount; ++l) {
            if (b->hooks_ & (1 << l)) {
                // Remembers the slot so that removal needs no search. CompactList rewrites it
                // whenever it moves an entry.
                b->listIndex_[l] = static_cast<int>(hookLists_[l].size());
                hookLists_[l].push_back(b);
            }
        }
        // Start runs once in a behaviour's life. startQueued_ prevents a second queue entry when
        // it is switched off and on again before RunStarts gets to it.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStart_.push_back(b);
        }
        b->OnEnable();
    } else {
        for (int l = 0; l < kHookListCount; ++l) {
            if (b->listIndex_[l] >= 0) {
                // Leaves a hole rather than erasing, since RunHookList may be walking this very
                // list and erasing would shift entries under its index.
                hookLists_[l][b->listIndex_[l]] = nullptr;
                b->listIndex_[l] = -1;
                listHoles_[l] = true;
            }
        }
        // Sequences end when the behaviour goes off and are not resumed when it comes back;
        // delayed calls are not cancelled here.
        if (b->coroutines_ > 0) StopAllCoroutines(b);
        b->OnDisable();
    }
}

// Recomputes one object's effective state and passes it down. If that state is unchanged the
// subtree is left alone, because the children depend only on it and on their own activeSelf_.
void World::ApplyActiveChange(GameObject* go, bool parentActive) {
    const bool now = go->activeSelf_ && parentActive;
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (now) {
        if (buildDepth_ > 0) {
            // Inside a build batch the flag changes at once but the hooks wait for the batch to
            // close.
            pendingWake_.push_back(go);
        } else {
            Wake(go);
        }
    } else {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get()); b && b->live_)
                SetLive(b, false);
        }
    }
    // A hook above may have re-parented or toggled things; walk the children as they are now.
    auto children = go->transform_->children_;
    // Iterates over a copy, as hooks may change the child list, and reads activeInHierarchy_
    // afresh for each child in case a sibling's hook changed it.
    for (Transform* child : children) ApplyActiveChange(child->gameObject(), go->activeInHierarchy_);
}

// A root has no parent to hold it back, so it counts as having an active one.
void World::RefreshActive(GameObject* go) {
    Transform* parent = go->transform_->parent_;
    ApplyActiveChange(go, parent ? parent->gameObject()->activeInHierarchy_ : true);
}

World::BuildBatch::BuildBatch(World& w) : world_(w) {
    ++world_.buildDepth_;
}

// Only the outermost batch drains the queue; inner ones just lower the depth.
World::BuildBatch::~BuildBatch() {
    if (--world_.buildDepth_ > 0) return;
    Scope scope(world_);
    // Waking can create further objects; they join the end of the queue.
    for (std::size_t i = 0; i < world_.pendingWake_.size(); ++i) {
        GameObject* go = world_.pendingWake_[i];
        // An object may have been switched off, marked or released (null) since it was queued. One
        // queued twice does no harm, as awoken_ and live_ stop its hooks from repeating.
        if (go && go->activeInHierarchy_ && !go->destroyPending_) world_.Wake(go);
    }
    world_.pendingWake_.clear();
}

// The flag goes on the root because DestroyAllExceptSurvivors looks at roots only; the whole tree
// then survives with it.
void World::MarkSurvivor(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform_->root();
    if (root != go->transform_) {
        Log::Warning("DontDestroyOnLoad only works for root objects; marking its root instead.");
    }
    root->gameObject()->survivesLoad_ = true;
}

void World::DestroyAllExceptSurvivors() {
    Scope scope(*this);
    // Roots are gathered first because destroying them runs hooks that can append to objects_
    // during the walk.
    std::vector<GameObject*> roots;
    for (auto& go : objects_) {
        if (go && !go->transform_->parent_ && !go->survivesLoad_ && !go->destroyPending_)
            roots.push_back(go.get());
    }
    for (GameObject* go : roots) DestroyImmediate(go);
}

// ---- destroy ------------------------------------------------------------------------------------

namespace {
// Writes parents before their children. DestroyTreeNow relies on this when it releases the list
// backwards.
void CollectTree(Transform* t, std::vector<GameObject*>& out) {
    out.push_back(t->gameObject());
    for (Transform* child : t->Children()) CollectTree(child, out);
}
}  // namespace

// Deferred: the tree is marked now, so searches skip it, and torn down in ProcessDestroys. Only
// the top object is queued, and a second call finds the mark and does nothing.
void World::Destroy(GameObject* go) {
    if (!go || go->destroyPending_) return;
    std::vector<GameObject*> tree;
    CollectTree(go->transform_, tree);
    for (GameObject* g : tree) g->destroyPending_ = true;
    destroyQueue_.push_back(go);
}

void World::Destroy(GameObject* go, float delay) {
    if (!go) return;
    if (delay <= 0) {
        Destroy(go);
        return;
    }
    // Held through a Ref because the object may be gone before its time. With game time at 10 and
    // a delay of 2, Step passes it to Destroy in the first frame whose time reaches 12.
    delayedDestroys_.push_back({Ref<GameObject>(go), static_cast<float>(time_.time + delay)});
}

void World::Destroy(Component* c) {
    if (!c || c->destroyPending_) return;
    // Each object's hierarchy links live in its transform, and the code here uses transform_
    // without a check, so it must last as long as its object.
    if (dynamic_cast<Transform*>(c)) {
        Log::Warning("A transform cannot be destroyed on its own; destroy its game object instead.");
        return;
    }
    c->destroyPending_ = true;
    destroyQueue_.push_back(c);
}

void World::DestroyImmediate(GameObject* go) {
    if (!go) return;
    Scope scope(*this);
    std::vector<GameObject*> tree;
    CollectTree(go->transform_, tree);
    // Marking first makes a Destroy call from one of the teardown hooks a no-op for this tree.
    for (GameObject* g : tree) g->destroyPending_ = true;
    DestroyTreeNow(go);
}

void World::ProcessDestroys() {
    while (!destroyQueue_.empty()) {
        std::vector<Object*> batch;
        // Hooks may queue further destroys. They land in the emptied queue and the outer loop
        // takes them in its next round, within the same call.
        batch.swap(destroyQueue_);
        for (Object* o : batch) {
            if (!o->IsAlive()) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyTreeNow(go);
                continue;
            }
            auto* c = static_cast<Component*>(o);
            GameObject* owner = c->gameObject_;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                // Order matters: OnDisable comes first, then sequences and delayed calls end, then
                // OnDestroy runs, and only then is the component freed.
                if (b->live_) SetLive(b, false);
                if (b->coroutines_ > 0) StopAllCoroutines(b);
                CancelInvoke(b, {}, true);
                if (b->startQueued_)
                    std::replace(pendingStart_.begin(), pendingStart_.end(), b, (Behaviour*)nullptr);
            }
            // A component that never got its Awake gets no OnDestroy either.
            if (c->awoken_) c->OnDestroy();
            auto& comps = owner->components_;
            auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
            if (it != comps.end()) comps.erase(it);
        }
    }
}

// Works in passes over the tree: every live behaviour is disabled before the first OnDestroy runs,
// so these hooks see the whole tree switched off but still allocated. Memory is released only
// after that.
void World::DestroyTreeNow(GameObject* root) {
    if (!root->IsAlive()) return;
    std::vector<GameObject*> tree;
    CollectTree(root->transform_, tree);
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
                if (b->live_) SetLive(b, false);
            }
        }
    }
    for (GameObject* go : tree) {
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                if (b->coroutines_ > 0) StopAllCoroutines(b);
                CancelInvoke(b, {}, true);
                if (b->startQueued_)
                    std::replace(pendingStart_.begin(), pendingStart_.end(), b, (Behaviour*)nullptr);
            }
            if (c->awoken_) c->OnDestroy();
        }
    }
    // OnDestroy hooks may have added children; they go with the tree.
    tree.clear();
    CollectTree(root->transform_, tree);
    // The root is unlinked from a surviving parent before it is released, or the parent would keep
    // a dangling child pointer.
    if (Transform* parent = root->transform_->parent_) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root->transform_), siblings.end());
        root->transform_->parent_ = nullptr;
    }
    // Backwards through a parents-first list, so children are freed before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(*it);
}

// Frees one object after clearing the raw pointers to it and its behaviours from the wake and
// start queues.
void World::ReleaseObject(GameObject* go) {
    std::replace(pendingWake_.begin(), pendingWake_.end(), go, (GameObject*)nullptr);
    for (auto& c : go->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->startQueued_) {
            std::replace(pendingStart_.begin(), pendingStart_.end(), b, (Behaviour*)nullptr);
        }
    }
    std::size_t idx = go->index_;
    assert(idx < objects_.size() && objects_[idx].get() == go);
    // The slot is emptied before the destructor runs, so code walking objects_ meanwhile sees a
    // hole. Other objects keep their index until Step compacts the list.
    std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
    objectHoles_ = true;
    --liveObjects_;
    owned.reset();
}

// ---- frame --------------------------------------------------------------------------------------

int World::AddPhaseHandler(FramePhase phase, std::function<void()> handler, int order) {
    PhaseHandler h{nextPhaseId_++, phase, order, std::move(handler)};
    // upper_bound places the new handler after its equals, which keeps insertion order: with
    // orders 0, 0 and 5 in a phase, another 0 goes third.
    auto pos = std::upper_bound(phaseHandlers_.begin(), phaseHandlers_.end(), h,
                                [](const PhaseHandler& a, const PhaseHandler& b) {
                                    if (a.phase != b.phase) return a.phase < b.phase;
                                    return a.order < b.order;
                                });
    const int id = h.id;
    phaseHandlers_.insert(pos, std::move(h));
    return id;
}

// Clears the function but keeps the entry; Step erases empty entries at the end of the frame. An
// unknown id is ignored.
void World::RemovePhaseHandler(int id) {
    for (auto& h : phaseHandlers_) {
        if (h.id == id) h.fn = nullptr;
    }
}

void World::RunPhase(FramePhase phase) {
    // Handlers added while the phase runs wait for its next run; one removed meanwhile is skipped.
    std::vector<std::pair<int, std::function<void()>>> run;
    // Functions are copied because a handler may add others, which can reallocate phaseHandlers_
    // and move the function that is running.
    for (auto& h : phaseHandlers_) {
        if (h.phase == phase && h.fn) run.emplace_back(h.id, h.fn);
    }
    for (auto& [id, fn] : run) {
        bool present = false;
        for (auto& h : phaseHandlers_) {
            if (h.id == id) {
                present = static_cast<bool>(h.fn);
                break;
            }
        }
        if (present) fn();
    }
}

// Behaviours that become live during a Start are appended and started in the same pass.
void World::RunStarts() {
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i];
        if (!b) continue;
        b->startQueued_ = false;
        pendingStart_[i] = nullptr;
        // One that was switched off before its turn leaves the queue unstarted. As startQueued_ is
        // now false, SetLive queues it again when it next goes live.
        if (!b->live_ || b->started_) continue;
        b->started_ = true;
        b->Start();
    }
    pendingStart_.clear();
}

void World::RunHookList(int l) {
    ++iterating_;
    auto& list = hookLists_[l];
    for (std::size_t i = 0; i < list.size(); ++i) {
        Behaviour* b = list[i];
        // Skips holes, and behaviours that went live during this pass and have not had their Start
        // yet.
        if (!b || !b->started_) continue;
        switch (l) {
            case 0:
                b->Update();
                break;
            case 1:
                b->FixedUpdate();
                break;
            case 2:
                b->LateUpdate();
                break;
            default:
                b->OnGUI();
                break;
        }
    }
    --iterating_;
    // Compacts only when no hook list is being walked, since moving entries would make a running
    // loop skip some.
    if (iterating_ == 0) CompactList(l);
}

// Closes the holes while keeping the order. [a, null, b] becomes [a, b], and b's stored index
// drops from 2 to 1.
void World::CompactList(int l) {
    if (!listHoles_[l]) return;
    auto& list = hookLists_[l];
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->listIndex_[l] = static_cast<int>(w);
        list[w++] = list[r];
    }
    list.resize(w);
    listHoles_[l] = false;
}

// The order of the calls below is the contract that hooks, handlers and sequences depend on;
// moving one changes what the others see within a frame.
void World::Step(float dt) {
    Scope scope(*this);
    // Written as a negation so that NaN, for which every comparison is false, is caught along with
    // negative values.
    if (!(dt >= 0) || !std::isfinite(dt)) {
        Log::Warning(Str("World::Step: invalid frame time ", dt, "; using 0."));
        dt = 0;
    }
    inFrame_ = true;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    t.realtimeSinceStartup += dt;
    // Only game time is capped and scaled. With a maximum of 0.1 and a scale of 2, a frame of 0.5
    // s adds 0.2 to time but 0.5 to unscaledTime.
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.smoothDeltaTime = t.frameCount == 1 ? t.deltaTime : t.smoothDeltaTime * 0.8f + t.deltaTime * 0.2f;

    RunPhase(FramePhase::NetworkReceive);
    RunPhase(FramePhase::Input);
    RunStarts();

    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    // Absorbs rounding, so an accumulator a hair below one full step still runs that step.
    const double eps = 1e-7;
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + eps >= t.fixedDeltaTime &&
           steps < t.maxFixedStepsPerFrame) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        // Behaviours that went live in an earlier fixed step of this frame get their Start before
        // their first FixedUpdate.
        RunStarts();
        RunHookList(1);
        RunPhase(FramePhase::FixedStep);
        // Raised before the resume below, which compares a waiting sequence's recorded count with
        // it.
        ++t.fixedStepCount;
        ResumeTasks(detail::WaitKind::FixedUpdate);
        t.inFixedTimeStep = false;
        ++steps;
    }
    // Reached when the step cap ended the loop: whole overdue steps are dropped and the fraction
    // is kept. With steps of 0.02 and a cap of 5, an accumulator of 0.13 falls to 0.03 after the
    // loop and to 0.01 here.
    if (t.fixedAccumulator >= t.fixedDeltaTime)
        t.fixedAccumulator = std::fmod(t.fixedAccumulator, t.fixedDeltaTime);
    // The tolerance above can take slightly more than was stored, leaving a tiny negative rest.
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    RunStarts();
    RunHookList(0);
    RunInvokes();
    ResumeTasks(detail::WaitKind::NextFrame);
    // Runs before ProcessDestroys, so an object that falls due here is gone by the end of this
    // same frame.
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (!delayedDestroys_[i].target) {
            delayedDestroys_.erase(delayedDestroys_.begin() + i);
        } else if (delayedDestroys_[i].at <= t.time) {
            GameObject* go = delayedDestroys_[i].target.Get();
            delayedDestroys_.erase(delayedDestroys_.begin() + i);
            Destroy(go);
        } else {
            ++i;
        }
    }
    resources_->StepAsync();
    RunPhase(FramePhase::Animation);
    RunHookList(2);
    RunPhase(FramePhase::Render);
    RunPhase(FramePhase::Gui);
    RunHookList(3);
    ResumeTasks(detail::WaitKind::EndOfFrame);
    RunPhase(FramePhase::NetworkSend);
    ProcessDestroys();
    if (!afterFrame_.empty()) {
        // Taken out first: a call that registers another one leaves it for the next frame.
        auto calls = std::move(afterFrame_);
        afterFrame_.clear();
        for (auto& fn : calls) fn();
        // Carries out destroys requested by the calls above, so they need not wait a frame.
        ProcessDestroys();
    }
    RunPhase(FramePhase::FrameEnd);
    // Shifts objects down over the holes, keeping creation order and refreshing index_. Outside a
    // frame, holes stay until the next Step.
    if (objectHoles_) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < objects_.size(); ++r) {
            if (!objects_[r]) continue;
            objects_[r]->index_ = w;
            if (w != r) objects_[w] = std::move(objects_[r]);
            ++w;
        }
        objects_.resize(w);
        objectHoles_ = false;
    }
    std::erase_if(phaseHandlers_, [](const PhaseHandler& h) { return !h.fn; });
    inFrame_ = false;
}

// The last frame is shortened to fit: 1 second at a dt of 0.3 gives three frames of 0.3 and then
// one of about 0.1. A dt of 0 or less returns at once, as the remainder would never shrink.
void World::Advance(float seconds, float dt) {
    if (dt <= 0) return;
    double left = seconds;
    while (left > 1e-9) {
        float step = static_cast<float>(std::min<double>(dt, left));
        Step(step);
        left -= step;
    }
}

// A call registered outside a frame waits for the end of the next Step.
void World::RunAfterFrame(std::function<void()> fn) {
    afterFrame_.push_back(std::move(fn));
}

void World::OnSceneLoaded() {
    time_.levelLoadTime = time_.time;
}

void World::Quit() {
    Scope scope(*this);
    // References are collected before any hook runs, because a hook may create or destroy objects.
    // Each one is checked again before its call.
    std::vector<Ref<Behaviour>> live;
    for (auto& go : objects_) {
        if (!go) continue;
        for (auto& c : go->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) live.emplace_back(b);
        }
    }
    for (auto& b : live) {
        if (b) b->OnApplicationQuit();
    }
    // Only recorded: Step does not look at this flag, so the caller's loop has to.
    quitRequested_ = true;
    application_->isPlaying = false;
}

// ---- layers -------------------------------------------------------------------------------------

const std::string& World::LayerToName(int layer) const {
    // Static, so the returned reference stays valid for an index outside the range.
    static const std::string empty;
    return (layer >= 0 && layer < 32) ? layerNames_[layer] : empty;
}

// The lowest index wins when two layers share a name. An empty name is refused, since it would
// match a layer that has none.
int World::NameToLayer(std::string_view name) const {
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i) {
        if (layerNames_[i] == name) return i;
    }
    return -1;
}

void World::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= 32) {
        Log::Warning(Str("Layer index ", layer, " is outside 0..31."));
        return;
    }
    layerNames_[layer] = std::move(name);
}

// With the default names, "Water" (4) and "UI" (5) give 16 | 32 = 48. Unknown names add nothing.
std::uint32_t World::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

// ---- sequences ----------------------------------------------------------------------------------

CoroutineHandle World::StartCoroutine(Behaviour* owner, Coroutine&& routine) {
    CoroutineHandle result;
    if (!owner || !routine.Valid()) return result;
    if (!owner->live_) {
        Log::Warning(Str("Coroutine couldn't be started because the game object '", owner->Name(),
                         "' is inactive or the behaviour is disabled."));
        return result;
    }
    auto task = std::make_shared<detail::TaskState>();
    task->world = this;
    task->owner = owner;
    task->ownerRef = Ref<Behaviour>(owner);
    task->root = routine.Release();
    task->leaf = task->root;
    task->root.promise().state = task.get();
    // Listed and counted before the first run, so that code inside the routine can already stop it
    // through StopAllCoroutines.
    tasks_.push_back(task);
    ++owner->coroutines_;
    result.task_ = task;
    RunTask(task);
    return result;
}

// Resumes the innermost frame, then frees the whole sequence if it finished or was asked to stop
// while it ran.
void World::RunTask(const std::shared_ptr<detail::TaskState>& task) {
    Scope scope(*this);
    task->running = true;
    task->leaf.resume();
    task->running = false;
    if (task->done || task->stopRequested) {
        if (!task->done) task->done = true;
        if (task->root) task->root.destroy();
        task->root = {};
        task->leaf = {};
        // The raw owner is touched only if the Ref still holds, as the routine may have outlived
        // its behaviour.
        if (task->ownerRef) --task->owner->coroutines_;
    }
}

void World::StopTask(const std::shared_ptr<detail::TaskState>& task) {
    if (task->done) return;
    if (task->running) {
        task->stopRequested = true;  // destroyed once it suspends; a frame cannot free itself
        return;
    }
    // Set before the frame is destroyed: destructors of its locals may call back in, and a second
    // stop then returns at the top. The entry stays in tasks_ until ResumeTasks sweeps it.
    task->done = true;
    if (task->root) task->root.destroy();
    task->root = {};
    task->leaf = {};
    if (task->ownerRef) --task->owner->coroutines_;
}

void World::StopCoroutine(const CoroutineHandle& handle) {
    // The handle does not keep a sequence alive, so a finished one fails to lock; one from another
    // world is ignored.
    if (auto task = handle.task_.lock(); task && task->world == this) StopTask(task);
}

void World::StopAllCoroutines(Behaviour* owner) {
    if (!owner || owner->coroutines_ <= 0) return;
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        // A copy of the shared pointer keeps the state alive even if tasks_ changes during the
        // stop.
        auto task = tasks_[i];
        if (task->owner == owner && !task->done) StopTask(task);
    }
}

// Called at three points of a frame. The fixed and end-of-frame passes serve just their own kind
// of wait; the NextFrame pass also serves timed and conditional ones.
void World::ResumeTasks(detail::WaitKind pass) {
    using detail::WaitKind;
    const std::size_t count = tasks_.size();  // sequences started during this pass wait for the next
    for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
        auto task = tasks_[i];
        if (task->done || task->running) continue;
        if (!task->ownerRef) {
            StopTask(task);
            continue;
        }
        const detail::Wait& w = task->wait;
        bool ready = false;
        if (pass == WaitKind::FixedUpdate) {
            // For this kind, w.frame is compared with the count of fixed steps, not frames.
            ready = w.kind == WaitKind::FixedUpdate && time_.fixedStepCount > w.frame;
        } else if (pass == WaitKind::EndOfFrame) {
            // Unlike the strict test below, this accepts the same frame, so a wait can end in the
            // frame it names.
            ready = w.kind == WaitKind::EndOfFrame && time_.frameCount >= w.frame;
        } else if (time_.frameCount > w.frame) {
            switch (w.kind) {
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::Seconds:
                    ready = time_.time >= w.until;
                    break;
                case WaitKind::RealSeconds:
                    // Uses unscaled time, so this wait runs on while the time scale is 0.
                    ready = time_.unscaledTime >= w.until;
                    break;
                case WaitKind::Until:
                    ready = !w.condition || w.condition();
                    break;
                case WaitKind::While:
                    ready = !w.condition || !w.condition();
                    break;
                default:
                    break;
            }
        }
        // Checked again because evaluating the condition may itself have stopped the task.
        if (ready && !task->done) RunTask(task);
    }
    std::erase_if(tasks_, [](const std::shared_ptr<detail::TaskState>& t) { return t->done && !t->running; });
}

// ---- delayed calls ------------------------------------------------------------------------------

void World::AddInvoke(Behaviour* owner, std::string_view name, float delay, float repeat,
                      std::function<void()> call) {
    if (!owner || !call) return;
    auto e = std::make_unique<detail::InvokeEntry>();
    e->owner = owner;
    e->ownerRef = Ref<Behaviour>(owner);
    e->name = std::string(name);
    // A negative delay counts as 0; the call is then due at the next RunInvokes, not at once.
    e->at = time_.time + std::max(0.0f, delay);
    e->repeat = repeat;
    e->call = std::move(call);
    invokes_.push_back(std::move(e));
}

// With all set, the name is ignored; the destroy code uses this to drop whatever the owner has
// pending.
void World::CancelInvoke(const Behaviour* owner, std::string_view name, bool all) {
    for (auto& e : invokes_) {
        if (e->owner == owner && (all || e->name == name)) e->cancelled = true;
    }
}

bool World::IsInvoking(const Behaviour* owner, std::string_view name, bool any) const {
    for (auto& e : invokes_) {
        if (!e->cancelled && e->owner == owner && (any || e->name == name)) return true;
    }
    return false;
}

void World::RunInvokes() {
    // Calls added during this pass lie beyond the count and wait for the next frame.
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count && i < invokes_.size(); ++i) {
        // The pointer stays good while invokes_ grows, because each entry is its own heap object.
        detail::InvokeEntry* e = invokes_[i].get();
        if (e->cancelled) continue;
        if (!e->ownerRef) {
            e->cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < e->at) continue;
        if (e->repeat > 0) {
            // Advances from the due time, not from now, so late frames cause no drift: due at 1.0
            // with a repeat of 0.5 and run at 1.02, it is next due at 1.5. Each pass makes at most
            // one call per entry, so missed repeats catch up one per frame.
            e->at += e->repeat;
        } else {
            // A one-shot (a repeat of 0 counts as one too) is flagged before it runs, so
            // IsInvoking no longer reports it from inside its own call.
            e->cancelled = true;
        }
        auto call = e->call;  // the call may cancel or add invokes
        call();
    }
    std::erase_if(invokes_, [](const std::unique_ptr<detail::InvokeEntry>& e) { return e->cancelled; });
}

// ---- shorthands ---------------------------------------------------------------------------------

void Destroy(GameObject* go) {
    if (go) go->world().Destroy(go);
}
void Destroy(GameObject* go, float delay) {
    if (go) go->world().Destroy(go, delay);
}
void Destroy(Component* c) {
    if (c) c->world().Destroy(c);
}
void DontDestroyOnLoad(GameObject* go) {
    if (go) go->world().MarkSurvivor(go);
}

}  // namespace engine
