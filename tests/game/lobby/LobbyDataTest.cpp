// The lobby's pure pieces: region index mapping, room properties, coins and the offline room.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Engine.h"
#include "game/content/ZarnContent.h"
#include "game/core/EventHub.h"
#include "game/core/PropertyKeys.h"
#include "game/core/RoomSetup.h"
#include "game/core/VisualStyle.h"
#include "game/core/ZarnCoin.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_UpdateManager.h"
#include "game/lobby/kx_Lobby.h"
#include "game/lobby/kx_OfflineRoom.h"
#include "game/lobby/kx_ServerSettings.h"
#include "net/Net.h"
#include "tests/support/EngineFixture.h"

using net::ValueType;
using Zarn::Internal::Scriptables::ZarnCoin;
using zarn::test::EngineTest;

namespace {

TEST(LobbyRegions, DropDownIndexSkipsNone) {
    struct Case {
        int index;
        int code;
        const char* name;
    };
    // Codes run level with the indexes up to 3 and one ahead from index 4 on: 3 gives 3, 4 gives
    // 5, 12 gives 13. The values -1 and 13 lie just outside the list and must give code -1 and an
    // empty name.
    const Case cases[] = {{0, 0, "eu"},   {3, 3, "jp"}, {4, 5, "au"}, {5, 6, "usw"},
                          {12, 13, "za"}, {-1, -1, ""}, {13, -1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(kx_Lobby::RegionIndexToCode(c.index), c.code) << c.index;
        EXPECT_EQ(kx_Lobby::RegionIndexToName(c.index), c.name) << c.index;
        // Rows outside the list have no code to convert back, so the round trip is checked for
        // valid codes alone.
        if (c.code >= 0) {
            EXPECT_EQ(kx_Lobby::RegionCodeToIndex(static_cast<SeverRegionCode>(c.code)), c.index);
        }
    }
    EXPECT_EQ(kx_Lobby::RegionCodeToIndex(SeverRegionCode::none), -1);
}

TEST(RoomSetupProperties, ElevenKeysInOrderWithTheirTypesAndNoPassword) {
    RoomSetup s;
    s.roomName = "Arena";
    s.mapDisplayName = "Factory";
    s.sceneName = "Factory";
    s.password = "secret";
    s.gameMode = GameMode::CTF;
    s.gameGoal = 5;
    s.timeLimit = 600;
    s.maxPing = 200;
    s.maxPlayers = 8;
    s.friendlyFire = true;
    s.withBots = false;
    s.autoTeamSelection = true;
    s.roundStyle = RoundStyle::OneMacht;
    const net::Table t = s.ToRoomProperties();

    // The order counts as well as the types, because the loop below compares entry by entry at the
    // same position. A table with the right keys in another order fails.
    const std::vector<std::pair<std::string, ValueType>> expected = {
        {"rTr", ValueType::Int},   {"rGm", ValueType::String}, {"rLn", ValueType::String},
        {"rGpr", ValueType::Int},  {"rAt", ValueType::Bool},   {"rCsn", ValueType::String},
        {"rG", ValueType::Int},    {"rFf", ValueType::Bool},   {"rMp", ValueType::Int},
        {"rPsw", ValueType::Bool}, {"rWb", ValueType::Bool}};
    // The loop uses one index for both sequences, so a difference in size has to stop the test
    // here before it reads past the end of the shorter one.
    ASSERT_EQ(t.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.Entries()[i].first, expected[i].first) << i;
        EXPECT_EQ(t.Entries()[i].second.Type(), expected[i].second) << expected[i].first;
    }
    // The password must not leak under an unexpected key either, so the search covers the string
    // values of the whole table and not just rPsw, which carries a flag.
    for (const auto& [key, value] : t) {
        if (value.Type() == ValueType::String) {
            EXPECT_NE(value.Get<std::string>(), "secret") << key;
        }
    }
    EXPECT_EQ(t.Get<std::string>("rGm"), "CTF");
    EXPECT_TRUE(t.Get<bool>("rPsw"));

    // Read back as a joining peer sees it: everything but the password itself.
    net::Room room;
    room.name = "Arena";
    room.maxPlayers = 8;
    room.customProperties = t;
    const RoomSetup back(room);
    EXPECT_EQ(back.gameMode, GameMode::CTF);
    EXPECT_EQ(back.timeLimit, 600);
    EXPECT_EQ(back.gameGoal, 5);
    EXPECT_EQ(back.maxPing, 200);
    EXPECT_EQ(back.maxPlayers, 8);
    EXPECT_EQ(back.roundStyle, RoundStyle::OneMacht);
    // hasPassword is true although the password is empty below: the flag travels in the
    // properties, the text does not.
    EXPECT_TRUE(back.friendlyFire && back.autoTeamSelection && back.hasPassword);
    EXPECT_TRUE(back.password.empty());
    ASSERT_TRUE(back.room.has_value());
}

class CoinTest : public EngineTest {};

TEST_F(CoinTest, BalancesPersistPerPlayerInThePreferenceFile) {
    // The process id in the folder name keeps test runs side by side from sharing a file, and
    // removing a leftover file makes the first read below find no stored balance.
    const auto dir = std::filesystem::temp_directory_path() / ("zarn-coins-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "profile.db";
    std::filesystem::remove(file);

    ZarnCoin coin;
    coin.CoinName = "XP Coins";
    coin.InitialCoins = 100;
    // "Zarn.coin.XP Coins.alice" in Base64.
    EXPECT_EQ(coin.StorageKey("alice"), "WmFybi5jb2luLlhQIENvaW5zLmFsaWNl");

    world().SetPreferences(engine::Preferences::OpenFile(file));
    // Nothing is stored yet, so the balance falls back to InitialCoins. The chained Add calls then
    // work from that value: 100 + 10 - 30 = 80.
    EXPECT_EQ(coin.GetCoins("alice"), 100);
    coin.Add(10, "alice")->Add(-30, "alice");
    // carol starts from 100 like the others, so this first Add already goes beyond the range of
    // int, and the next one starts at the limit.
    coin.Add(std::numeric_limits<int>::max(), "carol");
    coin.Add(5, "carol");                                         // held at the top instead of wrapping round
    world().SetPreferences(engine::Preferences::OpenFile(file));  // as the next launch opens it
    // The preferences were opened anew just above, so these balances come from the file and not
    // from memory. bob has had no Add and still gets the initial 100.
    EXPECT_EQ(coin.GetCoins("alice"), 80);
    EXPECT_EQ(coin.GetCoins("bob"), 100);
    EXPECT_EQ(coin.GetCoins("carol"), std::numeric_limits<int>::max());

    // A renamed product no longer finds the balances.
    engine::Application::State().productName = "Other";
    EXPECT_EQ(coin.GetCoins("alice"), 100);
    // The product name is set back so that the change does not outlast the one check it was made
    // for.
    engine::Application::State().productName = "Zarn";

    // In-memory preferences take over before the folder is deleted, so the world is not left with
    // a store whose file has gone.
    world().SetPreferences(engine::Preferences::OpenMemory());
    std::filesystem::remove_all(dir);
}

TEST_F(CoinTest, PricesAndRewardPayout) {
    ZarnCoin coin;
    coin.CoinValue = 2.5f;
    // The price is the amount divided by CoinValue with the fraction dropped: 100 / 2.5 = 40, and
    // 99 / 2.5 = 39.6 gives 39, not 40.
    EXPECT_EQ(coin.GetPriceInCoins(100), 40);
    EXPECT_EQ(coin.GetPriceInCoins(99), 39);
    // Zero cannot serve as a divisor, so the price falls back to the amount itself, 7, and the log
    // records the bad value.
    coin.CoinValue = 0;
    EXPECT_EQ(coin.GetPriceInCoins(7), 7);
    EXPECT_TRUE(log().Contains("is not a positive number"));

    kx_GameData* data = kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->gameCoins.empty());
    // The payout is installed before AddVirtualCoins runs, so that the reward has a way to the
    // coin's balance.
    ZarnCoin::InstallPayout();
    int changed = 0;
    EventHub::CoinsChanged().Add([&](ZarnCoin*) { ++changed; });
    data->AddVirtualCoins(25, "dora");
    // XPCoin is an index into gameCoins, and CoinIndex must lead back from the coin's address to
    // the same index. dora had no balance before, so InitialCoins + 25 is expected, with one
    // CoinsChanged event for the one payout.
    ZarnCoin& xp = *data->gameCoins[static_cast<std::size_t>(data->VirtualCoins.XPCoin)];
    EXPECT_EQ(xp.GetCoins("dora"), xp.InitialCoins + 25);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(ZarnCoin::CoinIndex(&xp), data->VirtualCoins.XPCoin);
}

class OfflineRoomTest : public EngineTest {
protected:
    net::NetworkClient& Client() { return world().Service<net::NetworkClient>(); }
    void Load() {
        Zarn::Content::RegisterAll(world());
        // The scene is loaded before the update manager is created. The manager is not marked as a
        // survivor here, so a load after its creation would take it away with the old scene.
        world().scenes().LoadScene("Factory");
        world().CreateGameObject("Update Manager")->AddComponent<Zarn::Internal::kx_UpdateManager>();
    }
};

TEST_F(OfflineRoomTest, MakesTheLocalRoomWithTheFirstMap) {
    Load();
    // The menu mode has to be chosen before Create, because the room takes its game mode from it:
    // HostageRescue becomes GameMode::RH in the field and "RH" in the properties.
    VisualStyle::SetSelectedMenuMode(VisualStyle::MenuMode::HostageRescue);
    kx_OfflineRoom::Settings settings;
    settings.matchTime = 120;
    settings.bots = 3;
    kx_OfflineRoom* room = kx_OfflineRoom::Create(settings);
    Step(2);

    ASSERT_TRUE(Client().InRoom());
    EXPECT_TRUE(Client().OfflineMode());
    EXPECT_EQ(Client().CurrentRoom()->name, "Offline Room");
    EXPECT_EQ(Client().NickName(), "YOU");
    // The local player takes a place beside the bots: 3 bots + 1 = 4.
    EXPECT_EQ(Client().CurrentRoom()->maxPlayers, 4);
    EXPECT_EQ(room->gameMode, GameMode::RH);
    const net::Table& p = Client().CurrentRoom()->customProperties;
    // No map is named in the settings, so the first entry of AllScenes is used. Its RealSceneName
    // goes under rLn and its ShowName under rCsn, two keys that are easily mixed up.
    const auto& first = kx_GameData::Instance()->AllScenes.front();
    EXPECT_EQ(p.Get<std::string>("rLn"), first.RealSceneName);
    EXPECT_EQ(p.Get<std::string>("rCsn"), first.ShowName);
    EXPECT_EQ(p.Get<std::string>("rGm"), "RH");
    EXPECT_EQ(p.Get<std::int32_t>("rTr"), 120);
    EXPECT_EQ(p.Get<std::int32_t>("rMp"), 1000);
    EXPECT_FALSE(p.Get<bool>("rPsw"));
    EXPECT_TRUE(p.Get<bool>("rWb"));
    // These are the same keys in the same order as ToRoomProperties gives for a networked room, so
    // readers of the properties need no special case for offline play.
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"rTr", "rGm", "rLn", "rGpr", "rAt", "rCsn", "rG", "rFf",
                                                  "rMp", "rPsw", "rWb"}));
    EXPECT_TRUE(log().Contains("Offline Connected to Master"));
}

