// The bullet: flight and limits, the local-player mask, tag dispatch and pools, the push, replicas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_ObjectPoolingBase.h"
#include "game/core/kx_UpdateManager.h"
#include "game/weapons/IDamageable.h"
#include "game/weapons/kx_Bullet.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// Takes the place of the object pool and writes down what bullets ask for. Names and objects are
// added together, so effects[i] is the object made for names[i], placed where the bullet wanted
// it.
class EffectPool : public kx_ObjectPoolingBase {
public:
    std::vector<std::string> names;
    std::vector<engine::Ref<engine::GameObject>> effects;
    engine::GameObject* Instantiate(std::string_view name, const Vec3& position,
                                    const engine::Quat& rotation) override {
        names.emplace_back(name);
        engine::GameObject* object = world().CreateGameObject(std::string(name));
        object->transform()->SetPositionAndRotation(position, rotation);
        effects.emplace_back(object);
        return object;
    }
};

// A target that only keeps the damage it is given. It is a component and an IDamageable at once,
// so a bullet can find it on the object it hits.
class RecordingDamageable : public engine::Behaviour, public IDamageable {
public:
    std::vector<DamageInfo> received;
    void ReceiveDamage(DamageInfo info) override { received.push_back(info); }
};

// Bullets are built bare in code, without templates. A test launches one with Fire(), steps the
// world and then looks at the pool, the targets and the bullet itself.
class BulletFlightTest : public EngineTest {
protected:
    // The pool has to be in the scene before the first bullet hits something, since impact effects
    // are requested from it.
    void SetUp() override {
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        pool = world().CreateGameObject("Pool")->AddComponent<EffectPool>();
        shooter = std::make_shared<ZarnPlayer>();
        shooter->Name = "Shooter";
    }

    // A bullet at `from` facing `forward`, launched with the shot.
    kx_Bullet* Fire(const Vec3& from, const Vec3& forward, const ShotParams& shot) {
        // The pose is set before InitProjectile, so the flight starts from `from` in the direction
        // `forward`.
        engine::GameObject* object = world().CreateGameObject("bullet");
        object->transform()->SetPositionAndRotation(from, engine::Quat::LookRotation(forward));
        auto* bullet = object->AddComponent<kx_Bullet>();
        bullet->InitProjectile(shot);
        return bullet;
    }
    // A shot with a different value in nearly every field, so a mixed-up field shows in the damage
    // record. The damage has a fraction on purpose, to show how it is turned into a whole number.
    // Range is left at its default, which sets no distance limit.
    ShotParams Shot(float speed = 100.0f) {
        ShotParams shot;
        shot.Speed = speed;
        shot.Damage = 30.7f;
        shot.ImpactForce = 50;
        shot.Deviation = Vec3(0, 0, 1);
        shot.DropFactor = 1;
        shot.WeaponID = 2;
        shot.ActorViewID = 1001;
        shot.Origin = Vec3(1, 2, 3);
        shot.Shooter = shooter;
        return shot;
    }
    engine::GameObject* Box(const std::string& name, const Vec3& at, const Vec3& size,
                            const std::string& tag = "Untagged") {
        engine::GameObject* object = world().CreateGameObject(name);
        object->SetTag(tag);
        object->transform()->SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize(size);
        return object;
    }
    // Turns seconds into steps of 1/60 s. Adding 0.5 rounds to the nearest count, so 0.3 s is 18
    // steps even if the product comes out just below 18.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

    EffectPool* pool = nullptr;
    // Shots share this player instead of copying it. A test that changes its name or its
    // isRealPlayer flag therefore affects the shots it fires afterwards.
    std::shared_ptr<ZarnPlayer> shooter;
};

TEST_F(BulletFlightTest, SurfaceTagsPickTheirImpactPools) {
    const std::pair<const char*, const char*> table[] = {
        {"Metal", "decalm"},  {"Wood", "decalw"},    {"Concrete", "decalc"}, {"Dirt", "decals"},
        {"Water", "decalwt"}, {"Untagged", "decal"}, {"Glass", "decal"},
    };
    // Tags without an entry of their own, such as "Glass" here, fall back to the plain "decal"
    // pool.
    for (auto [tag, name] : table) EXPECT_EQ(kx_Bullet::SurfacePoolName(tag), name) << tag;

    // A real hit: the effect is spawned at the hit, facing the normal, and parented to the surface.
    engine::GameObject* wall = Box("Wall", {0, 0, 10.5f}, {4, 4, 1}, "Wood");
    // The wall is 1 thick and centred at 10.5, so its face is at z = 10, where the effect must
    // appear. Half a second at 100 m/s is far more than the bullet needs.
    kx_Bullet* bullet = Fire(Vec3::Zero(), Vec3::Forward(), Shot());
    StepSeconds(0.5f);
    ASSERT_EQ(pool->names, std::vector<std::string>{"decalw"});
    engine::GameObject* effect = pool->effects[0].Get();
    EXPECT_EQ(effect->transform()->parent(), wall->transform());
    EXPECT_NEAR(effect->transform()->position().z, 10.0f, 1e-3f);
    // A spent bullet is switched off and not destroyed, so its object can be launched again.
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
}

