// The game configuration: loading the content, look-ups, styles and templates, staff accounts and coins.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sodium.h>

#include "game/core/CoinPayout.h"
#include "game/core/VisualStyle.h"
#include "game/core/kx_GameData.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Zarn::Internal::Scriptables::TagsAndLayersSettings;
using Zarn::Internal::Scriptables::ZarnCoin;

namespace {

// The tests' own staff account: the shipped content holds none.
constexpr const char* kExampleStaffUser = "ZarnAdmin";
// Kept in plain text because the digest is made from it at run time and the login test enters it
// again.
constexpr const char* kExampleStaffPassword = "zarn-staff-test-7Qv";

// An admin account whose digest is made here, at the cheapest cost the hash allows.
GameTeamInfo ExampleStaffAccount() {
    GameTeamInfo staff;
    staff.UserName = kExampleStaffUser;
    staff.m_Role = GameTeamRole::Admin;
    staff.m_Color = Color(1, 0, 0, 1);
    // The size libsodium sets for an encoded hash includes the closing zero, so the buffer can be
    // assigned to a string directly.
    char digest[crypto_pwhash_STRBYTES];
    const std::string password = kExampleStaffPassword;
    // sodium_init returns 0 the first time, 1 when the library is already set up and -1 on
    // failure. Several tests call this, so both 0 and 1 have to count as success.
    EXPECT_EQ(sodium_init() >= 0, true);
    // Returns 0 on success. The salt is random and stored in the result, so the digest differs
    // from run to run and can be verified but not compared with a constant.
    EXPECT_EQ(crypto_pwhash_str(digest, password.c_str(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN),
              0);
    staff.PasswordDigest = digest;
    return staff;
}

// Gives each test an engine world and, through UseContent, the choice of replacing the shipped
// content with a text of its own.
class GameDataTest : public zarn::test::EngineTest {
protected:
    void TearDown() override {
        // The base class shuts the engine side down first; the scratch folder is deleted after
        // that.
        EngineTest::TearDown();
        std::error_code ec;
        // The error_code form keeps a failed deletion from throwing out of the tear-down. The path
        // is empty unless UseContent ran, and then there is nothing to delete.
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ec);
    }
    // Points the world's content at a folder holding only GameData.json with this text.
    void UseContent(const std::string& gameDataText) {
        // The process id and the test's name keep runs that go on at the same time out of each
        // other's folders.
        scratch_ = std::filesystem::temp_directory_path() /
                   ("zarn-gamedata-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(scratch_);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything loads it.
        std::ofstream(scratch_ / "GameData.json") << gameDataText;
        // Has to happen before the first use of Instance(), because the loaded configuration is
        // then kept.
        world().resources().SetContentDirectory(scratch_);
    }
    // The first call in a test sets off the load; later ones return the same object, so changes
    // made through the reference stay visible.
    kx_GameData& Data() {
        kx_GameData* d = kx_GameData::Instance();
        EXPECT_NE(d, nullptr);
        return *d;
    }

private:
    std::filesystem::path scratch_;
};

TEST_F(GameDataTest, TheShippedContentLoadsOnceWithTheSynchronousLoadLine) {
    EXPECT_FALSE(kx_GameData::isDataCached());
    kx_GameData* data = kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(kx_GameData::Instance(), data);
    EXPECT_TRUE(kx_GameData::isDataCached());
    // Instance() has been called twice by now, yet there is one line in the log, which proves that
    // the second call did not load again.
    ASSERT_EQ(log().Lines().size(), 1u);
    EXPECT_EQ(log().Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log().Lines()[0].text, kGameDataSyncLoadLog);

    // A set, because it matters that each kind listed below has at least one weapon, not how many
    // there are.
    std::set<GunType> types;
    for (const kx_GunInfo& gun : data->AllWeapons) types.insert(gun.Type);
    for (GunType t : {GunType::Machinegun, GunType::Pistol, GunType::Shotgun, GunType::Sniper, GunType::Knife,
                      GunType::Grenade}) {
        EXPECT_TRUE(types.count(t)) << EnumToString(t);
    }
    std::vector<GameMode> modes;
    for (const GameModeSettings& m : data->gameModes) modes.push_back(m.gameMode);
    // Compared as a vector, so the order of the modes in the content is checked as well as their
    // presence.
    EXPECT_EQ(modes, (std::vector<GameMode>{GameMode::TDM, GameMode::FFA, GameMode::CTF, GameMode::RH}));
    EXPECT_FALSE(data->AllScenes.empty());
    ASSERT_EQ(data->gameCoins.size(), 1u);
    EXPECT_FALSE(data->gameCoins[0]->CoinName.empty());
    EXPECT_FALSE(data->Horror_BotsTeam.empty());
    EXPECT_NE(data->Team1Name, data->Team2Name);
    ASSERT_NE(kx_GameData::TagsAndLayerSettings(), nullptr);
    EXPECT_EQ(kx_GameData::TagsAndLayerSettings()->LocalPlayerRootLayerIndex(), 8);
    for (const GameTeamInfo& staff : data->GameTeam)
        EXPECT_EQ(staff.PasswordDigest.rfind("$argon2id$", 0), 0u);
    // A password that stands anywhere in the sources would let anyone wear the role tag.
    EXPECT_TRUE(data->GameTeam.empty());
    EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(GameDataTest, BrokenFieldsWarnAndKeepTheirDefaults) {
    // Each broken field has a different kind of mistake: text for a flag, a fraction for a whole
    // number, an unknown enum name, a word for a colour, a number for a list and a list for an
    // object.
    UseContent(R"({
        "offlineMode": "yes", "CountDownTime": 2.5, "AmmoType": "Shells", "Team1Color": "blue",
        "AllWeapons": 3, "gameModes": [{"ModeName": "Solo", "maxPlayers": [1, "two"]}], "ScoreReward": [],
        "SpawnProtectedTime": 9, "PlayerRespawnTime": 3
    })");
    kx_GameData& d = Data();
    // A freshly built object supplies the expected defaults, so the test need not repeat their
    // values.
    const kx_GameData defaults;
    EXPECT_EQ(d.offlineMode, defaults.offlineMode);
    EXPECT_EQ(d.CountDownTime, defaults.CountDownTime);
    EXPECT_EQ(d.AmmoType, defaults.AmmoType);
    EXPECT_EQ(d.Team1Color, defaults.Team1Color);
    EXPECT_TRUE(d.AllWeapons.empty());
    ASSERT_EQ(d.gameModes.size(), 1u);
    EXPECT_EQ(d.gameModes[0].ModeName, "Solo");
    // One bad element spoils the whole list: [1, "two"] is dropped entirely instead of yielding a
    // list with just the 1. The rest of the mode entry, such as its name, is still read.
    EXPECT_EQ(d.gameModes[0].maxPlayers, GameModeSettings().maxPlayers);
    // The empty array is not an object, so the score rewards keep their built-in 50 for a kill.
    EXPECT_EQ(d.ScoreReward.ScorePerKill, 50);
    // The well-formed fields are read, an integer serving where a float is wanted.
    EXPECT_EQ(d.SpawnProtectedTime, 9);
    EXPECT_FLOAT_EQ(d.PlayerRespawnTime, 3.0f);
    // This field is absent from the text. Absence keeps the default silently, as the exact warning
    // count at the end confirms.
    EXPECT_EQ(d.MainMenuScene, "MainMenu");
    for (const char* field :
         {"'offlineMode'", "'CountDownTime'", "'AmmoType'", "'Team1Color'", "'AllWeapons'", "'maxPlayers'"}) {
        EXPECT_TRUE(log().ContainsWarning(field)) << field;
    }
    EXPECT_TRUE(log().ContainsWarning("ScoreRewards: the content is not an object"));
    // Six broken fields and the score object make seven, so the well-formed and the absent fields
    // add no warning.
    EXPECT_EQ(log().Count(LogLevel::Warning), 7);
}

TEST_F(GameDataTest, ContentThatIsNotJsonLeavesNoInstance) {
    UseContent("{ not json");
    EXPECT_EQ(kx_GameData::Instance(), nullptr);
    EXPECT_TRUE(log().ContainsWarning("not valid JSON"));
}

TEST_F(GameDataTest, AnAsynchronousLoadHoldsTheSynchronousPathUntilItEnds) {
    auto* loader = world().CreateGameObject("loading screen")->AddComponent<Behaviour>();
    // The coroutine runs up to its first wait inside this call, so the caching flag is already set
    // before a frame is stepped.
    loader->StartCoroutine(kx_GameData::AsyncLoadData());
    EXPECT_TRUE(kx_GameData::isCaching());
    EXPECT_EQ(kx_GameData::Instance(), nullptr);  // whatever is held while the load runs
    // The bound of five frames makes a load that hangs fail the next check instead of looping
    // forever.
    for (int i = 0; i < 5 && kx_GameData::isCaching(); ++i) Step();
    EXPECT_FALSE(kx_GameData::isCaching());
    EXPECT_TRUE(kx_GameData::isDataCached());
    EXPECT_NE(kx_GameData::Instance(), nullptr);
    // The synchronous line is missing from the log, so the instance came from the coroutine and
    // not from a second load by Instance().
    EXPECT_FALSE(log().Contains(kGameDataSyncLoadLog));
}

TEST_F(GameDataTest, AStoppedAsynchronousLoadDoesNotBlockTheSynchronousOne) {
    auto* loader = world().CreateGameObject("loading screen")->AddComponent<Behaviour>();
    loader->StartCoroutine(kx_GameData::AsyncLoadData());
    // Destroys the owner while its load is still under way. The caching flag must be released with
    // the abandoned coroutine; otherwise Instance() would go on returning null as it does during a
    // load.
    world().Destroy(loader->gameObject());
    Step();
    EXPECT_FALSE(kx_GameData::isCaching());
    EXPECT_NE(kx_GameData::Instance(), nullptr);
}

TEST_F(GameDataTest, WeaponLookUpsFallBackToTheFirstWeapon) {
    kx_GameData& d = Data();
    const int last = static_cast<int>(d.AllWeapons.size()) - 1;
    // At least two weapons are needed, or the last index would be 0 and the fallback could not be
    // told from a correct look-up.
    ASSERT_GT(last, 0);
    struct Case {
        int id;
        int expected;
    };
    // Indices from 0 to last give their own weapon. One below, one above and both ends of the int
    // range give weapon 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{last, last}, Case{-1, 0}, Case{last + 1, 0}, Case{INT_MIN, 0},
                   Case{INT_MAX, 0}}) {
        EXPECT_EQ(d.GetWeapon(c.id), &d.AllWeapons[c.expected]) << "id " << c.id;
    }
    EXPECT_EQ(d.GetWeaponID(d.AllWeapons[last].Name), last);
    // An unknown name gives -1, an id that GetWeapon answers with the first weapon, so callers
    // that care must test for it.
    EXPECT_EQ(d.GetWeaponID("No Such Gun"), -1);

