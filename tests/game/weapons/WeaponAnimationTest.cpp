// The first-person weapon animation on the animator: fire pacing, draw, reload lengths and the split
// reload with its cancel; and the grenade throws that run without any animation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/kx_AnimatorReloadEvent.h"
#include "game/weapons/kx_WeaponAnimation.h"
#include "tests/game/weapons/GunFixture.h"

namespace zarn::test {
namespace {

using Type = WeaponAnimationType;

// Clip lengths of the hand-made controller, seconds.
constexpr float kDraw = 0.4f, kHide = 0.3f, kFire = 0.4f, kAimFire = 0.25f, kReload = 2.0f;
constexpr float kStartReload = 0.4f, kInsert = 0.5f, kEndReload = 0.45f;

// Gives each animation one state whose clip length is known, so expected durations can be computed
// from the constants. The speed parameters start at 1, and a test can tell from a changed value
// that the weapon animation set it.
std::shared_ptr<engine::AnimatorController> WeaponController() {
    auto c = std::make_shared<engine::AnimatorController>();
    for (const char* p : {"FireSpeed", "DrawSpeed", "HideSpeed", "ReloadSpeed"}) c->AddFloat(p, 1.0f);
    const int base = c->AddLayer("Base Layer");
    c->AddState(base, "Idle", 1.0f, true);
    const std::pair<const char*, float> states[] = {{"Draw", kDraw},     {"Hide", kHide},
                                                    {"Fire", kFire},     {"AimFire", kAimFire},
                                                    {"Reload", kReload}, {"StartReload", kStartReload},
                                                    {"Insert", kInsert}, {"EndReload", kEndReload}};
    for (auto [name, length] : states) c->AddState(base, name, length);
    // Becomes layer 1, the index used literally below and in the layer weight check, so it must be
    // added after the base layer.
    c->AddLayer("Hands");
    c->AddState(1, "Hold", 1.0f, true);
    return c;
}

// Hands out the very clip the base layer's state plays, so the weapon animation and the animator
// agree on its length. Null when no state has that name.
std::shared_ptr<engine::AnimationClip> Clip(const engine::AnimatorController& c, const char* state) {
    for (const auto& s : c.layers()[0].states)
        if (s.name == state) return s.clip;
    return nullptr;
}

class WeaponAnimationTest : public GunTest {
protected:
    // The weapon object gets an animator with the controller above and the animation reading it.
    kx_WeaponAnimation* Animate(kx_Gun* gun) {
        // Called before Draw, while the weapon is still inactive, so the clips and the parent gun
        // are in place when drawing plays the first animation.
        auto controller = WeaponController();
        animator = weapon->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller);
        auto* a = weapon->AddComponent<kx_WeaponAnimation>();
        a->m_AnimationType = AnimationType::Animator;
        a->DrawName = Clip(*controller, "Draw");
        a->TakeOut = Clip(*controller, "Hide");
        a->SoloFireClip = Clip(*controller, "Fire");
        a->FireAimAnimation = Clip(*controller, "AimFire");
        a->ReloadName = Clip(*controller, "Reload");
        a->StartReloadAnim = Clip(*controller, "StartReload");
        a->InsertAnim = Clip(*controller, "Insert");
        a->AfterReloadAnim = Clip(*controller, "EndReload");
        a->SetParentGun(gun);
        return a;
    }
    // Belongs to the latest Animate call; a test that loops over guns gets a new one on each pass.
    engine::Animator* animator = nullptr;
};

// The rate methods derive the parameter from the fire rate: 0.4 * 0.5 / 0.1 = 2 and 0.4 * 0.5 /
// 0.4 = 0.5. The speed methods pass FireSpeed through. The returned length is the clip over
// FireSpeed in either case, so the first row answers 0.4 s although its state runs at 2.
TEST_F(WeaponAnimationTest, TheFireStateIsPacedByTheBlendMethod) {
    struct Case {
        FireBlendMethod method;
        float fireRate;
        float fireSpeed;
        float parameter;  // "FireSpeed" as set
        bool crossFade;
    };
    const Case cases[] = {
        {FireBlendMethod::FireRate, 0.1f, 1.0f, kFire * 0.5f / 0.1f, false},  // 2: half the clip per shot
        {FireBlendMethod::FireRateCrossFade, 0.4f, 1.0f, kFire * 0.5f / 0.4f, true},
        {FireBlendMethod::FireSpeed, 0.1f, 2.0f, 2.0f, false},
        {FireBlendMethod::FireSpeedCrossFade, 0.1f, 0.5f, 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method));
        kx_Gun* gun = MakeGun(GunType::Machinegun, c.fireRate);
        kx_WeaponAnimation* a = Animate(gun);
        a->fireBlendMethod = c.method;
        a->FireSpeed = c.fireSpeed;
        Draw(gun);
        Step(40);  // past the draw
        EXPECT_FLOAT_EQ(a->PlayFire(WeaponAnimationFlags::None), kFire / c.fireSpeed);
        EXPECT_FLOAT_EQ(animator->GetFloat("FireSpeed"), c.parameter);
        // A cross fade leaves Fire as the next state of a running transition, while a direct play
        // makes it current at once, so each kind is looked up in its own place.
        const engine::AnimatorStateInfo fire =
            c.crossFade ? animator->GetNextAnimatorStateInfo(0) : animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(fire.IsName("Fire"));
        EXPECT_EQ(animator->IsInTransition(0), c.crossFade);
        // The aiming flag picks the other clip but keeps the same division: with FireSpeed 2 the
        // answer is 0.25 / 2 = 0.125 s.
        EXPECT_FLOAT_EQ(a->PlayFire(WeaponAnimationFlags::Aiming), kAimFire / c.fireSpeed);
        weapon->SetActive(false);
    }
}

