// Ammunition, reload, aiming and spread of the first-person weapon.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/core/kx_GameData.h"
#include "tests/game/weapons/GunFixture.h"

namespace zarn::test {
namespace {

// The reserve is counted either in loose rounds or in whole magazines, depending on AmmoType in
// the shared game data. The tests set that unit through Rifle() and then drive the gun through
// Draw, Reload and the pick-up calls.
class AmmunitionTest : public GunTest {
protected:
    // Rifle() writes the unit into the shared game data, so it is set back to Bullets here. A test
    // that ran with Clips would otherwise pass its unit on to the next one.
    void TearDown() override {
        if (kx_GameData* data = kx_GameData::Instance()) data->AmmoType = AmmunitionType::Bullets;
        GunTest::TearDown();
    }
    // The unit is set before the gun is made and drawn, because the starting reserve depends on
    // it: 5 magazines of 30 are 150 under Bullets but 5 under Clips. The limit of 10 magazines
    // likewise means 300 rounds or 10.
    kx_Gun* Rifle(AmmunitionType unit) {
        kx_GameData::Instance()->AmmoType = unit;
        kx_Gun* gun = MakeGun(GunType::Machinegun, 0.1f);
        gun->bulletsPerClip = 30;
        gun->numberOfClips = 5;
        gun->maxNumberOfClips = 10;
        gun->Info().ReloadTime = 1.0f;
        gun->Info().Name = "M4A1";
        return gun;
    }
    std::vector<std::string> notices;
    // Collects the text of each room notification in order. Call it before the pick-ups, since
    // only later ones are recorded.
    void ListenToNotices() {
        EventHub::RoomNotificationPosted().Add(
            [this](const RoomNotification& n) { notices.push_back(n.Text); });
    }
};

TEST_F(AmmunitionTest, ReserveStartAndReloadCostUnderEachUnit) {
    struct Case {
        const char* name;
        AmmunitionType unit;
        int startReserve;
        int leftBeforeReload;
        int reserveAfter;
    };
    // First row: 20 rounds are missing from a magazine of 30, so 150 - 20 = 130. In the other two
    // rows the price is one magazine, 5 - 1 = 4, whether a single round is missing or all 30.
    const Case cases[] = {
        {"loose rounds: a reload takes what the magazine lacks", AmmunitionType::Bullets, 150, 10, 130},
        {"magazines: a reload always costs one", AmmunitionType::Clips, 5, 29, 4},
        {"magazines: even from empty", AmmunitionType::Clips, 5, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From the second row on, `weapon` still holds the previous gun. It is removed at once so
        // that each row draws into a scene without it.
        if (weapon) world().DestroyImmediate(weapon);
        kx_Gun* gun = Draw(Rifle(c.unit));
        Step(2);
        EXPECT_EQ(gun->bulletsLeft(), 30);
        EXPECT_EQ(gun->RemainingClips(), c.startReserve);
        gun->SetbulletsLeft(c.leftBeforeReload);
        ASSERT_TRUE(gun->CanReload());
        gun->Reload(0.2f);
        // Firing is blocked as soon as Reload is called, with no step run yet, so the start delay
        // is covered too.
        EXPECT_TRUE(gun->CanFire() == false);
        Step(65, 0.02f);  // 1.3 s: the 0.2 s delay and the 1 s reload time
        EXPECT_FALSE(gun->isReloading);
        EXPECT_EQ(gun->bulletsLeft(), 30);
        EXPECT_EQ(gun->RemainingClips(), c.reserveAfter);
        EXPECT_TRUE(gun->fireEnabled());
        EXPECT_FALSE(gun->CanReload()) << "a full magazine does not reload";
    }
}

// A reload can be cut off by putting the weapon away. The gun has to remember this, finish the
// reload on its next draw and not take a second magazine from the reserve.
TEST_F(AmmunitionTest, AReloadCutShortFinishesAtTheNextDrawWithoutPayingAgain) {
    kx_Gun* gun = Draw(Rifle(AmmunitionType::Clips));
    Step(2);
    gun->SetbulletsLeft(3);
    gun->Reload(0.0f);
    // Ten steps of 0.02 s make 0.2 s, well inside the reload time of 1 s, so the weapon is put
    // away in the middle of the reload.
    Step(10, 0.02f);
    ASSERT_TRUE(gun->isReloading);
    EXPECT_EQ(gun->RemainingClips(), 4) << "the magazine is paid when the reload starts";
    gun->DisableWeapon(false);
    weapon->SetActive(false);
    EXPECT_TRUE(gun->reloadInterrupted());
    // The magazine has been paid for, but its rounds are not in the gun yet: the count stays at 3
    // until the reload completes.
    EXPECT_EQ(gun->bulletsLeft(), 3);

    weapon->SetActive(true);
    // 1.6 s leaves room for the draw and the full reload time. The reserve is still 4 afterwards,
    // which shows that the resumed reload was free.
    Step(80, 0.02f);
    EXPECT_EQ(gun->bulletsLeft(), 30);
    EXPECT_EQ(gun->RemainingClips(), 4);
    EXPECT_FALSE(gun->reloadInterrupted());
}

TEST_F(AmmunitionTest, AmmunitionPickUpsAcceptWhatFitsAndRefuseTheRest) {
    ListenToNotices();
    kx_Gun* gun = Draw(Rifle(AmmunitionType::Bullets));
    Step(2);
    gun->SetRemainingClips(100);
    // This one goes through the event hub, which hands back the gun's answer; the later calls ask
    // the gun directly. The last argument picks the weapon: -1 fits whichever is drawn, while
    // another gun's ID is refused.
    EXPECT_TRUE(EventHub::RaiseAmmoPickedUp(50, 0, -1));
    EXPECT_EQ(gun->RemainingClips(), 150);
    EXPECT_EQ(notices, std::vector<std::string>{"+50 M4A1 Bullets"});
    // Of the 500 rounds only 150 fit below the limit of 30 x 10 = 300. The notice names what was
    // taken, not what was offered.
    EXPECT_TRUE(gun->OnPickUpAmmo(500, 0, gun->GunID));
    EXPECT_EQ(gun->RemainingClips(), 300) << "clamped to ten magazines";
    EXPECT_EQ(notices.back(), "+150 M4A1 Bullets");
    EXPECT_FALSE(gun->OnPickUpAmmo(30, 0, -1)) << "a full reserve refuses";
    EXPECT_FALSE(gun->OnPickUpAmmo(30, 0, gun->GunID + 1)) << "another weapon's ammunition";

    weapon->SetActive(false);
    kx_Gun* knife = Draw(MakeGun(GunType::Knife, 0.5f));
    Step(2);
    EXPECT_FALSE(knife->OnPickUpAmmo(30, 1, -1));

    weapon->SetActive(false);
    kx_Gun* grenade = Draw(MakeGun(GunType::Grenade, 1.0f));
    grenade->Info().Name = "Frag";
    Step(2);
    // The grenade's reserve is left as the fixture sets it, so the check compares before and
    // after. Grenades are counted by the second argument, and the rounds in the first are 0 here.
    const int before = grenade->RemainingClips();
    EXPECT_TRUE(grenade->OnPickUpAmmo(0, 40, -1));
    EXPECT_EQ(grenade->RemainingClips(), before + 40) << "grenades have no limit";
    EXPECT_EQ(notices.back(), "+40 Frag");
}

TEST_F(AmmunitionTest, MagazinePickUpsUnderClipsAddWholeMagazines) {
    kx_Gun* gun = Draw(Rifle(AmmunitionType::Clips));
    Step(2);
    // 65 rounds hold two whole magazines of 30, so 5 + 2 = 7 and the remaining 5 rounds add
    // nothing. The 300 rounds after that are worth ten magazines, but the reserve stops at its
    // limit of 10.
    EXPECT_TRUE(gun->OnPickUpAmmo(65, 0, -1));
    EXPECT_EQ(gun->RemainingClips(), 7);
    EXPECT_TRUE(gun->OnPickUpAmmo(300, 0, -1));
    EXPECT_EQ(gun->RemainingClips(), 10);
    EXPECT_FALSE(gun->OnPickUpAmmo(30, 0, -1));
}

// Shells go in one by one, so the number of insert sounds must match the empty slots: 8 - 5 = 3.
// The times are read from the audio system's play log.
TEST_F(AmmunitionTest, AShotgunPlaysItsInsertSoundOncePerEmptySlot) {
    kx_Gun* gun = MakeGun(GunType::Shotgun, 0.8f);
    weapon->AddComponent<engine::AudioSource>();
    gun->bulletsPerClip = 8;
    gun->Info().ReloadTime = 0.9f;
    gun->ReloadSound2 = std::make_shared<engine::AudioClip>("Insert", 0.1f);
    Draw(gun);
    Step(2);
    gun->SetbulletsLeft(5);
    auto& audio = world().Service<engine::AudioSystem>();
    // Emptied after the draw, so that the log covers only the reload. `start` is taken at the same
    // moment, to make the logged times relative to it.
    audio.ClearPlayLog();
    const double start = engine::Time::time();
    gun->Reload(0.0f);
    // Steps of 1 ms keep the rounding to whole frames well under the tolerance of 0.004 s used
    // below. One second in all is ample for the last insert.
    Step(1000, 0.001f);
    std::vector<double> inserts;
    for (const auto& r : audio.PlayLog())
        if (r.clip == "Insert") inserts.push_back(r.time - start);
    ASSERT_EQ(inserts.size(), 3u);
    // t = 0.9 / 3 = 0.3; each insert waits t / 3 + 0.025.
    const double gap = 0.3 / 3 + 0.025;
    // With a gap of 0.1 + 0.025 = 0.125 s, the inserts are due at 0.125, 0.25 and 0.375 s.
    for (std::size_t i = 0; i < inserts.size(); ++i) EXPECT_NEAR(inserts[i], gap * double(i + 1), 0.004) << i;
}

// Aiming comes from the touch hub, as in play. It has two effects that both must be undone on
// release: the weapon moves to AimPosition, and the spread limits go from 1..3 to 0.5..1.5.
TEST_F(AmmunitionTest, AimingMovesTheWeaponAndHalvesTheSpreadLimits) {
    kx_Gun* gun = MakeGun(GunType::Machinegun, 0.1f);
    gun->spreadMinMax = {1, 3};
    gun->AimPosition = {0, -0.05f, 0.2f};
    gun->AimSmooth = 10;
    Draw(gun);
    Step(2);
    const Vec3 rest = gun->GetDefaultPosition();
    touch->OnAimButton(true);
    // The weapon glides towards its target instead of jumping, so the test gives it many frames
    // and compares with a small tolerance.
    Step(60);
    EXPECT_TRUE(gun->isAiming);
    EXPECT_LT(Vec3::Distance(weapon->transform()->localPosition(), gun->AimPosition), 1e-3f);
    EXPECT_FLOAT_EQ(gun->spreadMinMax.x, 0.5f);
    EXPECT_FLOAT_EQ(gun->spreadMinMax.y, 1.5f);
    touch->OnAimButton(false);
    Step(60);
    EXPECT_LT(Vec3::Distance(weapon->transform()->localPosition(), rest), 1e-3f);
    EXPECT_FLOAT_EQ(gun->spreadMinMax.y, 3.0f);
}

TEST_F(AmmunitionTest, SpreadGrowsPerFrameWhileFiringAndStaysWithinItsLimits) {
    kx_Gun* gun = MakeGun(GunType::Machinegun, 0.1f);
    gun->spreadMinMax = {1, 3};
    gun->spreadPerSecond = 0.2f;
    gun->decreaseSpreadPerSec = 0.5f;
    Draw(gun);
    Step(2);
    EXPECT_FLOAT_EQ(gun->spread, 1.0f) << "at rest it sits at the lower limit";
    touch->OnFireButton(true);
    Step(3, 0.005f);
    const float early = gun->spread;
    EXPECT_GT(early, 1.0f);
    // These 200 steps cover just one second. At 0.2 per second the spread would only gain 0.2, so
    // reaching the limit of 3 shows that the value is added per frame.
    Step(200, 0.005f);
    EXPECT_FLOAT_EQ(gun->spread, 3.0f);
    touch->OnFireButton(false);
    // 20 steps are 0.1 s. Falling from 3 to 1 in that time takes at least 0.1 a step, which again
    // fits a change per frame and not per second, and the lower limit stops it at 1.
    Step(20, 0.005f);
    EXPECT_FLOAT_EQ(gun->spread, 1.0f);
}

}  // namespace
}  // namespace zarn::test
