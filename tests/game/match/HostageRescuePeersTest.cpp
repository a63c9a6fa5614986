// Hostage rescue across peers on the shipped Factory scene: placement, the rescue by touch counted
// once everywhere, the team score, the round's winner, spoofed rescues, and the run to the rescue zone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/RoomSetup.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_HostagePoint.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_RescueHostages.h"
#include "net/Net.h"
#include "tests/game/match/MatchModePeers.h"

namespace {

using zarn::test::MatchModePeers;
using K = HostageRescueKeys;

// Two peers play a hostage rescue round, each with its own copy of the mode and the hostages: peer
// 0 controls a Team1 character, peer 1 a Team2 one. The fixture waits for the hostages to be
// placed on both and then spawns the characters. A test acts through one peer, by moving its
// character onto a hostage or by sending a rescue event directly, steps the match, and compares
// rescue count, hostage state, team score and round end across the peers.
net::Table RescueRoom() {
    RoomSetup setup;
    setup.roomName = "Rescue";
    setup.sceneName = "Factory";
    setup.gameMode = GameMode::RH;
    setup.timeLimit = 300;
    setup.maxPlayers = 4;
    return setup.ToRoomProperties();
}

class HostageRescuePeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_.Started());
        // The mode has to exist and have finished placing on all peers before a character spawns,
        // because the tests look hostages up by index and move characters to their positions
        // straight away.
        ASSERT_TRUE(m_.Harness().StepUntil([&] {
            for (int i = 0; i < m_.Count(); ++i) {
                const kx_RescueHostages* mode = Mode(i);
                if (!mode || !mode->PlacementDone()) return false;
            }
            return true;
        }));
        // A failed ASSERT inside Spawn returns from Spawn alone; this wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(Spawn(0, Team::Team1));
        ASSERT_NO_FATAL_FAILURE(Spawn(1, Team::Team2));
    }

    kx_RescueHostages* Mode(int peer) {
        return m_.In(peer, [] { return kx_RescueHostages::Instance(); });
    }
    // Neither the mode nor the index is checked here. SetUp has already seen a mode on each peer,
    // and three hostages are placed, so valid indices are 0 to 2.
    kx_HostagePoint* Hostage(int peer, int index) { return Mode(peer)->Hostage(index); }
    engine::GameObject* Character(int peer) {
        return m_.In(peer, [] { return kx_GameManager::Instance()->LocalPlayer(); });
    }
    void Spawn(int peer, Team team) {
        m_.In(peer, [&] { kx_GameManager::Instance()->SpawnPlayer(team); });
        // The character is not expected right after the call, so its appearance is awaited, and 30
        // more steps pass before a test moves it.
        ASSERT_TRUE(m_.Harness().StepUntil([&] { return Character(peer) != nullptr; }));
        m_.Step(30);
    }
    // The character walks into the hostage as the peer's player would touch it.
    void Touch(int peer, int index) {
        // The position comes from the acting peer's own copy of the hostage. The 20 steps
        // afterwards leave time for the contact to be noticed and for the event to reach the other
        // peer.
        const engine::Vec3 at = Hostage(peer, index)->transform()->position();
        m_.In(peer, [&] { Character(peer)->transform()->SetPosition(at + engine::Vec3(0, 0.1f, 0)); });
        m_.Step(20);
    }
    int TeamScore(int peer, Team team) {
        return m_.In(
            peer, [&] { return PlayerPropertyExtensions::GetTeamScore(kx_NetSession::CurrentRoom(), team); });
    }
    bool RoundOver(int peer) {
        return m_.In(peer, [] { return kx_MatchTimeManagerBase::Instance()->IsTimeUp(); });
    }
    // This goes past the touch on the hostage, which lets a test repeat a rescue or send one that
    // no touch would produce.
    void Send(int peer, const net::Table& data) {
        m_.In(peer,
              [&] { kx_NetSession::Instance()->SendDataOverNetwork(NetEventCodes::HostageRescue, data); });
        m_.Step(10);
    }
    // The claimed actor is independent of the peer that sends the table, so a case can name
    // someone else. All the fields are filled in, which lets a test spoil one of them and keep the
    // rest well formed.
    net::Table Rescue(int claimedActor, int index) {
        return net::Table{{std::string(K::Command), net::Value(K::RescueCommand)},
                          {std::string(K::Player), net::Value(claimedActor)},
                          {std::string(K::Hostage), net::Value(index)},
                          {std::string(K::State), net::Value(static_cast<int>(HostageState::Rescued))},
                          {std::string(K::Team), net::Value(static_cast<int>(Team::Team2))},
                          {std::string(K::ViewID), net::Value(1001)}};
    }
    int Actor(int peer) { return m_.Local(peer)->actorNumber; }
    engine::LogCapture& Log(int peer) { return *m_[peer].log; }
    const std::vector<std::string>& Shown(int peer) { return m_[peer].screen->shown; }

    // Construction starts the match and SetUp then checks that it succeeded. GoogleTest builds a
    // new fixture for each test, so no rescue or score carries over.
    MatchModePeers m_{2, RescueRoom()};
};

