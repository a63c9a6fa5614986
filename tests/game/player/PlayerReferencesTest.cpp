// Character references: the hub's look-ups, the model override and the game utility helpers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameUtility.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_OverridePlayerPrefab.h"
#include "game/player/kx_PlayerAnimationsBase.h"
#include "game/player/kx_PlayerHealthManagerBase.h"
#include "game/player/kx_PlayerIKBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/player/kx_PlayerSettingsBase.h"
#include "net/NetworkClient.h"
#include "tests/game/player/FakeHealth.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// Runs the character reference hub, the per-team template override and the static game helpers on
// small object trees built by hand. BuildCharacter makes one character and keeps raw pointers to
// its parts in the fixture; the hub tests then compare what the hub returns with those pointers.
// Setup does not build the character, so a test has to call BuildCharacter before it reads any of
// them. The animation and IK fakes have empty bodies, because only their place in the tree
// matters.
class FakeAnimations : public kx_PlayerAnimationsBase {
public:
    void PlayFireAnimation(GunType) override {}
    void UpdateAnimatorParameters() override {}
    void OnGetHit() override {}
    void BlockWeapons(int) override {}
};

class FakeIK : public kx_PlayerIKBase {
public:
    engine::Transform* HeadLookTarget() override { return nullptr; }
    void SetHeadLookTarget(engine::Transform*) override {}
    void Init() override {}
};

