// kx_CountDownBase: the contract of the start countdown that the match timer calls.
#pragma once

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

class kx_CountDownBase : public engine::Behaviour {
public:
    // The countdown of the current world's scene (inactive included), kept until it is destroyed.
    static kx_CountDownBase* Instance() { return Zarn::Internal::SceneInstance<kx_CountDownBase>(); }

    virtual bool IsCounting() const { return isCounting_; }
    virtual void SetIsCounting(bool counting) { isCounting_ = counting; }
    // Master only; `force` restarts a countdown that is already running.
    virtual void StartCountDown(bool force) = 0;
    // Shows a count.
    virtual void SetCount(int count) = 0;

private:
    bool isCounting_ = false;
};
