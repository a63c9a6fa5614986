// kx_CameraIdentity: marks a camera as the one rendering the scene, half a second after it is enabled.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}

class kx_CameraIdentity : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The camera of this identity's object (found on first use).
    engine::Camera* GetCamera();
    // The match manager's rendered camera.
    static engine::Camera* CurrentCamera();

private:
    engine::Coroutine Announce();

    engine::Ref<engine::Camera> camera_;
    bool looked_ = false;
    engine::CoroutineHandle announce_;
};
