// The bot manager across peers on the shipped match scene: seats filled by the master, statistics on
// every peer, refused calls, late joiners, seat hand-overs and the master hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_NetSession.h"
#include "game/player/kx_PlayerHealthManager.h"
#include "tests/game/bots/BotManagerFixture.h"
#include "tests/game/core/MatchSceneFakes.h"

namespace zarn::test {
namespace {

using Zarn::Runtime::AI::BotGameState;
using Zarn::Runtime::AI::ZarnBotProperties;
using Seat = kx_AIMananger::PlayersSlots;

std::vector<std::string> Names(const std::vector<ZarnBotProperties>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.Name);
    return out;
}

// Name, kills, deaths, score, team and view of every record, for comparing peers.
std::vector<std::string> Rows(const std::vector<ZarnBotProperties>& records) {
    // The order of the records matters too, since the vectors are compared element by element. The
    // game state is left out, so a difference there has to be checked separately.
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(engine::Str(r.Name, "/", r.Kills, "/", r.Deaths, "/", r.Score, "/",
                                  EnumToString(r.Team), "/", r.ViewID));
    return out;
}

// Two peers in a 5-seat team deathmatch with bots, after the master has filled the seats and sent
// the full statistics to the other peer.
void StartFilledMatch(ManagedBotPeers& peers, int count = 2) {
    // The ASSERT macros return without a value on failure, which is why this helper returns void.
    // It reads peer 1 below, so count must be at least 2.
    ASSERT_TRUE(peers.Start(count));
    // Five seats split over two teams give two per team, the odd one being dropped, hence four
    // bots.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Bots(0)->BotsStatisticsCount() == 4; }));
    // Only peer 1 is waited for by name; the extra frames after it give a third peer time to
    // receive the same data.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Bots(1)->HasMasterInfo(); }));
    peers.Step();
}

TEST(BotManagerPeers, TheMasterFillsAFiveSeatTeamModeWithTwoBotsPerTeamOnEveryPeer) {
    ManagedBotPeers peers(2);
    StartFilledMatch(peers);

    kx_AIMananger* master = peers.Bots(0);
    EXPECT_EQ(master->maxSlots, 5);
    EXPECT_EQ(master->BotsInTeam(Team::Team1), 2);
    EXPECT_EQ(master->BotsInTeam(Team::Team2), 2);
    ASSERT_EQ(master->team1Slots.size(), 2u);
    ASSERT_EQ(master->team2Slots.size(), 2u);
    std::set<std::string> names;
    for (const ZarnBotProperties& r : master->BotsStatistics) {
        names.insert(r.Name);
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.Name.rfind("BOT ", 0), 0u) << r.Name << ": the configured name format";
        RecordingBot* bot = peers.BotObject(0, r.Name);
        ASSERT_NE(bot, nullptr) << r.Name;
        EXPECT_EQ(r.ViewID, bot->NetView()->ViewID());
        // Init is counted on the object itself, so a bot that the manager started twice would show
        // 2 here.
        EXPECT_EQ(bot->inits, 1);
        EXPECT_EQ(bot->AITeam, r.Team);
    }
    // The set drops duplicates, so four entries from four records means that no two bots share a
    // name.
    EXPECT_EQ(names.size(), 4u) << "every bot has its own name";
    for (const Seat& seat : master->team1Slots) EXPECT_TRUE(seat.Player.empty() && !seat.Bot.empty());
    EXPECT_EQ(master->ActiveBots().size(), 4u);

    // The other peer mirrors the objects and holds the same records and seats, and drives nothing.
    kx_AIMananger* replica = peers.Bots(1);
    EXPECT_EQ(Rows(replica->BotsStatistics), Rows(master->BotsStatistics));
    EXPECT_EQ(replica->team1Slots, master->team1Slots);
    EXPECT_EQ(replica->team2Slots, master->team2Slots);
    EXPECT_EQ(peers.BotObjects(1).size(), 4u);
    // The mirrored objects exist on this peer, but its manager keeps no active bots, as the master
    // alone runs them.
    EXPECT_TRUE(replica->ActiveBots().empty());
    for (const auto& r : replica->BotsStatistics)
        EXPECT_NE(peers.Game(1)->GetZarnPlayer(r.Name), nullptr)
            << r.Name << " is in the other peer's registry";
}

