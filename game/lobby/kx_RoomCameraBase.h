// kx_RoomCameraBase: the contract of the match scene's room camera (shown while there is no character).
#pragma once

#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

// What the room camera does: turn slowly around the map, or fly where a spectator steers it.
enum class RoomCameraMode { MapPreview = 0, Spectator = 1 };

class kx_RoomCameraBase : public Zarn::Internal::kx_Behaviour {
public:
    // The room camera of the current world's scene (inactive included), kept until it is destroyed.
    static kx_RoomCameraBase* Instance() { return Zarn::Internal::SceneInstance<kx_RoomCameraBase>(); }

    virtual RoomCameraMode GetCameraMode() const = 0;
    virtual void SetCameraMode(RoomCameraMode mode) = 0;
    virtual void SetActive(bool active) = 0;
    // Back to the map preview and the start pose.
    virtual void ResetCamera() = 0;

    // Whether the scene's room camera is flying for a spectator; false without one.
    static bool InSpectatorMode() {
        const kx_RoomCameraBase* camera = Instance();
        return camera && camera->GetCameraMode() == RoomCameraMode::Spectator;
    }
};
