// Hit boxes: the per-part scaling (floor) and head-shot flag, the caller's record left untouched,
// the set-up warnings, and the character template's wiring to its health manager.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/content/HumanCharacter.h"
#include "game/content/ZarnContent.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_HitBox.h"
#include "game/player/kx_HitBoxManager.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "tests/game/player/FakeHealth.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

// Sends damage into body-part hit boxes and checks what reaches the health manager. The fixture
// builds a bare character whose hit box manager points at a fake health component; a shot given to
// a part is scaled and flagged there, then lands in the fake's list of hits. The set-up test reads
// warnings from a log capture that lives as long as the fixture's world. The last test leaves the
// bare character aside and inspects the wiring of the registered character template.
class HitBoxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        log_ = std::make_unique<engine::LogCapture>();
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        root_ = world().CreateGameObject("Character");
        health_ = root_->AddComponent<FakeHealth>();
        manager_ = root_->AddComponent<kx_HitBoxManager>();
        // The link is made by hand; without it the parts would have no fake to pass their hits to.
        manager_->healthManager.Reset(health_);
    }
    void TearDown() override {
        // The capture was created after the engine fixture came up, so it is released before that
        // fixture goes down.
        log_.reset();
        EngineTest::TearDown();
    }
    // Makes a new object with its own collider on each call, so asking for the same bone twice
    // gives two separate boxes. AddHitBox returns the box for the collider, which the caller can
    // then adjust.
    kx_HitBoxBase* Part(engine::HumanBodyBones bone) {
        engine::GameObject* part = world().CreateGameObject(engine::HumanBodyBonesName(bone));
        part->transform()->SetParent(root_->transform(), false);
        return manager_->AddHitBox(bone, part->AddComponent<engine::SphereCollider>());
    }

    std::unique_ptr<engine::LogCapture> log_;
    engine::GameObject* root_ = nullptr;
    FakeHealth* health_ = nullptr;
    kx_HitBoxManager* manager_ = nullptr;
};

TEST_F(HitBoxTest, EachPartScalesTheDamageDownToAWholeAmountAndOnlyTheHeadIsAHeadShot) {
    struct Case {
        engine::HumanBodyBones bone;
        float multiplier;  // < 0: the part's own
        int damage;
        int expected;
        bool headshot;
    };
    // The head's own multiplier is 5, so 24 becomes 120 and 21 becomes 105, while the other parts'
    // own is 1. The 1e30 row must stop at the largest int, because converting a float beyond that
    // range to int is undefined in C++.
    const std::vector<Case> cases = {
        {engine::HumanBodyBones::Head, -1, 24, 120, true},
        {engine::HumanBodyBones::Head, -1, 21, 105, true},
        {engine::HumanBodyBones::Spine, -1, 24, 24, false},
        {engine::HumanBodyBones::LeftLowerLeg, -1, 24, 24, false},
        {engine::HumanBodyBones::LeftUpperArm, 0.75f, 25, 18, false},  // 18.75 rounds down
        {engine::HumanBodyBones::RightUpperLeg, 1.5f, 7, 10, false},   // 10.5 rounds down
        {engine::HumanBodyBones::Spine, 1e30f, 10, std::numeric_limits<int>::max(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::HumanBodyBonesName(c.bone));
        // The fake is shared by all cases, so old hits are dropped to let the size check below
        // mean exactly one hit per shot.
        health_->hits.clear();
        kx_HitBoxBase* box = Part(c.bone);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->gameObject()->tag(), "BodyPart");
        EXPECT_EQ(box->gameObject()->layer(), Zarn::Content::kPlayerLayer);
        // Zero would count as a real multiplier here; only a negative entry leaves the part's own
        // value in place.
        if (c.multiplier >= 0) box->hitBoxInfo.DamageMultiplier = c.multiplier;

        DamageInfo shot;
        shot.Damage = c.damage;
        shot.IsHeadshot = true;  // a part says itself whether it is the head
        shot.SenderName = "Shooter";
        // The shot enters through the damage interface found on the part's object, not through the
        // box pointer, so this also shows that the component is attached where a lookup finds it.
        box->gameObject()->GetComponent<IDamageable>()->ReceiveDamage(shot);
        ASSERT_EQ(health_->hits.size(), 1u);
        EXPECT_EQ(health_->hits[0].Damage, c.expected);
        EXPECT_EQ(health_->hits[0].IsHeadshot, c.headshot);
        EXPECT_EQ(health_->hits[0].SenderName, "Shooter");
        EXPECT_EQ(shot.Damage, c.damage);  // the caller's record is not scaled
    }
}

