// The kill feed on the shipped match scene across peers: kills, team highlights and notices reach
// every peer through event 106; kills are shown only from the peer allowed to report them; texts
// arrive escaped; local notices stay local; join and leave notices.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/core/NetEventCodes.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_KillFeed.h"
#include "tests/game/match/MatchModePeers.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using net::Table;
using net::Value;
using Keys = KillFeedKeys;

Table TdmRoom() {
    return Table{{"rGm", Value("TDM")}};
}

// A complete kill entry as it travels in the event: type, gun and team are ints, the head shot is
// a bool. The decode test spoils one key of it at a time, so it has to be valid as it stands, or a
// case could be refused for another reason than the one it names.
Table KillTable(const std::string& killer, const std::string& killed) {
    return Table{{std::string(Keys::MessageType), Value(0)}, {std::string(Keys::Killer), Value(killer)},
                 {std::string(Keys::Killed), Value(killed)}, {std::string(Keys::GunId), Value(3)},
                 {std::string(Keys::Team), Value(2)},        {std::string(Keys::HeadShot), Value(false)}};
}

// Hands the raw table to the session instead of using the feed's send methods, so a peer can claim
// a killer of the test's choice. The step gives the event time to arrive before the caller looks
// at the feeds.
void Raise(MatchModePeers& peers, int from, const Table& table) {
    peers.In(from, [&] { kx_NetSession::Instance()->SendDataOverNetwork(NetEventCodes::KillFeed, table); });
    peers.Step();
}

TEST(KillFeedPeers, KillsHighlightsAndNoticesReachEveryPeerFromEvent106) {
    MatchModePeers peers(3, TdmRoom());
    ASSERT_TRUE(peers.Started());
    // Every peer announced itself when its kill feed started, and every peer showed all three.
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string> joined;
        for (const KillFeedEntry& e : peers[i].feed->entries) joined.push_back(e.Message);
        EXPECT_EQ(joined,
                  (std::vector<std::string>{"Player1 Joined in the match", "Player2 Joined in the match",
                                            "Player3 Joined in the match"}))
            << i;
    }
    // The icons are added on every peer because a kill names its icon by gun id, which each
    // receiver looks up in its own list. The order matters too: Knife becomes index 0 and Grenade
    // index 1 everywhere.
    peers.OnEvery([](int) {
        kx_KillFeedBase* feed = kx_KillFeedBase::Instance();
        feed->AddCustomIcon("Knife", nullptr);
        feed->AddCustomIcon("Grenade", nullptr);
    });
    peers.ClearFeeds();

    // Peer 1 plays Player2, the killer named here. Sent from another peer, the same kill would be
    // refused on arrival.
    peers.In(1, [] {
        FeedData kill;
        kill.LeftText = "Player2";
        kill.RightText = "Player3";
        kill.Team = Team::Team1;
        kill.AddData(Keys::GunId, Value(-1));
        kill.AddData(Keys::HeadShot, Value(true));
        kx_KillFeedBase::Instance()->SendKillMessageEvent(kill);
    });
    // Each message gets its own step before the next peer speaks. The checks below read entries by
    // position, and without the pauses nothing here would fix the order of messages from three
    // senders.
    peers.Step();
    peers.In(2, [] {
        kx_KillFeedBase::Instance()->SendTeamHighlightMessage("Player3", "Obtained at the Alpha flag",
                                                              Team::Team2);
    });
    peers.Step();
    peers.In(0, [] { kx_KillFeedBase::Instance()->SendMessageEvent("BOT Kilo has joined to Alpha", false); });
    peers.Step();

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& e = peers[i].feed->entries;
        ASSERT_EQ(e.size(), 3u);
        EXPECT_EQ(e[0].Type, KillFeedMessageType::WeaponKillEvent);
        EXPECT_EQ(e[0].Killer, "Player2");
        EXPECT_EQ(e[0].Killed, "Player3");
        EXPECT_EQ(e[0].GunId, -1);
        EXPECT_TRUE(e[0].HeadShot);
        EXPECT_EQ(e[0].Team, Team::Team1);
        // The lookup has to run inside peer i's world, where Instance() finds that peer's feed.
        // The ASSERT_NE leaves only the lambda, so the entries after the kill are still checked.
        peers.In(i, [&] {
            const CustomIcons* icon = kx_KillFeedBase::Instance()->GetCustomIconByGunId(e[0].GunId);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->Name, "Knife");  // -1 is custom icon 0
        });
        EXPECT_EQ(e[1].Type, KillFeedMessageType::TeamHighlightMessage);
        EXPECT_EQ(e[1].Killer, "Player3");
        EXPECT_EQ(e[1].Message, "Obtained at the Alpha flag");
        EXPECT_EQ(e[1].Team, Team::Team2);
        EXPECT_EQ(e[2].Type, KillFeedMessageType::Message);
        EXPECT_EQ(e[2].Message, "BOT Kilo has joined to Alpha");
    }
}

