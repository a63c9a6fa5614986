// kx_KillCam: the camera that shows the local player's killer (behind it or orbiting it) and follows
// spectated players.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "game/core/kx_GameData.h"
#include "game/match/kx_KillCamBase.h"

inline constexpr std::string_view kKillCamTargetNotFound = "Couldn't found the kill cam target '";
inline constexpr std::string_view kKillCamTargetNotFoundEnd = "'.";

class kx_GameManager;

class kx_KillCam : public kx_KillCamBase {
public:
    engine::Ref<engine::Transform> target;
    float distance = 10.0f;
    float distanceMax = 15.0f;
    float distanceMin = 0.5f;
    float xSpeed = 120.0f;
    float ySpeed = 120.0f;
    float yMaxLimit = 80.0f;
    float yMinLimit = -20.0f;
    std::uint32_t layers = 0;  // obstacles the camera keeps out of

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    // Off also hides the kill cam panel and forgets what was followed.
    void SetActive(bool active) override;
    kx_KillCamBase* SetTarget(const KillCamInfo& info) override;
    // Follows that character (a spectator's choice); null is ignored.
    void SpectPlayer(engine::Transform* player);
    // The next (or previous) other participant that has a character, wrapping over the list.
    void ChangeTarget(bool next);
    void PositionedAndLookAt(engine::Transform* lookAt);

    bool isActive() const { return active_; }
    int TargetIndex() const { return targetIndex_; }
    KillCameraType CameraType() const { return cameraType_; }
    float Yaw() const { return yaw_; }
    float Pitch() const { return pitch_; }

private:
    // Takes the new target; behind and above it at once when observing.
    void Retarget(engine::Transform* followed);
    void Follow(engine::Transform* followed);
    void OnLocalPlayerSpawned();
    void Orbit(engine::Transform* orbited);
    // The target left or was destroyed: the next living participant, else back to the room camera.
    void FallBack();
    kx_GameManager* Manager();

    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
    int targetIndex_ = 0;
    engine::Ref<kx_GameManager> manager_;
    bool active_ = false;
    bool flying_ = false;
    float flyProgress_ = 0.0f;
    KillCameraType cameraType_ = KillCameraType::ObserveDeath;
};
