// HumanCharacter: the human character's object tree and the references wired between its parts.
#include "game/player/HumanCharacter.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/player/kx_HitBox.h"
#include "game/player/kx_HitBoxManager.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerNetwork.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/player/kx_PlayerSettings.h"
#include "game/player/kx_PlayerVoice.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_NetworkGun.h"
#include "net/NetworkView.h"

namespace Zarn::Content {

namespace {
constexpr std::string_view kCharacterName = "Player";
// Equals the top of the head hit box, 1.65 + 0.15, so the mover's capsule and the hit boxes end at
// the same height.
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;
// Used for the player camera under the local objects and for the head target under the remote
// ones, so both forms of the character look from the same point.
constexpr float kEyeHeight = 1.6f;
constexpr float kAimHeight = 1.3f;
constexpr float kWeaponCameraDepth = 1.0f;  // drawn over the player camera

engine::GameObject* Child(engine::World& world, std::string_view name, engine::Transform* parent,
                          const engine::Vec3& localPosition = engine::Vec3::Zero()) {
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    object->transform()->SetParent(parent, false);
    object->transform()->SetLocalPosition(localPosition);
    return object;
}

// A placeholder for the ragdoll's body part colliders: triggers, so the character's own mover never
// stands on them, while shots (which hit triggers) find them.
template <class C>
C* HitBox(engine::World& world, std::string_view name, engine::Transform* parent, const engine::Vec3& at) {
    engine::GameObject* part = Child(world, name, parent, at);
    part->SetLayer(kPlayerLayer);
    part->SetTag(std::string(kBodyPartTag));
    C* collider = part->AddComponent<C>();
    collider->SetIsTrigger(true);
    return collider;
}
}  // namespace

// Builds the tree first and the components that point into it afterwards, so each reference is
// filled from an object that already exists. The third-person body is not made here:
// BuildHumanBody adds it and sets the animation, ragdoll and left arm references.
engine::GameObject* BuildHumanCharacter(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject(std::string(kCharacterName));
    engine::Transform* t = root->transform();
    auto* view = root->AddComponent<net::NetworkView>();
    auto* mover = root->AddComponent<engine::CharacterController>();
    mover->SetHeight(kHeight);
    mover->SetRadius(kRadius);
    // Half the height, 0.9, puts the capsule between 0 and 1.8. The root's origin is therefore at
    // the feet, and the heights given to the parts below count from there.
    mover->SetCenter(engine::Vec3(0.0f, kHeight * 0.5f, 0.0f));

    engine::GameObject* local = Child(world, kLocalObjectsName, t);
    engine::GameObject* playerCamera =
        Child(world, kPlayerCameraName, local->transform(), {0.0f, kEyeHeight, 0.0f});
    auto* camera = playerCamera->AddComponent<engine::Camera>();
    // A child of the player camera with no offset, so it follows that camera's position and pitch
    // without any code of its own.
    auto* weaponCamera =
        Child(world, kWeaponCameraName, playerCamera->transform())->AddComponent<engine::Camera>();
    weaponCamera->SetDepth(kWeaponCameraDepth);
    // Kept for later: the third-person weapons are built from this manager, and the references hub
    // points to it. The first-person weapons therefore have to be built before both.
    kx_GunManager* gunManager = BuildFirstPersonWeapons(world, playerCamera->transform());

    engine::GameObject* remote = Child(world, kRemoteObjectsName, t);
    // Sits under the root and not under the local or remote objects, so it doesn't depend on which
    // of those two branches is in use. The same holds for the hit boxes.
    engine::GameObject* aim = Child(world, kAimPositionName, t, {0.0f, kAimHeight, 0.0f});
    // Turned toward the owner's look point on the other peers.
    engine::GameObject* headTarget =
        Child(world, kHeadTargetName, remote->transform(), {0.0f, kEyeHeight, 0.0f});

    engine::Transform* hitBoxes = Child(world, kHitBoxesName, t)->transform();
    // The parts stack without a gap: lower legs 0 to 0.4, upper legs 0.4 to 0.9, spine 0.9 to 1.5,
    // head 1.5 to 1.8. A change to one height or size needs a matching change in its neighbour.
    HitBox<engine::SphereCollider>(world, "Head", hitBoxes, {0.0f, 1.65f, 0.0f})->SetRadius(0.15f);
    HitBox<engine::BoxCollider>(world, "Spine", hitBoxes, {0.0f, 1.2f, 0.0f})->SetSize({0.45f, 0.6f, 0.3f});
    HitBox<engine::BoxCollider>(world, "LeftUpperLeg", hitBoxes, {-0.12f, 0.65f, 0.0f})
        ->SetSize({0.18f, 0.5f, 0.18f});
    HitBox<engine::BoxCollider>(world, "RightUpperLeg", hitBoxes, {0.12f, 0.65f, 0.0f})
        ->SetSize({0.18f, 0.5f, 0.18f});
    HitBox<engine::BoxCollider>(world, "LeftLowerLeg", hitBoxes, {-0.12f, 0.2f, 0.0f})
        ->SetSize({0.15f, 0.4f, 0.15f});
    HitBox<engine::BoxCollider>(world, "RightLowerLeg", hitBoxes, {0.12f, 0.2f, 0.0f})
        ->SetSize({0.15f, 0.4f, 0.15f});

    // The settings run first: they split the character into its local or remote form before the
    // rest wakes.
    auto* settings = root->AddComponent<kx_PlayerSettings>();
    settings->LocalObjects.Reset(local);
    settings->RemoteObjects.Reset(remote);
    settings->AimPositionReference.Reset(aim);
    // The aim object serves twice: as the aim position and, through its transform, as the carrier
    // point. Moving it for one use moves the other.
    settings->carrierPoint.Reset(aim->transform());

    // Each part is named after its humanoid bone; the manager takes them in the order they were built.
    auto* health = root->AddComponent<kx_PlayerHealthManager>();
    auto* hitBoxManager = root->AddComponent<kx_HitBoxManager>();
    hitBoxManager->healthManager.Reset(health);
    for (int i = 0; i < hitBoxes->childCount(); ++i) {
        engine::GameObject* part = hitBoxes->GetChild(i)->gameObject();
        for (int b = 0; b < static_cast<int>(engine::HumanBodyBones::LastBone); ++b) {
            const auto bone = static_cast<engine::HumanBodyBones>(b);
            // Matching is by exact name. A part whose name is no bone's is skipped silently and
            // never reaches the manager, so the names given above must stay equal to the bone
            // names.
            if (part->name() == engine::HumanBodyBonesName(bone)) {
                hitBoxManager->AddHitBox(bone, part->GetComponent<engine::Collider>());
            }
        }
    }

    auto* network = root->AddComponent<kx_PlayerNetwork>();
    network->HeadTarget.Reset(headTarget->transform());
    // The models are stored in the order the builder returns them, so a place in this list follows
    // from that order.
    for (kx_NetworkGun* model : BuildThirdPersonWeapons(world, remote->transform(), gunManager))
        network->NetworkGuns.emplace_back(model);
    // The network component is the one component this function registers with the view as
    // observed.
    view->AddObserved(network);
    root->AddComponent<kx_PlayerVoice>();

    // Added last because it gathers pointers to the parts made above. A new part that others
    // should reach through the hub has to be created before this point and set here.
    auto* references = root->AddComponent<kx_PlayerReferences>();
    references->netView.Reset(view);
    references->characterController.Reset(mover);
    references->playerSettings.Reset(settings);
    references->playerNetwork.Reset(network);
    references->playerHealthManager.Reset(health);
    references->hitBoxManager.Reset(hitBoxManager);
    references->playerCamera.Reset(camera);
    references->weaponCamera.Reset(weaponCamera);
    references->gunManager.Reset(gunManager);
    return root;
}

}  // namespace Zarn::Content
