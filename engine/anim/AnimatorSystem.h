// The per-world animation system: steps animators and clip players, and makes state behaviours by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace engine {

class World;
class Animator;
class Animation;

// Runs in FramePhase::Animation (after the per-frame hooks and sequences): every live animator is
// evaluated (each followed by its IK pass), then every live clip player advances, each in the order it
// first woke. Both use the frame's scaled delta time.
class AnimatorSystem {
public:
    using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

    explicit AnimatorSystem(World& world);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Register(Animator* animator);
    void Register(Animation* animation);

    // State behaviours that content controllers name ("behaviours": ["kx_AnimatorReloadEvent"]). A later
    // registration under the same name replaces the earlier one.
    void RegisterStateBehaviour(std::string name, BehaviourFactory factory);
    template <class T>
    void RegisterStateBehaviour(std::string name) {
        RegisterStateBehaviour(std::move(name), [] { return std::make_unique<T>(); });
    }
    // Null with a warning for an unknown name.
    std::unique_ptr<StateMachineBehaviour> MakeStateBehaviour(std::string_view name) const;

    // Live registered animators and clip players (for tests and tools).
    std::vector<Animator*> Animators() const;
    std::vector<Animation*> Animations() const;

private:
    void Step();

    World& world_;
    int phaseId_ = 0;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    std::map<std::string, BehaviourFactory, std::less<>> factories_;
};

}  // namespace engine