class PlayerReferencesTest : public EngineTest {
protected:
    GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = world().CreateGameObject(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // No position is set, so the boxes may overlap. That does no harm, because the tests compare
    // collider pointers and per-pair ignore flags, not contacts.
    engine::BoxCollider* Box(GameObject* go) {
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(Vec3(0.5f, 0.5f, 0.5f));
        return box;
    }

    // A root hub with a body animation (animator and, on an inactive spine, the IK), a camera, two
    // colliders, settings and a health manager, wired as the character template does.
    void BuildCharacter() {
        // The batch lives until the function returns, so the wiring and the final SetActive on the
        // spine also fall inside it.
        engine::World::BuildBatch batch(world());
        root = world().CreateGameObject("Player");
        refs = root->AddComponent<kx_PlayerReferences>();
        rootBox = Box(root);
        GameObject* body = Child(root, "Body");
        animations = body->AddComponent<FakeAnimations>();
        bodyAnimator = body->AddComponent<engine::Animator>();
        // The hub is not given this animator. It has to reach it through the animation component,
        // which is what the PlayerAnimator check relies on.
        animations->SetAnimator(bodyAnimator);
        GameObject* spine = Child(body, "Spine");
        spineBox = Box(spine);
        ik = spine->AddComponent<FakeIK>();
        GameObject* cameraObject = Child(root, "Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetFieldOfView(70);
        settings = root->AddComponent<kx_PlayerSettingsBase>();
        // Team2 differs from the Team::None that a hub without settings reports, so the check can
        // tell a real read from the fallback.
        settings->PlayerTeam = Team::Team2;
        // RemoteObjects stays unset on purpose: the hub must then report null for it while still
        // returning this object.
        settings->LocalObjects = Child(root, "FirstPerson");
        health = root->AddComponent<FakeHealth>();

        // Only these four references are wired. The IK, the animator and the colliders are left
        // for the hub to find by itself.
        refs->playerAnimations = animations;
        refs->playerCamera = camera;
        refs->playerSettings = settings;
        refs->playerHealthManager = health;
        // Done last, once the IK and the box are in place. The IK look-up must succeed on this
        // inactive object, and the collider test switches it on again.
        spine->SetActive(false);
    }

    // All of these stay null until BuildCharacter fills them.
    GameObject* root = nullptr;
    kx_PlayerReferences* refs = nullptr;
    engine::BoxCollider* rootBox = nullptr;
    engine::BoxCollider* spineBox = nullptr;
    FakeAnimations* animations = nullptr;
    engine::Animator* bodyAnimator = nullptr;
    FakeIK* ik = nullptr;
    engine::Camera* camera = nullptr;
    kx_PlayerSettingsBase* settings = nullptr;
    FakeHealth* health = nullptr;
};

TEST_F(PlayerReferencesTest, HubFindsItsComponentsThroughTheCharacter) {
    BuildCharacter();
    EXPECT_EQ(refs->Transform(), root->transform());
    EXPECT_EQ(refs->playerIK(), ik);  // under the body animation, even while inactive
    EXPECT_EQ(refs->PlayerAnimator(), bodyAnimator);
    EXPECT_EQ(refs->PlayerCameraTransform(), camera->transform());
    // No aim target has been set yet, so the hub answers with its own transform.
    EXPECT_EQ(refs->BotAimTarget(), root->transform());
    EXPECT_EQ(refs->PlayerTeam(), Team::Team2);
    EXPECT_EQ(refs->LocalPlayerObjects(), settings->LocalObjects.Get());
    EXPECT_EQ(refs->RemotePlayerObjects(), nullptr);
    EXPECT_FALSE(refs->IsDeath());
    // Changed after a first read of false, so the hub has to ask the health manager on each call
    // and may not remember the answer.
    health->dead = true;
    EXPECT_TRUE(refs->IsDeath());
    // The hand-built root has no network view; 0 and -1 are the values for that case.
    EXPECT_EQ(refs->ViewID(), 0);
    EXPECT_EQ(refs->ActorNumber(), -1);

    // The field of view is read once; the setting then overrides it.
    EXPECT_FLOAT_EQ(refs->DefaultCameraFOV(), 70);
    camera->SetFieldOfView(90);
    EXPECT_FLOAT_EQ(refs->DefaultCameraFOV(), 70);
    refs->SetDefaultCameraFOV(55);
    EXPECT_FLOAT_EQ(refs->DefaultCameraFOV(), 55);

    GameObject* head = Child(root, "Head");
    refs->SetBotAimTarget(head->transform());
    EXPECT_EQ(refs->BotAimTarget(), head->transform());
    auto* other = head->AddComponent<engine::Animator>();
    // An animator set explicitly wins over the one held by the body animation.
    refs->SetPlayerAnimator(other);
    EXPECT_EQ(refs->PlayerAnimator(), other);

    // Without a body animation there is no IK to find.
    refs->playerAnimations = nullptr;
    // Bare hangs below a root that has settings, health and a camera, so its empty answers also
    // show that a hub does not borrow from its parents.
    kx_PlayerReferences* bare = Child(root, "Bare")->AddComponent<kx_PlayerReferences>();
    EXPECT_EQ(bare->playerIK(), nullptr);
    EXPECT_EQ(bare->PlayerAnimator(), nullptr);
    EXPECT_FALSE(bare->IsDeath());
    EXPECT_EQ(bare->PlayerTeam(), Team::None);
    EXPECT_FLOAT_EQ(bare->DefaultCameraFOV(), -1);
}

TEST_F(PlayerReferencesTest, CollidersAreGatheredOnFirstUseAndAgainWhileNoneWereFound) {
    GameObject* lone = world().CreateGameObject("Lone");
    auto* hub = lone->AddComponent<kx_PlayerReferences>();
    // An empty result is not kept, so the next call searches again and finds the box added in
    // between.
    EXPECT_TRUE(hub->AllColliders().empty());
    engine::BoxCollider* late = Box(Child(lone, "Late"));
    ASSERT_EQ(hub->AllColliders().size(), 1u);
    EXPECT_EQ(hub->AllColliders()[0], late);
    Box(lone);  // kept list: not gathered again
    EXPECT_EQ(hub->AllColliders().size(), 1u);

    BuildCharacter();
    // Activated before the first AllColliders call on this hub: once a non-empty list is kept, a
    // box missed by that search would stay missing.
    root->transform()->Find("Body/Spine")->gameObject()->SetActive(true);
    const std::vector<engine::Collider*> all = refs->AllColliders();
    ASSERT_EQ(all.size(), 2u);

    GameObject* wall = world().CreateGameObject("Wall");
    engine::BoxCollider* wallBox = Box(wall);
    // The null entry must be skipped without stopping the call. The wall is paired with both
    // character boxes, so each pair is checked.
    refs->IgnoreColliders({wallBox, nullptr}, true);
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(wallBox, rootBox));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(wallBox, spineBox));
    refs->IgnoreColliders({wallBox}, false);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(wallBox, rootBox));
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(wallBox, spineBox));
}

