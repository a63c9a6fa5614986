// kx_AnimatorReloadEvent: the per-world reload event and the hand-layer state hooks that raise it.
#include "game/player/kx_AnimatorReloadEvent.h"

#include <memory>
#include <string>

#include "engine/World.h"
#include "engine/anim/AnimatorSystem.h"

namespace {
// Keeps one reload event per world and raises it when a hand-layer state carrying this behaviour
// is entered or left, with true on entry and false on exit. Listeners subscribe through
// OnTPReload, which reaches the event of the current world, and Register ties the behaviour to the
// name that controllers list.
struct ReloadListeners {
    kx_AnimatorReloadEvent::ReloadEvent event;
};
}  // namespace

kx_AnimatorReloadEvent::ReloadEvent& kx_AnimatorReloadEvent::OnTPReload() {
    return engine::PerWorld<ReloadListeners>::Get().event;
}

void kx_AnimatorReloadEvent::Register(engine::World& world) {
    world.Service<engine::AnimatorSystem>().RegisterStateBehaviour<kx_AnimatorReloadEvent>(
        std::string(kName));
}

void kx_AnimatorReloadEvent::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                          int layer) {
    ReloadEvent& event = OnTPReload();
    // States of other layers raise nothing, and neither does a world without listeners.
    if (layer == kHandLayer && !event.Empty()) event.Raise(true, animator, info);
}

void kx_AnimatorReloadEvent::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                         int layer) {
    ReloadEvent& event = OnTPReload();
    if (layer == kHandLayer && !event.Empty()) event.Raise(false, animator, info);
}
