// Character cost: one frame of 32 local characters walking and running on a floor, first with the
// controller and its mover only, then as the shipped character template (every part it carries).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/TouchJoystick.h"
#include "game/content/HumanCharacter.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/MouseLookBase.h"
#include "game/player/kx_FirstPersonController.h"
#include "game/player/kx_Footstep.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_TouchHelper.h"
#include "net/Net.h"

namespace {

class IdleHealth final : public kx_PlayerHealthManagerBase {
public:
    void DoDamage(const DamageInfo&) override {}
    void DoFallDamage(int) override {}
    bool Suicide() override { return false; }
    int GetHealth() override { return 100; }
    int GetMaxHealth() override { return 100; }
    bool IsDeath() override { return false; }
    void SetHealth(int, bool) override {}
    void CancelRepetingDamage() override {}
    void DestroyEntity() override {}
};

// Holds no state and does nothing, so one instance can serve all the controllers of a run through
// a shared pointer.
class IdleLook final : public Zarn::PlayerController::MouseLookBase {
public:
    void UpdateLook(engine::Transform*, engine::Transform*, Zarn::Runtime::Level::kx_LadderBase*) override {}
    void Init(engine::Transform*, engine::Transform*) override {}
    void SetTiltAngle(float) override {}
    void SetVerticalOffset(float) override {}
    void CommitVerticalOffset() override {}
    void LoadSettings() override {}
    void UpdateTilt() override {}
    void SetAiming(bool) override {}
    void LockBodyRotation() override {}
    void UnlockBodyRotation() override {}
    float VerticalAngle() override { return 0; }
};

using Controller = Zarn::PlayerController::kx_FirstPersonController;

// The parts of a frame both variants share: the update manager, touch input pushed forward and a
// 400 m floor; `build` makes the characters, each 6 m from the next.
template <class Build>
void RunCharacters(benchmark::State& state, Build build) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::World world(3);
    engine::World::Scope scope(world);
    world.Service<net::NetworkClient>().SetOfflineMode(true);
    world.CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
    world.CreateGameObject("TouchHelper")->AddComponent<kx_TouchHelper>();
    auto* joystick = world.CreateGameObject("Joystick")->AddComponent<engine::ui::TouchJoystick>();
    engine::GameObject* floor = world.CreateGameObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    // One metre thick and centred at -0.5, so its top lies at y = 0, the height the characters are
    // placed at.
    floor->AddComponent<engine::BoxCollider>()->SetSize({400, 1, 400});

    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        // Eight characters to a row: i = 10 lands in column 2 of row 1, at (12, 0, 6).
        build(world, engine::Vec3(static_cast<float>(i % 8) * 6.0f, 0, static_cast<float>(i / 8) * 6.0f));
    }
    // Raised after the build loop, so that characters listening for it exist by then.
    EventHub::RaiseMatchTimeStarted();
    joystick->SetInput({0.3f, 1.0f});
    // Half a second of untimed steps with the stick already pushed, which keeps the start of the
    // movement out of the measurement.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    // Items are character frames: 100 iterations with 32 characters count as 3,200.
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_ThirtyTwoControllers(benchmark::State& state) {
    auto look = std::make_shared<IdleLook>();
    RunCharacters(state, [&](engine::World& world, const engine::Vec3& at) {
        // Stays open to the end of the lambda, so the references below are all filled in before
        // the batch closes.
        engine::World::BuildBatch batch(world);
        engine::GameObject* player = world.CreateGameObject("Player");
        player->transform()->SetPosition(at);
        player->AddComponent<net::NetworkView>();
        auto* mover = player->AddComponent<engine::CharacterController>();
        mover->SetCenter({0, 1, 0});
        auto* health = player->AddComponent<IdleHealth>();
        auto* refs = player->AddComponent<kx_PlayerReferences>();
        refs->characterController.Reset(mover);
        refs->playerHealthManager.Reset(health);
        engine::GameObject* head = world.CreateGameObject("Head");
        head->transform()->SetParent(player->transform(), false);
        head->transform()->SetLocalPosition({0, 1.7f, 0});
        engine::GameObject* camera = world.CreateGameObject("CameraRoot");
        camera->transform()->SetParent(head->transform(), false);
        auto* controller = player->AddComponent<Controller>();
        controller->mouseLook = look;
        controller->headRoot.Reset(head->transform());
        controller->CameraRoot.Reset(camera->transform());
        // The hub gets the mover and the health above, and the controller here because it is
        // created last.
        refs->firstPersonController.Reset(controller);
    });
}
BENCHMARK(BM_ThirtyTwoControllers)->Arg(32)->Unit(benchmark::kMicrosecond);

// The shipped template, instantiated through the offline room as a match does: mover, hit boxes,
// health, network view and synchronisation, voice, cameras and first-person weapons. Where the
// template does not carry the controller or the footsteps yet, they are added to the woken character
// (the controller then finds its parts through the references hub).
void BM_ThirtyTwoShippedCharacters(benchmark::State& state) {
    auto look = std::make_shared<IdleLook>();
    // Local to one run of the benchmark, because each run builds a new world that needs its own
    // registration and room.
    bool inRoom = false;
    RunCharacters(state, [&](engine::World& world, const engine::Vec3& at) {
        net::NetworkClient& client = world.Service<net::NetworkClient>();
        if (!inRoom) {
            // Done in the first build call, since the world does not exist until RunCharacters
            // makes it. The content is registered and the room created before the first
            // Instantiate.
            Zarn::Content::RegisterAll(world);
            client.CreateRoom("Bench", net::RoomOptions{});
            inRoom = true;
        }
        engine::GameObject* root =
            client.Instantiate(Zarn::Content::kHumanCharacterTemplates[0], at, engine::Quat::Identity(), 0,
                               net::List{net::Value("Team1")});
        if (!root) {
            // The return leaves just this build call. The build loop goes on, and the library then
            // skips the timed loop because the run is marked with an error.
            state.SkipWithError("the character template could not be instantiated");
            return;
        }
        auto* refs = root->GetComponent<kx_PlayerReferences>();
        auto* controller = root->GetComponent<Controller>();
        // A controller that came with the template is kept, so a second one is not added beside
        // it.
        if (!controller) {
            controller = root->AddComponent<Controller>();
            if (refs) refs->firstPersonController.Reset(controller);
        }
        // Set in both cases, so the look code adds as little here as in the hand-built characters.
        controller->mouseLook = look;
        if (!controller->footstep) {
            kx_Footstep* footstep = root->GetComponentInChildren<kx_Footstep>(true);
            // The order of choice is the footstep the controller already holds, then one found by
            // the child search, inactive objects included, then a new one on the root.
            controller->footstep.Reset(footstep ? footstep : root->AddComponent<kx_Footstep>());
        }
    });
}
BENCHMARK(BM_ThirtyTwoShippedCharacters)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
