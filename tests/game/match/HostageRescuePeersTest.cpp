// Hostage rescue across peers on the shipped Factory scene: placement, the rescue by touch counted
// once everywhere, the team score, the round's winner, spoofed rescues, and the run to the rescue zone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/ZarnContent.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/lobby/RoomSetup.h"
#include "game/match/kx_HostagePoint.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "game/match/kx_RescueHostages.h"
#include "net/Net.h"
#include "tests/support/NetHarness.h"

namespace {

using zarn::test::NetHarness;
using K = HostageRescueKeys;

class RecordingFinishScreen : public kx_RoundFinishScreenBase {
public:
    std::vector<std::string> shown;
    void Show(const std::string& text) override { shown.push_back(text); }
    void Hide() override {}
    void SetCountdown(int) override {}
};

class HostageRescuePeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        RoomSetup setup;
        setup.roomName = "Rescue";
        setup.sceneName = "Factory";
        setup.gameMode = GameMode::RH;
        setup.timeLimit = 300;
        setup.maxPlayers = 4;
        net::RoomOptions options;
        options.maxPlayers = 4;
        options.customRoomProperties = setup.ToRoomProperties();
        for (int i = 0; i < h_.PeerCount(); ++i) {
            h_.InWorld(i, [&] {
                logs_.push_back(std::make_unique<engine::LogCapture>());
                Zarn::Content::RegisterAll(h_.World(i));
                kx_GameData* data = kx_GameData::Instance();
                data->useCountDownOnStart = false;
                data->lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
                engine::GameObject* dispatcher = h_.World(i).CreateGameObject("UpdateManager");
                dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
                h_.World(i).MarkSurvivor(dispatcher);
            });
        }
        ASSERT_TRUE(h_.StartRoom("Rescue", options));
        for (int i = 0; i < h_.PeerCount(); ++i) {
            h_.InWorld(i, [&] {
                h_.World(i).scenes().LoadScene("Factory");
                screens_.push_back(
                    h_.World(i).CreateGameObject("Finish Screen")->AddComponent<RecordingFinishScreen>());
            });
        }
        ASSERT_TRUE(h_.StepUntil([&] {
            for (int i = 0; i < h_.PeerCount(); ++i) {
                const kx_RescueHostages* mode = Mode(i);
                if (!mode || !mode->PlacementDone()) return false;
            }
            return true;
        }));
        ASSERT_NO_FATAL_FAILURE(Spawn(0, Team::Team1));
        ASSERT_NO_FATAL_FAILURE(Spawn(1, Team::Team2));
    }
    void TearDown() override {
        for (int i = 0; i < h_.PeerCount(); ++i)
            h_.InWorld(i, [&] { logs_[static_cast<std::size_t>(i)].reset(); });
    }

    kx_RescueHostages* Mode(int peer) {
        return h_.InWorld(peer, [] { return kx_RescueHostages::Instance(); });
    }
    kx_HostagePoint* Hostage(int peer, int index) { return Mode(peer)->Hostage(index); }
    engine::GameObject* Character(int peer) {
        return h_.InWorld(peer, [] { return kx_GameManager::Instance()->LocalPlayer(); });
    }
    void Spawn(int peer, Team team) {
        h_.InWorld(peer, [&] { kx_GameManager::Instance()->SpawnPlayer(team); });
        ASSERT_TRUE(h_.StepUntil([&] { return Character(peer) != nullptr; }));
        h_.Step(30);
    }
    // The character walks into the hostage as the peer's player would touch it.
    void Touch(int peer, int index) {
        const engine::Vec3 at = Hostage(peer, index)->transform()->position();
        h_.InWorld(peer, [&] { Character(peer)->transform()->SetPosition(at + engine::Vec3(0, 0.1f, 0)); });
        h_.Step(20);
    }
    int TeamScore(int peer, Team team) {
        return h_.InWorld(
            peer, [&] { return PlayerPropertyExtensions::GetTeamScore(kx_NetSession::CurrentRoom(), team); });
    }
    bool RoundOver(int peer) {
        return h_.InWorld(peer, [] { return kx_MatchTimeManagerBase::Instance()->IsTimeUp(); });
    }
    void Send(int peer, const net::Table& data) {
        h_.InWorld(peer, [&] {
            kx_NetSession::Instance()->SendDataOverNetwork(NetEventCodes::HostageRescue, data);
        });
        h_.Step(10);
    }
    net::Table Rescue(int claimedActor, int index) {
        return net::Table{{std::string(K::Command), net::Value(K::RescueCommand)},
                          {std::string(K::Player), net::Value(claimedActor)},
                          {std::string(K::Hostage), net::Value(index)},
                          {std::string(K::State), net::Value(static_cast<int>(HostageState::Rescued))},
                          {std::string(K::Team), net::Value(static_cast<int>(Team::Team2))},
                          {std::string(K::ViewID), net::Value(1001)}};
    }
    int Actor(int peer) { return h_.Client(peer).LocalPlayer()->actorNumber; }
    engine::LogCapture& Log(int peer) { return *logs_[static_cast<std::size_t>(peer)]; }

    NetHarness h_{2};
    std::vector<RecordingFinishScreen*> screens_;
    std::vector<std::unique_ptr<engine::LogCapture>> logs_;
};