TEST(BotManagerPeers, AOneTeamModeSeatsEveryBotInTheFirstListAsTeamAll) {
    ManagedBotPeers peers(1);
    ASSERT_TRUE(peers.Start(1, {.mode = GameMode::FFA}));
    // With a single list nothing is split between teams, so all five seats get a bot, where the
    // team mode with the same room size gets four.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Bots(0)->BotsStatisticsCount() == 5; }));
    kx_AIMananger* bots = peers.Bots(0);
    EXPECT_EQ(bots->BotsInTeam(Team::All), 5);
    EXPECT_EQ(bots->team1Slots.size(), 5u);
    EXPECT_TRUE(bots->team2Slots.empty());
}

TEST(BotManagerPeers, BotsBeyondTheSpawnPointsStillSpawnAtAPointNeverAtTheOrigin) {
    ManagedBotPeers peers(1);
    // Ten seats per team against four points per team and twelve on the whole map.
    ASSERT_TRUE(peers.Start(1, {.maxPlayers = 20}));
    // Twenty seats are ten per team, and with no humans seated each one gets a bot.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Bots(0)->BotsStatisticsCount() == 20; }));
    for (RecordingBot* bot : peers.BotObjects(0)) {
        const engine::Vec3 at = bot->transform()->position();
        // The distance is measured from the world origin, and the margin of 5 also catches a bot
        // that has only drifted a little way from it.
        EXPECT_GT(engine::Vec3::Distance(at, engine::Vec3::Zero()), 5.0f) << bot->AIName();
    }
    EXPECT_EQ(peers.BotObjects(0).size(), 20u);
}

TEST(BotManagerPeers, WithoutBotsInTheRoomNoBotSpawns) {
    ManagedBotPeers peers(3);
    ASSERT_TRUE(peers.Start(2, {.withBots = false}));
    // The count is already 0 at the start, so enough frames have to pass for a delayed fill to
    // show itself.
    peers.Step(200);
    EXPECT_EQ(peers.Bots(0)->BotsStatisticsCount(), 0);
    EXPECT_TRUE(peers.BotObjects(1).empty());
    EXPECT_EQ(peers.Bots(0)->team1Slots.size(), 2u) << "the seats exist all the same";
    // Peer 1 picks a team through its own player property, the same route that takes a seat from a
    // bot when the room has bots.
    peers.In(
        1, [&] { PlayerPropertyExtensions::SetTeam(peers.Harness().Client(1).LocalPlayer(), Team::Team2); });
    peers.Step(20);
    for (const Seat& seat : peers.Bots(0)->team2Slots)
        EXPECT_TRUE(seat.IsFree()) << "a team choice takes no seat";

    // A late joiner still hears from the master: an empty list of records.
    ASSERT_TRUE(peers.Join(2));
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Bots(2)->HasMasterInfo(); }));
    // HasMasterInfo turning true with no records shows that the empty answer really was sent, and
    // that the joiner isn't just still waiting.
    EXPECT_EQ(peers.Bots(2)->BotsStatisticsCount(), 0);
    EXPECT_EQ(peers.Bots(2)->team2Slots, peers.Bots(0)->team2Slots);
}

