// GameObject: creation, activation, layers and the component list.
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// Builds each object around a transform, entered first in its component list and already marked
// awake, so it never passes through Attach. Later components do: Attach takes ownership and sets
// the back pointer, then leaves the component for activation, queues the object while the world is
// building, or wakes the component and makes it live. Active and enabled changes store their flag
// first and then let the world apply it. Coroutines and delayed calls are forwarded to the world
// with the behaviour as owner.
GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// The list is emptied by hand because std::vector promises no order for destroying its elements.
// The transform, entered first, goes last.
GameObject::~GameObject() {
    // Components go in reverse order so that later ones may still read earlier ones while dying.
    while (!components_.empty()) components_.pop_back();
    Kill();
}

GameObject* GameObject::Create(std::string name) {
    return World::Require().CreateGameObject(std::move(name));
}

GameObject* GameObject::Find(std::string_view name) {
    return World::Require().FindByName(name, false);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // The null test allows for empty entries in the list. Objects awaiting destruction are passed
    // over although they still exist.
    for (auto& go : World::Require().Objects()) {
        if (go && !go->destroyPending_ && go->activeInHierarchy_ && go->tag_ == tag) return go.get();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (auto& go : World::Require().Objects()) {
        if (go && !go->destroyPending_ && go->activeInHierarchy_ && go->tag_ == tag) out.push_back(go.get());
    }
    return out;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning(Str("A game object layer must be in 0..31, not ", layer, " (object '", name_, "')."));
        return;
    }
    layer_ = layer;
}

// Reaches inactive children too. An out-of-range layer is refused at each object in turn, with a
// warning for each.
void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_->Children()) child->gameObject()->SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
    // Compares the object's own flag, not its state in the hierarchy, so a change under an
    // inactive parent is still recorded.
    if (activeSelf_ == active) return;
    World::Scope scope(*world_);
    activeSelf_ = active;
    world_->RefreshActive(this);
}

bool GameObject::SurvivesSceneLoad() const {
    // Only the root's mark is read, so a whole tree survives or goes together.
    return transform_->root()->gameObject()->survivesLoad_;
}

void GameObject::Attach(std::unique_ptr<Component> c, std::uint8_t hooks) {
    World::Scope scope(*world_);
    Component* raw = c.get();
    // Set before anything can wake the component, since transform(), world() and the other
    // accessors go through this pointer.
    raw->gameObject_ = this;
    auto* b = dynamic_cast<Behaviour*>(raw);
    if (b) b->hooks_ = hooks;
    components_.push_back(std::move(c));
    ++world_->componentVersion_;
    if (!activeInHierarchy_ || destroyPending_) return;  // wakes when the object is activated
    if (world_->Building()) {
        // The object is queued, not the single component.
        world_->pendingWake_.push_back(this);
        return;
    }
    world_->WakeComponent(raw);
    // The flags are read after the wake, in case the component's own code disabled, deactivated or
    // destroyed something during it. A disabled behaviour is therefore woken but not made live.
    if (b && b->enabled_ && activeInHierarchy_ && !raw->destroyPending_) world_->SetLive(b, true);
}

// ---- Component / Behaviour ----------------------------------------------------------------------

Component::~Component() {
    Kill();
}

Transform* Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::Name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    GameObject* go = gameObject();
    // Before attachment, before waking or on an inactive object, storing the flag is all that
    // happens; Attach reads it when it decides whether to make the behaviour live.
    if (!go || !awoken_ || !go->activeInHierarchy()) return;
    // Nothing on a dying object comes back to life: its disable hooks may try, during teardown.
    if (on && (destroyPending_ || go->IsBeingDestroyed())) return;
    World::Scope scope(go->world());
    go->world().SetLive(this, on);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine&& routine) {
    return world().StartCoroutine(this, std::move(routine));
}
void Behaviour::StopCoroutine(const CoroutineHandle& handle) {
    world().StopCoroutine(handle);
}
void Behaviour::StopAllCoroutines() {
    world().StopAllCoroutines(this);
}

void Behaviour::Invoke(std::string_view name, float delaySeconds, std::function<void()> call) {
    // A repeat interval of -1 asks for a single call; InvokeRepeating falls back to the same
    // value.
    world().AddInvoke(this, name, delaySeconds, -1, std::move(call));
}

void Behaviour::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds,
                                std::function<void()> call) {
    // The negated comparison rejects NaN as well as zero and negative intervals.
    if (!(repeatSeconds > 0)) {
        Log::Warning(Str("InvokeRepeating '", name, "': the repeat interval must be above 0; calling once."));
        repeatSeconds = -1;
    }
    world().AddInvoke(this, name, delaySeconds, repeatSeconds, std::move(call));
}

void Behaviour::CancelInvoke(std::string_view name) {
    world().CancelInvoke(this, name, false);
}
void Behaviour::CancelInvoke() {
    // The flag selects all of this behaviour's calls instead of those under one name.
    world().CancelInvoke(this, {}, true);
}
bool Behaviour::IsInvoking(std::string_view name) const {
    return world().IsInvoking(this, name, false);
}
bool Behaviour::IsInvoking() const {
    return world().IsInvoking(this, {}, true);
}

}  // namespace engine
