// PlayerControllerFixture: a small map (floor, wall, step, ramp, low ceiling, ladder) and a local character.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/ui/TouchJoystick.h"
#include "game/core/EventHub.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/MouseLookBase.h"
#include "game/player/kx_FirstPersonController.h"
#include "game/player/kx_Footstep.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/kx_LadderBase.h"
#include "net/Net.h"
#include "tests/game/player/FakeHealth.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {

// Builds a small offline world with one character in it, then lets a test push the stick, step
// frames and read the results. SetUp lays out the map and listens on EventHub; SpawnCharacter must
// follow, since members such as player and controller stay null until it has run. The mouse look
// fake mostly records what it is asked to do, while the ladder fake answers from fixed points and
// moves its own status along. State changes and landings collect in two lists, which settling
// empties so that a test starts from a clean record.
class FakeMouseLook : public Zarn::PlayerController::MouseLookBase {
public:
    // Angles in call order, repeats included, so a test can follow a tilt from start to end.
    std::vector<float> tilts;
    int locks = 0;
    int unlocks = 0;
    int looks = 0;
    int settingsLoads = 0;
    bool aiming = false;
    float pitch = 0;
    // Overwritten by each UpdateLook, null included, so it tells the ladder of the latest call and
    // keeps no history.
    Zarn::Runtime::Level::kx_LadderBase* lastLadder = nullptr;

    void UpdateLook(engine::Transform*, engine::Transform*,
                    Zarn::Runtime::Level::kx_LadderBase* ladder) override {
        ++looks;
        lastLadder = ladder;
    }
    void Init(engine::Transform*, engine::Transform*) override {}
    void SetTiltAngle(float angle) override { tilts.push_back(angle); }
    void SetVerticalOffset(float) override {}
    void CommitVerticalOffset() override {}
    void LoadSettings() override { ++settingsLoads; }
    void UpdateTilt() override {}
    void SetAiming(bool a) override { aiming = a; }
    void LockBodyRotation() override { ++locks; }
    void UnlockBodyRotation() override { ++unlocks; }
    // Returns what the test stored in pitch; UpdateLook leaves it alone, so the view angle changes
    // only by hand.
    float VerticalAngle() override { return pitch; }
};

// Stands in for the level's ladder: fixed attach and exit points, a top limit, the jump-off lock-out.
class FakeLadder : public Zarn::Runtime::Level::kx_LadderBase {
public:
    engine::Ref<engine::BoxCollider> bottom;
    engine::Ref<engine::BoxCollider> top;
    engine::Vec3 attach;
    engine::Vec3 topExit;
    engine::Vec3 bottomExit;
    float upperY = 3.0f;
    // Far enough back for a fresh ladder to be usable at time 0: 0 - (-100) = 100, well above the
    // 1.5 s lock-out.
    float lastJumpOut = -100.0f;
    int jumpOuts = 0;
    kx_PlayerReferences* climber = nullptr;

    // The limit is strict: after a jump at 10 s the ladder is still refused at exactly 11.5 s.
    bool CanUse() override { return engine::Time::time() - lastJumpOut > 1.5f; }
    bool IsTopTrigger(const engine::Collider* c) override { return c == top.Get(); }
    bool IsBottomTrigger(const engine::Collider* c) override { return c == bottom.Get(); }
    // Ignores the trigger and the second argument, so attaching from the top leads to the same
    // point as from the bottom.
    engine::Vec3 GetAttachPosition(const engine::Collider*, float) override { return attach; }
    void SetUpBounds(kx_PlayerReferences* refs) override {
        // Kept for WatchLimits, which reads the climber's position. The status goes no further
        // than Attaching here, and this fake never sets Climbing itself, so the limit stays idle
        // until other code does.
        climber = refs;
        SetStatus(Zarn::Runtime::Level::LadderStatus::Attaching);
    }
    void WatchLimits() override {
        // The pointer is tested first because JumpOut clears it. Only the upper end is watched:
        // with upperY at 3, a climber at y = 3.0 stays on and one at 3.01 begins to detach.
        if (climber && Status() == Zarn::Runtime::Level::LadderStatus::Climbing &&
            climber->Position().y > upperY) {
            SetStatus(Zarn::Runtime::Level::LadderStatus::Detaching);
        }
    }
    // With the root pitched by -90 degrees, local -y becomes world +z, so the climber faces the
    // platform.
    engine::Vec3 GetLookDirection() override { return transform()->TransformDirection({0, -1, 0}); }
    engine::Vec3 GetNearestExitPosition(const engine::Transform* player) override {
        const engine::Vec3 p = player->position();
        // From (-15, 3, 4.3) the top exit is about 2.5 m away and the bottom one about 3.2 m, so
        // the top wins; at y = 1 it is 3.8 against 1.6 and the bottom wins. A tie goes to the
        // bottom.
        return (p - topExit).Magnitude() < (p - bottomExit).Magnitude() ? topExit : bottomExit;
    }
    void JumpOut() override {
        // This time starts the lock-out that CanUse checks. Clearing climber below keeps
        // WatchLimits from following a character that has left.
        lastJumpOut = engine::Time::time();
        SetStatus(Zarn::Runtime::Level::LadderStatus::None);
        SetExiting(false);
        climber = nullptr;
        ++jumpOuts;
    }
};