TEST_F(BulletFlightTest, LooseBodiesArePushedByForwardTimesForceOverTheStepAndReplicasPushNothing) {
    auto crate = [&](const Vec3& at) {
        engine::GameObject* object = Box("Crate", at, {1, 1, 1});
        // Without gravity, whatever velocity a crate has at the end comes from the bullet's push.
        object->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return object->GetComponent<engine::Rigidbody>();
    };
    engine::Rigidbody* pushed = crate({0, 0, 5.5f});
    // Set 10 to the side, so that the replica's target and the real bullet's target cannot be
    // confused.
    engine::Rigidbody* untouched = crate({10, 0, 5.5f});
    Fire(Vec3::Zero(), Vec3::Forward(), Shot());
    ShotParams replica = Shot();
    replica.IsReplica = true;
    Fire({10, 0, 0}, Vec3::Forward(), replica);
    StepSeconds(0.3f);
    // Force = forward x 50 x 0.02 / step over one step on 1 kg: a velocity change of 1 m/s.
    EXPECT_NEAR(pushed->velocity().z, 1.0f, 0.05f);
    EXPECT_NEAR(untouched->velocity().Magnitude(), 0.0f, 1e-4f);
}

// Damage is dealt only by the shooter's own bullet. The copies on other peers are replicas that
// show the flight, and if they dealt damage too, one shot would count several times.
TEST_F(BulletFlightTest, BodyPartHitsDamageThroughTheDamageableAndReplicasNever) {
    auto part = [&](const Vec3& at) {
        engine::GameObject* object = Box("Head", at, {0.3f, 0.3f, 0.3f}, "BodyPart");
        object->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);  // hit boxes are triggers
        return object->AddComponent<RecordingDamageable>();
    };
    RecordingDamageable* local = part({0, 0, 5});
    RecordingDamageable* mirrored = part({5, 0, 5});
    kx_Bullet* localBullet = Fire(Vec3::Zero(), Vec3::Forward(), Shot());
    ShotParams replica = Shot();
    replica.IsReplica = true;
    kx_Bullet* replicaBullet = Fire({5, 0, 0}, Vec3::Forward(), replica);
    StepSeconds(0.5f);

    // Exactly one record: the bullet stops at the body part and does not hit again on later steps.
    ASSERT_EQ(local->received.size(), 1u);
    const DamageInfo& info = local->received[0];
    EXPECT_EQ(info.Damage, 30);  // truncated
    EXPECT_EQ(info.Cause, DamageCause::Player);
    EXPECT_EQ(info.SenderName, "Shooter");
    EXPECT_EQ(info.GunID, 2);
    EXPECT_EQ(info.ActorViewID, 1001);
    EXPECT_TRUE(info.SourcePosition.ExactlyEquals(Vec3(1, 2, 3)));
    EXPECT_EQ(pool->names, std::vector<std::string>{"blood"});  // the replica shows nothing on a body part
    EXPECT_TRUE(mirrored->received.empty());
    EXPECT_FALSE(localBullet->gameObject()->activeSelf());
    EXPECT_FALSE(replicaBullet->gameObject()->activeSelf());

    // A bot's shot is a bot cause.
    shooter->isRealPlayer = false;
    // The shooter is the same object with its flag changed, so only the cause may differ from the
    // first hit.
    Fire(Vec3::Zero(), Vec3::Forward(), Shot());
    StepSeconds(0.5f);
    ASSERT_EQ(local->received.size(), 2u);
    EXPECT_EQ(local->received[1].Cause, DamageCause::Bot);
}

// Three things stand in line: a trigger volume, a collider tagged to be ignored, and a solid wall
// with its face at z = 12. A single effect from the concrete pool proves that the first two
// neither stopped the bullet nor left a mark.
TEST_F(BulletFlightTest, OtherTriggersAndIgnoreBulletCollidersAreLookedThrough) {
    engine::GameObject* area = Box("Area", {0, 0, 5}, {3, 3, 1});
    area->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Box("Glass", {0, 0, 8}, {3, 3, 0.2f}, std::string(kIgnoreBulletTag));
    Box("Wall", {0, 0, 12.5f}, {3, 3, 1}, "Concrete");
    Fire(Vec3::Zero(), Vec3::Forward(), Shot());
    StepSeconds(0.5f);
    ASSERT_EQ(pool->names, std::vector<std::string>{"decalc"});
    EXPECT_NEAR(pool->effects[0]->transform()->position().z, 12.0f, 1e-3f);
}