TEST(BotManagerPeers, KillsAndDeathsReachEveryPeerAndScoreNeverGoesBelowZero) {
    ManagedBotPeers peers(2);
    StartFilledMatch(peers);
    const kx_GameData* data = peers.In(0, [] { return kx_GameData::Instance(); });
    // The reward is read from the configuration so that the expected scores follow it when it
    // changes.
    const int reward = data->ScoreReward.ScorePerKill;
    ASSERT_GT(reward, 0);
    const std::string name = peers.Bots(0)->BotsStatistics[0].Name;

    struct Case {
        const char* what;
        int startScore;  // set on every peer before the message
        bool kill;       // else a death
        int kills, deaths, score;
    };
    // All rows act on the same bot in order, so kills and deaths add up from row to row while the
    // score is reset each time. A death takes 50 but stops at zero: 120 becomes 70, and 30 becomes
    // 0 instead of -20.
    const std::vector<Case> cases = {
        {"a kill adds one kill and the reward", 0, true, 1, 0, reward},
        {"a death takes 50", 120, false, 1, 1, 70},
        {"a death at 30 stops at 0", 30, false, 1, 2, 0},
        {"a death at 0 stays at 0", 0, false, 1, 3, 0},
        {"another kill", 10, true, 2, 3, 10 + reward},
    };
    for (const Case& c : cases) {
        for (int peer = 0; peer < 2; ++peer) {
            peers.In(peer, [&] {
                ZarnBotProperties* record = peers.Bots(peer)->GetBotStatistics(name);
                // SetBotScore adds to the score, so the difference is passed: with 70 on record
                // and a start of 30 wanted, it gets -40. Each peer has to do this for its own
                // copy.
                peers.Bots(peer)->SetBotScore(name, c.startScore - record->Score);
            });
        }
        // The master reports the event once, and both peers are then checked, so this covers the
        // sending as well as the counting.
        peers.In(0, [&] {
            if (c.kill) {
                peers.Bots(0)->SetBotKill(name);
            } else {
                peers.Bots(0)->SetBotDeath(name);
            }
        });
        peers.Step();
        for (int peer = 0; peer < 2; ++peer) {
            const ZarnBotProperties* r = peers.Record(peer, name);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->Kills, c.kills) << c.what << " on peer " << peer;
            EXPECT_EQ(r->Deaths, c.deaths) << c.what << " on peer " << peer;
            EXPECT_EQ(r->Score, c.score) << c.what << " on peer " << peer;
            if (!c.kill) {
                EXPECT_EQ(r->GameState, BotGameState::Death) << c.what;
            }
        }
    }
    // A death on another peer is a local event there; only the master's report counts.
    peers.In(1, [&] { peers.Bots(1)->SetBotDeath(name); });
    peers.Step();
    EXPECT_EQ(peers.Record(0, name)->Deaths, 3);
    EXPECT_EQ(peers.Record(1, name)->Deaths, 3);
}

TEST(BotManagerPeers, StatisticsCallsFromAPeerThatIsNotTheMasterChangeNothing) {
    ManagedBotPeers peers(3);
    StartFilledMatch(peers, 3);
    const std::string name = peers.Bots(0)->BotsStatistics[0].Name;
    // Both snapshots are copies, as they are compared with every peer's state after the refused
    // calls.
    const std::vector<std::string> before = Rows(peers.Bots(0)->BotsStatistics);
    const auto seatsBefore = peers.Bots(0)->team1Slots;

    net::NetworkClient& cheat = peers.Harness().Client(1);
    // The calls go out through the network client directly, bypassing the manager's own methods,
    // so it is the receiving side's checks that are put to the test.
    peers.In(1, [&] {
        using Op = kx_AIMananger::BotStatOperation;
        const auto send = [&](net::Value data, std::int32_t value, Op op) {
            // Each statistics call carries three values in this order: the data, a number, and the
            // operation as one byte.
            cheat.Rpc(kAIManangerViewID, kSyncBotStatRpc, net::RpcTarget::All,
                      {std::move(data), net::Value(value), net::Value(static_cast<std::uint8_t>(op))});
        };
        send(net::Value(name), 0, Op::Kill);  // no character of this peer was killed by that bot
        send(net::Value(name), 0, Op::Death);
        send(net::Value(name), 0, Op::Remove);
        send(net::Value(name), 77, Op::NewView);
        send(net::Value(net::List{net::Value(std::int32_t{1}), net::Value("Intruder")}), 0,
             Op::SeatTakenByPlayer);
        send(net::Value(
                 net::List{net::Value(std::int32_t{1}), net::Value("Ghost"), net::Value(std::int32_t{5})}),
             1, Op::BotTookPlayerSeat);
        // An empty full list would leave the peers without any records if it were accepted from a
        // peer that isn't the master.
        cheat.Rpc(kAIManangerViewID, kSyncAllBotsStatsRpc, net::RpcTarget::All,
                  {net::Value(net::List{}), net::Value(std::int32_t{0})});
    });
    peers.Step();
    // Peer 1 is checked too, because a call to All also runs on its sender.
    for (int peer = 0; peer < 3; ++peer) {
        EXPECT_EQ(Rows(peers.Bots(peer)->BotsStatistics), before) << peer;
        EXPECT_EQ(peers.Bots(peer)->team1Slots, seatsBefore) << peer;
    }
    // A kill is refused with a warning of its own: unlike the other operations it may come from a
    // peer that isn't the master, provided that peer's character was the victim.
    EXPECT_TRUE(peers.Log(0).ContainsWarning(kBotKillNotFromVictimLog));
    EXPECT_TRUE(peers.Log(2).ContainsWarning(kBotCallNotFromMasterLog));
    EXPECT_TRUE(peers.Log(1).ContainsWarning(kBotCallNotFromMasterLog)) << "its own call too";

    // The master's malformed calls are refused record by record.
    peers.In(0, [&] {
        net::NetworkClient& master = peers.Harness().Client(0);
        // Each team has two seats, with indexes 0 and 1, so index 9 has to be caught before the
        // list is accessed.
        master.Rpc(kAIManangerViewID, kSyncBotStatRpc, net::RpcTarget::Others,
                   {net::Value(net::List{net::Value(std::int32_t{1}), net::Value("Late")}),
                    net::Value(std::int32_t{9}), net::Value(std::uint8_t{4})});
        // The list starts as the master's real records, with one short record added at the end.
        // Applying the good ones again changes nothing, so the rows must still equal the snapshot.
        net::List records = peers.Bots(0)->GetCompiledBotsData().Get<net::List>();
        records.push_back(net::Value(net::List{net::Value("Short")}));
        master.Rpc(kAIManangerViewID, kSyncAllBotsStatsRpc, net::RpcTarget::Others,
                   {net::Value(records), net::Value(std::int32_t{0})});
    });
    peers.Step();
    EXPECT_EQ(Rows(peers.Bots(2)->BotsStatistics), before) << "the good records, the short one skipped";
    EXPECT_EQ(peers.Bots(2)->team1Slots, seatsBefore) << "seat 9 does not exist";
    EXPECT_TRUE(peers.Log(2).ContainsWarning(kBadBotRecordLog));
    EXPECT_TRUE(peers.Log(2).ContainsWarning("seat index 9"));
}

