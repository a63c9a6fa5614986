// kx_DropCaller: the thrown marker that calls in a supply drop where it lies once its delay is over.
#include "game/weapons/kx_DropCaller.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/EventHub.h"

void kx_DropCaller::SetUp(const DropCallInfo& info) {
    kitId_ = info.KitID;
    StopCoroutine(countdown_);
    const float delay = std::isfinite(info.Delay) && info.Delay > 0.0f ? info.Delay : 0.0f;
    countdown_ = StartCoroutine(Countdown(delay));
}

engine::Coroutine kx_DropCaller::Countdown(float delay) {
    co_await engine::WaitForSeconds(delay);
    const engine::Vec3 position = transform()->position();
    EventHub::RaiseSupplyDropCalled(position, kitId_);
    if (!DestroyEffect.empty()) world().resources().Instantiate(DestroyEffect, position);
    world().Destroy(gameObject());
}
