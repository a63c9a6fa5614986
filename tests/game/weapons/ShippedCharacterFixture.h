// Shipped character fixture: the shipped character, offline, on a floor, in a scene with the bullet
// pools and the touch controls, its match time started.
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_GunManager.h"
#include "net/Net.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {

class ShippedCharacterTest : public OfflineRoomTest {
protected:
    void SetUp() override {
        OfflineRoomTest::SetUp();
        Zarn::Content::RegisterAll(world());
        kx_NetSession::EnsureSession();
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        touch = world().CreateGameObject("TouchHelper")->AddComponent<kx_TouchHelper>();
        Zarn::Content::BuildObjectPool(world());
        engine::GameObject* floor = world().CreateGameObject("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        EnterRoom();
    }
    // Spawns the character without stepping, so a test can change its parts before they run.
    kx_PlayerReferences* Spawn() {
        character = Client().Instantiate("Realistic_Player1", {0, 0, 0}, engine::Quat::Identity(), 0,
                                         net::List{net::Value("Team1")});
        EXPECT_NE(character, nullptr);
        refs = character->GetComponent<kx_PlayerReferences>();
        manager = dynamic_cast<kx_GunManager*>(refs->gunManager.Get());
        kx_GameManager::SetLocalPlayerViewID(character->GetComponent<net::NetworkView>()->ViewID());
        return refs;
    }
    void StartMatch() {
        Step(2);
        EventHub::RaiseMatchTimeStarted();
    }
    kx_Gun* Gun() { return manager ? manager->CurrentGun() : nullptr; }

    kx_TouchHelper* touch = nullptr;
    engine::GameObject* character = nullptr;
    kx_PlayerReferences* refs = nullptr;
    kx_GunManager* manager = nullptr;
};

}  // namespace zarn::test