// The cases spell out one rule. A kill by a player in the room counts only from that player's own
// peer; even the master cannot report it. A kill by a bot counts from the master or from the
// victim's own peer. "BOT Kilo" is not added to the bot statistics here, so not being a player's
// name is what sets it apart.
TEST(KillFeedPeers, AKillIsShownOnlyFromThePeerAllowedToReportIt) {
    MatchModePeers peers(3, TdmRoom());
    ASSERT_TRUE(peers.Started());
    struct Case {
        const char* name;
        int from;
        std::string killer;
        std::string killed;
        bool shown;
    };
    // Peer 0 is the master; peer n plays "Player<n+1>".
    const std::vector<Case> cases = {
        {"the killer's own peer", 1, "Player2", "Player3", true},
        {"another peer naming a player as killer", 2, "Player2", "Player1", false},
        {"the master naming a player as killer", 0, "Player3", "Player2", false},
        {"the master reporting a bot's kill", 0, "BOT Kilo", "Player2", true},
        {"the victim's peer reporting a bot's kill", 2, "BOT Kilo", "Player3", true},
        {"a bystander reporting a bot's kill", 2, "BOT Kilo", "Player2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers.ClearFeeds();
        Raise(peers, c.from, KillTable(c.killer, c.killed));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(peers[i].feed->entries.size(), c.shown ? 1u : 0u) << i;
            // The check is made on the receiving side: a refused entry leaves its warning on all
            // three peers, the sender's included, and an accepted one leaves it on none.
            EXPECT_EQ(peers[i].log->ContainsWarning("Kill feed: an entry from actor"), !c.shown) << i;
            // Otherwise a warning from a refused case would still be in the log when the next
            // accepted case expects none.
            peers[i].log->Clear();
        }
    }
}

TEST(KillFeedPeers, NamesAndMessagesArriveEscaped) {
    MatchModePeers peers(2, TdmRoom());
    ASSERT_TRUE(peers.Started());
    peers.ClearFeeds();
    peers.In(1, [] {
        kx_KillFeedBase::Instance()->SendTeamHighlightMessage("<color=red>Player2</color>",
                                                              "<size=90>big</size>", Team::Team1);
    });
    peers.Step();
    // The sender is checked as well: peer 1 shows its own message too, and that copy must have
    // lost its tags just like the one peer 0 receives.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(peers[i].feed->entries.size(), 1u) << i;
        const KillFeedEntry& e = peers[i].feed->entries[0];
        EXPECT_EQ(e.Killer.find('<'), std::string::npos) << i;
        EXPECT_EQ(e.Message.find('<'), std::string::npos) << i;
        EXPECT_EQ(e.Killer, PlayerPropertyExtensions::EscapeRichText("<color=red>Player2</color>"));
    }
}

TEST(KillFeedPeers, ALocalNoticeStaysOnItsPeerAndLeaversAreNoticedLocally) {
    MatchModePeers peers(3, TdmRoom());
    ASSERT_TRUE(peers.Started());
    peers.ClearFeeds();
    peers.In(1, [] { kx_KillFeedBase::Instance()->SendMessageEvent("only here", true); });
    peers.Step();
    EXPECT_EQ(peers[0].feed->entries.size(), 0u);
    ASSERT_EQ(peers[1].feed->entries.size(), 1u);
    EXPECT_EQ(peers[1].feed->entries[0].Message, "only here");
    EXPECT_EQ(peers[2].feed->entries.size(), 0u);

    peers.ClearFeeds();
    peers.In(2, [] { kx_NetSession::LeaveRoom(); });
    peers.Step(20);
    for (int i = 0; i < 2; ++i) {
        // Exactly one entry, because each remaining peer writes the notice itself. If the two also
        // sent it to the room, both feeds would hold it twice.
        ASSERT_EQ(peers[i].feed->entries.size(), 1u) << i;
        EXPECT_EQ(peers[i].feed->entries[0].Message, "Player3 Left of match") << i;
    }
}

// What a modified client may put into event 106: each is dropped with one warning and shows nothing.
class KillFeedDecodeTest : public EngineTest {};