    kx_GameData empty;
    // Without weapons there is no first one to fall back on, so this is the case in which the
    // look-up returns null.
    EXPECT_EQ(empty.GetWeapon(0), nullptr);
    EXPECT_TRUE(log().ContainsWarning("no weapons"));
}

TEST_F(GameDataTest, NameCheckFlagsStaffNamesAndRefusesMarkup) {
    kx_GameData& d = Data();
    d.GameTeam.push_back(ExampleStaffAccount());
    struct Case {
        const char* name;
        int expected;
    };
    // 0 accepts the name, 1 marks it as a staff name and 2 refuses it for its characters. The
    // lower-case variant gives 0, so staff names are compared with case, and a lone closing
    // bracket is accepted while an opening one is not.
    for (Case c : {Case{kExampleStaffUser, 1}, Case{"zarnadmin", 0}, Case{"Sam", 0}, Case{"[Admin] Sam", 2},
                   Case{"Sam{0}", 2}, Case{"Sam]", 0}, Case{"", 0}}) {
        EXPECT_EQ(d.CheckPlayerName(c.name), c.expected) << c.name;
    }

    GameTeamInfo staff;
    staff.UserName = "Mod";
    d.SetCurrentTeamUser(&staff);
    EXPECT_EQ(d.CheckPlayerName("Sam{"), 2);
    EXPECT_NE(d.CurrentTeamUser(), nullptr);  // only an accepted name forgets the staff account
    EXPECT_EQ(d.CheckPlayerName("Sam"), 0);
    EXPECT_EQ(d.CurrentTeamUser(), nullptr);
}

