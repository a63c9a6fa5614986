// Property helpers: counters, team readers, team scores, display names with role tags, modes and class.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/Text.h"
#include "game/core/GameModeSettings.h"
#include "game/core/GameTeamInfo.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_NetHelper.h"
#include "tests/game/core/OfflineRoomFixture.h"

using P = PlayerPropertyExtensions;
using net::Table;
using net::Value;

namespace {

// Writes player and room properties in an offline room and reads them back through the static
// helpers, comparing the typed answers with the raw stored values. Offline writes apply at once,
// so a test can write and read in consecutive lines without stepping the world. Probe gives access
// to the behaviour-side readers, so that one stored team value can be put to both. The later tests
// follow text that ends up in a label, values taken from the shared game configuration, a
// preference, and a delayed call tied to a behaviour.
class Probe : public kx_NetHelper {};

class PropertiesTest : public zarn::test::OfflineRoomTest {
protected:
    // Goes straight to the client and past the helpers, so a test can store what they would not
    // write themselves, such as a number under the team key.
    void SetLocal(std::string_view key, Value v) {
        Table t;
        t.Set(key, std::move(v));
        Client().SetLocalPlayerProperties(t);
    }
};

TEST_F(PropertiesTest, CountersAddToWhatIsStoredAndScoreNeverGoesBelowZero) {
    EnterRoom();
    // A counter that was never stored reads as 0, and so does the score of a null player.
    EXPECT_EQ(P::GetKills(Local()), 0);
    EXPECT_EQ(P::GetScore(nullptr), 0);
    P::AddKills(Local(), 2);
    P::AddKills(Local(), 1);
    P::AddDeaths(Local(), 4);
    EXPECT_EQ(P::GetKills(Local()), 3);
    EXPECT_EQ(P::GetDeaths(Local()), 4);

    // 40 - 100 would be -60, but 0 is stored and the key stays present. The next two calls show
    // that no debt is carried over: 0 + 15 - 5 = 10, where a stored -60 would have ended at -50.
    SetLocal(PlayerPropertyKeys::Score, Value(40));
    P::AddScore(Local(), -100);
    EXPECT_EQ(P::GetScore(Local()), 0);
    EXPECT_TRUE(Local()->customProperties.Has(PlayerPropertyKeys::Score));
    P::AddScore(Local(), 15);
    P::AddScore(Local(), -5);
    EXPECT_EQ(P::GetScore(Local()), 10);
}

// The two team readers differ on purpose: the property helper answers None for what it does not know,
// the behaviour helper All.
TEST_F(PropertiesTest, TeamReadersForEveryStoredValue) {
    EnterRoom();
    Probe* probe = world().CreateGameObject("Probe")->AddComponent<Probe>();
    struct Case {
        std::optional<Value> stored;  // none: the key is absent
        Team playerTeam;
        Team teamEnum;
    };
    // The stored text has to match exactly and has to be text: lower-case "team1" and the number 1
    // count as unknown, just like a missing key.
    const Case cases[] = {
        {std::nullopt, Team::None, Team::All},      {Value("None"), Team::None, Team::All},
        {Value("Team1"), Team::Team1, Team::Team1}, {Value("Team2"), Team::Team2, Team::Team2},
        {Value("All"), Team::All, Team::All},       {Value("team1"), Team::None, Team::All},
        {Value(1), Team::None, Team::All},
    };
    for (const Case& c : cases) {
        SetLocal(PlayerPropertyKeys::Team, c.stored ? *c.stored : Value());  // null deletes the key
        const std::string label = c.stored ? c.stored->ToString() : "absent";
        EXPECT_EQ(P::GetPlayerTeam(Local()), c.playerTeam) << label;
        EXPECT_EQ(probe->GetTeamEnum(Local()), c.teamEnum) << label;
    }
    EXPECT_EQ(P::GetPlayerTeam(nullptr), Team::None);
    EXPECT_EQ(probe->GetTeamEnum(nullptr), Team::All);

    // The enum is stored under its name as text, the form in which the behaviour's own team and
    // its lookup by string read it.
    P::SetTeam(Local(), Team::Team2);
    EXPECT_EQ(Local()->customProperties.Get<std::string>(PlayerPropertyKeys::Team), "Team2");
    EXPECT_EQ(probe->myTeam(), "Team2");
    EXPECT_EQ(P::GetPlayersInTeam(Team::Team2), (std::vector<const net::Player*>{Local()}));
    EXPECT_TRUE(P::GetPlayersInTeam(Team::Team1).empty());
    EXPECT_EQ(probe->GetPlayersInTeam("Team2").size(), 1u);
    EXPECT_TRUE(probe->GetPlayersInTeam("Team1").empty());
}

TEST_F(PropertiesTest, OnlyTheTwoTeamsHaveAScore) {
    EnterRoom(Table{{"rTs1", Value(3)}, {"rTs2", Value(5)}});
    P::AddTeamScore(Room(), Team::Team1, 2);
    EXPECT_EQ(P::GetTeamScore(Room(), Team::Team1), 5);
    // These two have no score of their own: adding does nothing and reading gives 0. The raw reads
    // after the loop make sure that the points did not land on a real team: 3 + 2 = 5 for the
    // first, and still 5 for the second.
    for (Team other : {Team::All, Team::None}) {
        P::AddTeamScore(Room(), other, 1);
        EXPECT_EQ(P::GetTeamScore(Room(), other), 0);
    }
    EXPECT_EQ(Room()->customProperties.Get<std::int32_t>("rTs1"), 5);
    EXPECT_EQ(Room()->customProperties.Get<std::int32_t>("rTs2"), 5);
    // A negative amount subtracts: 5 - 1 = 4.
    P::AddTeamScore(Room(), Team::Team2, -1);
    EXPECT_EQ(P::GetTeamScore(Room(), Team::Team2), 4);
    // Without a room the write is ignored and the read gives 0.
    P::AddTeamScore(nullptr, Team::Team1, 1);
    EXPECT_EQ(P::GetTeamScore(nullptr, Team::Team1), 0);
}

// An accepted tag goes into the name label as live markup, so the whole string has to fit: eight
// hex digits in either case, a known role in brackets and the exact closing tag, with nothing
// around them.
TEST(RoleTag, OnlyTheExactShapeOfTheRolePrefixPasses) {
    struct Case {
        const char* tag;
        bool ok;
    };
    const Case cases[] = {
        {"<color=#FF0000FF>[Admin]</color>", true},
        {"<color=#00ff7f80>[Moderator]</color>", true},
        {"", false},
        {"<color=#FF0000FF>[Owner]</color>", false},           // unknown role
        {"<color=#FF0000>[Admin]</color>", false},             // six digits
        {"<color=#FF0000GG>[Admin]</color>", false},           // not hex
        {"<color=red>[Admin]</color>", false},                 // a colour name
        {"<color=#FF0000FF>[Admin]</color> <b>x</b>", false},  // anything after
        {"<size=99><color=#FF0000FF>[Admin]</color>", false},  // anything before
        {"<color=#FF0000FF>[Admin]</color", false},
        {"<color=#FF0000FF>[Admin]</size>", false},
    };
    for (const Case& c : cases) EXPECT_EQ(P::IsRoleTag(c.tag), c.ok) << c.tag;
}

// RolePrefix builds the tag and IsRoleTag judges it, in separate places. If the two formats drift
// apart, a real staff member loses the role in every label, so a change to one needs the other.
TEST_F(PropertiesTest, TheConfigurationsOwnRoleTagPasses) {
    kx_GameData* data = kx_GameData::Instance();
    ASSERT_NE(data, nullptr);
    GameTeamInfo admin;
    admin.UserName = "Staff";
    admin.m_Role = GameTeamRole::Admin;
    // Fractional channels make the prefix go through a real conversion to hex digits.
    admin.m_Color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    data->SetCurrentTeamUser(&admin);
    EXPECT_TRUE(P::IsRoleTag(data->RolePrefix())) << data->RolePrefix();
}

TEST_F(PropertiesTest, DisplayNamesEscapeTheNicknameAndDropAForgedRole) {
    EnterRoom({}, "<color=red>Bob</color>");
    // The angle brackets become single guillemets, which look similar but do not open a tag, so
    // the nickname's own colour markup is shown as text.
    const std::string escaped = "\u2039color=red\u203ABob\u2039/color\u203A";
    EXPECT_EQ(P::EscapeRichText("a<b>c"), "a\u2039b\u203Ac");
    EXPECT_EQ(P::GetNickName(Local()), escaped);

    struct Case {
        std::optional<std::string> role;
        std::string shown;
    };
    const std::string admin = "<color=#FF0000FF>[Admin]</color>";
    // A valid tag is set in bold and followed by a space and the name; a tag that fails the check
    // is dropped entirely, not escaped. In the last row the valid tag is followed by an open size
    // tag, which would otherwise restyle the nickname after it.
    const Case cases[] = {
        {std::nullopt, escaped},
        {"", escaped},
        {admin, "<b>" + admin + "</b> " + escaped},
        {"<size=60>[Owner]</size>", escaped},
        {admin + "<size=90>", escaped},
    };
    // What a player reads once the UI has laid the rich text out.
    auto* label = world().CreateGameObject("Label")->AddComponent<engine::ui::Text>();
    for (const Case& c : cases) {
        SetLocal(PlayerPropertyKeys::UserRole, c.role ? Value(*c.role) : Value());
        EXPECT_EQ(P::GetNickNameWithRole(Local()), c.shown) << (c.role ? *c.role : "absent");
        label->SetText(P::GetNickNameWithRole(Local()));
        const std::string read = label->displayedText();
        // Only the tail is compared, because a role may stand in front of the name.
        EXPECT_EQ(read.substr(read.size() - escaped.size()), escaped) << "the whole nickname is read";
    }
    EXPECT_EQ(P::GetNickNameWithRole(nullptr), "");
}

TEST_F(PropertiesTest, ConfigurationLookUps) {
    ASSERT_NE(kx_GameData::Instance(), nullptr);
    const kx_GameData& data = *kx_GameData::Instance();
    // Expected names and colours are read from the configuration itself, so editing them there
    // does not break the test; "Solo" and white are the fixed answers for values that are not a
    // team.
    EXPECT_EQ(P::GetTeamName(Team::Team1), data.Team1Name);
    EXPECT_EQ(P::GetTeamName(Team::Team2), data.Team2Name);
    EXPECT_EQ(P::GetTeamName(Team::All), "Solo");
    EXPECT_EQ(P::GetTeamColor(Team::Team2), data.Team2Color);
    // The second argument replaces the alpha and leaves the colour as it is.
    EXPECT_EQ(P::GetTeamColor(Team::Team1, 0.5f).a, 0.5f);
    EXPECT_EQ(P::GetTeamColor(Team::None), engine::Color::White());
    EXPECT_EQ(P::GetTeamColor(Team::None, 0.25f), engine::Color(1, 1, 1, 0.25f));

    const GameModeSettings* ctf = P::GetGameModeSettings(GameMode::CTF);
    ASSERT_NE(ctf, nullptr);
    EXPECT_EQ(P::GetGameModeName(GameMode::CTF), ctf->ModeName);
    // A mode without a settings entry gives null, so callers have to check; its name falls back to
    // a text containing the enum name.
    EXPECT_EQ(P::GetGameModeSettings(GameMode::KC), nullptr);
    EXPECT_EQ(P::GetGameModeName(GameMode::KC), "Not define: KC");

    net::RoomInfo listed;
    listed.customProperties = Table{{"rGm", Value("RH")}};
    EXPECT_EQ(P::GetGameModeOfRoom(listed), GameMode::RH);
    // A null room reads as free for all.
    EXPECT_EQ(P::GetGameModeOfRoom(nullptr), GameMode::FFA);
}

TEST_F(PropertiesTest, TheRoomSetupIsReadBackFromTheRoomsProperties) {
    RoomSetup written;
    written.roomName = "Duel";
    written.mapDisplayName = "Factory";
    written.sceneName = "Factory";
    written.gameMode = GameMode::CTF;
    written.gameGoal = 5;
    written.timeLimit = 300;
    written.maxPing = 200;
    written.withBots = true;
    written.autoTeamSelection = true;
    written.roundStyle = RoundStyle::RoundsOneMatch;
    EnterRoom(written.ToRoomProperties());
    const RoomSetup read = P::GetRoomSetup(Room());
    // The name is not carried in the properties: "Duel" is lost, and the answer comes from the
    // room that EnterRoom created.
    EXPECT_EQ(read.roomName, "Offline Room");
    EXPECT_EQ(read.sceneName, "Factory");
    EXPECT_EQ(read.mapDisplayName, "Factory");
    EXPECT_EQ(read.gameMode, GameMode::CTF);
    EXPECT_EQ(read.gameGoal, 5);
    EXPECT_EQ(read.timeLimit, 300);
    EXPECT_EQ(read.maxPing, 200);
    EXPECT_TRUE(read.withBots);
    EXPECT_TRUE(read.autoTeamSelection);
    EXPECT_EQ(read.roundStyle, RoundStyle::RoundsOneMatch);
    // The setup that was written held no room; reading fills in the one it was read from.
    EXPECT_TRUE(read.room.has_value());

    const RoomSetup none = P::GetRoomSetup(nullptr);
    EXPECT_TRUE(none.sceneName.empty());
    EXPECT_FALSE(none.room.has_value());
}

TEST_F(PropertiesTest, PlayerClassIsStoredUnderTheProductKey) {
    // Nothing is stored yet, so this is the default.
    EXPECT_EQ(P::GetPlayerClass(), PlayerClass::Assault);
    P::SetPlayerClass(PlayerClass::Support);
    // The class is saved as its enum number, 2 for Support, so reordering the enum would change
    // what existing preferences mean.
    EXPECT_EQ(world().prefs().GetInt(engine::Application::productName() + ".playerclass"), 2);
    EXPECT_EQ(P::GetPlayerClass(), PlayerClass::Support);
    // 42 is no class; a number out of range falls back to the default instead of being cast.
    world().prefs().SetInt(engine::Application::productName() + ".playerclass", 42);
    EXPECT_EQ(P::GetPlayerClass(), PlayerClass::Assault);
}

class Host : public engine::Behaviour {};

TEST_F(PropertiesTest, InvokeAfterWaitsAndIsDroppedWithItsBehaviour) {
    Host* host = world().CreateGameObject("Host")->AddComponent<Host>();
    Host* gone = world().CreateGameObject("Gone")->AddComponent<Host>();
    int calls = 0;
    P::InvokeAfter(host, 1.0f, [&] { ++calls; });
    // Adding 100 makes a call that should have been dropped stand out: the total would be 101
    // instead of 1.
    P::InvokeAfter(gone, 1.0f, [&] { calls += 100; });
    // A null action comes due within the steps below and must pass without effect.
    P::InvokeAfter(host, 0.5f, nullptr);
    Step(30);
    EXPECT_EQ(calls, 0);
    // Disabling the component while the call is pending is enough to drop it; the object itself
    // still exists.
    gone->SetEnabled(false);
    Step(40);
    EXPECT_EQ(calls, 1);
}

}  // namespace
