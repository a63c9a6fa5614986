// State behaviours: objects attached to animator states that hear when their state is entered and left.
#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// One instance per animator and state that lists it (made when a controller is assigned to an
// animator), so a behaviour may keep state of its own. Enter runs when the state becomes the layer's
// current or cross-fade target state; exit runs when it stops being either (at the end of a fade out
// of it, or at once when a Play replaces it).
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
};

}  // namespace engine