TEST_F(GameDataTest, RolePrefixShowsTheRoleAndItsColourAsHex) {
    kx_GameData d;
    // With no staff account set, the prefix is empty, so it can be put in front of a name without
    // a check.
    EXPECT_EQ(d.RolePrefix(), "");
    GameTeamInfo admin;
    admin.m_Role = GameTeamRole::Admin;
    admin.m_Color = Color(1, 0, 0, 1);
    d.SetCurrentTeamUser(&admin);
    EXPECT_EQ(d.RolePrefix(), "<color=#FF0000FF>[Admin]</color>");
    GameTeamInfo moderator;
    // No role is set here, and the expected tag shows that a new account is a moderator by
    // default. The alpha of 0.5 becomes 0.5 * 255 = 127.5, rounded to 128, which is 80 in hex.
    moderator.m_Color = Color(0, 1, 0, 0.5f);
    d.SetCurrentTeamUser(&moderator);
    EXPECT_EQ(d.RolePrefix(), "<color=#00FF0080>[Moderator]</color>");
}

TEST_F(GameDataTest, StaffLoginNeedsTheRightPassword) {
    kx_GameData& d = Data();
    d.GameTeam.push_back(ExampleStaffAccount());
    EXPECT_FALSE(d.StaffLogin(kExampleStaffUser, "wrong password"));
    EXPECT_FALSE(d.StaffLogin(kExampleStaffUser, ""));
    // The password is right but the name is unknown, so a match needs both to belong to the same
    // account.
    EXPECT_FALSE(d.StaffLogin("Nobody", kExampleStaffPassword));
    EXPECT_EQ(d.CurrentTeamUser(), nullptr);

    ASSERT_TRUE(d.StaffLogin(kExampleStaffUser, kExampleStaffPassword));
    ASSERT_NE(d.CurrentTeamUser(), nullptr);
    EXPECT_EQ(d.CurrentTeamUser()->UserName, kExampleStaffUser);
    // The successful login is what feeds the role tag: its role and colour now come from the
    // account that was added above.
    EXPECT_EQ(d.RolePrefix(), "<color=#FF0000FF>[Admin]</color>");

    EXPECT_FALSE(d.StaffLogin(kExampleStaffUser, "wrong password"));
    EXPECT_NE(d.CurrentTeamUser(), nullptr);  // a failed login leaves the account as it was

    // An account without a digest cannot be entered, not even with an empty password, which would
    // otherwise equal the empty field.
    GameTeamInfo noDigest;
    noDigest.UserName = "Legacy";
    d.GameTeam.push_back(noDigest);
    EXPECT_FALSE(d.StaffLogin("Legacy", ""));
}

