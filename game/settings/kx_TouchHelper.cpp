// kx_TouchHelper: the per-world instance, the per-world events and the button entry points.
#include "game/settings/kx_TouchHelper.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {
// The world's shared touch state: button entry points raise these lists, while the fire and aim
// flags stay on the hub component. Statics() fetches the copy of the current world.
struct TouchHelperStatics {
    engine::Ref<kx_TouchHelper> instance;
    Multicast<void()> onFireClick;
    Multicast<void()> onReload;
    Multicast<void()> onJump;
    Multicast<void()> onCrouch;
};
TouchHelperStatics& Statics() {
    return engine::PerWorld<TouchHelperStatics>::Get();
}
}  // namespace

void kx_TouchHelper::Awake() {
    TouchHelperStatics& s = Statics();
    // Comparing with this lets the registered hub through; a later one gives up its whole game
    // object and returns before it can replace the shared reference.
    if (s.instance && s.instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    s.instance.Reset(this);
    engine::DontDestroyOnLoad(gameObject());
}

kx_TouchHelper* kx_TouchHelper::Instance() {
    return Statics().instance.Get();
}

// Warns on each call that finds no hub, and still returns null, so callers must test the result.
kx_TouchHelper* kx_TouchHelper::RequireInstance() {
    kx_TouchHelper* hub = Instance();
    if (!hub) engine::Log::Warning(kNoTouchHelper);
    return hub;
}

Multicast<void()>& kx_TouchHelper::OnFireClick() {
    return Statics().onFireClick;
}
Multicast<void()>& kx_TouchHelper::OnReload() {
    return Statics().onReload;
}
Multicast<void()>& kx_TouchHelper::OnJump() {
    return Statics().onJump;
}
Multicast<void()>& kx_TouchHelper::OnCrouch() {
    return Statics().onCrouch;
}

// The event carries no argument: a subscriber tells press from release by reading FireDown(), so
// the flag has to be stored before the raise.
void kx_TouchHelper::OnFireButton(bool down) {
    fireDown_ = down;
    OnFireClick().Raise();
}

// Aiming raises no event; readers poll isAim().
void kx_TouchHelper::OnAimButton(bool aim) {
    isAim_ = aim;
}

void kx_TouchHelper::OnReloadButtonClicked() {
    OnReload().Raise();
}

void kx_TouchHelper::OnJumpButtonClicked() {
    OnJump().Raise();
}

void kx_TouchHelper::OnCrouchButtonClicked() {
    OnCrouch().Raise();
}