TEST(BotManagerPeers, ALateJoinerGetsEveryBotsStatisticsAndSeats) {
    ManagedBotPeers peers(3);
    StartFilledMatch(peers);
    const std::string name = peers.Bots(0)->BotsStatistics[1].Name;
    // The kill comes before the join, so the late peer's record must differ from that of a newly
    // spawned bot.
    peers.In(0, [&] { peers.Bots(0)->SetBotKill(name); });
    peers.Step();

    ASSERT_TRUE(peers.Join(2));
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Bots(2)->HasMasterInfo(); }));
    peers.Step();
    kx_AIMananger* late = peers.Bots(2);
    EXPECT_EQ(Rows(late->BotsStatistics), Rows(peers.Bots(0)->BotsStatistics));
    // This checks the count itself, as comparing the two peers' rows would also pass if both had
    // lost the kill.
    EXPECT_EQ(late->GetBotStatistics(name)->Kills, 1);
    EXPECT_EQ(late->team1Slots, peers.Bots(0)->team1Slots);
    EXPECT_EQ(late->team2Slots, peers.Bots(0)->team2Slots);
    EXPECT_EQ(peers.BotObjects(2).size(), 4u);
    for (const std::string& bot : Names(late->BotsStatistics))
        EXPECT_NE(peers.Game(2)->GetZarnPlayer(bot), nullptr) << bot;
}

