// kx_AnimatorReloadEvent: an animator state behaviour that tells the body when a reload state of the
// hand layer is entered and left.
#pragma once

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "game/core/Multicast.h"

// Content controllers list it by this name on their reload states; the body animation listens to pace
// its third-person reload over the weapon's reload time.
class kx_AnimatorReloadEvent : public engine::StateMachineBehaviour {
public:
    static constexpr std::string_view kName = "kx_AnimatorReloadEvent";
    // Only states of this layer report.
    static constexpr int kHandLayer = 1;
    using ReloadEvent = Multicast<void(bool entering, engine::Animator&, const engine::AnimatorStateInfo&)>;

    // This world's listeners.
    static ReloadEvent& OnTPReload();
    // Makes the behaviour known by name to this world's content controllers.
    static void Register(engine::World& world);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
};
