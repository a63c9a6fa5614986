// The weapon slots of the shipped character: loadout by class, switching, quick actions, pick-ups,
// the weapon dropped on death, slot rules and the shipped weapons' weights.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/player/kx_FirstPersonControllerRules.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "game/player/kx_PlayerReferences.h"
#include "game/settings/kx_TouchHelper.h"
#include "game/weapons/WeaponTemplates.h"
#include "game/weapons/kx_GunManager.h"
#include "game/weapons/kx_GunPickUp.h"
#include "game/weapons/kx_GunPickUpManager.h"
#include "game/weapons/kx_PlayerClassLoadout.h"
#include "net/Net.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {
namespace {

// The name that Spawn passes to Instantiate for every character in these tests.
constexpr const char* kTemplate = "Realistic_Player1";

// The shipped character, offline, in a scene with the bullet pools and the pick-up manager.
class WeaponSlotsTest : public OfflineRoomTest {
protected:
    // The content is registered and the scene built before the room is entered, so that a test can
    // spawn through the client straight away. No character exists yet; each test calls Spawn when
    // its settings are in place.
    void SetUp() override {
        OfflineRoomTest::SetUp();
        Zarn::Content::RegisterAll(world());
        kx_NetSession::EnsureSession();
        world().CreateGameObject("UpdateManager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
        touch = world().CreateGameObject("TouchHelper")->AddComponent<kx_TouchHelper>();
        Zarn::Content::BuildObjectPool(world());
        Zarn::Content::BuildWeaponPickUps(world());
        engine::GameObject* floor = world().CreateGameObject("Floor");
        // The box is 1 high with its centre at -0.5, so its top lies at height 0, where Spawn puts
        // the character by default.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        EnterRoom();
    }
    // Each call points character and manager at the new character, and the slot helpers then read
    // that one. An earlier character is not removed here; a test that wants it gone destroys it
    // first.
    kx_GunManager* Spawn(const engine::Vec3& at = {0, 0, 0}) {
        character =
            Client().Instantiate(kTemplate, at, engine::Quat::Identity(), 0, net::List{net::Value("Team1")});
        EXPECT_NE(character, nullptr);
        auto* refs = character->GetComponent<kx_PlayerReferences>();
        manager = dynamic_cast<kx_GunManager*>(refs->gunManager.Get());
        EXPECT_NE(manager, nullptr);
        // The match manager's spawn would record it; a throw names the thrower by it.
        kx_GameManager::SetLocalPlayerViewID(character->GetComponent<net::NetworkView>()->ViewID());
        // Two steps let the new character's start-up run before a test reads its slots.
        Step(2);
        return manager;
    }
    // Gives null for an empty slot, so callers check the result where a slot may be empty.
    kx_Gun* Slot(int i) { return manager->SlotWeapon(i); }
    // Gives the lowest slot whose weapon object is active, or -1 when none is, which is the case
    // between putting one weapon away and drawing the next.
    int ActiveSlot() {
        for (int i = 0; i < 4; ++i)
            if (Slot(i) && Slot(i)->gameObject()->activeSelf()) return i;
        return -1;
    }
    // Seconds until the weapon of `slot` is the one shown.
    float TimeUntilShown(int slot, float limit = 5.0f) {
        // Time advances in steps of 0.01 s, so the result can be about one step late. A weapon
        // that never appears gives back roughly the limit, which fails the caller's comparison
        // instead of looping for ever.
        const float start = engine::Time::time();
        while (ActiveSlot() != slot && engine::Time::time() - start < limit) Step(1, 0.01f);
        return engine::Time::time() - start;
    }
    // The touch helper exists from the set-up on, while character and manager stay null until the
    // first Spawn.
    kx_TouchHelper* touch = nullptr;
    engine::GameObject* character = nullptr;
    kx_GunManager* manager = nullptr;
};

TEST_F(WeaponSlotsTest, TheShippedCharacterCarriesItsClassLoadoutAndFiresOnceTheMatchStarts) {
    Spawn();
    ASSERT_EQ(manager->PlayerEquip.size(), 4u);
    auto assault = world().resources().Load<kx_PlayerClassLoadout>("Loadouts/Assault");
    ASSERT_NE(assault, nullptr);
    // This test sets no class of its own, and the loadout expected is Assault's. Its text is
    // compared with that of a default-built loadout to show that the asset's own ids were loaded.
    EXPECT_EQ(assault->ToString(), "0&1&4&5");
    EXPECT_EQ(kx_PlayerClassLoadout().ToString(), "0&1&2&3");
    // The loadout's fields are gun ids, so they are compared with the GunID of the weapon found in
    // each slot.
    EXPECT_EQ(Slot(0)->GunID, assault->Primary);
    EXPECT_EQ(Slot(2)->GunID, assault->Letal);
    EXPECT_EQ(Slot(3)->GunID, assault->Perks);
    EXPECT_EQ(ActiveSlot(), 0) << "the primary is drawn at start";

    kx_Gun* rifle = Slot(0);
    const int full = rifle->bulletsLeft();
    // The button goes down before the match time starts and stays down across the event. The
    // rounds fired afterwards thus come from the same hold, with no second press needed.
    touch->OnFireButton(true);
    Step(30);
    EXPECT_EQ(rifle->bulletsLeft(), full) << "no shot before the match time starts";
    EventHub::RaiseMatchTimeStarted();
    Step(30);
    touch->OnFireButton(false);
    // The rifle may fire several times in 30 steps, so only a drop is required and not an exact
    // count.
    EXPECT_LT(rifle->bulletsLeft(), full);
}

TEST_F(WeaponSlotsTest, EachSwitchStyleShowsTheNewWeaponAtItsTime) {
    struct Case {
        ChangeWeaponStyle style;
        float shownAfter;  // below 0: the take-out clip's length of the weapon put away
    };
    const Case cases[] = {{ChangeWeaponStyle::HideAndDraw, 1.0f},
                          {ChangeWeaponStyle::CounterStrike, 0.0f},
                          {ChangeWeaponStyle::HideCompletelyAndThenDraw, -1.0f}};
    Spawn();
    // Tracks the slot in hand, so the cases alternate: 0 to 1, 1 to 0, then 0 to 1 again.
    int from = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        float shownAfter = c.shownAfter;
        if (shownAfter < 0) {
            // The clip length is read from the weapon being put away, and before the switch,
            // because that weapon's animation sets the wait in this style.
            shownAfter = Slot(from)->weaponAnimation()->GetAnimationDuration(WeaponAnimationType::TakeOut);
            EXPECT_GT(shownAfter, 0.0f) << "the shipped weapons have a take-out clip";
        }
        manager->changeWeaponStyle = c.style;
        const int to = from == 0 ? 1 : 0;
        manager->ChangeCurrentWeaponTo(to);
        EXPECT_EQ(manager->currentWeaponIndex, to) << "the slot changes at once";
        // CounterStrike shows the new weapon at once, so there is no waiting time in which a
        // further switch could be refused.
        if (c.style != ChangeWeaponStyle::CounterStrike) {
            EXPECT_FALSE(manager->CanSwich());
        }
        // The margin covers two steps of 0.01 s and a little rounding.
        EXPECT_NEAR(TimeUntilShown(to), shownAfter, 0.021f);
        EXPECT_TRUE(manager->CanSwich());
        from = to;
    }
}

TEST_F(WeaponSlotsTest, SwitchingWrapsAroundTheFourSlots) {
    Spawn();
    // This style has no waiting time, so two steps are enough between the switches. Going back
    // from slot 0 gives 3, and going on from 3 gives 0.
    manager->changeWeaponStyle = ChangeWeaponStyle::CounterStrike;
    EXPECT_EQ(manager->SwitchPrevious(), 3);
    Step(2);
    EXPECT_EQ(manager->SwitchNext(), 0);
    Step(2);
    EXPECT_EQ(ActiveSlot(), 0);
}

TEST_F(WeaponSlotsTest, TheQuickKnifeStrikesAndReturnsToThePreviousWeapon) {
    Spawn();
    EventHub::RaiseMatchTimeStarted();
    Step(60);  // the knife's fire clock is due
    // The strike is called directly, without a button. It moves to slot 3, marks a quick action
    // and must undo both by itself once the attack is over.
    manager->DoFastKnifeShot();
    EXPECT_EQ(manager->currentWeaponIndex, 3);
    EXPECT_TRUE(manager->quickActionActive());
    // The knife is held for its attack animation's length.
    const float attack = Slot(3)->weaponAnimation()->GetAnimationDuration(WeaponAnimationType::Fire);
    // The wait below is the attack less 0.05 s, so the length has to be clearly above that for the
    // check to mean anything.
    ASSERT_GT(attack, 0.1f);
    // The check falls 0.05 s before the end of the attack and the next about 0.05 s after it. An
    // attack of 0.8 s would give 75 steps, then 10 more to reach 0.85 s.
    Step(static_cast<int>((attack - 0.05f) * 100), 0.01f);
    EXPECT_EQ(ActiveSlot(), 3);
    Step(10, 0.01f);
    // The slot index, the weapon shown, the quick-action mark and the switch lock must all be
    // back, since a leftover in one of them would block or confuse the next switch.
    EXPECT_EQ(manager->currentWeaponIndex, 0);
    EXPECT_EQ(ActiveSlot(), 0);
    EXPECT_FALSE(manager->quickActionActive());
    EXPECT_TRUE(manager->CanSwich());
}

TEST_F(WeaponSlotsTest, TheQuickGrenadeThrowsWithoutAnAnimationAndRefillsTheHandOnlyAfterTheThrow) {
    Spawn();
    EventHub::RaiseMatchTimeStarted();
    Step(120, 0.02f);
    kx_Gun* grenade = Slot(2);
    const int reserve = grenade->RemainingClips();
    // With an empty reserve nothing could refill the hand, and the counts below would not apply.
    ASSERT_GT(reserve, 0);
    manager->DoSingleGrenadeThrow();
    // 100 steps of 0.02 s make 2 s, which leaves time after the release for the refill and the
    // return to the primary.
    Step(100, 0.02f);  // DelayFire 0.85 s, then the release
    EXPECT_NE(grenade->lastGrenade(), nullptr) << "the grenade left the hand";
    EXPECT_EQ(grenade->bulletsLeft(), 1) << "a reserve grenade came into the hand";
    // The refill moves one round from the reserve to the hand: a reserve of 2 would leave 1 in the
    // hand and 1 in reserve.
    EXPECT_EQ(grenade->RemainingClips(), reserve - 1);
    EXPECT_EQ(manager->currentWeaponIndex, 0);
}

TEST_F(WeaponSlotsTest, PickUpsArePlacedByTheSlotRulesAndThePickUpMode) {
    kx_GameData* data = kx_GameData::Instance();
    struct Case {
        const char* name;
        int gunId;
        AutoChangeOnPickup mode;
        int slot;        // where the weapon lands
        bool drawn;      // shown after the pick-up time
        bool oldThrown;  // a pick-up of the old weapon appears
    };
    // The first two cases differ only in the mode, so the drawn flag shows its effect alone. The
    // third meets a full slot of the same kind, where the old weapon must make room and lie on the
    // ground.
    const Case cases[] = {
        {"an empty slot, drawn by default", 1, AutoChangeOnPickup::OnlyOnEmptySlots, 1, true, false},
        {"an empty slot, stored only with Always", 1, AutoChangeOnPickup::Always, 1, false, false},
        {"the current slot's kind: replaced and drawn", 3, AutoChangeOnPickup::OnlyOnEmptySlots, 0, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode sits in the shared game data and outlives the character, so each case writes
        // its own value before the pick-up.
        data->switchToPickupWeapon = c.mode;
        if (character) {
            world().DestroyImmediate(character);
            character = nullptr;
        }
        // Weapons left lying by an earlier case are removed, because the check for a thrown weapon
        // below looks at every pick-up in the world.
        for (auto* p : world().FindObjectsOfType<kx_GunPickUpBase>(true))
            world().DestroyImmediate(p->gameObject());
        Spawn();
        // The third case keeps its slot filled on purpose, as it needs a weapon to replace.
        if (c.slot == 1) manager->AssignSlot(1, nullptr, false);  // make the secondary slot empty
        // Null in the two cases whose slot was just emptied. In the third it is read again after
        // the replacement, so the replaced weapon object has to stay alive until then.
        kx_Gun* old = Slot(c.slot);
        GunPickUpData picked;
        picked.gunId = c.gunId;
        picked.clips = 2;
        picked.bullets = 4;
        // The event stands in for walking over a weapon, so no pick-up object is needed and any
        // pick-up found later can only be the old weapon.
        EventHub::RaiseGunPickedUp(picked);
        Step(300, 0.01f);  // past the 2.5 s pick-up time
        ASSERT_NE(Slot(c.slot), nullptr);
        EXPECT_EQ(Slot(c.slot)->GunID, c.gunId);
        EXPECT_EQ(Slot(c.slot)->bulletsLeft(), 4);
        // Clips arrive as magazines but the reserve counts rounds: with 30 to a magazine, 2 clips
        // would make 60.
        EXPECT_EQ(Slot(c.slot)->RemainingClips(), 2 * Slot(c.slot)->bulletsPerClip)
            << "two magazines, turned into rounds";
        // Both sides are truth values, so a weapon drawn when it should be stored fails just like
        // one stored when it should be drawn.
        EXPECT_EQ(ActiveSlot() == c.slot, c.drawn);
        const auto pickUps = world().FindObjectsOfType<kx_GunPickUpBase>(false);
        EXPECT_EQ(!pickUps.empty(), c.oldThrown);
        if (c.oldThrown) {
            ASSERT_NE(old, nullptr);
            EXPECT_EQ(pickUps[0]->GunID, old->GunID);
        }
    }
    // The shared setting goes back to the value the first case names as the default, so that the
    // last mode does not leak into other tests.
    data->switchToPickupWeapon = AutoChangeOnPickup::OnlyOnEmptySlots;
}

TEST_F(WeaponSlotsTest, PickingUpAWeaponAlreadyCarriedOnlyAddsItsRounds) {
    Spawn();
    kx_Gun* rifle = Slot(0);
    rifle->SetRemainingClips(10);
    GunPickUpData picked;
    picked.gunId = rifle->GunID;
    picked.clips = 2;
    picked.bullets = 15;
    EventHub::RaiseGunPickedUp(picked);
    // The reserve goes from 10 to 40, and the 30 rounds gained match two clips of 15. No Step runs
    // in between, so the rounds are added within the event.
    EXPECT_EQ(rifle->RemainingClips(), 40);
    // The same object must still be in the slot: the carried weapon is topped up, not replaced.
    EXPECT_EQ(manager->SlotWeapon(0), rifle);
}

TEST_F(WeaponSlotsTest, AWeaponDroppedOnDeathIsPickedUpWithItsReserveIntact) {
    // Set before the spawn, so that the character has no protected time in which the fatal damage
    // would be refused.
    kx_GameData::Instance()->SpawnProtectedTime = 0;
    Spawn();
    kx_Gun* rifle = Slot(0);
    // 17 loaded rounds and exactly three magazines in reserve are easy to tell apart, so a mix-up
    // of the two on the way through the drop would show.
    rifle->SetbulletsLeft(17);
    rifle->SetRemainingClips(3 * rifle->bulletsPerClip);
    const int gunId = rifle->GunID;
    auto* health = character->GetComponent<kx_PlayerHealthManager>();
    DamageInfo fall;
    fall.Damage = 1000;
    fall.Cause = DamageCause::FallDamage;
    fall.SenderName = Client().LocalPlayer()->nickName;
    // The damage has to be accepted, since the dropped weapon checked below depends on the death.
    ASSERT_TRUE(health->GetDamage(fall));
    Step(30);
    auto pickUps = world().FindObjectsOfType<kx_GunPickUp>(false);
    ASSERT_EQ(pickUps.size(), 1u);
    kx_GunPickUp* dropped = pickUps[0];
    EXPECT_EQ(dropped->GunID, gunId);
    // The drop carries the reserve as whole magazines, so three magazines' worth of rounds becomes
    // 3 here and is turned back into rounds when picked up.
    EXPECT_EQ(dropped->Ammunition.Clips, 3);
    EXPECT_EQ(dropped->Ammunition.Bullets, 17);

    // A new character, its primary slot emptied, walks into it after its arming time and presses
    // the interact key.
    Step(150, 0.02f);
    const engine::Vec3 at = dropped->transform()->position();
    // The new character starts 3 m to the side, out of the weapon's range. From here on character
    // and manager mean this one and no longer the dead one.
    Spawn({at.x - 3.0f, 0.0f, at.z});
    manager->changeWeaponStyle = ChangeWeaponStyle::CounterStrike;
    // The character moves to the next slot before slot 0 is emptied, so the weapon taken away is
    // not the one in hand.
    manager->SwitchNext();
    Step(2);
    manager->AssignSlot(0, nullptr, false);
    auto* mover = character->GetComponent<engine::CharacterController>();
    // 60 moves of 0.05 m cover at most the 3 m gap, and the loop ends as soon as the weapon is in
    // range. The small downward part keeps the character pressed to the floor.
    for (int i = 0; i < 60 && !dropped->inRange(); ++i) {
        mover->Move({0.05f, -0.01f, 0});
        Step();
    }
    ASSERT_TRUE(dropped->inRange());
    // The key is held across two steps so that the interaction sees it, and five more steps let
    // the pick-up finish.
    engine::Input::Device().Press(engine::KeyCode::E);
    Step(2);
    engine::Input::Device().Release(engine::KeyCode::E);
    Step(5);
    kx_Gun* back = manager->SlotWeapon(0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GunID, gunId);
    // The same 17 rounds and three magazines come back, which closes the path from the slot to the
    // drop and into another character's slot.
    EXPECT_EQ(back->bulletsLeft(), 17);
    EXPECT_EQ(back->RemainingClips(), 3 * back->bulletsPerClip);
}

TEST(WeaponSlotRules, EachSlotAdmitsItsTypesAndHigherSlotsAreTestedAsPerks) {
    kx_WeaponSlotRuler ruler;
    ruler.primarySlots = {GunType::Machinegun, GunType::Sniper};
    ruler.secondarySlots = {GunType::Pistol};
    ruler.letalSlots = {GunType::Grenade};
    ruler.perksSlots = {GunType::Knife};
    struct Case {
        GunType type;
        int slot;
        bool allowed;
    };
    // Slot 7 does not exist on the character but is tested against the perks list, so a knife is
    // allowed there. The launcher is in none of the lists and is refused in the first slot as well
    // as in the perks slot.
    const Case cases[] = {{GunType::Sniper, 0, true},    {GunType::Pistol, 0, false},
                          {GunType::Pistol, 1, true},    {GunType::Grenade, 2, true},
                          {GunType::Knife, 3, true},     {GunType::Knife, 7, true},
                          {GunType::Launcher, 0, false}, {GunType::Launcher, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ruler.IsAllowed(c.type, c.slot), c.allowed) << int(c.type) << " " << c.slot;
}

class ShippedWeapons : public EngineTest {};

TEST_F(ShippedWeapons, EveryWeaponKeepsWalkingAndRunningDistinct) {
    kx_GameData* data = kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    // An empty list would let the loop below pass without testing a single weapon.
    ASSERT_FALSE(data->AllWeapons.empty());
    const float walk = 4.5f, run = 8.0f;  // the controller's authored speeds
    for (const kx_GunInfo& w : data->AllWeapons) {
        SCOPED_TRACE(w.Name);
        const float walking =
            Zarn::PlayerController::MovementRules::WeightedSpeed(walk, w.Weight, PlayerState::Walking);
        const float running =
            Zarn::PlayerController::MovementRules::WeightedSpeed(run, w.Weight, PlayerState::Running);
        // A weight that pushes the speed down to the floor would make heavy weapons walk alike, so
        // walking must stay strictly above it.
        EXPECT_GT(walking, Zarn::PlayerController::MovementRules::kSpeedFloor)
            << "walking is not pinned to the floor";
        // Without weight the gap between running and walking is 8.0 - 4.5 = 3.5, so a weapon's
        // weight may use up less than 1.5 of it.
        EXPECT_GT(running, walking + 2.0f);
    }
}

}  // namespace
}  // namespace zarn::test