TEST_F(HostageRescuePeersTest, EveryPeerPlacesTheHostagesApartOnTheGround) {
    for (int peer = 0; peer < 2; ++peer) {
        kx_RescueHostages* mode = Mode(peer);
        ASSERT_EQ(mode->PlacedHostages(), 3) << peer;
        EXPECT_TRUE(mode->registered);
        for (int i = 0; i < 3; ++i) {
            const engine::Vec3 p = Hostage(peer, i)->transform()->position();
            EXPECT_NEAR(p.y, 0.0f, 0.05f) << peer << " " << i;
            // With j below i each pair is compared once: (1,0), (2,0) and (2,1).
            for (int j = 0; j < i; ++j)
                EXPECT_GE(engine::Vec3::Distance(p, Hostage(peer, j)->transform()->position()),
                          mode->minDistanceBetweenHostages);
        }
    }
}

TEST_F(HostageRescuePeersTest, ATouchRescuesOnceOnEveryPeerAndAllRescuesEndTheRoundForTeam1) {
    Touch(1, 0);  // the hostage's own team cannot rescue it
    EXPECT_EQ(Mode(0)->rescuedHostagesCount, 0);
    EXPECT_EQ(Hostage(1, 0)->State, HostageState::Alive);

    Touch(0, 0);
    for (int peer = 0; peer < 2; ++peer) {
        EXPECT_EQ(Mode(peer)->rescuedHostagesCount, 1) << peer;
        EXPECT_EQ(Hostage(peer, 0)->State, HostageState::Rescued) << peer;
        EXPECT_EQ(TeamScore(peer, Team::Team1), 1) << peer;
    }
    // Sender and claimed actor agree here, so the hostage's Rescued state is what keeps the count
    // and the score at 1.
    Send(0, Rescue(Actor(0), 0));  // a repeat of a counted rescue
    Touch(0, 0);                   // touching a rescued hostage sends nothing
    EXPECT_EQ(Mode(1)->rescuedHostagesCount, 1);
    EXPECT_EQ(TeamScore(1, Team::Team1), 1);
    EXPECT_FALSE(RoundOver(0));

    Touch(0, 1);
    EXPECT_FALSE(RoundOver(1));
    Touch(0, 2);
    for (int peer = 0; peer < 2; ++peer) {
        EXPECT_EQ(Mode(peer)->rescuedHostagesCount, 3) << peer;
        EXPECT_TRUE(RoundOver(peer)) << peer;
        EXPECT_EQ(Mode(peer)->GetWinnerTeam(), Team::Team1) << peer;
        // One point per hostage gives 3, and the finish text must appear exactly once on each
        // peer, although both of them handle the last rescue.
        EXPECT_EQ(TeamScore(peer, Team::Team1), 3) << peer;
        EXPECT_EQ(TeamScore(peer, Team::Team2), 0) << peer;
        EXPECT_TRUE(Log(peer).Contains("Round Finish (GameModeLogic)")) << peer;
        EXPECT_EQ(Shown(peer), (std::vector<std::string>{std::string(kAllRescuedFinishText)})) << peer;
    }
    // Both peers agree on Team1 as the winner; the answers differ because each one compares it
    // with its own local player.
    EXPECT_TRUE(m_.In(0, [&] { return Mode(0)->isLocalPlayerWinner(); }));
    EXPECT_FALSE(m_.In(1, [&] { return Mode(1)->isLocalPlayerWinner(); }));
}

