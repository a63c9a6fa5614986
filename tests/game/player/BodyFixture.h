// BodyFixture: one world with the human body recipe under a bare character root (capsule, hit box,
// references hub, a recording controller), a floor, and the dispatcher that runs the body's hooks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/content/HumanCharacter.h"
#include "game/content/ZarnContent.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/HumanBody.h"
#include "game/player/kx_PlayerAnimations.h"
#include "game/player/kx_PlayerIK.h"
#include "game/player/kx_PlayerRagdoll.h"
#include "game/player/kx_PlayerReferences.h"
#include "tests/game/player/FakeController.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {

// Builds a floor, a character root with its capsule and head hit box, and the human body under it,
// then runs one step so that tests start from a body already updated once. Tests set inputs on
// `animations`, `ik` or `ragdoll` and read results from `animator` and the transforms. The raw
// pointers do not own anything and do not notice a removal, so a test that lets the body be
// destroyed tracks it with an engine::Ref.
class BodyTest : public EngineTest {
protected:
    void SetUp() override {
        Zarn::Content::RegisterAll(world());
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        floor = world().CreateGameObject("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where the character
        // stands.
        floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<engine::BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});

        root = world().CreateGameObject("Player");
        capsule = root->AddComponent<engine::CharacterController>();
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        engine::GameObject* hitBox =
            Zarn::Content::CreateChild(world(), "Head", root->transform(), {0, 1.65f, 0});
        hitBoxCollider = hitBox->AddComponent<engine::SphereCollider>();
        hitBoxCollider->SetIsTrigger(true);
        controller = root->AddComponent<FakeController>();
        controller->speedOnState = 30.0f;  // the drop speed
        references = root->AddComponent<kx_PlayerReferences>();
        // The hub gets the capsule and the controller before BuildHumanBody receives it.
        references->characterController.Reset(capsule);
        references->firstPersonController.Reset(controller);
        engine::GameObject* remote = Zarn::Content::CreateChild(world(), "RemoteObjects", root->transform());
        // The head target exists before the body, because the body is built with its transform.
        headTarget = Zarn::Content::CreateChild(world(), Zarn::Content::kHeadTargetName, remote->transform(),
                                                {0.0f, 1.6f, 0.0f});
        body =
            Zarn::Content::BuildHumanBody(world(), remote->transform(), headTarget->transform(), *references);
        animations = body->GetComponent<kx_PlayerAnimations>();
        ik = body->GetComponent<kx_PlayerIK>();
        ragdoll = body->GetComponent<kx_PlayerRagdoll>();
        animator = body->GetComponent<engine::Animator>();
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // for a controller themselves.
        ASSERT_NE(animator->runtimeAnimatorController(), nullptr) << "the shipped body controller loads";
        Step();
    }

    engine::GameObject* floor = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;
    engine::GameObject* headTarget = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Collider* hitBoxCollider = nullptr;
    FakeController* controller = nullptr;
    kx_PlayerReferences* references = nullptr;
    kx_PlayerAnimations* animations = nullptr;
    kx_PlayerIK* ik = nullptr;
    kx_PlayerRagdoll* ragdoll = nullptr;
    engine::Animator* animator = nullptr;
};

}  // namespace zarn::test
