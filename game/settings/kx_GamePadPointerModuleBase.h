// kx_GamePadPointerModuleBase: the contract of the UI input module that delivers the game-pad pointer's
// events.
#pragma once

#include "engine/ui/InputModule.h"
#include "game/core/SceneInstance.h"

namespace Zarn::InputManager {

class kx_GamePadPointerModuleBase : public engine::ui::PointerInputModule {
public:
    static kx_GamePadPointerModuleBase* Instance() {
        return Internal::SceneInstance<kx_GamePadPointerModuleBase>();
    }

    // Takes the first canvas of the scene when the module is active and has none yet.
    virtual void CheckCanvas() = 0;
};

}  // namespace Zarn::InputManager
