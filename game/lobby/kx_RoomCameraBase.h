// kx_RoomCameraBase: the contract of the match scene's room camera (shown while there is no character).
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

class kx_RoomCameraBase : public Zarn::Internal::kx_Behaviour {
public:
    // The room camera of the current world's scene (inactive included), kept until it is destroyed.
    static kx_RoomCameraBase* Instance() { return Zarn::Internal::SceneInstance<kx_RoomCameraBase>(); }

    virtual void SetActive(bool active) = 0;
};
