// CharacterParts: the hit boxes and child objects every character is built from.
#include "game/player/CharacterParts.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/kx_HitBoxManager.h"

namespace Zarn::Content {

namespace {
// Makes one child object with one trigger collider of type C. The typed pointer is returned so the
// caller can set the shape, since a sphere takes a radius and a box takes a size.
template <class C>
C* HitBox(engine::World& world, std::string_view name, engine::Transform* parent, const engine::Vec3& at) {
    engine::GameObject* part = CreateChild(world, name, parent, at);
    part->SetLayer(kPlayerLayer);
    part->SetTag(std::string(kBodyPartTag));
    C* collider = part->AddComponent<C>();
    collider->SetIsTrigger(true);
    return collider;
}
}  // namespace

engine::GameObject* CreateChild(engine::World& world, std::string_view name, engine::Transform* parent,
                                const engine::Vec3& localPosition) {
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    object->transform()->SetParent(parent, false);
    // Set after the parent, so the offset counts from the parent and not from the world origin.
    object->transform()->SetLocalPosition(localPosition);
    return object;
}

engine::Transform* BuildHitBoxes(engine::World& world, engine::Transform* parent) {
    engine::Transform* hitBoxes = CreateChild(world, kHitBoxesName, parent)->transform();
    // Heights count from the feet and the parts stack without a gap: lower legs 0 to 0.4, upper
    // legs 0.4 to 0.9, spine 0.9 to 1.5, head 1.5 to 1.8. Moving or resizing one part opens a hole
    // or an overlap unless its neighbour follows.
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
    return hitBoxes;
}

void RegisterHitBoxes(kx_HitBoxManager& manager, engine::Transform* hitBoxes) {
    for (int i = 0; i < hitBoxes->childCount(); ++i) {
        engine::GameObject* part = hitBoxes->GetChild(i)->gameObject();
        for (int b = 0; b < static_cast<int>(engine::HumanBodyBones::LastBone); ++b) {
            const auto bone = static_cast<engine::HumanBodyBones>(b);
            // The object's name is the only link between a part and its bone. A part whose name
            // matches no bone is passed over without an error, so renaming one in BuildHitBoxes
            // drops it from the manager.
            if (part->name() == engine::HumanBodyBonesName(bone)) {
                manager.AddHitBox(bone, part->GetComponent<engine::Collider>());
            }
        }
    }
}

}  // namespace Zarn::Content
