// The event hub: delivery order, changes during a raise, handler identity, the query event and per-world
// lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventHub.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The shared call log is what makes order testable: all listeners of a test write into one vector,
// so the sequence across them can be compared.
class EventHubTest : public zarn::test::EngineTest {
protected:
    std::vector<std::string> calls;
};

// A plain object that is not part of the engine. It writes "name:damage", so a damage of 7 on b
// gives "b:7".
struct Listener {
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void OnDamaged(int damage) { calls->push_back(name + ":" + std::to_string(damage)); }
};

TEST_F(EventHubTest, HandlersRemovedDuringARaiseAreSkippedAndAddedOnesWaitForTheNext) {
    Listener b{&calls, "b"}, c{&calls, "c"}, d{&calls, "d"};
    auto& list = EventHub::LocalPlayerDamaged();
    // The first handler changes the list while it is being walked: it takes out c, which has not
    // had its turn, and appends d.
    list.Add([&](int damage) {
        calls.push_back("a:" + std::to_string(damage));
        list.Remove(&c, &Listener::OnDamaged);
        list.Add(&d, &Listener::OnDamaged);
    });
    list.Add(&b, &Listener::OnDamaged);
    list.Add(&c, &Listener::OnDamaged);

    EventHub::RaiseLocalPlayerDamaged(7);
    // c is skipped although it was present when the raise began, and d waits although it is now in
    // the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7"}));
    calls.clear();
    EventHub::RaiseLocalPlayerDamaged(1);  // a adds d once more: that one waits again
    EXPECT_EQ(calls, (std::vector<std::string>{"a:1", "b:1", "d:1"}));
    // After two raises the list holds a, b and d twice. Removing c the second time found nothing
    // and changed nothing.
    EXPECT_EQ(list.Count(), 4);
}

TEST_F(EventHubTest, TheSameMethodAddedTwiceIsCalledTwiceAndEachRemoveTakesOneAway) {
    Listener x{&calls, "x"}, y{&calls, "y"};
    auto& list = EventHub::LocalPlayerDamaged();
    list.Add(&x, &Listener::OnDamaged);
    list.Add(&y, &Listener::OnDamaged);
    list.Add(&x, &Listener::OnDamaged);
    EventHub::RaiseLocalPlayerDamaged(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"x:1", "y:1", "x:1"}));

    calls.clear();
    // Takes the last match. From x, y, x this leaves x, y; removing the first match would leave y,
    // x, and the order compared below would differ.
    EXPECT_TRUE(list.Remove(&x, &Listener::OnDamaged));  // the later of the two goes
    EventHub::RaiseLocalPlayerDamaged(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"x:2", "y:2"}));

    EXPECT_TRUE(list.Remove(&x, &Listener::OnDamaged));
    EXPECT_FALSE(list.Remove(&x, &Listener::OnDamaged));
    const auto id = list.Add([](int) {});
    EXPECT_TRUE(list.Remove(id));
    EXPECT_FALSE(list.Remove(id));
    // Both entries of x and the lambda are gone, which leaves y. The failed removals did not touch
    // it.
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(EventHubTest, AmmoQueryAnswersWithTheLastHandlerAndFalseWithNone) {
    // With nobody to answer, the query has to give a defined result, and that is false.
    EXPECT_FALSE(EventHub::RaiseAmmoPickedUp(30, 2, -1));

    int asked = 0;
    std::vector<int> seen;
    auto& list = EventHub::AmmoPickedUp();
    const auto takes = list.Add([&](int, int, int) {
        ++asked;
        return true;
    });
    // Added second, so its answer is the one returned although the first handler says true.
    const auto refuses = list.Add([&](int bullets, int projectiles, int gunId) {
        ++asked;
        seen = {bullets, projectiles, gunId};
        return false;
    });
    EXPECT_FALSE(EventHub::RaiseAmmoPickedUp(30, 2, 4));
    EXPECT_EQ(asked, 2);  // every handler is asked; only the last decides
    EXPECT_EQ(seen, (std::vector<int>{30, 2, 4}));

    list.Remove(refuses);
    // With the refusing handler gone, the accepting one is last and its true becomes the result.
    EXPECT_TRUE(EventHub::RaiseAmmoPickedUp(30, 2, 4));
    list.Remove(takes);
    EXPECT_FALSE(EventHub::RaiseAmmoPickedUp(30, 2, 4));
}

