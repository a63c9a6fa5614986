// The player record built from human and bot characters' views, its network player and its counters.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/ZarnPlayer.h"
#include "net/Net.h"
#include "tests/support/NetHarness.h"

using engine::Quat;
using engine::Vec3;
using net::List;
using net::Value;
using zarn::test::NetHarness;

namespace {

// The smallest character a record can be built from: an object with a network view and no separate
// aim point or other player components.
engine::GameObject* BuildCharacter(engine::World& w) {
    auto* go = w.CreateGameObject("Character");
    go->AddComponent<net::NetworkView>();
    return go;
}

// Peer 0 (actor 1, the master) and peer 1 (actor 2) in one room; records are built on peer 1.
class ZarnPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Instantiate names the character by this string, so the template has to be known before
        // anything is spawned. Peer 1 also needs it to build its own copy.
        h_.RegisterTemplate("Character", BuildCharacter);
        ASSERT_TRUE(h_.StartRoom());
    }
    // The view of a character that peer 0 created, as peer 1 sees it.
    net::NetworkView* Spawn(List data, bool roomObject = false) {
        // Only one branch runs, so the data is moved once. A player's object belongs to peer 0; a
        // room object belongs to the room, which is how the tests create bots.
        engine::GameObject* go =
            roomObject ? h_.Client(0).InstantiateRoomObject("Character", Vec3(), Quat::Identity(), 0,
                                                            std::move(data))
                       : h_.Client(0).Instantiate("Character", Vec3(), Quat::Identity(), 0, std::move(data));
        // A fatal assertion is not possible in a function that returns a value, so a failed spawn
        // is reported here and goes on with id 0.
        EXPECT_NE(go, nullptr);
        const int id = go ? go->GetComponent<net::NetworkView>()->ViewID() : 0;
        // Gives the creation message time to reach peer 1. The view returned belongs to that
        // peer's world, so tests use it inside InWorld(1, ...).
        h_.Step(10);
        return h_.Client(1).FindView(id);
    }
    NetHarness h_{2};
};

TEST_F(ZarnPlayerTest, AHumanTakesTheOwnersNicknameAndTheTeamOfItemZero) {
    net::NetworkView* view = Spawn(List{Value(Team::Team1)});
    ASSERT_NE(view, nullptr);
    h_.InWorld(1, [&] {
        // The flags are isRealPlayer and isAlive, in that order. The name comes from the view's
        // owner, here peer 0 with actor number 1, and not from the creation data, which holds only
        // the team.
        ZarnPlayer p(view, true, false);
        EXPECT_EQ(p.Name, "Player1");
        EXPECT_EQ(p.Team, Team::Team1);
        EXPECT_TRUE(p.isRealPlayer);
        EXPECT_FALSE(p.isAlive);
        // Both references fall back to the view's own transform for this bare character.
        EXPECT_EQ(p.Actor.Get(), view->transform());
        EXPECT_EQ(p.AimPosition.Get(), view->transform());
        EXPECT_EQ(p.ActorView(), view);
        EXPECT_EQ(p.ActorViewID(), view->ViewID());
        ASSERT_NE(p.GetNetworkPlayer(), nullptr);
        EXPECT_EQ(p.GetNetworkPlayer()->actorNumber, 1);

        ZarnPlayer empty;
        EXPECT_TRUE(empty.isRealPlayer && empty.isAlive);
        // Init returns the record itself, so calls can be chained, and it accepts a null view: the
        // flags are still set and ActorView() stays null.
        EXPECT_EQ(&empty.Init(nullptr, false, true), &empty);
        EXPECT_FALSE(empty.isRealPlayer);
        EXPECT_EQ(empty.ActorView(), nullptr);
    });
}