TEST_F(PlayerReferencesTest, OverrideGivesTheMapsTemplatePerTeamAndFallsBackToTheConfiguration) {
    auto data = std::make_shared<kx_GameData>();
    data->Player1 = "SoldierBlue";
    data->Player2 = "SoldierRed";
    world().resources().Register("GameData", data);
    auto* override = world().CreateGameObject("Override")->AddComponent<kx_OverridePlayerPrefab>();
    // Team2Player is left empty, which makes Team2 fall back to the configured SoldierRed while
    // Team1 uses the override.
    override->Team1Player = "ArenaBlue";

    EXPECT_EQ(override->GetPlayerForTeam(Team::Team1), "ArenaBlue");
    // Only Team2 selects the second entry; All and None share the first one with Team1.
    EXPECT_EQ(override->GetPlayerForTeam(Team::All), "ArenaBlue");
    EXPECT_EQ(override->GetPlayerForTeam(Team::None), "ArenaBlue");
    EXPECT_EQ(override->GetPlayerForTeam(Team::Team2), "SoldierRed");
    // The filled and empty entries now swap sides, showing that each team falls back on its own.
    override->Team1Player.clear();
    override->Team2Player = "ArenaRed";
    EXPECT_EQ(override->GetPlayerForTeam(Team::Team1), "SoldierBlue");
    EXPECT_EQ(override->GetPlayerForTeam(Team::Team2), "ArenaRed");
}

TEST_F(PlayerReferencesTest, GameUtilityAlwaysTakesThePhonePaths) {
    EXPECT_TRUE(GameUtility::IsMobile());
    EXPECT_TRUE(GameUtility::IsCursorLocked());
    EXPECT_FALSE(GameUtility::IsPlayingAnimation(nullptr));
}

TEST_F(PlayerReferencesTest, CompareByKillsRanksTheMostKillsFirstAndMissingRecordsEqual) {
    net::NetworkClient& client = world().Service<net::NetworkClient>();
    // Must equal the Name of the local record below, since the record finds its kills through the
    // room player of that name.
    client.SetNickName("YOU");
    ASSERT_TRUE(client.SetOfflineMode(true));
    ASSERT_TRUE(client.CreateRoom("Offline Room"));
    client.SetLocalPlayerProperties(net::Table{{std::string(PlayerPropertyKeys::Kills), net::Value(4)}});

    auto local = std::make_shared<ZarnPlayer>();
    local->Name = "YOU";
    auto absent = std::make_shared<ZarnPlayer>();
    absent->Name = "Ghost";  // not in the room: no kills
    // The result is the second record's kills minus the first's: 0 - 4 = -4, which sorts the local
    // player first. Swapped, it is 4 - 0 = 4.
    EXPECT_EQ(GameUtility::CompareByKills(local, absent), -4);
    EXPECT_EQ(GameUtility::CompareByKills(absent, local), 4);
    // A null record compares as equal, unlike a record whose player is absent from the room, which
    // counts as 0 kills.
    EXPECT_EQ(GameUtility::CompareByKills(local, nullptr), 0);
    EXPECT_EQ(GameUtility::CompareByKills(nullptr, local), 0);
}

}  // namespace
}  // namespace zarn::test
