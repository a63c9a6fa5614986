// Two peers on the in-process transport: a raised event both ways and each other's properties, seen
// through the session, its callback relay and the property helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetHelper.h"
#include "game/core/kx_NetSession.h"
#include "net/Net.h"
#include "tests/support/NetHarness.h"

using P = PlayerPropertyExtensions;
using net::Table;
using net::Value;
using zarn::test::NetHarness;

namespace {

// Puts two peers in one room, lets each send and write, and compares what both of them saw. Each
// peer has its own world, session and listeners, so code for a peer runs inside InWorld. Nothing
// crosses over by itself: after each group of writes the harness is stepped, and only then is the
// other side read. Listener records go into one Seen per peer, and at the end both must hold the
// same list.
class Probe : public kx_NetHelper {};

// What one peer's listeners saw.
struct Seen {
    std::vector<std::string> events;
    std::vector<std::string> players;  // "<actor>:<changed keys>"
    std::vector<std::string> room;     // changed keys
};

TEST(SessionTwoPeers, EventsAndPropertiesCrossBetweenThePeers) {
    NetHarness h(2);
    std::vector<kx_NetSession*> sessions;
    std::vector<Probe*> probes;
    Seen seen[2];
    // Listeners are registered before the room starts, so neither peer can miss an early change.
    // The lambdas capture i by value because they run long after the loop has ended.
    for (int i = 0; i < 2; ++i) {
        h.InWorld(i, [&, i] {
            sessions.push_back(kx_NetSession::EnsureSession());
            probes.push_back(engine::GameObject::Create("Probe")->AddComponent<Probe>());
            kx_NetSession::AddNetworkCallback(
                NetEventCodes::Countdown, [&seen, i](const Table& t, int sender) {
                    // An event is noted as value and sender: the first peer is actor 1, so its 3
                    // becomes "3@1", and the second peer's 2 becomes "2@2".
                    seen[i].events.push_back(std::to_string(t.Get<std::int32_t>("c")) + "@" +
                                             std::to_string(sender));
                });
            kx_NetCallbacks::PlayerPropertiesUpdate().Add(
                [&seen, i](const net::Player& p, const Table& changed) {
                    std::string keys;
                    for (const std::string& k : changed.Keys()) keys += k + ";";
                    seen[i].players.push_back(std::to_string(p.actorNumber) + ":" + keys);
                });
            kx_NetCallbacks::RoomPropertiesUpdate().Add([&seen, i](const Table& changed) {
                for (const std::string& k : changed.Keys()) seen[i].room.push_back(k);
            });
        });
    }
    int joined = 0;
    // Listens in the second peer only; entering the room must be reported once.
    h.InWorld(1, [&] { return kx_NetCallbacks::JoinRoom().Add([&] { ++joined; }); });
    ASSERT_TRUE(h.StartRoom());
    EXPECT_EQ(joined, 1);

    // A raised event each way: both peers apply both, each with its sender as the server saw it.
    sessions[0]->SendDataOverNetwork(NetEventCodes::Countdown, Table{{"c", Value(3)}});
    sessions[1]->SendDataOverNetwork(NetEventCodes::Countdown, Table{{"c", Value(2)}});
    h.Step(10);
    for (Seen& s : seen) {
        std::sort(s.events.begin(), s.events.end());  // two senders: no order between them
        EXPECT_EQ(s.events, (std::vector<std::string>{"2@2", "3@1"}));
    }

    // Each peer writes its own counters and team; the other reads them from its copy.
    h.InWorld(0, [&] {
        // Three separate calls, which reach the listeners as three updates with one key each, in
        // this order.
        const net::Player* me = kx_NetSession::LocalPlayer();
        P::SetTeam(me, Team::Team1);
        P::AddKills(me, 2);
        P::AddScore(me, 50);
    });
    h.InWorld(1, [&] {
        P::SetTeam(kx_NetSession::LocalPlayer(), Team::Team2);
        // A team's score belongs to the room and not to a player, so this peer can write it and
        // the other can read it.
        P::AddTeamScore(kx_NetSession::CurrentRoom(), Team::Team2, 1);
    });
    h.Step(10);

    // Both team readers and both team lists are asked about the remote player's copy, not only
    // about the local player.
    h.InWorld(1, [&] {
        const net::Player* first = h.Client(1).GetPlayer(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(P::GetPlayerTeam(first), Team::Team1);
        EXPECT_EQ(P::GetKills(first), 2);
        EXPECT_EQ(P::GetScore(first), 50);
        EXPECT_EQ(probes[1]->GetTeamEnum(first), Team::Team1);
        EXPECT_EQ(P::GetPlayersInTeam(Team::Team1), (std::vector<const net::Player*>{first}));
        EXPECT_EQ(probes[1]->GetPlayersInTeam("Team2"),
                  (std::vector<const net::Player*>{kx_NetSession::LocalPlayer()}));
    });
    h.InWorld(0, [&] {
        EXPECT_EQ(P::GetPlayerTeam(h.Client(0).GetPlayer(2)), Team::Team2);
        EXPECT_EQ(P::GetTeamScore(kx_NetSession::CurrentRoom(), Team::Team2), 1);
        EXPECT_EQ(kx_NetSession::GetRoomProperties().Get<std::int32_t>("rTs2"), 1);
    });
    for (int i = 0; i < 2; ++i) {
        // The order is the same on both peers. On the second peer its own team change also comes
        // last, after the three that were written before it, so a peer does not hear of its own
        // writes first.
        EXPECT_EQ(seen[i].players, (std::vector<std::string>{"1:Team;", "1:Kills;", "1:Score;", "2:Team;"}))
            << "peer " << i;
        // Only the key that changed is reported, and the score that was written once appears once.
        EXPECT_EQ(seen[i].room, (std::vector<std::string>{"rTs2"})) << "peer " << i;
    }
}

}  // namespace