// A bot's data holds the name in item 0 and the team in item 1, one place later than a human's.
// The team may be text or a team value. A name that isn't text becomes empty without a message,
// whereas an unusable team becomes None with a warning.
TEST_F(ZarnPlayerTest, ABotTakesNameAndTeamFromItsDataAndHasNoNetworkPlayer) {
    net::NetworkView* named = Spawn(List{Value("BOT Alpha"), Value("Team2")}, true);
    net::NetworkView* unnamed = Spawn(List{Value(5), Value(Team::Team1)}, true);
    net::NetworkView* badTeam = Spawn(List{Value("BOT Beta"), Value(1.5f)}, true);
    ASSERT_TRUE(named && unnamed && badTeam);
    h_.InWorld(1, [&] {
        engine::LogCapture log;
        ZarnPlayer bot(named, false, true);
        EXPECT_EQ(bot.Name, "BOT Alpha");
        EXPECT_EQ(bot.Team, Team::Team2);
        EXPECT_FALSE(bot.isRealPlayer);
        // Owned by the room (so by whoever is master), a bot is nobody's player.
        EXPECT_EQ(bot.GetNetworkPlayer(), nullptr);

        ZarnPlayer noName(unnamed, false, true);
        EXPECT_EQ(noName.Name, "");
        EXPECT_EQ(noName.Team, Team::Team1);

        // Checked before the bad record is built, so the warning below can only come from that
        // one.
        EXPECT_TRUE(log.Lines().empty());
        ZarnPlayer noTeam(badTeam, false, true);
        EXPECT_EQ(noTeam.Name, "BOT Beta");
        EXPECT_EQ(noTeam.Team, Team::None);
        EXPECT_TRUE(log.ContainsWarning("creation data item 1 is not a team"));
    });
}

TEST_F(ZarnPlayerTest, TheViewIdentityOutlivesTheViewAndCountersAreReadOnDemand) {
    net::NetworkView* view = Spawn(List{Value(Team::Team2)});
    ASSERT_NE(view, nullptr);
    // Built in peer 1's world but kept beyond the call, since the later steps switch between the
    // peers.
    auto human = h_.InWorld(1, [&] { return std::make_shared<ZarnPlayer>(view, true, true); });
    const int id = human->ActorViewID();
    // Drops the view but not its number, so the record can still be told apart by id afterwards.
    human->SetActorView(nullptr);
    EXPECT_EQ(human->ActorViewID(), id);
    EXPECT_EQ(human->ActorView(), nullptr);

    // Without a view the record finds its player by name.
    h_.InWorld(0, [&] { PlayerPropertyExtensions::AddKills(h_.Client(0).LocalPlayer(), 3); });
    // The kills are written on peer 0 and must travel to peer 1 before they can be read there.
    h_.Step(10);
    h_.InWorld(1, [&] {
        engine::LogCapture log;
        EXPECT_EQ(human->GetNetworkPlayer()->actorNumber, 1);
        // The fallback of -1 proves that real values are read: 3 kills as written, and 0 for
        // Score, which is known but unchanged.
        EXPECT_EQ(human->GetProperty("Kills", Value(-1)), Value(3));
        EXPECT_EQ(human->GetProperty("Score", Value(-1)), Value(0));
        EXPECT_TRUE(log.Lines().empty());
        // A key the player does not have returns the caller's fallback and logs a warning.
        EXPECT_EQ(human->GetProperty("Assists", Value(7)), Value(7));
        EXPECT_TRUE(log.ContainsWarning("Property Assists has not been setup yet."));

        // A bot's counters come from the bot statistics; this peer has none for it.
        ZarnPlayer bot;
        bot.Name = "BOT Gamma";
        bot.isRealPlayer = false;
        // For a bot without statistics the answer is 0 and not the fallback of -1, again with a
        // warning.
        EXPECT_EQ(bot.GetProperty("Deaths", Value(-1)), Value(0));
        EXPECT_TRUE(
            log.ContainsWarning("Bot BOT Gamma not found in AI Manager, this could be a de-sync issue."));
    });
}

}  // namespace
