// The health manager on one peer (an offline room): regeneration timing, spawn protection, refused
// suicides, healing, repeating damage and the order of the death road.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/GameContext.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerRagdollBase.h"
#include "game/player/kx_PlayerReferences.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {
namespace {

// Records each call with whether the character's other children were still active at that moment,
// and leaves the character as a ragdoll does.
class RecordingRagdoll : public kx_PlayerRagdollBase {
public:
    // A snapshot taken by value during the call. The names are copied because the death road
    // deactivates the children afterwards, so looking at the character later could not tell which
    // were still up when the ragdoll left.
    struct Call {
        bool local;
        RagdollInfo info;
        std::vector<std::string> activeSiblings;
    };
    std::vector<Call> calls;
    // Has to be set before the character dies: Record walks its children without a null check.
    engine::Ref<engine::Transform> character;

    void Ragdolled(const RagdollInfo& info) override { Record(false, info); }
    void SetLocalRagdoll(const RagdollInfo& info) override { Record(true, info); }
    void SetActiveRagdollPhysics(bool) override {}
    void IgnoreColliders(const std::vector<engine::Collider*>&, bool) override {}
    void IgnorePlayerCollider() override {}
    void AddExplosionPush(const engine::Vec3&) override {}

private:
    // Looks at direct children only and by their own active flag, leaving out the ragdoll's own
    // object, so the list holds just the siblings.
    void Record(bool local, const RagdollInfo& info) {
        std::vector<std::string> active;
        for (int i = 0; i < character->childCount(); ++i) {
            engine::GameObject* child = character->GetChild(i)->gameObject();
            if (child != gameObject() && child->activeSelf()) active.push_back(child->name());
        }
        calls.push_back({local, info, active});
        // Comes after the listing and takes the body out of the character. Were it still a child,
        // the test's last loop over the children, which expects each of them inactive, would
        // contradict the check that the body stays active.
        transform()->SetParent(nullptr, true);
    }
};

class PlayerHealthTest : public OfflineRoomTest {
protected:
    // A spawned local character with these settings.
    template <class F>
    void SpawnWith(F&& configure) {
        fakes_ = LoadFactoryWithFakes(world());
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        // The settings are changed before the room is entered and the character spawned, so values
        // that matter at spawn, such as SpawnProtectedTime, are already in place.
        configure(*kx_GameData::Instance());
        EnterRoom();
        ASSERT_TRUE(fakes_.manager->SpawnPlayer(Team::Team1));
        Step(5);
        ASSERT_NE(fakes_.manager->LocalPlayer(), nullptr);
        health_ = fakes_.manager->LocalPlayer()->GetComponent<kx_PlayerHealthManager>();
        ASSERT_NE(health_, nullptr);
    }
    void SetUp() override {
        OfflineRoomTest::SetUp();
        // Taken after the base SetUp, mirroring TearDown, which releases it first.
        log_ = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        log_.reset();  // the capture is the world's: gone before the world is
        OfflineRoomTest::TearDown();
    }
    // Converts seconds to frames at 60 a second. The added half rounds to the nearest frame, since
    // the cast alone would cut a product just under a whole number down by one: 3.3 s gives 198
    // frames, 2.05 s gives 123.
    void Seconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }

    MatchFakes fakes_;
    kx_PlayerHealthManager* health_ = nullptr;
    std::unique_ptr<engine::LogCapture> log_;
};

