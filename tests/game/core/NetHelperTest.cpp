// The network helpers of every behaviour: the room's game mode offline and online, and view allocation.
#include <gtest/gtest.h>

#include "game/core/VisualStyle.h"
#include "game/core/kx_NetHelper.h"
#include "net/Net.h"
#include "tests/game/core/OfflineRoomFixture.h"
#include "tests/support/NetHarness.h"

using net::Table;
using net::Value;
using zarn::test::NetHarness;

namespace {

// Adds nothing to kx_NetHelper; it gives the tests a concrete component to attach to an object so
// that they can call the inherited helpers.
class Probe : public kx_NetHelper {};

class NetHelperOffline : public zarn::test::OfflineRoomTest {
protected:
    Probe* MakeProbe() { return world().CreateGameObject("Probe")->AddComponent<Probe>(); }
};

TEST_F(NetHelperOffline, OutOfARoomTheModeIsFreeForAllAndTheNameIsNone) {
    Probe* p = MakeProbe();
    // Picks a menu mode other than free-for-all, so the FFA expected next shows that the menu has
    // no say outside a room.
    VisualStyle::SetSelectedMenuMode(VisualStyle::MenuMode::HostageRescue);
    EXPECT_EQ(p->GetGameMode(), GameMode::FFA);
    EXPECT_TRUE(p->isOneTeamMode());
    EXPECT_EQ(p->LocalName(), "None");
    EXPECT_FALSE(p->isRoomReady());
}

// Offline the main-menu choice is the single-player mission: it decides over the room's "rGm".
TEST_F(NetHelperOffline, OfflineTheMenuModeOverridesTheRoomMode) {
    EnterRoom(Table{{"rGm", Value("TDM")}});
    Probe* p = MakeProbe();
    EXPECT_TRUE(p->isRoomReady());
    EXPECT_EQ(p->LocalName(), "YOU");

    // The same probe answers RH here and FFA after the next menu change, so offline GetGameMode
    // follows the menu on each call. GetGameModeUpdated reads the room's property instead and
    // stays at TDM.
    VisualStyle::SetSelectedMenuMode(VisualStyle::MenuMode::HostageRescue);
    EXPECT_EQ(p->GetGameMode(), GameMode::RH);
    EXPECT_EQ(p->GetGameModeUpdated(), GameMode::TDM);
    EXPECT_FALSE(p->isOneTeamModeUpdate());
    VisualStyle::SetSelectedMenuMode(VisualStyle::MenuMode::FreeForAll);
    EXPECT_EQ(p->GetGameMode(), GameMode::FFA);
    EXPECT_TRUE(p->isOneTeamMode());
}

TEST_F(NetHelperOffline, OnTheMasterAViewWithoutIdentityGetsARoomViewIdentity) {
    EnterRoom();
    Probe* p = MakeProbe();
    // This object carries no NetworkView, so there is nothing to give an id to and the call only
    // logs a warning.
    p->CheckViewAllocation();
    EXPECT_TRUE(log().ContainsWarning("Probe has no network view"));

    auto* go = world().CreateGameObject("Manager");
    auto* view = go->AddComponent<net::NetworkView>();
    auto* q = go->AddComponent<Probe>();
    q->CheckViewAllocation();
    const int id = view->ViewID();
    // Ids given to room views lie strictly between 0 and kViewsPerActor.
    EXPECT_GT(id, 0);
    EXPECT_LT(id, net::kViewsPerActor);
    EXPECT_EQ(q->FindPlayerView(id), view);
    EXPECT_EQ(q->FindPlayerRoot(id), go);
    // A repeated call must keep the id the view already has; a new one would break lookups made
    // with the old.
    q->CheckViewAllocation();
    EXPECT_EQ(view->ViewID(), id);
}

// Online the room's mode stands whatever the menu says; it is read once and kept, while the updated
// read follows the room.
TEST(NetHelperOnline, TheRoomModeStandsAndIsKeptOnceRead) {
    struct Case {
        const char* roomMode;
        GameMode expected;
    };
    for (const Case c : {Case{"TDM", GameMode::TDM}, Case{"CTF", GameMode::CTF}, Case{"RH", GameMode::RH},
                         Case{"FFA", GameMode::FFA}}) {
        // Each case gets its own peers and room, because a mode once read is kept.
        NetHarness h(2);
        net::RoomOptions options;
        options.customRoomProperties = Table{{"rGm", Value(c.roomMode)}};
        ASSERT_TRUE(h.StartRoom("Room", options));
        h.InWorld(1, [&] {
            // The menu names the same mode as the RH case, so it is the TDM, CTF and FFA cases
            // that show the menu being ignored.
            VisualStyle::SetSelectedMenuMode(VisualStyle::MenuMode::HostageRescue);
            Probe* p = engine::GameObject::Create("Probe")->AddComponent<Probe>();
            EXPECT_EQ(p->GetGameMode(), c.expected) << c.roomMode;
            EXPECT_EQ(p->isOneTeamMode(), c.expected == GameMode::FFA) << c.roomMode;
        });
    }

    NetHarness h(2);
    net::RoomOptions options;
    options.customRoomProperties = Table{{"rGm", Value("TDM")}};
    ASSERT_TRUE(h.StartRoom("Room", options));
    Probe* p = h.InWorld(1, [] { return engine::GameObject::Create("Probe")->AddComponent<Probe>(); });
    // This first read is what fixes TDM in the probe; it has to come before the room changes, or
    // the later GetGameMode would pick up CTF.
    EXPECT_EQ(p->GetGameMode(), GameMode::TDM);
    h.Client(0).SetRoomCustomProperties(Table{{"rGm", Value("CTF")}});
    h.Step(10);
    EXPECT_EQ(p->GetGameMode(), GameMode::TDM);
    EXPECT_EQ(p->GetGameModeUpdated(), GameMode::CTF);
    // The last valid room mode was CTF, yet the fallback is TDM: GetGameModeUpdated returned CTF
    // earlier without replacing the kept value.
    h.Client(0).SetRoomCustomProperties(Table{{"rGm", Value("Nonsense")}});
    h.Step(10);
    EXPECT_EQ(p->GetGameModeUpdated(), GameMode::TDM);  // names no mode: the kept one
}

}  // namespace