// Each row: the selection, then the active pair of players and bots after applying it.
struct StyleRow {
    const char* name;
    VisualStyle::Style style;
    VisualStyle::MenuMode mode;
    const char* player1;
    const char* bot1;  // "horror": any of the horror bots
    const char* bot2;
};

// Each template gets a short code whose third character is the team number. The active pair can
// then be recognised at a glance, and the second player's code worked out from the first.
kx_GameData StyleTemplates() {
    kx_GameData d;
    d.Realistic_Player1 = "RP1";
    d.Realistic_Player2 = "RP2";
    d.Horror_Player1 = "HP1";
    d.Horror_Player2 = "HP2";
    d.Cubic_Player1 = "CP1";
    d.Cubic_Player2 = "CP2";
    d.Realistic_BotTeam1 = "RB1";
    d.Realistic_BotTeam2 = "RB2";
    d.Cubic_BotTeam1 = "CB1";
    d.Cubic_BotTeam2 = "CB2";
    d.Horror_BotsTeam = {"H1", "H2", "H3"};
    return d;
}

// Horror bots are drawn at random, so "horror" accepts each of the three list entries; other
// values must match exactly.
void ExpectTemplate(const std::string& actual, const std::string& expected) {
    if (expected == "horror") {
        EXPECT_TRUE(actual == "H1" || actual == "H2" || actual == "H3") << actual;
    } else {
        EXPECT_EQ(actual, expected);
    }
}

