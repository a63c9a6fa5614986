// The mode's scene helpers: objects kept only in their mode, map modifiers applied on each spawn, the
// score panel behind the HUD's layer mask, and the winner of equal team scores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/EventHub.h"
#include "game/core/PropertyKeys.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/match/TeamScoreRule.h"
#include "game/match/kx_GameModeObject.h"
#include "game/match/kx_MapMods.h"
#include "game/match/kx_ScorePanelBase.h"
#include "game/weapons/kx_GunManagerBase.h"
#include "net/Net.h"
#include "tests/game/core/MatchSceneFakes.h"
#include "tests/game/core/OfflineRoomFixture.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;
using Keys = RoomPropertyKeys;

class RecordingGunManager : public kx_GunManagerBase {
public:
    std::vector<bool> calls;
    int GetCurrentGunID() override { return -1; }
    void SetInfinityAmmoToAllEquippeds(bool infinity) override { calls.push_back(infinity); }
};

class MaskedHud : public kx_UIReferencesBase {
public:
    RoomUILayers mask = RoomUILayers::TopScoreBoard;
    RoomUILayers UIMask() const override { return mask; }
};

class ModeObjectsTest : public OfflineRoomTest {
protected:
    // The mode is set while the object is inactive, so that whatever the component does on
    // activation already sees the right value. Callers read activeSelf on the returned object:
    // true means it was kept, false means it was switched off again during the second SetActive.
    engine::GameObject* ModeObject(GameMode mode) {
        engine::GameObject* object = world().CreateGameObject("ModeObject");
        object->SetActive(false);
        object->AddComponent<kx_GameModeObject>()->m_GameMode = mode;
        object->SetActive(true);
        return object;
    }
};

TEST_F(ModeObjectsTest, AModeObjectStaysOnlyInItsOwnMode) {
    engine::GameObject* outside = ModeObject(GameMode::FFA);
    EXPECT_FALSE(outside->activeSelf());  // no room, no mode to match

    EnterRoom(Table{{std::string(Keys::GameMode), Value("FFA")}});
    EXPECT_FALSE(ModeObject(GameMode::CTF)->activeSelf());
    EXPECT_TRUE(ModeObject(GameMode::FFA)->activeSelf());
}

TEST_F(ModeObjectsTest, MapModsGiveInfiniteAmmunitionOnEverySpawnWhileEnabled) {
    EnterRoom();
    MatchFakes fakes = LoadFactoryWithFakes(world());
    auto* plain = world().CreateGameObject("MapMods")->AddComponent<kx_MapMods>();
    // A spawn without a local character (or without its weapon-slot manager) only warns.
    plain->infinityAmmo = true;
    EventHub::RaiseLocalPlayerSpawned();
    EXPECT_TRUE(log().ContainsWarning("no weapon-slot manager"));

    // Another character's manager is not the local player's.
    auto* other = world().CreateGameObject("Remote")->AddComponent<RecordingGunManager>();
    ASSERT_TRUE(fakes.manager->SpawnPlayer(Team::Team1));
    // The character may appear some steps after the spawn call, so the loop waits up to 600 of
    // them. The assertion that follows stops the test before a null character is used.
    for (int i = 0; i < 600 && !fakes.manager->LocalPlayer(); ++i) Step();
    ASSERT_NE(fakes.manager->LocalPlayer(), nullptr);
    auto* guns = fakes.manager->LocalPlayer()->AddComponent<RecordingGunManager>();
    // Dropping whatever was recorded up to here leaves the spawn events raised below as the source
    // of the counts.
    guns->calls.clear();

    plain->infinityAmmo = false;
    EventHub::RaiseLocalPlayerSpawned();
    EXPECT_TRUE(guns->calls.empty());
    plain->infinityAmmo = true;
    EventHub::RaiseLocalPlayerSpawned();
    // Two spawns must give two entries, {true, true}: the modifier is applied again for each spawn
    // and does not remember that it has already run.
    EventHub::RaiseLocalPlayerSpawned();
    EXPECT_EQ(guns->calls, (std::vector<bool>{true, true}));
    // infinityAmmo is still true here, so the count staying at 2 is due to the disabled component
    // alone.
    plain->SetEnabled(false);
    EventHub::RaiseLocalPlayerSpawned();
    EXPECT_EQ(guns->calls.size(), 2u);
    EXPECT_TRUE(other->calls.empty());
}

TEST_F(ModeObjectsTest, TheScorePanelShowsOnlyWithTheTopScoreBoardLayer) {
    engine::GameObject* content = world().CreateGameObject("Content");
    content->SetActive(false);
    auto* panel = world().CreateGameObject("Panel")->AddComponent<kx_ScorePanelBase>();
    panel->Content.Reset(content);

    panel->ShowUp();  // no HUD: nothing masks it
    EXPECT_TRUE(content->activeSelf());
    panel->Hide();
    EXPECT_FALSE(content->activeSelf());

    auto* hud = world().CreateGameObject("Hud")->AddComponent<MaskedHud>();
    // Both masks tried here contain Time, so the TopScoreBoard bit decides the outcome. The
    // content is hidden from the step before, which means that a masked ShowUp leaves it hidden.
    hud->mask = RoomUILayers::Time | RoomUILayers::KillFeed;
    panel->ShowUp();
    EXPECT_FALSE(content->activeSelf());
    hud->mask = RoomUILayers::Time | RoomUILayers::TopScoreBoard;
    panel->ShowUp();
    EXPECT_TRUE(content->activeSelf());
}

TEST_F(ModeObjectsTest, EqualTeamScoresInTheRoomHaveNoWinner) {
    EnterRoom(Table{{std::string(Keys::Team1Score), Value(12)}, {std::string(Keys::Team2Score), Value(12)}});
    EXPECT_EQ(Zarn::GameModes::GetWinnerTeam(Room()), Team::None);
    // The first team's 12 stays in the room because this update names the second team's key alone,
    // and 13 against 12 is enough to win.
    Client().SetRoomCustomProperties(Table{{std::string(Keys::Team2Score), Value(13)}});
    EXPECT_EQ(Zarn::GameModes::GetWinnerTeam(Room()), Team::Team2);
}

}  // namespace
}  // namespace zarn::test