TEST_F(WeaponAnimationTest, DrawAnswersItsLengthOnlyOnAnActiveWeaponWithADrawClip) {
    kx_Gun* gun = MakeGun(GunType::Pistol, 0.2f);
    kx_WeaponAnimation* a = Animate(gun);
    a->DrawSpeed = 2.0f;
    // Asked before Draw activates the object. Zero tells the caller there is no draw to wait for.
    EXPECT_EQ(a->DrawWeapon(), 0.0f) << "an inactive weapon";
    Draw(gun);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Draw")) << "the draw plays as it is drawn";
    // 0.4 s at double speed gives 0.2 s. The hide below answers its full 0.3 s, as DrawSpeed does
    // not touch it.
    EXPECT_FLOAT_EQ(a->DrawWeapon(), kDraw / 2.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("DrawSpeed"), 2.0f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_FLOAT_EQ(a->HideWeapon(), kHide);
    a->DrawName = nullptr;
    EXPECT_EQ(a->DrawWeapon(), 0.0f) << "no draw clip";
}

// A magazine reload stretches its clip to the gun's reload time, while a bullet reload is the sum
// of its parts and ignores that time.
TEST_F(WeaponAnimationTest, ReloadLengthsFollowTheWayTheWeaponReloads) {
    kx_Gun* rifle = MakeGun(GunType::Machinegun, 0.1f);
    rifle->Info().ReloadTime = 2.4f;
    kx_WeaponAnimation* a = Animate(rifle);
    Draw(rifle);
    Step(2);
    ASSERT_EQ(rifle->reloadPer, ReloadPer::Magazine);
    EXPECT_FLOAT_EQ(a->GetAnimationDuration(Type::Reload), 2.4f) << "a magazine goes in over the reload time";
    EXPECT_FLOAT_EQ(rifle->GetReloadTime(), 2.4f);
    a->Reload(2.4f);
    // The 2 s clip must last 2.4 s, so it runs slower than authored, at about 0.83.
    EXPECT_FLOAT_EQ(animator->GetFloat("ReloadSpeed"), kReload / 2.4f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Reload"));

    rifle->reloadPer = ReloadPer::Bullet;
    a->InsertSpeed = 2.0f;
    // Three shells take 0.5 / 2 * 3 = 0.75 s, plus 0.4 to start and 0.45 to end, 1.6 s in total.
    // InsertSpeed shortens the inserts alone; without a shell count, as in the next check, 0.85 s
    // remains.
    EXPECT_FLOAT_EQ(a->GetAnimationDuration(Type::Reload, {3}),
                    kInsert / 2.0f * 3 + kStartReload + kEndReload);
    EXPECT_FLOAT_EQ(a->GetAnimationDuration(Type::Reload), kStartReload + kEndReload);
    EXPECT_FLOAT_EQ(a->GetAnimationDuration(Type::TakeIn), kDraw);
    EXPECT_FLOAT_EQ(a->GetAnimationDuration(Type::TakeOut), kHide);
    // With both fire clips set, the duration comes from the aimed one, 0.25 s, and not from the
    // 0.4 s hip fire clip.
    EXPECT_FLOAT_EQ(a->GetAnimationDuration(Type::Fire), kAimFire);
}

// A cancel does not cut the insert in progress: its shell still counts, then the end state plays
// and the reload finishes normally.
TEST_F(WeaponAnimationTest, ASplitReloadAddsEachShellAfterItsInsertAndACancelEndsAfterTheShell) {
    struct Case {
        const char* name;
        float cancelAt;  // seconds into the reload; below 0: never
        std::vector<float> shellTimes;
        float finishedAt;
    };
    const float s = kStartReload, i = kInsert, e = kEndReload;
    // In numbers, three shells land at 0.9, 1.4 and 1.9 s and the reload ends at 2.35 s. The
    // cancel comes at 0.5 s, inside the first insert (0.4 to 0.9 s), so one shell lands at 0.9 s
    // and the end follows at 1.35 s.
    const Case cases[] = {
        {"three shells", -1.0f, {s + i, s + 2 * i, s + 3 * i}, s + 3 * i + e},
        {"cancelled during the first", s + 0.1f, {s + i}, s + i + e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kx_Gun* gun = MakeGun(GunType::Shotgun, 0.8f);
        gun->bulletsPerClip = 3;
        kx_WeaponAnimation* a = Animate(gun);
        Draw(gun);
        Step(40);
        // Emptied so that the three-shell magazine needs three inserts; it also matches the
        // starting value of last, so the first change seen is the first shell.
        gun->SetbulletsLeft(0);
        gun->Reload(0.0f);
        const float start = engine::Time::time();
        std::vector<float> shells;
        float finished = -1.0f;
        int last = 0;
        bool cancelled = false;
        bool sawEnd = false;
        // The 4 s bound lies well past the longest case. A reload that never ends leaves finished
        // at -1 and fails the check below instead of looping forever.
        while (engine::Time::time() - start < 4.0f && finished < 0) {
            Step(1, 0.001f);  // fine steps: each wait ends on the first frame at or past its time
            const float t = engine::Time::time() - start;
            if (!cancelled && c.cancelAt >= 0 && t >= c.cancelAt) {
                a->CancelAnimation(Type::Reload);
                cancelled = true;
            }
            // One time is noted per change of the count, so shells added together in a single
            // frame would show up as too few entries.
            if (gun->bulletsLeft() != last) {
                shells.push_back(t);
                last = gun->bulletsLeft();
            }
            // EndReload counts whether it is already current or still being blended into, as the
            // next state of a transition.
            sawEnd = sawEnd || animator->GetCurrentAnimatorStateInfo(0).IsName("EndReload") ||
                     animator->GetNextAnimatorStateInfo(0).IsName("EndReload");
            if (!gun->isReloading) finished = t;
        }
        ASSERT_EQ(shells.size(), c.shellTimes.size());
        // Overruns of up to one 1 ms step can add up over the start, the inserts and the end. The
        // tolerance leaves room for that and is still far below the 0.5 s of an insert.
        for (std::size_t k = 0; k < shells.size(); ++k) EXPECT_NEAR(shells[k], c.shellTimes[k], 0.011f) << k;
        EXPECT_NEAR(finished, c.finishedAt, 0.011f);
        EXPECT_TRUE(sawEnd);
        EXPECT_EQ(gun->bulletsLeft(), static_cast<int>(c.shellTimes.size()));
        EXPECT_TRUE(gun->fireEnabled()) << "the reload finished";
        // The cancel mark is gone once the reload has ended, so it cannot shorten a later one.
        EXPECT_FALSE(a->reloadCancelled());
        weapon->SetActive(false);
    }
}

// Here the weapon has an Animation component and no Animator, so clips are played by name and
// speed is set on the clip's own state instead of through a controller parameter.
TEST_F(WeaponAnimationTest, TheClipPlayerPlaysTheSameAnimationsWithTheirLengths) {
    kx_Gun* gun = MakeGun(GunType::Pistol, 0.2f);
    auto* player = weapon->AddComponent<engine::Animation>();
    auto* a = weapon->AddComponent<kx_WeaponAnimation>();
    a->DrawName = std::make_shared<engine::AnimationClip>("draw", 0.5f);
    a->FireAnimations = {std::make_shared<engine::AnimationClip>("shot", 0.3f)};
    a->ReloadName = std::make_shared<engine::AnimationClip>("reload", 1.0f);
    a->FireSpeed = 1.5f;
    a->SetParentGun(gun);
    Draw(gun);
    EXPECT_TRUE(player->IsPlaying("draw")) << "the draw plays as it is drawn";
    // 0.3 s at speed 1.5 gives 0.2 s, the same division as with the animator.
    EXPECT_FLOAT_EQ(a->PlayFire(WeaponAnimationFlags::None), 0.3f / 1.5f);
    EXPECT_TRUE(player->IsPlaying("shot"));
    EXPECT_FLOAT_EQ(player->GetState("shot")->speed(), 1.5f);
    EXPECT_EQ(a->PlayFire(WeaponAnimationFlags::Aiming), 0.0f) << "no aimed fire clip";
    a->Reload(2.0f);
    // A 1 s clip spread over a 2 s reload runs at half speed.
    EXPECT_FLOAT_EQ(player->GetState("reload")->speed(), 0.5f) << "the clip spans the reload time";
    EXPECT_EQ(a->HideWeapon(), 0.0f) << "no take-out clip";
}

TEST_F(WeaponAnimationTest, AReloadStateOfTheHandLayerTellsTheBodyWhenItIsEnteredAndLeft) {
    // The controller below names the behaviour by string, so it is registered before the JSON is
    // read.
    kx_AnimatorReloadEvent::Register(world());
    const auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(R"({
        "layers": [
          {"name": "Base Layer", "states": [{"name": "Idle", "length": 1},
             {"name": "Reload", "length": 1, "behaviours": ["kx_AnimatorReloadEvent"]}]},
          {"name": "Hands", "states": [{"name": "Hold", "length": 1},
             {"name": "Reload", "length": 1, "behaviours": ["kx_AnimatorReloadEvent"]}]}]})"));
    ASSERT_NE(controller, nullptr);
    // A local that hides the fixture's member of the same name: this test needs a body and no
    // weapon.
    auto* animator = world().CreateGameObject("Body")->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    std::vector<bool> heard;
    kx_AnimatorReloadEvent::OnTPReload().Add(
        [&](bool entering, engine::Animator& from, const engine::AnimatorStateInfo& info) {
            EXPECT_EQ(&from, animator);
            EXPECT_TRUE(info.IsName("Reload"));
            heard.push_back(entering);
        });
    Step(1);
    // Both layers' Reload states carry the behaviour, so the silence here comes from the layer and
    // not from a missing behaviour.
    animator->Play("Reload", 0, 0.0f);
    animator->Play("Idle", 0, 0.0f);
    EXPECT_TRUE(heard.empty()) << "the base layer does not report";
    animator->Play("Reload", 1, 0.0f);
    // Playing another state on the layer is what leaves Reload, giving the false after the true.
    animator->Play("Hold", 1, 0.0f);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// ---- grenades without an animation ----

class ReturningGunManager : public StartedGunManager {
public:
    int returns = 0;
    // Counts without calling the base, so a return is recorded but no weapon is switched in these
    // tests.
    void OnReturnWeapon() override { ++returns; }
};

// Throws are timed by the gun itself here, as the weapon gets no animation component. The grenade
// is a small template registered under the name the gun is given.
class GrenadeThrowTest : public GunTest {
protected:
    void SetUp() override {
        GunTest::SetUp();
        world().resources().RegisterTemplate("TestGrenade", [](engine::World& w) {
            engine::GameObject* g = w.CreateGameObject("TestGrenade");
            g->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);
            g->AddComponent<engine::Rigidbody>()->SetMass(0.4f);
            return g;
        });
        // A recording manager between the holder and the weapon, so the weapon reports to it.
        engine::GameObject* inner = world().CreateGameObject("Returning");
        inner->transform()->SetParent(manager->transform(), false);
        returning = inner->AddComponent<ReturningGunManager>();
    }
    // Leaves a drawn weapon with one grenade in the hand and the given number in reserve, ready to
    // throw. The weapon is moved under the recording manager before Draw, so it is already there
    // when it becomes active.
    kx_Gun* Grenade(int reserve, bool byAnimation) {
        kx_Gun* gun = MakeGun(GunType::Grenade, 1.0f);
        weapon->transform()->SetParent(returning->transform(), false);
        gun->grenade = "TestGrenade";
        gun->bulletsPerClip = 1;
        gun->numberOfClips = reserve;
        gun->bulletSpeed = 0.4f;
        gun->bulletDropFactor = 0.05f;
        gun->ThrowByAnimation = byAnimation;
        Draw(gun);
        gun->SetRemainingClips(reserve);
        Step(70);  // the fire clock is due
        return gun;
    }
    ReturningGunManager* returning = nullptr;
};

// Runs with ThrowByAnimation off and on, expecting the same timing from both: with no animation to
// release the grenade, the throw must still happen after DelayFire.
TEST_F(GrenadeThrowTest, TheQuickGrenadeThrowsWithoutAnAnimationThenRefillsTheHandAndFinishes) {
    for (bool byAnimation : {false, true}) {
        SCOPED_TRACE(byAnimation ? "released by animation" : "timed");
        kx_Gun* gun = Grenade(2, byAnimation);
        int done = 0;
        const float start = engine::Time::time();
        gun->FastGrenadeFire([&done] { ++done; });
        // DelayFire * 100 is the delay in steps of 0.01 s. Stopping two steps short and then
        // taking four puts the throw inside the second batch: a delay of 0.5 s would be checked
        // after 48 steps and again after 52.
        Step(int(gun->DelayFire * 100) - 2, 0.01f);
        EXPECT_EQ(gun->lastGrenade(), nullptr) << "still in the hand";
        EXPECT_EQ(done, 0);
        Step(4, 0.01f);
        ASSERT_NE(gun->lastGrenade(), nullptr) << "thrown after DelayFire";
        EXPECT_NEAR(fired->back() - start, gun->DelayFire, 0.011f);
        Step(5, 0.01f);
        EXPECT_EQ(done, 1) << "finished once the grenade has left the hand";
        // Of the two in reserve one has moved to the hand, which leaves one.
        EXPECT_EQ(gun->bulletsLeft(), 1) << "a reserve grenade came into the hand";
        EXPECT_EQ(gun->RemainingClips(), 1);
        EXPECT_FALSE(weapon->activeSelf()) << "put away";
        // Destroyed, with a step for it to take effect, so the next pass builds its grenade weapon
        // without the old one around.
        world().Destroy(weapon);
        Step(1);
    }
}

TEST_F(GrenadeThrowTest, TheLastGrenadeReturnsToThePreviousWeaponAndAReserveOneReloads) {
    struct Case {
        int reserve;
        int returns;
        int inHandAfter;
    };
    // With no reserve, the one in the hand is the last: one return is reported and the hand stays
    // empty. With two in reserve no return is reported, and the reload puts one back in the hand.
    for (const Case& c : {Case{0, 1, 0}, Case{2, 0, 1}}) {
        SCOPED_TRACE(c.reserve);
        kx_Gun* gun = Grenade(c.reserve, false);
        gun->GrenadeThrow(false);
        Step(100, 0.01f);
        ASSERT_NE(gun->lastGrenade(), nullptr);
        Step(300, 0.01f);  // a reload takes the weapon's reload time
        EXPECT_EQ(returning->returns, c.returns);
        EXPECT_EQ(gun->bulletsLeft(), c.inHandAfter);
        gun->GrenadeThrow(false);
        weapon->SetActive(false);
        // Reset last, so a return reported while this weapon was thrown from again or switched off
        // does not count for the next case.
        returning->returns = 0;
    }
}

TEST_F(GrenadeThrowTest, AnEmptyHandThrowsNothing) {
    kx_Gun* gun = Grenade(0, false);
    // No reserve still leaves one grenade in the hand after Grenade(), so the hand has to be
    // emptied separately.
    gun->SetbulletsLeft(0);
    gun->GrenadeThrow(false);
    Step(150, 0.01f);
    EXPECT_EQ(gun->lastGrenade(), nullptr);
    EXPECT_EQ(gun->bulletsLeft(), 0);
    // The refused throw must not leave the gun marked as throwing.
    EXPECT_FALSE(gun->throwing());
}

}  // namespace
}  // namespace zarn::test
