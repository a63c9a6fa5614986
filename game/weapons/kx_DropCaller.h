// kx_DropCaller: the thrown marker that calls in a supply drop where it lies once its delay is over.
#pragma once

#include <string>

#include "engine/Coroutine.h"
#include "game/weapons/kx_DropCallerBase.h"

class kx_DropCaller : public kx_DropCallerBase {
public:
    std::string DestroyEffect;  // template created where the caller was; optional

    // Keeps the kit and starts the countdown; a second call restarts it.
    void SetUp(const DropCallInfo& info) override;
    int KitID() const { return kitId_; }

private:
    engine::Coroutine Countdown(float delay);

    int kitId_ = 0;
    engine::CoroutineHandle countdown_;
};