TEST(BotManagerPeers, SeatsCarryAnyNicknameAndGoBackToABotWhenTheirPlayerLeaves) {
    ManagedBotPeers peers(3);
    // The name holds characters often used as separators, so seats sent as joined text without
    // escaping would come apart on the other peers.
    const std::string nickname = "a|b,c&d";
    peers.Harness().Client(1).SetNickName(nickname);
    StartFilledMatch(peers, 3);
    // The seat is copied because the list entry is about to change, and the replaced bot's name is
    // needed further down.
    const Seat taken = peers.Bots(0)->team2Slots[0];

    peers.In(
        1, [&] { PlayerPropertyExtensions::SetTeam(peers.Harness().Client(1).LocalPlayer(), Team::Team2); });
    peers.Step(20);
    for (int peer = 0; peer < 3; ++peer) {
        // The seat names its player first and its bot second, so here the player has moved in and
        // the bot's name has been cleared.
        EXPECT_EQ(peers.Bots(peer)->team2Slots[0], (Seat{nickname, ""})) << peer;
        EXPECT_EQ(peers.Record(peer, taken.Bot), nullptr)
            << "the replaced bot left the statistics on " << peer;
    }
    // Not the master's own seat: the replaced bot plays on until it dies.
    EXPECT_NE(peers.BotObject(0, taken.Bot), nullptr);

    // A peer without a seat leaves: nothing changes.
    const std::vector<std::string> before = Rows(peers.Bots(0)->BotsStatistics);
    peers.DropPeer(2);
    // The dropped peer never says goodbye, so the test waits until the room itself has noticed the
    // loss.
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Harness().Client(0).CurrentRoom()->PlayerCount() == 2; }));
    peers.Step(20);
    EXPECT_EQ(Rows(peers.Bots(0)->BotsStatistics), before);

    // The seated player leaves: the master seats a new bot there and the others learn its record.
    const int late = peers.AddPeer();
    ASSERT_TRUE(peers.Join(late));
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Bots(late)->HasMasterInfo(); }));
    // Peer 1 is still seated at this point, so its nickname, separators included, has to come
    // through in the data sent on joining.
    EXPECT_EQ(peers.Bots(late)->team2Slots[0].Player, nickname) << "seats reach a late joiner whole";
    peers.DropPeer(1);
    // The seat getting a bot name on the master marks the refill; the frames after it let the late
    // peer catch up.
    ASSERT_TRUE(peers.StepUntil([&] { return !peers.Bots(0)->team2Slots[0].Bot.empty(); }));
    peers.Step();
    const Seat refilled = peers.Bots(0)->team2Slots[0];
    EXPECT_TRUE(refilled.Player.empty());
    EXPECT_EQ(peers.Bots(late)->team2Slots[0], refilled);
    const ZarnBotProperties* record = peers.Record(late, refilled.Bot);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Team, Team::Team2);
    // Equal view numbers show that both peers' records point at the same network object and not
    // just at the same name.
    EXPECT_EQ(record->ViewID, peers.Record(0, refilled.Bot)->ViewID);
    EXPECT_TRUE(peers.Log(0).Contains(engine::Str(kBotTookSeatLogMiddle, nickname)));
}

TEST(BotManagerPeers, TheNewMasterAdoptsEveryBotKeepsTheStatisticsAndRespawnsTheDead) {
    ManagedBotPeers peers(3);
    StartFilledMatch(peers, 3);
    // The records are copied out because peer 0 is dropped below, and its manager must not be used
    // after that.
    const std::vector<ZarnBotProperties> records = peers.Bots(0)->BotsStatistics;
    const std::string scorer = records[0].Name;
    const std::string dead = records[3].Name;
    peers.In(0, [&] {
        peers.Bots(0)->SetBotKill(scorer);
        peers.Bots(0)->SetBotKill(scorer);
    });
    peers.Step();
    // The dead bot's object stays until the new master replaces it.
    peers.In(1, [&] { peers.BotObject(1, dead)->isDeath = true; });
    // The snapshot comes from the future master and is taken after the two kills, so it contains
    // what the hand-over must preserve.
    const std::vector<std::string> before = Rows(peers.Bots(1)->BotsStatistics);

    peers.DropPeer(0);
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Harness().Client(1).IsMasterClient(); }));
    peers.Step();
    kx_AIMananger* adopter = peers.Bots(1);
    EXPECT_EQ(Rows(adopter->BotsStatistics), before);
    EXPECT_EQ(adopter->GetBotStatistics(scorer)->Kills, 2);
    // Three living bots plus the one waiting to respawn account for all four, so none is lost or
    // listed twice.
    EXPECT_EQ(adopter->ActiveBots().size(), 3u);
    ASSERT_EQ(adopter->BotsToRespawn().size(), 1u);
    for (kx_AIShooter* bot : adopter->ActiveBots()) {
        // The counter belongs to peer 1's own object, which was only a mirror until now, so 1
        // means that it was started once, by the adoption.
        EXPECT_EQ(static_cast<RecordingBot*>(bot)->inits, 1) << bot->AIName() << " started on the new master";
        EXPECT_GT(static_cast<RecordingBot*>(bot)->targetUpdates, 0) << bot->AIName();
    }

    // The old view is read before the respawn, because the record is changed to the new one as
    // soon as the bot is replaced.
    const int oldView = adopter->GetBotStatistics(dead)->ViewID;
    // The limit is 480 frames, eight seconds at 60 frames a second, to leave room for the respawn
    // delay.
    ASSERT_TRUE(peers.StepUntil([&] { return adopter->BotsToRespawn().empty(); }, 60 * 8));
    peers.Step(20);
    // The bot has to be looked up again by name, since the respawn creates a new object instead of
    // reviving the old one.
    RecordingBot* respawned = peers.BotObject(1, dead);
    ASSERT_NE(respawned, nullptr);
    EXPECT_FALSE(respawned->isDeath);
    EXPECT_NE(respawned->NetView()->ViewID(), oldView);
    EXPECT_EQ(adopter->GetBotStatistics(dead)->ViewID, respawned->NetView()->ViewID());
    EXPECT_EQ(peers.Record(2, dead)->ViewID, respawned->NetView()->ViewID())
        << "the others follow the new view";
    EXPECT_EQ(peers.BotObjects(2).size(), 4u) << "the old object is gone everywhere";
}