TEST_F(KillFeedDecodeTest, MalformedEntriesAreDroppedWithOneWarning) {
    auto* ui = world().CreateGameObject("FeedUI")->AddComponent<RecordingFeedUI>();
    auto* feed = world().CreateGameObject("Feed")->AddComponent<kx_KillFeed>();
    auto without = [](Table t, std::string_view key) {
        Table out;
        for (const auto& [k, v] : t) {
            if (k != key) out.Set(k, v);
        }
        return out;
    };
    auto with = [](Table t, std::string_view key, Value v) {
        t.Set(key, std::move(v));
        return t;
    };
    const Table kill = KillTable("BOT Kilo", "Player1");
    // A value needs the exact type as well as a fitting number: a byte 0 is refused where an int 0
    // means a kill, and an int 1 does not pass for a true head shot. One character over the text
    // limit is refused, while the check after the loop passes at the limit itself.
    const std::vector<std::pair<const char*, Table>> cases = {
        {"no type", without(kill, Keys::MessageType)},
        {"unknown type", with(kill, Keys::MessageType, Value(3))},
        {"negative type", with(kill, Keys::MessageType, Value(-1))},
        {"type as a byte", with(kill, Keys::MessageType, Value(std::uint8_t{0}))},
        {"kill without gun", without(kill, Keys::GunId)},
        {"gun as a text", with(kill, Keys::GunId, Value("3"))},
        {"headshot as an int", with(kill, Keys::HeadShot, Value(1))},
        {"team out of range", with(kill, Keys::Team, Value(4))},
        {"negative team", with(kill, Keys::Team, Value(-1))},
        {"killer as an int", with(kill, Keys::Killer, Value(7))},
        {"oversized victim", with(kill, Keys::Killed, Value(std::string(kKillFeedMaxTextLength + 1, 'x')))},
        {"highlight without message", Table{{"mt", Value(1)}, {"killer", Value("a")}, {"team", Value(1)}}},
        {"notice without message", Table{{"mt", Value(2)}}},
    };
    for (const auto& [name, table] : cases) {
        SCOPED_TRACE(name);
        // Each case starts with an empty log, so the count belongs to that entry. Exactly one
        // means a bad entry is neither dropped in silence nor reported several times.
        log().Clear();
        feed->OnMessageReceive(table, 1);
        EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(ui->entries.empty());
    }
    // The longest allowed text still passes.
    EXPECT_TRUE(kx_KillFeed::Decode(
        with(Table{{"mt", Value(2)}}, Keys::Message, Value(std::string(kKillFeedMaxTextLength, 'x')))));
}

TEST_F(KillFeedDecodeTest, CustomIconsKeepTheFirstNameAndMapNegativeGunIds) {
    auto* feed = world().CreateGameObject("Feed")->AddComponent<kx_KillFeed>();
    // A miss by name gives index -1. That is not the gun id -1, which stands for the first icon,
    // so the two numbers must not be mixed up.
    EXPECT_EQ(feed->GetCustomIconIndex("Knife"), -1);
    EXPECT_EQ(feed->GetCustomIconByIndex(0), nullptr);
    feed->AddCustomIcon("Knife", nullptr);
    feed->AddCustomIcon("Fall", nullptr);
    feed->AddCustomIcon("Knife", std::shared_ptr<engine::Sprite>());  // already there: unchanged
    // The repeated Knife must neither add an entry nor move one: gun ids encode positions, so a
    // shift would make an id show another icon.
    EXPECT_EQ(feed->customIcons.size(), 2u);
    EXPECT_EQ(feed->GetCustomIconIndex("Fall"), 1);
    EXPECT_EQ(feed->GetCustomIconByIndex(2), nullptr);

    struct Case {
        int gunId;
        const char* icon;  // null: none
    };
    // A negative id maps to index -1 - id: -1 gives 0 (Knife), -2 gives 1 (Fall), -3 gives 2, past
    // the end of two icons. Zero is no custom icon. INT_MIN is the edge case: negating it
    // overflows an int, while -1 - INT_MIN is INT_MAX and simply finds nothing.
    for (const Case& c :
         std::vector<Case>{{-1, "Knife"}, {-2, "Fall"}, {-3, nullptr}, {0, nullptr}, {INT_MIN, nullptr}}) {
        SCOPED_TRACE(c.gunId);
        const CustomIcons* icon = feed->GetCustomIconByGunId(c.gunId);
        EXPECT_EQ(icon ? icon->Name : std::string("none"),
                  c.icon ? std::string(c.icon) : std::string("none"));
    }

    EXPECT_EQ(feed->GetCustomIcon("Rocket"), nullptr);
    EXPECT_TRUE(log().ContainsWarning("Custom icon Rocket has not been register in the custom icons list"));

    // A kill without its gun or head shot entry is not sent.
    FeedData incomplete;
    incomplete.LeftText = "a";
    feed->SendKillMessageEvent(incomplete);
    EXPECT_TRUE(log().ContainsWarning("was not sent"));
}

}  // namespace
}  // namespace zarn::test