TEST_F(HostageRescuePeersTest, EveryPeerPlacesTheHostagesApartOnTheGround) {
    for (int peer = 0; peer < 2; ++peer) {
        kx_RescueHostages* mode = Mode(peer);
        ASSERT_EQ(mode->PlacedHostages(), 3) << peer;
        EXPECT_TRUE(mode->registered);
        for (int i = 0; i < 3; ++i) {
            const engine::Vec3 p = Hostage(peer, i)->transform()->position();
            EXPECT_NEAR(p.y, 0.0f, 0.05f) << peer << " " << i;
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
        EXPECT_EQ(TeamScore(peer, Team::Team1), 3) << peer;
        EXPECT_EQ(TeamScore(peer, Team::Team2), 0) << peer;
        EXPECT_TRUE(Log(peer).Contains("Round Finish (GameModeLogic)")) << peer;
        EXPECT_EQ(screens_[static_cast<std::size_t>(peer)]->shown,
                  (std::vector<std::string>{std::string(kAllRescuedFinishText)}))
            << peer;
    }
    EXPECT_TRUE(h_.InWorld(0, [&] { return Mode(0)->isLocalPlayerWinner(); }));
    EXPECT_FALSE(h_.InWorld(1, [&] { return Mode(1)->isLocalPlayerWinner(); }));
}

TEST_F(HostageRescuePeersTest, TimeUpShortOfAllRescuesHasNoWinner) {
    Touch(0, 0);
    Touch(0, 1);
    for (int peer = 0; peer < 2; ++peer)
        h_.InWorld(peer, [] { kx_MatchTimeManagerBase::Instance()->FinishRound(FinishRoundCause::TimeUp); });
    h_.Step(5);
    for (int peer = 0; peer < 2; ++peer) {
        EXPECT_EQ(Mode(peer)->rescuedHostagesCount, 2) << peer;
        EXPECT_EQ(Mode(peer)->GetWinnerTeam(), Team::None) << peer;
        EXPECT_FALSE(h_.InWorld(peer, [&] { return Mode(peer)->isLocalPlayerWinner(); })) << peer;
        EXPECT_EQ(screens_[static_cast<std::size_t>(peer)]->shown,
                  (std::vector<std::string>{std::string(kNotRescuedFinishText)}))
            << peer;
    }
}

TEST_F(HostageRescuePeersTest, SpoofedAndMalformedRescuesChangeNothing) {
    struct Case {
        const char* name;
        net::Table data;
        std::string_view log;
    };
    net::Table noState = Rescue(0, 0);
    noState.Remove(K::State);
    net::Table wrongType = Rescue(0, 0);
    wrongType.Set(K::Hostage, net::Value(std::string("0")));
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
        for (int peer = 0; peer < 2; ++peer) {
            EXPECT_EQ(Mode(peer)->rescuedHostagesCount, 0) << c.name;
            EXPECT_TRUE(Log(peer).ContainsWarning(c.log)) << c.name << " " << peer;
        }
    }
    Send(1, net::Table{{std::string(K::Command), net::Value(5)}});
    EXPECT_TRUE(Log(0).Contains("Not defined command: 5"));
    EXPECT_EQ(TeamScore(0, Team::Team1), 0);
    EXPECT_EQ(TeamScore(0, Team::Team2), 0);
    EXPECT_EQ(Hostage(0, 0)->State, HostageState::Alive);
}

TEST_F(HostageRescuePeersTest, ARescuedHostageRunsIntoTheRescueZoneAndVanishes) {
    Touch(0, 0);
    kx_HostagePoint* hostage = Hostage(1, 0);  // sent away by the event on the other peer too
    ASSERT_TRUE(h_.StepUntil([&] { return !hostage->gameObject()->activeSelf(); }, 3000));
    const kx_RescueHostages* mode = Mode(1);
    const engine::Vec3 target = hostage->RunTarget();
    EXPECT_GE(target.x, mode->rescueZoneMin.x);
    EXPECT_LE(target.x, mode->rescueZoneMax.x);
    EXPECT_GE(target.z, mode->rescueZoneMin.z);
    EXPECT_LE(target.z, mode->rescueZoneMax.z);
    EXPECT_LT(engine::Vec3::Distance(hostage->transform()->position(), target), hostage->vanishDistance);
    EXPECT_NE(h_.InWorld(1, [] { return engine::GameObject::Find(kHostageRunTargetName); }), nullptr);
}

}  // namespace