class GameDataStyles : public GameDataTest, public ::testing::WithParamInterface<StyleRow> {};

TEST_P(GameDataStyles, ApplyingTheStyleFillsTheActivePairs) {
    const StyleRow& row = GetParam();
    // Seeded before the draw, so a horror case picks the same bots in each run.
    world().random().SetSeed(99);
    // Style and mode are read when the style is applied, so both have to be chosen first.
    VisualStyle::SetSelectedStyle(row.style);
    VisualStyle::SetSelectedMenuMode(row.mode);
    kx_GameData d = StyleTemplates();
    d.ApplyVisualStyle();
    EXPECT_EQ(d.Player1, row.player1);
    // Replaces the one character at index 2, so "RP1" becomes "RP2" and the table needs no column
    // for the second player.
    EXPECT_EQ(d.Player2, std::string(row.player1).replace(2, 1, "2"));
    ExpectTemplate(d.BotTeam1, row.bot1);
    ExpectTemplate(d.BotTeam2, row.bot2);

    // Asking again may draw a different horror bot from the one stored by ApplyVisualStyle, so the
    // result is checked against the row and not against BotTeam1.
    ExpectTemplate(d.GetBotTemplate(kx_GameData::TemplateSlot::BotTeam1), row.bot1);
    ExpectTemplate(d.GetBotTemplate(kx_GameData::TemplateSlot::BotTeam2), row.bot2);
    // The player slots hold no bot. Asking for one gives the first realistic bot in all four rows,
    // whatever the style.
    EXPECT_EQ(d.GetBotTemplate(kx_GameData::TemplateSlot::Player1), "RB1");
    EXPECT_EQ(d.GetBotTemplate(kx_GameData::TemplateSlot::Player2), "RB1");
}