TEST(BotManagerPeers, AHumanKilledByABotCreditsTheBotOnceOnEveryPeer) {
    ManagedBotPeers peers(3);
    for (int peer = 0; peer < 3; ++peer) {
        // Every peer has its own configuration instance, so the change has to be made on each of
        // them.
        peers.In(peer, [] { NoProtectionNoRegeneration(*kx_GameData::Instance()); });
    }
    StartFilledMatch(peers, 3);
    std::string killer;
    // The killer is taken from Team1 because the human joins Team2 below; the loop ends with the
    // last matching bot.
    for (const ZarnBotProperties& r : peers.Bots(0)->BotsStatistics)
        if (r.Team == Team::Team1) killer = r.Name;
    ASSERT_TRUE(peers.In(1, [&] { return peers.Game(1)->SpawnPlayer(Team::Team2); }));
    peers.Step(20);
    const int victimView = peers.Game(1)->LocalActor()->ActorViewID();
    ASSERT_GT(victimView, 0);

    // The master's bot shoots the human of peer 1 until it dies there.
    const int reward = peers.In(0, [] { return kx_GameData::Instance()->ScoreReward.ScorePerKill; });
    const int masterActor = peers.Harness().Client(0).LocalActor();
    // Twelve shots of 10 add up to 120 damage, sent one by one so that the victim can die partway;
    // shots after that must not bring a second kill.
    for (int shot = 0; shot < 12; ++shot) {
        peers.In(0, [&] {
            // The call addresses the victim's view and names the bot as the source, so it is the
            // victim's own peer that finds out about the death and reports the kill.
            peers.Harness().Client(0).Rpc(
                victimView, kSyncDamageRpc, net::RpcTarget::AllBuffered,
                {net::Value(std::int32_t{10}), net::Value(killer),
                 net::Value(static_cast<std::int32_t>(DamageCause::Bot)), net::Value(engine::Vec3::Zero()),
                 net::Value(false), net::Value(std::int32_t{1}), net::Value(std::int32_t{masterActor})});
        });
        peers.Step(2);
    }
    peers.Step(10);
    for (int peer = 0; peer < 3; ++peer) {
        const ZarnBotProperties* r = peers.Record(peer, killer);
        ASSERT_NE(r, nullptr) << peer;
        // The kill is counted once per peer although the damage call ran on all three.
        EXPECT_EQ(r->Kills, 1) << peer;
        EXPECT_EQ(r->Score, reward) << peer;
    }
    // The bot's team scores its point once, through the master that checked the victim's report.
    const auto team1Score = [&](int peer) {
        // The team score is read from the room as each peer sees it, so a point written twice
        // would show up as 2.
        return peers.In(peer, [] {
            return PlayerPropertyExtensions::GetTeamScore(kx_NetSession::CurrentRoom(), Team::Team1);
        });
    };
    for (int peer = 0; peer < 3; ++peer) EXPECT_EQ(team1Score(peer), 1) << peer;

    // The same death reported again, or by a peer whose character the bot did not kill, counts nothing.
    peers.In(1, [&] { peers.Bots(1)->SetBotKill(killer); });
    peers.In(2, [&] { peers.Bots(2)->SetBotKill(killer); });
    peers.Step(10);
    for (int peer = 0; peer < 3; ++peer) {
        EXPECT_EQ(peers.Record(peer, killer)->Kills, 1) << peer;
        EXPECT_EQ(team1Score(peer), 1) << peer;
    }
    EXPECT_TRUE(peers.Log(0).ContainsWarning(kBotKillNotFromVictimLog));
}