// The headless road: the room is made first and the map scene loaded into it; the room and the
// fields that the match reads (mode, player count, the offline switch) last the whole match.
TEST_F(OfflineRoomTest, AMadeRoomOutlivesTheLoadOfItsMapScene) {
    Zarn::Content::RegisterAll(world());
    engine::GameObject* dispatcher = world().CreateGameObject("Update Manager");
    dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
    // The scene load further down comes after this object is made, so it has to be marked or the
    // updates would stop with the old scene.
    world().MarkSurvivor(dispatcher);
    VisualStyle::SetSelectedMenuMode(VisualStyle::MenuMode::HostageRescue);
    kx_OfflineRoom::Settings settings;
    settings.bots = 2;
    kx_OfflineRoom::Create(settings);
    Step(1);
    ASSERT_TRUE(Client().InRoom());

    world().scenes().LoadScene("Factory");
    Step(30);
    // The room is looked up again instead of keeping the pointer from Create, so a room lost in
    // the load shows up as null and not as a dangling pointer.
    kx_OfflineRoom* room = kx_OfflineRoom::Instance();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->gameMode, GameMode::RH);
    EXPECT_EQ(room->maxPlayers, 3);
    EXPECT_TRUE(room->forceOffline);
    EXPECT_TRUE(room->isActiveAndEnabled());
    EXPECT_TRUE(Client().InRoom());
    EXPECT_EQ(world().scenes().ActiveSceneName(), "Factory");
}

