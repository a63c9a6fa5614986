// The shipped character's weapon dressing and kits: the muzzle effects chosen for phones, the arms'
// team look, and the supply-drop callers thrown up to the limit with the kit of the player's class.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/weapons/kx_DropCaller.h"
#include "game/weapons/kx_FPArmsMaterial.h"
#include "game/weapons/kx_ThrowKits.h"
#include "game/weapons/kx_WeaponFX.h"
#include "tests/game/weapons/ShippedCharacterFixture.h"

namespace zarn::test {
namespace {

using WeaponDressingTest = ShippedCharacterTest;

// activeList() is null until a shot picks a list, and it is then compared by address with the
// component's own lowFxParticles, so the test sees which list was chosen and not just that
// something played.
TEST_F(WeaponDressingTest, TheFirstShotShowsThePhonesEffectsAndAimedShotsPlayNone) {
    Spawn();
    StartMatch();
    Step(60);  // the draw is over
    ASSERT_NE(Gun(), nullptr);
    auto* fx = dynamic_cast<kx_WeaponFX*>(Gun()->weaponFX.Get());
    ASSERT_NE(fx, nullptr) << "the shipped rifle carries its fire effects";
    // Both lists must hold something, because the loops over them below would pass without
    // checking anything on an empty list.
    ASSERT_FALSE(fx->lowFxParticles.empty());
    ASSERT_FALSE(fx->highFxParticles.empty());
    EXPECT_EQ(fx->activeList(), nullptr);
    for (const auto& p : fx->lowFxParticles) EXPECT_FALSE(p->isPlaying()) << "nothing plays on the draw";

    touch->OnFireButton(true);
    Step();
    touch->OnFireButton(false);
    EXPECT_EQ(fx->activeList(), &fx->lowFxParticles);
    for (const auto& p : fx->highFxParticles) EXPECT_FALSE(p->gameObject()->activeSelf());
    for (const auto& p : fx->lowFxParticles) {
        EXPECT_TRUE(p->gameObject()->activeSelf());
        EXPECT_TRUE(p->isPlaying());
        // The first shot's particles are stopped and cleared here. Left running, they would still
        // report isPlaying after the aimed shot, and the last loop could not tell the two shots
        // apart.
        p->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }

    touch->SetisAim(true);
    Step(30);
    // The rounds are counted after the aim has had its thirty steps and right before the button
    // goes down. The later drop in the count proves that a shot took place, so silent particles
    // mean a hidden flash and not a missing shot.
    const int loaded = Gun()->bulletsLeft();
    touch->OnFireButton(true);
    Step();
    touch->OnFireButton(false);
    touch->SetisAim(false);
    EXPECT_LT(Gun()->bulletsLeft(), loaded) << "the aimed shot was fired";
    for (const auto& p : fx->lowFxParticles) EXPECT_FALSE(p->isPlaying()) << "the sight hides the flash";
}

TEST_F(WeaponDressingTest, TheArmsTakeTheLocalPlayersTeamTexture) {
    auto arms = world().resources().Load<kx_FPArmsMaterial>("FPArmsMaterial");
    ASSERT_NE(arms, nullptr);
    ASSERT_EQ(arms->ArmsMaterials.size(), 1u);
    const TeamMaterial& entry = arms->ArmsMaterials[0];
    ASSERT_TRUE(entry.Material && entry.Team1Texture && entry.Team2Texture);
    // The order matters: each expected texture differs from the one before it, so a call that
    // changed nothing would fail. Team::None comes after Team1 and must go back to Team2's
    // texture, which shows that None is treated like Team2.
    const struct {
        Team team;
        const engine::Texture* texture;
    } cases[] = {{Team::Team2, entry.Team2Texture.get()},
                 {Team::Team1, entry.Team1Texture.get()},
                 {Team::None, entry.Team2Texture.get()}};
    for (const auto& c : cases) {
        arms->ApplyTeam(c.team);
        EXPECT_EQ(entry.Material->mainTexture().get(), c.texture) << EnumToString(c.team);
    }

    // The material is first given the wrong team's texture. A Team1 texture after the spawn can
    // then come only from the character's own start-up, not from the loop above.
    arms->ApplyTeam(Team::Team2);
    Spawn();  // a Team1 character
    Step();
    engine::GameObject* armsObject = character->transform()->FindDeep("Arms")->gameObject();
    auto* renderer = armsObject->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The renderer must hold the very material of the asset entry and not a copy, because
    // ApplyTeam writes the texture into that shared material.
    EXPECT_EQ(renderer->sharedMaterial(), entry.Material);
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), entry.Team1Texture);

