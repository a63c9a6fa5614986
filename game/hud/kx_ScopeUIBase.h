// kx_ScopeUIBase: the contract of the full-screen sniper scope overlay that a scoped weapon fades.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

class kx_SniperScopeBase;

class kx_ScopeUIBase : public engine::Behaviour {
public:
    // The overlay of the current world's scene (inactive included); null when the scene has none.
    static kx_ScopeUIBase* Instance() { return Zarn::Internal::SceneInstance<kx_ScopeUIBase>(); }

    virtual void SetActive(bool active) = 0;
    // The scoped weapon just drawn: the overlay shows its scopeTexture.
    virtual void SetupWeapon(kx_SniperScopeBase* scope) = 0;
    // Replaces a running fade. `speed` is the fade's length in seconds; onStart runs once `delay` has
    // passed, onFinish when the fade is complete. Either may be empty.
    virtual void Crossfade(bool fadeIn, float speed, float delay, std::function<void()> onFinish,
                           std::function<void()> onStart) = 0;
};
