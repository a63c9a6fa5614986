// Animation system: the registry of animators and clip players and their step in the frame.
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace engine {

// Ties animators and clip players into the animation phase of the world's frame. Components add
// themselves through Register and are held as Ref entries that turn false once their object is
// gone. Step walks both lists each frame and then drops the dead entries. A separate
// name-to-factory map lets state behaviours be made by name. The phase handler captures this, so
// the destructor has to remove it.
AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    phaseId_ = world_.AddPhaseHandler(FramePhase::Animation, [this] { Step(); });
}

AnimatorSystem::~AnimatorSystem() {
    world_.RemovePhaseHandler(phaseId_);
}

// There is no duplicate check: an animator registered twice would be stepped twice a frame.
void AnimatorSystem::Register(Animator* animator) {
    if (animator) animators_.emplace_back(animator);
}

void AnimatorSystem::Register(Animation* animation) {
    if (animation) animations_.emplace_back(animation);
}

void AnimatorSystem::RegisterStateBehaviour(std::string name, BehaviourFactory factory) {
    if (name.empty() || !factory) {
        Log::Warning("AnimatorSystem: a state behaviour needs a name and a factory.");
        return;
    }
    factories_[std::move(name)] = std::move(factory);
}

// The map's transparent std::less<> allows the lookup by string_view without building a string.
// The caller owns the result.
std::unique_ptr<StateMachineBehaviour> AnimatorSystem::MakeStateBehaviour(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        Log::Warning(Str("State behaviour '", name, "' is not registered."));
        return nullptr;
    }
    return it->second();
}

std::vector<Animator*> AnimatorSystem::Animators() const {
    std::vector<Animator*> out;
    for (const auto& a : animators_)
        if (a) out.push_back(a.Get());
    return out;
}

std::vector<Animation*> AnimatorSystem::Animations() const {
    std::vector<Animation*> out;
    for (const auto& a : animations_)
        if (a) out.push_back(a.Get());
    return out;
}

void AnimatorSystem::Step() {
    const float dt = world_.time().deltaTime;
    // Index loops: a callback may wake new animators, which join the end and start next frame.
    const std::size_t animatorCount = animators_.size();
    for (std::size_t i = 0; i < animatorCount; ++i) {
        Animator* a = animators_[i].Get();
        if (a && a->isActiveAndEnabled()) a->FrameStep(dt);
    }
    // Counted after the animator loop, so a clip player registered by an animator's callback is
    // still stepped this frame.
    const std::size_t animationCount = animations_.size();
    for (std::size_t i = 0; i < animationCount; ++i) {
        Animation* a = animations_[i].Get();
        if (a && a->isActiveAndEnabled()) a->FrameStep(dt);
    }
    // Pruning waits until both loops end, because erasing earlier would shift the indices they
    // use.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace engine