// Lanes of the map (the floor's top is y = 0, 40 m square):
//   x = 0:   open track along +z with a wall whose near face is at z = 12
//   x = 8:   a 0.3 m step from z = 3 to z = 7, then a 25-degree ramp rising from z = 10
//   x = -8:  a low ceiling (underside 1.7 m) over z in [-2, 2]
//   x = -15: a ladder at z = 5 climbing to a platform whose top is at 4 m
class PlayerControllerTest : public EngineTest {
protected:
    using Controller = Zarn::PlayerController::kx_FirstPersonController;

    void SetUp() override {
        world().Service<net::NetworkClient>().SetOfflineMode(true);
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        world().CreateGameObject("TouchHelper")->AddComponent<kx_TouchHelper>();
        joystick = world().CreateGameObject("Joystick")->AddComponent<engine::ui::TouchJoystick>();
        BuildMap();
        // Added before a character exists, so the events of its first frames are recorded too; a
        // settling SpawnCharacter drops them.
        EventHub::LocalPlayerStateChanged().Add(
            [this](PlayerState from, PlayerState to) { stateChanges.emplace_back(from, to); });
        EventHub::LocalPlayerLanded().Add([this](float d) { landings.push_back(d); });
    }

    // The center is the middle of the box and the size its full extent, so the top face lies at
    // center.y + size.y / 2; for the floor that is -0.5 + 0.5 = 0.
    engine::BoxCollider* Box(const std::string& name, const engine::Vec3& center, const engine::Vec3& size,
                             bool trigger = false) {
        engine::GameObject* go = world().CreateGameObject(name);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        return box;
    }

    void BuildMap() {
        floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Matches the "Metal" group in Library, so a surface lookup by tag has a group of its own
        // to find.
        floor->gameObject()->SetTag("Metal");
        Box("Wall", {0, 2, 12.5f}, {4, 4, 1});
        // The top is at 0.15 + 0.15 = 0.3 m, below the 0.4 m step offset set in SpawnCharacter;
        // raising it past that would turn the step into a wall.
        Box("Step", {8, 0.15f, 5}, {3, 0.3f, 4});
        engine::BoxCollider* ramp = Box("Ramp", {0, 0, 0}, {3, 1, 12});
        ramp->transform()->SetEulerAngles({-25, 0, 0});
        // Measured while the rotated box still sits at the origin, so the result is the edge's
        // plain offset, about (0, -2.08, -5.65). Subtracting it puts the center near (8, 2.08,
        // 15.65) and the lower edge exactly on the floor at z = 10. Rotating after the move would
        // shift that edge.
        const engine::Vec3 lowerTopEdge = ramp->transform()->TransformPoint({0, 0.5f, -6});
        ramp->transform()->SetPosition(engine::Vec3(8, 0, 10) - lowerTopEdge);
        Box("Ceiling", {-8, 2.2f, 0}, {3, 1, 4});

        engine::GameObject* root = world().CreateGameObject("Ladder");
        root->transform()->SetPosition({-15, 0, 5});
        root->transform()->SetEulerAngles({-90, 0, 0});  // forward points up the ladder
        ladder = root->AddComponent<FakeLadder>();
        engine::BoxCollider* bottom = Box("LadderBottom", {-15, 0.6f, 4.6f}, {1.2f, 1.2f, 1.2f}, true);
        bottom->transform()->SetParent(root->transform(), true);
        engine::BoxCollider* top = Box("LadderTop", {-15, 4.6f, 4.6f}, {1.2f, 1.2f, 1.2f}, true);
        top->transform()->SetParent(root->transform(), true);
        ladder->bottom.Reset(bottom);
        ladder->top.Reset(top);
        // The attach point lies inside the bottom trigger, which spans z 4.0 to 5.2. The top exit
        // is 0.1 m above the platform, and the bottom exit is clear of the trigger at z = 3.
        ladder->attach = {-15, 0.1f, 4.3f};
        ladder->topExit = {-15, 4.1f, 6.5f};
        ladder->bottomExit = {-15, 0.1f, 3.0f};
        Box("Platform", {-15, 3.5f, 7.0f}, {3, 1, 3});
    }