TEST_F(PlayerHealthTest, RegenerationWaitsItsDelayThenClimbsThreeATimeUpToItsLimit) {
    SpawnWith([](kx_GameData& d) { d.SpawnProtectedTime = 0; });
    // A limit below full health, so that the climb can be seen to stop at 70 instead of running on
    // to 100.
    health_->RegenerateUpTo = 70;
    health_->DoFallDamage(40);
    Step();
    EXPECT_EQ(health_->GetHealth(), 60);
    EXPECT_EQ(health_->HealthText(), "60");
    EXPECT_FLOAT_EQ(health_->HealthBarFill(), 0.6f);
    EXPECT_FLOAT_EQ(health_->DamageOverlayTarget(), 0.4f);  // 1 - 60 / 100

    // The 4 s delay runs down at 1.15 per second: about 3.48 s.
    Seconds(3.3f);
    // 199 frames after the hit, about 3.32 s, only 3.8 of the 4 s delay has run down.
    EXPECT_EQ(health_->GetHealth(), 60);
    // Now at about 3.62 s, past the first tick at 3.48 s but short of the second near 3.81 s, so
    // exactly one point is back.
    Seconds(0.3f);
    EXPECT_EQ(health_->GetHealth(), 61);
    Seconds(1.0f);  // three ticks a second
    // A one-second window holds two or three further ticks depending on where it starts between
    // them, hence a range and not one value.
    EXPECT_GE(health_->GetHealth(), 63);
    EXPECT_LE(health_->GetHealth(), 64);
    // The last six or seven points need little more than 2 s; the time left over shows that health
    // stays at the limit.
    Seconds(5.0f);
    EXPECT_EQ(health_->GetHealth(), 70);
    EXPECT_FLOAT_EQ(health_->DamageOverlayAlpha(), 0.0f);  // the overlay has faded

    // A new hit restarts the delay.
    health_->DoFallDamage(10);
    // Two seconds use up 2.3 of the restarted 4 s delay, so health is still 70 - 10.
    Seconds(2.0f);
    EXPECT_EQ(health_->GetHealth(), 60);
}

TEST_F(PlayerHealthTest, SpawnProtectionRefusesDamageAndSuicideUntilItEnds) {
    SpawnWith([](kx_GameData& d) { d.SpawnProtectedTime = 2; });
    EXPECT_TRUE(health_->IsSpawnProtected());
    EXPECT_EQ(health_->SpawnProtectionLeft(), 2);

    // Damage under protection is dropped, not saved up: the same hit after the protection ends
    // leaves 70, not 40.
    health_->DoFallDamage(30);
    EXPECT_FALSE(health_->Suicide());
    // The static entry point is refused in the same way as the call on the health manager.
    EXPECT_FALSE(GameContext::LocalPlayer::Suicide(true));
    Step();
    EXPECT_EQ(health_->GetHealth(), 100);
    EXPECT_EQ(kx_GameManager::SuicideCount(), 0);  // refused attempts are not counted
    Seconds(1.0f);
    EXPECT_EQ(health_->SpawnProtectionLeft(), 1);

    // With the frames before it this makes 127 since the first checks, about 2.1 s, just past the
    // 2 s of protection.
    Seconds(1.1f);
    EXPECT_FALSE(health_->IsSpawnProtected());
    health_->DoFallDamage(30);
    Step();
    EXPECT_EQ(health_->GetHealth(), 70);
}

TEST_F(PlayerHealthTest, ASuicideThatIsNotAdmittedReportsFalse) {
    SpawnWith([](kx_GameData& d) { d.SpawnProtectedTime = 0; });
    // Spawn protection is off here, so the match state alone is what refuses the suicide.
    fakes_.manager->GameMatchState = MatchState::Waiting;
    EXPECT_FALSE(health_->Suicide());
    EXPECT_FALSE(GameContext::LocalPlayer::Suicide(true));
    EXPECT_EQ(kx_GameManager::SuicideCount(), 0);
    // A frame passes before the check, so a death that was merely put off to the next update would
    // show.
    Step();
    EXPECT_FALSE(health_->IsDeath());

    fakes_.manager->GameMatchState = MatchState::Playing;
    EXPECT_TRUE(GameContext::LocalPlayer::Suicide(true));
    Step();
    EXPECT_TRUE(health_->IsDeath());
    EXPECT_EQ(kx_GameManager::SuicideCount(), 1);
    EXPECT_FALSE(health_->Suicide());  // nobody dies twice
}

