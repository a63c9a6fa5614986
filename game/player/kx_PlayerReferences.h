// kx_PlayerReferences: the hub on a player character's root through which its components reach each other.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/player/kx_PlayerReferencesCommon.h"

namespace engine {
class Camera;
class CharacterController;
class GameObject;
}  // namespace engine
namespace net {
class NetworkView;
}

class kx_FirstPersonControllerBase;
class kx_PlayerHealthManagerBase;
class kx_PlayerSettingsBase;
class kx_PlayerAnimationsBase;
class kx_PlayerRagdollBase;
class kx_PlayerIKBase;
class kx_RecoilBase;
class kx_CameraShakerBase;
class kx_CameraRayBase;
class kx_WeaponBobBase;
class kx_WeaponSwayBase;
class kx_CameraMotionBase;
class kx_GunManagerBase;
// Components of the character's own subsystem that the hub only holds, never calls.
class kx_PlayerNetwork;
class kx_HitBoxManager;
class kx_NetworkGun;

// Every reference is wired by the character's template; the hub only caches what it looks up itself
// (root and camera transforms, the IK, the colliders, the default field of view).
class kx_PlayerReferences : public kx_PlayerReferencesCommon {
public:
    // Editor data.
    engine::Ref<kx_PlayerNetwork> playerNetwork;
    engine::Ref<kx_FirstPersonControllerBase> firstPersonController;
    engine::Ref<kx_PlayerHealthManagerBase> playerHealthManager;
    engine::Ref<kx_PlayerSettingsBase> playerSettings;
    engine::Ref<kx_GunManagerBase> gunManager;
    engine::Ref<kx_PlayerAnimationsBase> playerAnimations;
    engine::Ref<kx_PlayerRagdollBase> playerRagdoll;
    engine::Ref<kx_RecoilBase> recoil;
    engine::Ref<kx_CameraShakerBase> cameraShaker;
    engine::Ref<kx_CameraRayBase> cameraRay;
    engine::Ref<kx_WeaponBobBase> weaponBob;
    engine::Ref<kx_WeaponSwayBase> weaponSway;
    engine::Ref<kx_HitBoxManager> hitBoxManager;
    engine::Ref<kx_CameraMotionBase> cameraMotion;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<net::NetworkView> netView;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::Camera> weaponCamera;
    // The engine has no constraint component: the IK moves this transform, which the left arm follows.
    engine::Ref<engine::Transform> leftArmTarget;
    engine::Ref<engine::Animator> m_playerAnimator;
    engine::Ref<engine::Transform> m_botAimTarget;
    engine::Ref<kx_NetworkGun> EditorSelectedGun;  // set-up previews only

    // The root transform (cached) and its pose.
    engine::Transform* Transform();
    engine::Vec3 Position();
    engine::Vec3 LocalPosition();
    engine::Quat Rotation();
    engine::Quat LocalRotation();

    // Gathered on first use, and again while none were found.
    std::vector<engine::Collider*> AllColliders() override;
    void IgnoreColliders(const std::vector<engine::Collider*>& colliders, bool ignore) override;
    Team PlayerTeam() override;
    // Defaults to the root transform.
    engine::Transform* BotAimTarget() override;
    void SetBotAimTarget(engine::Transform* target) override;
    // m_playerAnimator, else the body animation's animator (then kept in m_playerAnimator).
    engine::Animator* PlayerAnimator() override;
    void SetPlayerAnimator(engine::Animator* animator) override;
    bool IsDeath() override;
    kx_PlayerHealthManagerBase* HealthManager() override;
    kx_PlayerSettingsBase* Settings() override;

    // The player camera's field of view, read the first time it is asked for; -1 without a camera.
    float DefaultCameraFOV();
    void SetDefaultCameraFOV(float fov);
    // 0 without a network view; -1 for the owner's actor without one.
    int ViewID();
    int ActorNumber();
    engine::GameObject* LocalPlayerObjects();
    engine::GameObject* RemotePlayerObjects();
    engine::Transform* PlayerCameraTransform();
    // Null without a body animation; else the IK under the body animation (cached).
    kx_PlayerIKBase* playerIK();

    // The local player's character hub as the match manager holds it; null without a manager or
    // while the local player has no character.
    static kx_PlayerReferences* LocalPlayer();

private:
    engine::Ref<engine::Transform> cachedTransform_;
    engine::Ref<engine::Transform> cameraTransform_;
    engine::Ref<kx_PlayerIKBase> playerIK_;
    std::vector<engine::Ref<engine::Collider>> allColliders_;
    float defaultCameraFOV_ = -1.0f;
};