    // Entries that name nothing loadable are skipped, not a crash.
    auto broken = kx_FPArmsMaterial::FromJson(nlohmann::json::parse(
        R"({"ArmsMaterials": [{"Material": 4}, {"Team1Texture": "Textures/ArmsTeam1"}]})"));
    ASSERT_NE(broken, nullptr);
    // The first entry has a number where a material name belongs, and the second has a texture but
    // no material to put it on. Coming back from this call is the whole check.
    broken->ApplyTeam(Team::Team1);
}

TEST_F(WeaponDressingTest, KitsAreThrownUpToTheLimitAndCallTheClassesDrop) {
    // The class is set before the spawn, since the kits are expected to report Support as soon as
    // the match has started.
    PlayerPropertyExtensions::SetPlayerClass(PlayerClass::Support);
    Spawn();
    StartMatch();
    auto* kits = character->GetComponent<kx_ThrowKits>();
    ASSERT_NE(kits, nullptr) << "the shipped character carries its kits";
    EXPECT_EQ(kits->CurrentPlayerClass(), PlayerClass::Support);
    EXPECT_EQ(kits->kitsLeft(), 3);
    std::vector<std::pair<engine::Vec3, int>> calls;
    EventHub::SupplyDropCalled().Add([&](const engine::Vec3& at, int kit) { calls.emplace_back(at, kit); });

    engine::ScriptedInput& keys = engine::Input::Device();
    // Four presses meet three kits. Each press and each release gets its own Step, so that every
    // round counts as a new key press and not as one long hold.
    for (int press = 0; press < 4; ++press) {
        keys.Press(engine::KeyCode::Q);
        Step();
        keys.Release(engine::KeyCode::Q);
        Step();
    }
    EXPECT_EQ(kits->kitsLeft(), 0);
    std::vector<kx_DropCaller*> callers = world().FindObjectsOfType<kx_DropCaller>();
    ASSERT_EQ(callers.size(), 3u) << "the fourth press throws nothing";
    const engine::Vec3 forward = refs->playerCamera->transform()->forward();
    for (kx_DropCaller* caller : callers) {
        EXPECT_EQ(caller->KitID(), 0);
        // The dot product is the part of the velocity that runs along the camera's view, so a
        // caller that merely falls or drifts sideways stays below 1.
        EXPECT_GT(engine::Vec3::Dot(caller->GetComponent<engine::Rigidbody>()->velocity(), forward), 1.0f)
            << "pushed the way the camera looks";
    }
    // The two waits bracket the delay: after 60 steps no drop has been called, and after 120 all
    // three have.
    Step(60);
    EXPECT_TRUE(calls.empty()) << "the drop is called after the delay";
    Step(60);
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) EXPECT_EQ(call.second, 0);
    Step();
    EXPECT_TRUE(world().FindObjectsOfType<kx_DropCaller>().empty()) << "each caller is gone once it called";

    // The stock is at 0 here, so one kit is added before the throw. DispatchThrow is called
    // directly, without the key, and the fourth recorded call must carry kit 1 for Recon where
    // Support gave 0.
    kits->SetCurrentPlayerClass(PlayerClass::Recon);
    kits->AddKits(1);
    kits->DispatchThrow();
    Step(120);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.back().second, 1);
}

}  // namespace
}  // namespace zarn::test
