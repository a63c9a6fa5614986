// kx_RescueHostagesBase: the part of the hostage-rescue mode that the match manager hands the player to.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetHelper.h"

class kx_RescueHostagesBase : public kx_NetHelper {
public:
    // The hostage-rescue logic of the current world's scene (inactive included), kept until destroyed.
    static kx_RescueHostagesBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_RescueHostagesBase>();
    }

    // The local character, kept for other scripts; the mode itself does not read it.
    engine::Ref<engine::GameObject> _player;
};
