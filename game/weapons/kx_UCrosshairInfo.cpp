// kx_UCrosshairInfo: one crosshair graphic of the HUD with its sizes for rest, shot and aim.
#include "game/weapons/kx_UCrosshairInfo.h"

#include "engine/GameObject.h"

namespace Zarn::Internal::Structures {

void kx_UCrosshairInfo::SetActive(bool active) {
    gameObject()->SetActive(active);
}

}  // namespace Zarn::Internal::Structures