// Null pointers and default payloads are passed on purpose: with an empty list, raising must
// neither read them nor log a warning.
TEST_F(EventHubTest, EveryEventCanBeRaisedWithNobodyListening) {
    EventHub::RaiseGameSettingsApplied();
    EventHub::RaiseLocalPlayerSpawned();
    EventHub::RaiseLocalPlayerStateChanged(PlayerState::Idle, PlayerState::Running);
    EventHub::RaiseLocalWeaponFired(1);
    EventHub::RaiseHealthPickedUp(25);
    EventHub::RaiseCoinsChanged(nullptr);
    EventHub::RaiseLocalAmmoChanged(3);
    EventHub::RaiseSupplyDropCalled(Vec3::Zero(), 1);
    EventHub::RaiseLocalPlayerDamaged(10);
    EventHub::RaisePlayerDied(nullptr);
    EventHub::RaiseUIMaskChanged(RoomUILayers::KillFeed | RoomUILayers::Time);
    EventHub::RaiseEffectsSettingsChanged(true, false, true, false, true);
    EventHub::RaiseRoundFinished();
    EventHub::RaiseLocalWeaponChanged(2);
    EventHub::RaiseLocalAimChanged(true);
    EventHub::RaisePlayerClassChanged(PlayerClass::Recon);
    EventHub::RaiseLocalDamageDealt(DamageDealtInfo{});
    EventHub::RaiseBotDied("BOT 1");
    EventHub::RaiseCameraShakeRequested(nullptr, "damage", 1);
    EventHub::RaiseMatchDataReset();
    EventHub::RaiseMatchTimeStarted();
    EventHub::RaiseMatchStateChanged(MatchState::Playing);
    EventHub::RaisePauseMenuToggled(true);
    EventHub::RaiseLocalPlayerDied();
    EventHub::RaiseLocalPlayerLanded(3.5f);
    EventHub::RaiseRemoteActorChanged(RemoteActorChange{});
    EventHub::RaiseGunPickedUp(GunPickUpData{});
    EventHub::RaiseBotStatsSynced();
    EventHub::RaiseRoomNotificationPosted(RoomNotification{});
    EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(EventHubTest, ARoomNotificationWithATextPostsItselfOnConstruction) {
    std::vector<std::string> texts;
    EventHub::RoomNotificationPosted().Add([&](const RoomNotification& n) { texts.push_back(n.Text); });
    // Built without a text, so it must post nothing. That leaves the one built from a string as
    // the sole entry.
    RoomNotification quiet;
    RoomNotification posted("Player joined");
    RoomNotification copy = posted;  // copies are not new notifications
    EXPECT_EQ(texts, (std::vector<std::string>{"Player joined"}));
}

TEST_F(EventHubTest, EachWorldHasItsOwnLists) {
    int here = 0;
    EventHub::LocalPlayerSpawned().Add([&] { ++here; });
    World other(11);
    int there = 0;
    {
        // The hub picks its lists by the current world. The scope makes the second world current
        // until the closing brace, after which the first one is current again.
        World::Scope scope(other);
        EventHub::LocalPlayerSpawned().Add([&] { ++there; });
        EventHub::RaiseLocalPlayerSpawned();
    }
    EventHub::RaiseLocalPlayerSpawned();
    EventHub::RaiseLocalPlayerSpawned();
    // Two raises reached the first world and one the second, so neither raise leaked into the
    // other's list.
    EXPECT_EQ(here, 2);
    EXPECT_EQ(there, 1);
}

// Unlike Listener this is an engine component, so the list can notice that it has been destroyed.
class SpawnListener : public Behaviour {
public:
    int spawns = 0;
    void OnSpawned() { ++spawns; }
};

TEST_F(EventHubTest, AListenerThatIsDestroyedWithoutRemovingItselfIsDropped) {
    auto* listener = world().CreateGameObject("listener")->AddComponent<SpawnListener>();
    auto& list = EventHub::LocalPlayerSpawned();
    list.Add(listener, &SpawnListener::OnSpawned);
    EventHub::RaiseLocalPlayerSpawned();
    EXPECT_EQ(listener->spawns, 1);

    world().Destroy(listener->gameObject());
    // The step lets the requested destruction complete. The listener pointer must not be used
    // after this.
    Step();
    EventHub::RaiseLocalPlayerSpawned();  // must not reach freed memory
    // The dead entry is gone from the list and not merely skipped, so the count falls to zero.
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