    // The local character with its feet at `feet`, facing +z, allowed to move; it is left to settle
    // so that its first landing (which never hurts) is behind it.
    void SpawnCharacter(const engine::Vec3& feet, bool settle = true) {
        {
            // The batch lasts for this inner block, so it closes once the references are wired and
            // before the match start is raised.
            engine::World::BuildBatch batch(world());
            player = world().CreateGameObject("Player");
            player->SetTag("Player");
            player->transform()->SetPosition(feet);
            player->AddComponent<net::NetworkView>();
            mover = player->AddComponent<engine::CharacterController>();
            // Puts the capsule's center 1 m above the object's origin, leaving the origin at the
            // feet, which is what Feet returns.
            mover->SetCenter({0, 1, 0});
            mover->SetStepOffset(0.4f);
            health = player->AddComponent<FakeHealth>();
            refs = player->AddComponent<kx_PlayerReferences>();
            refs->characterController.Reset(mover);
            refs->playerHealthManager.Reset(health);
            engine::GameObject* head = world().CreateGameObject("Head");
            head->transform()->SetParent(player->transform(), false);
            head->transform()->SetLocalPosition({0, 1.7f, 0});
            engine::GameObject* camera = world().CreateGameObject("CameraRoot");
            camera->transform()->SetParent(head->transform(), false);
            engine::GameObject* feetObject = world().CreateGameObject("Footsteps");
            feetObject->transform()->SetParent(player->transform(), false);
            feetObject->transform()->SetLocalPosition({0, 0.1f, 0});
            step = feetObject->AddComponent<kx_Footstep>();
            step->footStepsLibrary = Library();
            controller = player->AddComponent<Controller>();
            look = std::make_shared<FakeMouseLook>();
            // The test and the controller share one object, so the counters in look show the
            // controller's calls directly.
            controller->mouseLook = look;
            controller->headRoot.Reset(head->transform());
            controller->CameraRoot.Reset(camera->transform());
            controller->footstep.Reset(step);
            controller->landSound = std::make_shared<engine::AudioClip>("Land", 0.5f);
            controller->jumpSound = std::make_shared<engine::AudioClip>("Jump", 0.5f);
            refs->firstPersonController.Reset(controller);
        }
        // Raised after the build, because an event sent earlier would come before the controller
        // existed.
        EventHub::RaiseMatchTimeStarted();
        if (settle) {
            // About half a second at 60 frames per second. With settle false nothing is stepped or
            // cleared, so a test can watch the first fall itself.
            Step(30);
            stateChanges.clear();
            landings.clear();
        }
    }

    static std::shared_ptr<kx_FootStepsLibrary> Library() {
        auto lib = std::make_shared<kx_FootStepsLibrary>();
        for (const char* tag : {"Generic", "Metal", "Grass"}) {
            AudioGroup g;
            g.Tag = tag;
            // One clip per group leaves a random pick a single outcome, and its name tells which
            // group was used.
            g.StepSounds.push_back(std::make_shared<engine::AudioClip>(std::string(tag) + " step", 0.3f));
            lib->Groups.push_back(g);
        }
        return lib;
    }

    engine::Vec3 Feet() const { return player->transform()->position(); }
    float Speed() const { return controller->VelocityMagnitude(); }
    void Stick(float x, float y) { joystick->SetInput({x, y}); }
    void ReleaseStick() { joystick->Release(); }
    void Seconds(float s) { world().Advance(s); }
    // Steps frames until `done` holds or `limit` seconds have passed; true when it held.
    template <class F>
    bool StepUntil(F done, float limit = 5.0f) {
        // A limit of 5 s gives 300 frames. The condition is tested before each step, so one that
        // already holds costs no frame, and once more after the last step. A limit of 0 only tests
        // it.
        const int frames = static_cast<int>(limit * 60.0f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    engine::AudioSystem& Audio() { return world().Service<engine::AudioSystem>(); }
    bool Changed(PlayerState from, PlayerState to) const {
        // Looks for the pair anywhere in the list, so it proves that a change happened but not
        // when or how often.
        for (const auto& c : stateChanges) {
            if (c.first == from && c.second == to) return true;
        }
        return false;
    }

    // The raw pointers are borrowed from objects that the world holds; look alone shares
    // ownership.
    engine::ui::TouchJoystick* joystick = nullptr;
    engine::BoxCollider* floor = nullptr;
    FakeLadder* ladder = nullptr;
    engine::GameObject* player = nullptr;
    engine::CharacterController* mover = nullptr;
    FakeHealth* health = nullptr;
    kx_PlayerReferences* refs = nullptr;
    kx_Footstep* step = nullptr;
    Controller* controller = nullptr;
    std::shared_ptr<FakeMouseLook> look;
    std::vector<std::pair<PlayerState, PlayerState>> stateChanges;
    std::vector<float> landings;
};

}  // namespace zarn::test
