// kx_GunPickUp: a weapon lying in the level that the local player walks into and picks up.
#pragma once

#include <functional>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "game/weapons/kx_GunPickUpBase.h"

// Declares a level weapon that tracks whether the local player stands in its trigger and, on
// request, passes its identifier and ammunition to the pick-up manager.
class kx_PlayerReferences;

enum class DetectMode { Raycast = 0, Trigger = 1 };

class kx_GunPickUp : public kx_GunPickUpBase {
public:
    DetectMode m_DetectMode = DetectMode::Trigger;
    // In Trigger mode Start forces this to false, then to true after the arming delay, so a preset
    // value lasts only in Raycast mode.
    bool PickupOnCollide = true;
    float DestroyIn = 15.0f;
    std::function<void()> onPickUp;

    void Start() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    void DestroyAfter(float seconds) override;
    void PickUp() override;

    bool inRange() const { return inRange_; }

private:
    engine::Coroutine StartSequence();

    bool inRange_ = false;
    engine::Ref<kx_PlayerReferences> player_;
};
