// HumanCharacter: the human character's object tree and the references wired between its parts.
#include "game/player/HumanCharacter.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/player/kx_PlayerSettingsBase.h"
#include "net/NetworkView.h"

namespace Zarn::Content {

namespace {
constexpr std::string_view kCharacterName = "Player";
constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;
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

engine::GameObject* BuildHumanCharacter(engine::World& world) {
    engine::GameObject* root = world.CreateGameObject(std::string(kCharacterName));
    engine::Transform* t = root->transform();
    auto* view = root->AddComponent<net::NetworkView>();
    auto* mover = root->AddComponent<engine::CharacterController>();
    mover->SetHeight(kHeight);
    mover->SetRadius(kRadius);
    mover->SetCenter(engine::Vec3(0.0f, kHeight * 0.5f, 0.0f));

    engine::GameObject* local = Child(world, kLocalObjectsName, t);
    engine::GameObject* playerCamera =
        Child(world, kPlayerCameraName, local->transform(), {0.0f, kEyeHeight, 0.0f});
    auto* camera = playerCamera->AddComponent<engine::Camera>();
    auto* weaponCamera =
        Child(world, kWeaponCameraName, playerCamera->transform())->AddComponent<engine::Camera>();
    weaponCamera->SetDepth(kWeaponCameraDepth);

    engine::GameObject* remote = Child(world, kRemoteObjectsName, t);
    engine::GameObject* aim = Child(world, kAimPositionName, t, {0.0f, kAimHeight, 0.0f});

    engine::Transform* hitBoxes = Child(world, kHitBoxesName, t)->transform();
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

    // The settings component proper replaces this placeholder; the hub and the match manager already
    // read its references.
    auto* settings = root->AddComponent<kx_PlayerSettingsBase>();
    settings->LocalObjects.Reset(local);
    settings->RemoteObjects.Reset(remote);
    settings->AimPositionReference.Reset(aim);

    auto* references = root->AddComponent<kx_PlayerReferences>();
    references->netView.Reset(view);
    references->characterController.Reset(mover);
    references->playerSettings.Reset(settings);
    references->playerCamera.Reset(camera);
    references->weaponCamera.Reset(weaponCamera);
    return root;
}

}  // namespace Zarn::Content