TEST_F(HitBoxTest, SetUpWarnsWithoutBodyCollidersAndSkipsBonesWithout) {
    // No part has been added yet, which gives the general ragdoll warning instead of one for each
    // bone.
    manager_->SetupHitboxes(nullptr);
    EXPECT_TRUE(log_->ContainsWarning("This player has not been ragdolled yet."));
    EXPECT_TRUE(manager_->hitBoxes.empty());

    // A part is known but the animator has no bones: every bone is reported and none is added.
    Part(engine::HumanBodyBones::Head);
    manager_->SetupHitboxes(nullptr);
    // Head is reported although Part gave it a sphere collider: the set-up looks for bones through
    // the animator, and none was passed.
    EXPECT_TRUE(log_->ContainsWarning("The bone: Head doesn't have a collider."));
    EXPECT_TRUE(log_->ContainsWarning("The bone: LeftUpperLeg doesn't have a collider."));
    // Part had put a head box in the list, so an empty list shows that the set-up drops earlier
    // entries before it rebuilds.
    EXPECT_TRUE(manager_->hitBoxes.empty());

    // Adding a collider twice keeps one hit box.
    engine::GameObject* spine = world().CreateGameObject("Spine");
    auto* collider = spine->AddComponent<engine::BoxCollider>();
    kx_HitBoxBase* first = manager_->AddHitBox(engine::HumanBodyBones::Spine, collider);
    // The second call hands back the existing box. A duplicate on one collider would leave two
    // boxes answering for the same part.
    EXPECT_EQ(manager_->AddHitBox(engine::HumanBodyBones::Spine, collider), first);
    EXPECT_EQ(manager_->hitBoxes.size(), 1u);
}

TEST_F(HitBoxTest, TheCharacterTemplateWiresEveryPartToItsHealthManager) {
    // The template has to be registered before it can be instantiated by name.
    Zarn::Content::RegisterAll(world());
    engine::GameObject* character = world().resources().Instantiate("Realistic_Player1");
    ASSERT_NE(character, nullptr);
    auto* references = character->GetComponent<kx_PlayerReferences>();
    auto* health = character->GetComponent<kx_PlayerHealthManager>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(references->playerHealthManager.Get(), health);
    kx_HitBoxManager* manager = references->hitBoxManager.Get();
    ASSERT_NE(manager, nullptr);
    // The manager must lead to the same health component that the references name, or shots at the
    // parts would hurt something else.
    EXPECT_EQ(manager->healthManager.Get(), health);
    ASSERT_EQ(manager->hitBoxes.size(), 6u);
    for (const auto& box : manager->hitBoxes) {
        const bool head = box->gameObject()->name() == "Head";
        // Parts are told apart by object name, and the next check ties that name to the bone in
        // both directions: the head has the Head bone and no other part does.
        EXPECT_EQ(box->hitBoxInfo.DamageMultiplier, head ? 5.0f : 1.0f) << box->gameObject()->name();
        EXPECT_EQ(box->hitBoxInfo.Bone == engine::HumanBodyBones::Head, head);
        // The link back to the manager is the way a part's damage reaches the health component.
        EXPECT_EQ(box->hitBoxManager.Get(), manager);
        EXPECT_EQ(box->gameObject()->tag(), "BodyPart");
    }
}

}  // namespace
}  // namespace zarn::test
