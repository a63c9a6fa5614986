// kx_FirstPersonControllerBase: the cached look-up of the concrete controller.
#include "game/player/kx_FirstPersonControllerBase.h"

#include "engine/GameObject.h"
#include "game/player/kx_FirstPersonController.h"

// Looks up the concrete controller while the stored reference is empty, so a look-up that found
// nothing is repeated on the next call.
Zarn::PlayerController::kx_FirstPersonController* kx_FirstPersonControllerBase::ZarnController() {
    if (!zarnController_)
        zarnController_.Reset(GetComponent<Zarn::PlayerController::kx_FirstPersonController>());
    return zarnController_.Get();
}
