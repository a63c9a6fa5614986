// kx_UIReferencesBase: the contract of the in-match HUD reference hub that other subsystems reach.
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

class kx_UIReferencesBase : public kx_NetHelper {
public:
    // The hub of the current world's scene (inactive included), kept until it is destroyed.
    static kx_UIReferencesBase* Instance() { return Zarn::Internal::SceneInstance<kx_UIReferencesBase>(); }
};
