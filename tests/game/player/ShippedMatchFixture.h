// ShippedMatchFixture: one offline peer in the shipped match scene of the first map, with the local
// character spawned from the shipped template and the round running.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchJoystick.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/lobby/kx_OfflineRoom.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/player/kx_FirstPersonController.h"
#include "game/player/kx_Footstep.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/TouchControls.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {

class ShippedMatchTest : public OfflineRoomTest {
protected:
    using Controller = Zarn::PlayerController::kx_FirstPersonController;

    // The game's own offline room (free for all, ten minutes, no bots) on the first map.
    void SetUp() override {
        Zarn::Content::RegisterAll(world());
        // As the game does: the dispatcher outlives the scenes.
        engine::GameObject* dispatcher = world().CreateGameObject("Update Manager");
        dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
        world().MarkSurvivor(dispatcher);
        kx_OfflineRoom::Settings settings;
        settings.mapSceneName = "Factory";
        settings.matchTime = 600;
        ASSERT_NE(kx_OfflineRoom::Create(settings), nullptr);
        ASSERT_TRUE(kx_NetSession::InRoom());
        ASSERT_TRUE(world().scenes().LoadScene("Factory"));
        EventHub::LocalPlayerLanded().Add([this](float d) { landings.push_back(d); });
        EventHub::LocalPlayerStateChanged().Add(
            [this](PlayerState, PlayerState to) { states.push_back(to); });
    }

    // Waits for the round clock, spawns the local character (in the one team of the mode) and lets it settle
    // on the floor.
    ::testing::AssertionResult SpawnLocal() {
        if (!StepUntil([] { return kx_MatchTimeManagerBase::HaveTimeStarted(); }, 15.0f))
            return ::testing::AssertionFailure()
                   << "the round clock never started: "
                   << (kx_MatchTimeManagerBase::Instance()
                           ? static_cast<int>(kx_MatchTimeManagerBase::Instance()->TimeState())
                           : -1)
                   << " at " << engine::Time::time();
        kx_GameManager* manager = kx_GameManager::Instance();
        if (!manager) return ::testing::AssertionFailure() << "no match manager";
        if (!manager->LocalPlayer()) manager->SpawnPlayer(Team::All);
        if (!StepUntil([&] { return manager->LocalPlayer() != nullptr; }, 5.0f))
            return ::testing::AssertionFailure() << "no local character";
        character = manager->LocalPlayer();
        references = character->GetComponent<kx_PlayerReferences>();
        controller = character->GetComponent<Controller>();
        health = character->GetComponent<kx_PlayerHealthManager>();
        if (!references || !controller || !health)
            return ::testing::AssertionFailure()
                   << "the character lacks its references, controller or health";
        if (!StepUntil([&] { return controller->isGrounded() && !landings.empty(); }, 5.0f))
            return ::testing::AssertionFailure() << "the character never landed";
        Step(30);
        landings.clear();
        states.clear();
        return ::testing::AssertionSuccess();
    }

    engine::ui::TouchJoystick* Joystick() {
        engine::GameObject* object = world().FindByName(Zarn::Content::kJoystickName, true);
        return object ? object->GetComponent<engine::ui::TouchJoystick>() : nullptr;
    }
    // Clicks the touch button of this name; false when the scene has no such button.
    bool Press(std::string_view name) {
        engine::GameObject* object = world().FindByName(name, true);
        auto* button = object ? object->GetComponent<engine::ui::Button>() : nullptr;
        return button && button->Press();
    }
    engine::Vec3 Feet() const { return character->transform()->position(); }

    template <class F>
    bool StepUntil(F done, float limitSeconds) {
        const int frames = static_cast<int>(limitSeconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    engine::GameObject* character = nullptr;
    kx_PlayerReferences* references = nullptr;
    Controller* controller = nullptr;
    kx_PlayerHealthManager* health = nullptr;
    std::vector<float> landings;
    std::vector<PlayerState> states;
};

}  // namespace zarn::test
