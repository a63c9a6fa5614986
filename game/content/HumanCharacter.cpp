// HumanCharacter: the human character's object tree and the references wired between its parts.
#include "game/content/HumanCharacter.h"

#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/player/HumanBody.h"
#include "game/player/ShakerPresent.h"
#include "game/player/kx_CameraIdentity.h"
#include "game/player/kx_CameraMotion.h"
#include "game/player/kx_CameraShaker.h"
#include "game/player/kx_FirstPersonController.h"
#include "game/player/kx_FootStepsLibrary.h"
#include "game/player/kx_Footstep.h"
#include "game/player/kx_HitBox.h"
#include "game/player/kx_HitBoxManager.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/player/kx_PlayerSettings.h"
#include "game/player/kx_PlayerVoice.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_FPArmsMaterial.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_NetworkGun.h"
#include "game/weapons/kx_Recoil.h"
#include "game/weapons/kx_ThrowKits.h"
#include "game/weapons/kx_WeaponBob.h"
#include "game/weapons/kx_WeaponSway.h"
#include "net/NetworkView.h"

namespace Zarn::Content {

namespace {
constexpr std::string_view kCharacterName = "Player";
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;
constexpr float kEyeHeight = 1.6f;
constexpr float kAimHeight = 1.3f;
// A carried flag rides on the carrier's back.
constexpr engine::Vec3 kFlagPositionOffset{0.0f, 1.2f, -0.3f};
constexpr float kWeaponCameraDepth = 1.0f;  // drawn over the player camera
constexpr std::string_view kCameraMotionSettingsAsset = "CameraMotionSettings";
// The footstep ray starts just above the soles, so it finds the floor the character stands on.
constexpr float kFootstepHeight = 0.1f;
constexpr std::string_view kFootStepsLibraryAsset = "FootStepsLibrary";
// The first-person arms and the asset that gives their material the local player's team look.
constexpr std::string_view kArmsName = "Arms";
constexpr std::string_view kArmsMaterialAsset = "Materials/FPArms";
constexpr std::string_view kFPArmsMaterialAsset = "FPArmsMaterial";

}  // namespace

engine::GameObject* BuildHumanCharacter(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject(std::string(kCharacterName));
    engine::Transform* t = root->transform();
    auto* view = root->AddComponent<net::NetworkView>();
    auto* mover = root->AddComponent<engine::CharacterController>();
    mover->SetHeight(kHeight);
    mover->SetRadius(kRadius);
    mover->SetCenter(engine::Vec3(0.0f, kHeight * 0.5f, 0.0f));

    engine::GameObject* local = CreateChild(world, kLocalObjectsName, t);
    // The look pitches the head root; the camera motion and the shaker each turn a pivot of their own
    // below it, so the three rotations compose instead of overwriting each other.
    engine::GameObject* headRoot =
        CreateChild(world, kHeadRootName, local->transform(), {0.0f, kEyeHeight, 0.0f});
    engine::GameObject* motionPivot = CreateChild(world, kCameraMotionName, headRoot->transform());
    auto* cameraMotion = motionPivot->AddComponent<kx_CameraMotion>();
    cameraMotion->motionSettings =
        world.resources().Load<kx_CameraMotionSettings>(kCameraMotionSettingsAsset);
    engine::GameObject* shakePivot = CreateChild(world, kCameraShakerName, motionPivot->transform());
    auto* cameraShaker = shakePivot->AddComponent<kx_CameraShaker>();
    engine::GameObject* playerCamera = CreateChild(world, kPlayerCameraName, shakePivot->transform());
    auto* camera = playerCamera->AddComponent<engine::Camera>();
    playerCamera->AddComponent<kx_CameraIdentity>();
    // Slips a pivot of its own between the camera and the shaker on its first frame.
    auto* recoil = playerCamera->AddComponent<kx_Recoil>();
    auto* weaponCamera =
        CreateChild(world, kWeaponCameraName, playerCamera->transform())->AddComponent<engine::Camera>();
    weaponCamera->SetDepth(kWeaponCameraDepth);
    // The sway and the bob each move a pivot of their own above the weapon holder.
    engine::GameObject* swayPivot = CreateChild(world, kWeaponSwayName, playerCamera->transform());
    auto* weaponSway = swayPivot->AddComponent<kx_WeaponSway>();
    engine::GameObject* bobPivot = CreateChild(world, kWeaponBobName, swayPivot->transform());
    auto* weaponBob = bobPivot->AddComponent<kx_WeaponBob>();
    weaponBob->settings = std::make_shared<kx_WeaponBobSettings>();
    kx_GunManager* gunManager = BuildFirstPersonWeapons(world, bobPivot->transform());
    CreateChild(world, kArmsName, bobPivot->transform())
        ->AddComponent<engine::MeshRenderer>()
        ->SetSharedMaterial(world.resources().Load<engine::Material>(kArmsMaterialAsset));

    engine::GameObject* remote = CreateChild(world, kRemoteObjectsName, t);
    engine::GameObject* aim = CreateChild(world, kAimPositionName, t, {0.0f, kAimHeight, 0.0f});
    engine::GameObject* flagPosition = CreateChild(world, kFlagPositionName, t, kFlagPositionOffset);
    // On the owner it pitches with the look (its head root), so its forward is where the player looks;
    // on the other peers it is turned toward the owner's look point.
    engine::GameObject* headTarget = CreateChild(world, kHeadTargetName, headRoot->transform());

    engine::Transform* hitBoxes = BuildHitBoxes(world, t);

    // The settings run first: they split the character into its local or remote form before the
    // rest wakes.
    auto* settings = root->AddComponent<kx_PlayerSettings>();
    settings->LocalObjects.Reset(local);
    settings->RemoteObjects.Reset(remote);
    settings->AimPositionReference.Reset(aim);
    settings->carrierPoint.Reset(aim->transform());
    settings->FlagPosition.Reset(flagPosition->transform());
    settings->armsMaterial = world.resources().Load<kx_FPArmsMaterial>(kFPArmsMaterialAsset);

    // Each part is named after its humanoid bone; the manager takes them in the order they were built.
    auto* health = root->AddComponent<kx_PlayerHealthManager>();
    health->damageShakerPresent =
        world.resources().Load<Zarn::Core::Motion::ShakerPresent>(Zarn::Core::Motion::kHitShakePreset);
    auto* hitBoxManager = root->AddComponent<kx_HitBoxManager>();
    hitBoxManager->healthManager.Reset(health);
    RegisterHitBoxes(*hitBoxManager, hitBoxes);

    // The footsteps sit at the soles; the library is the shipped one (no library: silent steps).
    engine::GameObject* feet = CreateChild(world, kFootstepsName, t, {0.0f, kFootstepHeight, 0.0f});
    auto* footstep = feet->AddComponent<kx_Footstep>();
    footstep->footStepsLibrary = world.resources().Load<kx_FootStepsLibrary>(kFootStepsLibraryAsset);

    // Moves the owner's copy only; the other peers' copies follow the stream. The camera holder is
    // what crouching lowers, and the view turns about it.
    auto* controller = root->AddComponent<Zarn::PlayerController::kx_FirstPersonController>();
    controller->headRoot.Reset(headRoot->transform());
    controller->CameraRoot.Reset(headRoot->transform());
    controller->footstep.Reset(footstep);
    settings->LocalOnlyScripts.emplace_back(controller);
    auto* kits = root->AddComponent<kx_ThrowKits>();
    kits->DropCallerPrefab = std::string(kDropCallerTemplate);
    settings->LocalOnlyScripts.emplace_back(kits);

    auto* network = root->AddComponent<kx_PlayerNetwork>();
    network->HeadTarget.Reset(headTarget->transform());
    for (kx_NetworkGun* model : BuildThirdPersonWeapons(world, remote->transform(), gunManager))
        network->NetworkGuns.emplace_back(model);
    view->AddObserved(network);
    root->AddComponent<kx_PlayerVoice>();

    auto* references = root->AddComponent<kx_PlayerReferences>();
    references->netView.Reset(view);
    references->characterController.Reset(mover);
    references->playerSettings.Reset(settings);
    references->playerNetwork.Reset(network);
    references->playerHealthManager.Reset(health);
    references->hitBoxManager.Reset(hitBoxManager);
    references->firstPersonController.Reset(controller);
    references->playerCamera.Reset(camera);
    references->weaponCamera.Reset(weaponCamera);
    references->cameraMotion.Reset(cameraMotion);
    references->cameraShaker.Reset(cameraShaker);
    references->gunManager.Reset(gunManager);
    references->recoil.Reset(recoil);
    references->weaponSway.Reset(weaponSway);
    references->weaponBob.Reset(weaponBob);
    // Bots aim at the chest, not at the feet.
    references->m_botAimTarget.Reset(aim->transform());
    BuildHumanBody(world, remote->transform(), headTarget->transform(), *references);
    return root;
}

}  // namespace Zarn::Content
