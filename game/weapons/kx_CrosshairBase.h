// kx_CrosshairBase: the contract of the HUD crosshair that weapons and the match manager call.
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_Gun;

class kx_CrosshairBase : public Zarn::Internal::kx_Behaviour {
public:
    // The crosshair of the current world's scene (inactive included), kept until it is destroyed.
    static kx_CrosshairBase* Instance() { return Zarn::Internal::SceneInstance<kx_CrosshairBase>(); }

    // While set, Show does nothing.
    bool Block() const { return block_; }
    void SetBlock(bool block) { block_ = block; }

    virtual void Show(bool show) = 0;
    // The weapon just drawn, whose type decides the crosshair's look.
    virtual void SetupCrosshairForWeapon(kx_Gun* /*gun*/) {}
    // Told of every bullet the local weapon fires, and of the aim state each frame.
    virtual void OnFire() {}
    virtual void OnAim(bool /*aiming*/) {}
    // Told when a hit of the local player's landed on another character.
    virtual void OnHit() {}

private:
    bool block_ = false;
};
