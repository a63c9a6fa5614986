// Body frame cost per character: the shipped body recipe animated with its IK, and released as a ragdoll.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/content/HumanCharacter.h"
#include "game/content/ZarnContent.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/HumanBody.h"
#include "game/player/kx_PlayerAnimations.h"
#include "game/player/kx_PlayerRagdoll.h"
#include "game/player/kx_PlayerReferences.h"

namespace {

// Both lists are filled in the same order, so index i is the same character in each. The pointers
// belong to objects of the world and are good only while it lives.
struct Bodies {
    std::vector<kx_PlayerAnimations*> animations;
    std::vector<kx_PlayerRagdoll*> ragdolls;
};

// A floor and `count` characters in a row, each a capsule root with the references hub and the body.
Bodies Build(engine::World& world, int count) {
    Zarn::Content::RegisterAll(world);
    world.CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
    engine::GameObject* floor = world.CreateGameObject("Floor");
    // The box is 1 m high and centred at -0.5, so its top lies at height 0, where the character
    // roots are placed.
    floor->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<engine::BoxCollider>()->SetSize({200.0f, 1.0f, 200.0f});
    Bodies out;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* root = world.CreateGameObject("Player");
        // Characters stand 2 m apart along x. Sixteen of them reach from 0 to 30, well inside the
        // floor, which ends at x = 100; a count above 50 would put the last ones past its edge.
        root->transform()->SetPosition({static_cast<float>(i) * 2.0f, 0.0f, 0.0f});
        auto* capsule = root->AddComponent<engine::CharacterController>();
        auto* refs = root->AddComponent<kx_PlayerReferences>();
        // The capsule is entered in the hub before BuildHumanBody receives the hub further down.
        refs->characterController.Reset(capsule);
        engine::GameObject* remote = Zarn::Content::CreateChild(world, "RemoteObjects", root->transform());
        // The head target hangs 1.6 m above the root and has to exist before the body, which is
        // built beside it under the same parent and takes its transform as an argument.
        engine::GameObject* head = Zarn::Content::CreateChild(world, Zarn::Content::kHeadTargetName,
                                                              remote->transform(), {0, 1.6f, 0});
        engine::GameObject* body =
            Zarn::Content::BuildHumanBody(world, remote->transform(), head->transform(), *refs);
        out.animations.push_back(body->GetComponent<kx_PlayerAnimations>());
        out.ragdolls.push_back(body->GetComponent<kx_PlayerRagdoll>());
    }
    return out;
}

// Bodies walking, stopping, firing and reloading in turn; the feet are placed whenever one stands.
void BM_BodyAnimationPerCharacter(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(1);
    engine::World::Scope scope(world);
    Bodies bodies = Build(world, static_cast<int>(state.range(0)));
    long long frame = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < bodies.animations.size(); ++i) {
            kx_PlayerAnimations* body = bodies.animations[i];
            // Characters are 13 frames apart in a 240 frame cycle: phases 0 to 119 walk and the
            // rest stand. At frame 0, bodies 0 to 9 (phases 0 to 117) walk while 10 to 15 (130 to
            // 195) stand, so both kinds of work occur in the same frame.
            const long long phase = (frame + static_cast<long long>(i) * 13) % 240;
            const bool walking = phase < 120;
            body->SetBodyState(walking ? PlayerState::Walking : PlayerState::Idle);
            // Only the animation is told about the speed; the loop does not move the root, so the
            // characters walk on the spot and never leave the floor.
            body->SetVelocity(walking ? engine::Vec3(0, 0, 3) : engine::Vec3::Zero());
            body->SetIsGrounded(true);
            // Reloading covers phases 201 to 239, which lie inside the standing half, so no body
            // is told to reload while it walks.
            body->SetFPState(phase > 200 ? PlayerFPState::Reloading : PlayerFPState::Idle);
            if (phase % 20 == 0) body->PlayFireAnimation(GunType::Machinegun);
        }
        // All inputs of the frame are set before this step, which then runs with them.
        world.Step(1.0f / 60.0f);
        ++frame;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["characters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BodyAnimationPerCharacter)->Arg(16)->Unit(benchmark::kMicrosecond);

// The same number of bodies lying as ragdolls on the floor (released once, then simulated).
void BM_RagdollPerCharacter(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(1);
    engine::World::Scope scope(world);
    Bodies bodies = Build(world, static_cast<int>(state.range(0)));
    // Runs one frame with the bodies still whole, so that they are released from a scene that has
    // already been stepped once.
    world.Step(1.0f / 60.0f);
    for (kx_PlayerRagdoll* ragdoll : bodies.ragdolls) {
        RagdollInfo info;
        info.Velocity = {0.0f, 0.0f, 2.0f};
        ragdoll->Ragdolled(info);  // not auto-destroyed: they stay for the whole run
    }
    // The first iterations contain the fall and the later ones the bodies at rest or nearly so,
    // which makes the average depend on the run length. The library may call the function again
    // with more iterations; each call builds a new world and releases the bodies anew.
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["characters"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RagdollPerCharacter)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