TEST_F(BulletFlightTest, StraightFlightWithoutRealismAndTheLocalRootLayerLeftOut) {
    // The shot still carries a DropFactor of 1, so it is this setting that keeps the path flat.
    kx_GameData::Instance()->realisticBullets = false;
    ShotParams shot = Shot(50);
    shot.IgnoreLocalPlayer = true;
    kx_Bullet* bullet = Fire(Vec3::Zero(), Vec3::Forward(), shot);
    const int localRoot = kx_GameData::TagsAndLayerSettings()->LocalPlayerRootLayerIndex();
    // The index becomes a shift count two lines down, and shifting by a negative number is
    // undefined, so the test stops here if the layer is missing.
    ASSERT_GE(localRoot, 0);
    EXPECT_EQ(bullet->EffectiveHitMask() & (1u << localRoot), 0u);
    // Layer 0 is still in the mask, so only the local player's layer has been taken out.
    EXPECT_NE(bullet->EffectiveHitMask() & 1u, 0u);
    StepSeconds(1.0f);
    EXPECT_NEAR(bullet->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(bullet->Velocity().y, 0.0f, 1e-6f);

    kx_GameData::Instance()->realisticBullets = true;
    // Fired from y = 100, well away from the first bullet. After 1 s it should have dropped 0.5 x
    // 9.81 = 4.9, to about 95.1; the tolerance of 0.2 leaves room for moving in whole steps.
    kx_Bullet* dropping = Fire({0, 100, 0}, Vec3::Forward(), Shot(50));
    StepSeconds(1.0f);
    EXPECT_NEAR(dropping->transform()->position().y, 100.0f - 0.5f * 9.81f, 0.2f);
}

// A flight can end without a hit in two ways: by distance or by time. Each is tested alone, and
// the clock must start afresh when a spent or flying bullet is launched again.
TEST_F(BulletFlightTest, RangeCountsOverlappingSegmentsAndTheTimeLimitRestartsOnReuse) {
    // Range 20 at 100 m/s: the overlapping segments end the flight after about 10 m.
    ShotParams ranged = Shot();
    ranged.Range = 20;
    kx_Bullet* bullet = Fire(Vec3::Zero(), Vec3::Forward(), ranged);
    kx_GameData::Instance()->realisticBullets = false;
    StepSeconds(0.5f);
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    // Each step checks a stretch that overlaps the one before, and the range is used up by those
    // stretches, so about 10 m of travel already counts as 20. The bounds allow for stopping only
    // at the end of a step, 1.67 m apart.
    EXPECT_LT(bullet->transform()->position().z, 14.0f);
    EXPECT_GT(bullet->transform()->position().z, 8.0f);

    // Range 0: flies until the 5-second limit; a relaunch at 3 s gets a fresh 5 seconds.
    kx_Bullet* reused = Fire(Vec3::Zero(), Vec3::Up(), Shot(1));
    StepSeconds(3.0f);
    reused->transform()->SetPosition(Vec3::Zero());
    // The same object is launched a second time while still in the air, as a pool would reuse it.
    reused->InitProjectile(Shot(1));
    // That makes 5.5 s since the first launch but 2.5 s since the second, so the bullet is flying
    // only if the clock was reset. The 2.6 s after that bring it to 5.1 s, just past the limit.
    StepSeconds(2.5f);
    EXPECT_TRUE(reused->gameObject()->activeSelf());
    EXPECT_TRUE(reused->IsFlying());
    StepSeconds(2.6f);
    EXPECT_FALSE(reused->gameObject()->activeSelf());
}

TEST_F(BulletFlightTest, ABotHitWithoutAShooterWarnsAndDealsNothing) {
    engine::GameObject* bot = Box("Bot", {0, 0, 10}, {1, 2, 1}, "AI");
    auto* damageable = bot->AddComponent<RecordingDamageable>();
    ShotParams orphan = Shot();
    // The view ID of 1001 stays in the shot, and it is the number the warning names. The bullet is
    // still used up by the hit, though no damage is dealt.
    orphan.Shooter = nullptr;
    kx_Bullet* bullet = Fire(Vec3::Zero(), Vec3::Forward(), orphan);
    StepSeconds(0.5f);
    EXPECT_TRUE(log().ContainsWarning("Bullet ownerID 1001 not found"));
    EXPECT_TRUE(damageable->received.empty());
    EXPECT_FALSE(bullet->gameObject()->activeSelf());

    // With a shooter it damages, and a bot never hits itself.
    Fire(Vec3::Zero(), Vec3::Forward(), Shot());
    StepSeconds(0.5f);
    EXPECT_EQ(damageable->received.size(), 1u);
    // The shooter now has the same name as the box, which is how a bot is recognised as hitting
    // itself. The count stays at 1, left over from the shot before.
    shooter->Name = "Bot";
    Fire(Vec3::Zero(), Vec3::Forward(), Shot());
    StepSeconds(0.5f);
    EXPECT_EQ(damageable->received.size(), 1u);
}

}  // namespace
}  // namespace zarn::test