TEST(BotManagerPeers, ANewRoundWalksLivingBotsOnAndBringsTheDeadBack) {
    ManagedBotPeers peers(2);
    StartFilledMatch(peers);
    kx_AIMananger* master = peers.Bots(0);
    // Dead bots wait for the round's end in a mode that spawns them only then.
    peers.In(0, [&] {
        // Only peer 0's configuration is changed, as the master is the one that decides when bots
        // come back.
        for (GameModeSettings& mode : kx_GameData::Instance()->gameModes)
            if (mode.gameMode == GameMode::TDM) mode.onPlayerDie = OnPlayerDie::SpawnAfterRoundFinish;
    });
    RecordingBot* dead = static_cast<RecordingBot*>(master->ActiveBots()[0]);
    // Name and view are saved now, because the bot's object is replaced later and can't be asked
    // any more.
    const std::string deadName = dead->AIName();
    const int deadView = dead->NetView()->ViewID();
    peers.In(0, [&] {
        // The recording bot's health ignores damage, so the death is staged by hand: first the
        // flag, then the report to the manager.
        dead->isDeath = true;
        master->OnBotDeath(dead, nullptr);
        // The remaining bots are halted so that the new round has something to undo; with agents
        // already moving, the check below would prove nothing.
        for (kx_AIShooter* bot : master->ActiveBots()) bot->Agent()->SetIsStopped(true);
    });
    // Seven seconds at 60 frames a second pass, so a respawn on a timer would have happened by
    // now.
    peers.Step(60 * 7);
    ASSERT_EQ(master->BotsToRespawn().size(), 1u) << "no respawn during the round";
    ASSERT_EQ(master->ActiveBots().size(), 3u);

    // The unforced pass only sets living bots moving again, so respawns stays 0; the forced pass
    // then respawns each of them in place once, making it 1.
    for (const bool forced : {false, true}) {
        peers.In(0, [&] { static_cast<kx_AIManangerBase*>(master)->RespawnAllBots(forced); });
        peers.Step(10);
        for (kx_AIShooter* bot : master->ActiveBots()) {
            // The dead bot may already be back in the list as a new object, whose counters don't
            // follow those of the living ones.
            if (bot->AIName() == deadName) continue;
            EXPECT_FALSE(bot->Agent()->isStopped()) << bot->AIName() << (forced ? " forced" : "");
            EXPECT_EQ(static_cast<RecordingBot*>(bot)->respawns, forced ? 1 : 0) << bot->AIName();
        }
    }
    EXPECT_TRUE(master->BotsToRespawn().empty());
    EXPECT_EQ(master->ActiveBots().size(), 4u);
    RecordingBot* back = peers.BotObject(1, deadName);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back->NetView()->ViewID(), deadView) << "a new object under the old name";
    EXPECT_EQ(peers.Record(1, deadName)->ViewID, back->NetView()->ViewID());
    EXPECT_EQ(peers.BotObjects(1).size(), 4u);
}

TEST(BotManagerPeers, TheShippedBotsFillTheSeatsAndPassToTheNextMaster) {
    // The second argument keeps the game's own bot templates, so the bots are found through their
    // base class with AnyBots, not as recording bots.
    ManagedBotPeers peers(3, true);
    StartFilledMatch(peers, 3);
    for (int peer = 0; peer < 3; ++peer) {
        const std::vector<kx_AIShooter*> bots = peers.AnyBots(peer);
        ASSERT_EQ(bots.size(), 4u) << peer;
        for (kx_AIShooter* bot : bots) {
            const ZarnBotProperties* r = peers.Record(peer, bot->AIName());
            ASSERT_NE(r, nullptr) << bot->AIName() << " on peer " << peer;
            // Peers get the object and the record by separate routes, so view and team have to be
            // compared on each peer.
            EXPECT_EQ(r->ViewID, bot->NetView()->ViewID()) << bot->AIName();
            EXPECT_EQ(r->Team, bot->AITeam) << bot->AIName();
        }
    }
    const std::vector<std::string> before = Rows(peers.Bots(1)->BotsStatistics);
    peers.DropPeer(0);
    ASSERT_TRUE(peers.StepUntil([&] { return peers.Harness().Client(1).IsMasterClient(); }));
    peers.Step(30);
    // The rows include the view numbers, so equality also shows that the new master took over the
    // existing objects and didn't spawn replacements.
    EXPECT_EQ(Rows(peers.Bots(1)->BotsStatistics), before);
    EXPECT_EQ(peers.Bots(1)->ActiveBots().size(), 4u);
    EXPECT_EQ(peers.AnyBots(2).size(), 4u);
}

}  // namespace
}  // namespace zarn::test