TEST_F(PlayerHealthTest, TheRagdollLeavesBeforeTheChildrenAreDeactivated) {
    SpawnWith([](kx_GameData& d) { d.SpawnProtectedTime = 0; });
    engine::GameObject* character = fakes_.manager->LocalPlayer();
    engine::GameObject* body = world().CreateGameObject("Body");
    // The body begins as a child of the character, among the objects the death road deactivates,
    // and survives only by detaching itself in time.
    body->transform()->SetParent(character->transform(), false);
    auto* ragdoll = body->AddComponent<RecordingRagdoll>();
    ragdoll->character.Reset(character->transform());
    // The death road reaches the ragdoll through this reference, so the recording one has to be in
    // place before the damage.
    character->GetComponent<kx_PlayerReferences>()->playerRagdoll.Reset(ragdoll);

    // More than the full 100 health, so a single hit kills.
    health_->DoFallDamage(150);
    Step();
    ASSERT_TRUE(health_->IsDeath());
    ASSERT_EQ(ragdoll->calls.size(), 1u);
    const RecordingRagdoll::Call& call = ragdoll->calls[0];
    EXPECT_TRUE(call.local);
    // The first-person objects and the hit boxes were still up when the ragdoll left.
    EXPECT_NE(std::find(call.activeSiblings.begin(), call.activeSiblings.end(), "LocalObjects"),
              call.activeSiblings.end());
    EXPECT_NE(std::find(call.activeSiblings.begin(), call.activeSiblings.end(), "HitBoxes"),
              call.activeSiblings.end());
    EXPECT_TRUE(call.info.AutoDestroy);
    EXPECT_FALSE(call.info.IsExplosion);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_EQ(body->name(), "YOU");
    // The body is no longer among these children. Together with the active siblings recorded
    // above, this fixes the order: ragdoll first, deactivation second.
    for (int i = 0; i < character->transform()->childCount(); ++i) {
        EXPECT_FALSE(character->transform()->GetChild(i)->gameObject()->activeSelf());
    }
    EXPECT_FALSE(GameContext::LocalPlayer::IsAlive());
    EXPECT_EQ(fakes_.killCam->calls, std::vector<bool>{true});
    ASSERT_EQ(fakes_.killCam->targets.size(), 1u);
    EXPECT_EQ(fakes_.killCam->targets[0].FallbackTarget.Get(), body->transform()) << "the own body to watch";
    EXPECT_EQ(fakes_.killCam->targets[0].KillerTransform.Get(), nullptr) << "nobody killed the player";
    // 24 frames after the death the manager no longer has a local player.
    Seconds(0.4f);
    EXPECT_EQ(fakes_.manager->LocalPlayer(), nullptr);
}

TEST_F(PlayerHealthTest, HealingClampsAtTheMaximumAndFlashesTheOverlay) {
    SpawnWith(NoProtectionNoRegeneration);
    health_->DoFallDamage(50);
    Step();
    // The pickup goes through the event hub and takes effect at once: health is read with no frame
    // in between. The first one gives 50 + 30 = 80, the second would give 110 and is held at 100.
    EventHub::RaiseHealthPickedUp(30);
    EXPECT_EQ(health_->GetHealth(), 80);
    EventHub::RaiseHealthPickedUp(30);
    EXPECT_EQ(health_->GetHealth(), 100);
    // At full health the damage formula, 1 - health / 100, would give 0; the target of 1 comes
    // from the healing flash.
    EXPECT_FLOAT_EQ(health_->DamageOverlayTarget(), 1.0f);
    // Health never reaches 0 other than by damage.
    health_->SetHealth(-500, true);
    // The negative value is refused outright, not clamped to 0, so health keeps what it had.
    EXPECT_EQ(health_->GetHealth(), 100);
    EXPECT_TRUE(log_->ContainsWarning("only damage kills"));
}

TEST_F(PlayerHealthTest, ASecondRepeatingDamageReplacesTheFirst) {
    SpawnWith(NoProtectionNoRegeneration);
    RepetingDamageInfo burn;
    burn.Damage = 5;
    burn.Rate = 1.0f;
    health_->DoRepetingDamage(burn);  // a tick at once
    Step();
    EXPECT_EQ(health_->GetHealth(), 95);
    burn.Damage = 2;
    // The replacement also ticks at once: 95 - 2 = 93.
    health_->DoRepetingDamage(burn);
    Step();
    EXPECT_EQ(health_->GetHealth(), 93);
    // At one tick a second this covers the ticks at 1 s and 2 s and ends well before a third. Had
    // the first damage still been running, it would have taken another 10.
    Seconds(2.05f);
    EXPECT_EQ(health_->GetHealth(), 89);  // two more ticks of 2, none of 5
    health_->CancelRepetingDamage();
    // Long enough for two more ticks, which would have left 85 without the cancel.
    Seconds(2.0f);
    EXPECT_EQ(health_->GetHealth(), 89);
}

}  // namespace
}  // namespace zarn::test