TEST_F(OfflineRoomTest, StaysOutOfTheWayWhenOfflinePlayIsOffOrAMatchRuns) {
    Load();
    kx_OfflineRoom::Settings off;
    off.forceOffline = false;
    kx_OfflineRoom::Create(off);
    Step(2);
    EXPECT_FALSE(Client().OfflineMode());
    EXPECT_FALSE(Client().InRoom());

    // Already in a room: a second offline room leaves it alone and creates nothing.
    kx_OfflineRoom::Create({});
    Step(1);
    ASSERT_TRUE(Client().InRoom());
    // The nickname and the map asked for next both differ from what the first offline room set up.
    // If the second one interfered, the name would go back to "YOU" or rLn would read "School".
    Client().SetNickName("Someone");
    kx_OfflineRoom::Settings again;
    again.mapSceneName = "School";
    kx_OfflineRoom::Create(again);
    Step(1);
    EXPECT_EQ(Client().CurrentRoom()->customProperties.Get<std::string>("rLn"), "Factory");
    EXPECT_EQ(Client().NickName(), "Someone");
}

TEST(ServerSettingsAddress, ParsesHostAndPortOnly) {
    // There is no engine fixture in this test, so it makes a world of its own and keeps it current
    // through the scope until the body ends.
    engine::World world;
    engine::World::Scope scope(world);
    EXPECT_EQ(kx_ServerSettings::ParseAddress("127.0.0.1:27500"), (ServerAddress{"127.0.0.1", 27500}));
    // Each text breaks one rule: no port, no host, an empty port, port 0, a port one above the
    // 16-bit limit of 65535, and digits followed by a letter.
    for (const char* bad : {"127.0.0.1", ":1", "host:", "host:0", "host:65536", "host:12x"}) {
        EXPECT_FALSE(kx_ServerSettings::ParseAddress(bad).has_value()) << bad;
    }
    // The content lists two regions; the program's server replaces every one.
    kx_ServerSettings* s = kx_ServerSettings::Instance();
    ASSERT_GE(s->Regions.size(), 2u);
    EXPECT_TRUE(s->UsesNameServer());
    kx_ServerSettings::SetServerAddress({"10.0.0.1", 9});
    EXPECT_FALSE(s->UsesNameServer());
    // The region name no longer selects anything once a server address is set: "eu" gives the
    // address that was just passed in.
    EXPECT_EQ(s->AddressFor("eu"), (ServerAddress{"10.0.0.1", 9}));
}

}  // namespace