INSTANTIATE_TEST_SUITE_P(
    Styles, GameDataStyles,
    ::testing::Values(StyleRow{"Realistic", VisualStyle::Style::Realistic, VisualStyle::MenuMode::FreeForAll,
                               "RP1", "RB1", "RB2"},
                      StyleRow{"Cubic", VisualStyle::Style::Cubic, VisualStyle::MenuMode::HostageRescue,
                               "CP1", "CB1", "CB2"},
                      // Horror never spawns the horror players; its team 1 is realistic in a hostage rescue.
                      StyleRow{"HorrorFreeForAll", VisualStyle::Style::Horror,
                               VisualStyle::MenuMode::FreeForAll, "RP1", "horror", "horror"},
                      StyleRow{"HorrorHostageRescue", VisualStyle::Style::Horror,
                               VisualStyle::MenuMode::HostageRescue, "RP1", "RB1", "horror"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameDataTest, HorrorBotsFollowTheWorldsSeedAndSpreadOverTheList) {
    VisualStyle::SetSelectedStyle(VisualStyle::Style::Horror);
    kx_GameData d = StyleTemplates();
    // Reseeds and then draws thirty times, so one seed stands for one whole sequence of picks.
    auto draw = [&](std::uint64_t seed) {
        world().random().SetSeed(seed);
        std::vector<std::string> picks;
        for (int i = 0; i < 30; ++i) picks.push_back(d.GetBotTemplate(kx_GameData::TemplateSlot::BotTeam2));
        return picks;
    };
    const auto first = draw(5);
    EXPECT_EQ(draw(5), first);
    // Thirty draws over three entries must reach each of them, which would expose a range that
    // leaves out the first or the last.
    EXPECT_EQ(std::set<std::string>(first.begin(), first.end()), (std::set<std::string>{"H1", "H2", "H3"}));

    d.Horror_BotsTeam.clear();
    // An empty list cannot be drawn from: the answer is an empty name with a warning that tells
    // which list to fill.
    EXPECT_EQ(d.GetBotTemplate(kx_GameData::TemplateSlot::BotTeam2), "");
    EXPECT_TRUE(log().ContainsWarning("Horror_BotsTeam"));
}

TEST_F(GameDataTest, MapsOfferOnlyTheModesTheyAllow) {
    std::vector<GameModeSettings> modes(4);
    modes[0].gameMode = GameMode::TDM;
    modes[1].gameMode = GameMode::CTF;
    modes[2].gameMode = GameMode::FFA;
    modes[3].gameMode = GameMode::CTF;
    Zarn::Internal::Structures::MapInfo map;
    map.NoAllowedGameModes = {GameMode::CTF};
    // The result points into the vector passed in and keeps its order, so that vector must outlive
    // it. CTF stands at indices 1 and 3 and both are dropped, which leaves 0 and 2.
    EXPECT_EQ(map.GetAllowedGameModes(modes), (std::vector<const GameModeSettings*>{&modes[0], &modes[2]}));
    map.NoAllowedGameModes.clear();
    // The map lists what it forbids, so an empty list lets all four modes through.
    EXPECT_EQ(map.GetAllowedGameModes(modes).size(), 4u);
}

TEST_F(GameDataTest, LocalRootLayerIsTheLog2OfItsMask) {
    TagsAndLayersSettings s;
    struct Case {
        std::uint32_t mask;
        int layer;
    };
    // The highest set bit counts: 256 is 2 to the 8th, and 0b1100 is 12, whose log2 of about 3.58
    // is cut to 3. The top bit must give 31, so the mask has to be treated as unsigned, and an
    // empty mask has no layer and gives -1.
    for (Case c : {Case{1, 0}, Case{256, 8}, Case{0x80000000u, 31}, Case{0b1100, 3}, Case{0, -1}}) {
        s.LocalPlayerRootLayer = c.mask;
        EXPECT_EQ(s.LocalPlayerRootLayerIndex(), c.layer) << c.mask;
    }
}

TEST_F(GameDataTest, CoinsArePaidIntoTheConfiguredCoinThroughTheCoinStore) {
    kx_GameData& d = Data();
    // No store is connected yet, so the payment is dropped with a warning instead of failing.
    d.AddVirtualCoins(3, "Sam");
    EXPECT_TRUE(log().ContainsWarning("no coin store"));

    std::vector<std::string> paid;
    // The store is a callback. This one writes coin, amount and player into one string so that all
    // three can be compared together.
    CoinPayout::Get().Add = [&](ZarnCoin& coin, int amount, std::string_view player) {
        paid.push_back(coin.CoinName + "/" + std::to_string(amount) + "/" + std::string(player));
    };
    d.AddVirtualCoins(3, "Sam");
    EXPECT_EQ(paid, (std::vector<std::string>{d.gameCoins[0]->CoinName + "/3/Sam"}));
    // The shipped content has a single coin at index 0, so 1 is just past the end and -1 just
    // before it. Both must pay nothing, which leaves the one earlier payment.
    d.VirtualCoins.XPCoin = 1;  // no coin there
    d.AddVirtualCoins(3, "Sam");
    d.VirtualCoins.XPCoin = -1;
    d.AddVirtualCoins(3, "Sam");
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(GameDataTest, EachWorldLoadsItsOwnConfiguration) {
    kx_GameData& mine = Data();
    // Marks the first world's copy with a value that the content does not have.
    mine.CountDownTime = 99;
    World other(3);
    // From here on Instance() answers for the second world, while the reference to the first
    // world's data stays valid.
    World::Scope scope(other);
    ASSERT_NE(kx_GameData::Instance(), nullptr);
    EXPECT_NE(kx_GameData::Instance(), &mine);
    // The second world reads 7 from its own load; 99 would mean that the two share one object.
    EXPECT_EQ(kx_GameData::Instance()->CountDownTime, 7);
}

}  // namespace
