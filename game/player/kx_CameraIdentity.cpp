// kx_CameraIdentity: hands its camera to the match manager once it has been enabled for 0.5 s.
#include "game/player/kx_CameraIdentity.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/kx_GameManager.h"

namespace {
// Long enough for a camera switched on with its character to outlast the frame that spawned it.
constexpr float kAnnounceDelay = 0.5f;
}  // namespace

engine::Camera* kx_CameraIdentity::GetCamera() {
    if (!looked_) {
        looked_ = true;
        camera_.Reset(GetComponent<engine::Camera>());
    }
    return camera_.Get();
}

engine::Camera* kx_CameraIdentity::CurrentCamera() {
    kx_GameManager* manager = kx_GameManager::Instance();
    return manager ? manager->CameraRendered() : nullptr;
}

void kx_CameraIdentity::OnEnable() {
    announce_ = StartCoroutine(Announce());
}

void kx_CameraIdentity::OnDisable() {
    // The engine ends the wait with the behaviour; forget the handle.
    announce_ = {};
}

engine::Coroutine kx_CameraIdentity::Announce() {
    co_await engine::WaitForSeconds(kAnnounceDelay);
    engine::Camera* camera = GetCamera();
    kx_GameManager* manager = kx_GameManager::Instance();
    if (camera && manager) manager->SetCameraRendered(camera);
}
