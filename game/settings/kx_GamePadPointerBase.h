// kx_GamePadPointerBase: the contract of the on-screen pointer that a game pad moves through menus.
#pragma once

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

namespace Zarn::InputManager {

class kx_GamePadPointerBase : public engine::Behaviour {
public:
    static kx_GamePadPointerBase* Instance() { return Internal::SceneInstance<kx_GamePadPointerBase>(); }

    virtual void SetActive(bool active) = 0;
};

}  // namespace Zarn::InputManager