TEST_F(HostageRescuePeersTest, TimeUpShortOfAllRescuesHasNoWinner) {
    Touch(0, 0);
    Touch(0, 1);
    // The round is ended by hand on both peers instead of stepping through the limit of 300. With
    // 2 of 3 hostages rescued, Team1 gets no partial win.
    for (int peer = 0; peer < 2; ++peer)
        m_.In(peer, [] { kx_MatchTimeManagerBase::Instance()->FinishRound(FinishRoundCause::TimeUp); });
    m_.Step(5);
    for (int peer = 0; peer < 2; ++peer) {
        EXPECT_EQ(Mode(peer)->rescuedHostagesCount, 2) << peer;
        EXPECT_EQ(Mode(peer)->GetWinnerTeam(), Team::None) << peer;
        EXPECT_FALSE(m_.In(peer, [&] { return Mode(peer)->isLocalPlayerWinner(); })) << peer;
        EXPECT_EQ(Shown(peer), (std::vector<std::string>{std::string(kNotRescuedFinishText)})) << peer;
    }
}

TEST_F(HostageRescuePeersTest, SpoofedAndMalformedRescuesChangeNothing) {
    struct Case {
        const char* name;
        net::Table data;
        std::string_view log;
    };
    // Both altered tables claim actor 0, which is not the sender's number, yet the warning
    // expected for them is the one for a bad event, not the one for a spoofed player.
    net::Table noState = Rescue(0, 0);
    noState.Remove(K::State);
    net::Table wrongType = Rescue(0, 0);
    wrongType.Set(K::Hostage, net::Value(std::string("0")));
    // Peer 1 sends them all. Indices 7 and -1 lie outside 0 to 2, while the own team case is well
    // formed and honest about its sender, and is refused because that player is on Team2.
    const Case cases[] = {
        {"for another player", Rescue(Actor(0), 0), kRescueSpoofedLog},
        {"unknown hostage", Rescue(Actor(1), 7), kRescueBadHostageLog},
        {"negative hostage", Rescue(Actor(1), -1), kRescueBadHostageLog},
        {"own team's hostage", Rescue(Actor(1), 0), kRescueBadHostageLog},
        {"no state", noState, kRescueBadEventLog},
        {"hostage as text", wrongType, kRescueBadEventLog},
    };
    for (const Case& c : cases) {
        Send(1, c.data);
        // The sender is checked too: its own event comes back to it and has to pass the same tests
        // as on the other peer.
        for (int peer = 0; peer < 2; ++peer) {
            EXPECT_EQ(Mode(peer)->rescuedHostagesCount, 0) << c.name;
            EXPECT_TRUE(Log(peer).ContainsWarning(c.log)) << c.name << " " << peer;
        }
    }
    // An unknown command is logged with its number and changes neither the scores nor the hostage.
    Send(1, net::Table{{std::string(K::Command), net::Value(5)}});
    EXPECT_TRUE(Log(0).Contains("Not defined command: 5"));
    EXPECT_EQ(TeamScore(0, Team::Team1), 0);
    EXPECT_EQ(TeamScore(0, Team::Team2), 0);
    EXPECT_EQ(Hostage(0, 0)->State, HostageState::Alive);
}

TEST_F(HostageRescuePeersTest, ARescuedHostageRunsIntoTheRescueZoneAndVanishes) {
    Touch(0, 0);
    kx_HostagePoint* hostage = Hostage(1, 0);  // sent away by the event on the other peer too
    // Vanishing deactivates the object and does not destroy it, so the position and the run target
    // can still be read below.
    ASSERT_TRUE(m_.Harness().StepUntil([&] { return !hostage->gameObject()->activeSelf(); }, 3000));
    const kx_RescueHostages* mode = Mode(1);
    const engine::Vec3 target = hostage->RunTarget();
    // The target is compared with the zone on x and z, leaving height out.
    EXPECT_GE(target.x, mode->rescueZoneMin.x);
    EXPECT_LE(target.x, mode->rescueZoneMax.x);
    EXPECT_GE(target.z, mode->rescueZoneMin.z);
    EXPECT_LE(target.z, mode->rescueZoneMax.z);
    // Being within vanishDistance of the target shows that the hostage was switched off on arrival
    // and not somewhere along the way.
    EXPECT_LT(engine::Vec3::Distance(hostage->transform()->position(), target), hostage->vanishDistance);
    EXPECT_NE(m_.In(1, [] { return engine::GameObject::Find(kHostageRunTargetName); }), nullptr);
}

}  // namespace
