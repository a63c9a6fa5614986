// Shared utilities: text helpers, clamps and angles, preference keys and the per-world context.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/Engine.h"
#include "game/core/GameContext.h"
#include "game/core/MathUtility.h"
#include "game/core/PrefsKeys.h"
#include "game/core/TextUtility.h"
#include "game/core/ZarnCoin.h"
#include "game/core/kx_GameData.h"
#include "net/NetworkClient.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using engine::Quat;
using engine::Vec3;
using Zarn::Internal::Scriptables::ZarnCoin;

// Adds nothing to EngineTest. The helpers under test are static and act on whichever world is
// current, so a test prepares them through world(): it seeds the generator, sets the application
// names or registers an asset first, and then calls the helper without passing anything on.
class SharedUtilityTest : public EngineTest {};

// A range with min above max wraps round, as angles do: 300 to 60 covers 300 and up as well as 60
// and down, and the gap is what lies between 60 and 300. There 200 is 100 from min and 140 from
// max, so it becomes 300, while 100 is only 40 from max and becomes 60.
TEST_F(SharedUtilityTest, ClampToRangeClampsPlainRangesAndSendsWrappedGapsToTheNearerBound) {
    struct Case {
        float value, min, max, expected;
    };
    const Case cases[] = {
        {5, 0, 10, 5},       {-1, 0, 10, 0},     {11, 0, 10, 10},  // plain clamp
        {200, 300, 60, 300}, {100, 300, 60, 60},                   // in the gap: the nearer bound
        {180, 300, 60, 60},                                        // a tie goes to max
        {350, 300, 60, 350}, {30, 300, 60, 30},  {300, 300, 60, 300}, {60, 300, 60, 60},  // inside
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(MathUtility::ClampToRange(c.value, c.min, c.max), c.expected)
            << c.value << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST_F(SharedUtilityTest, AngleAndProjectionHelpers) {
    // One turn is added to an angle below -360: -370 becomes -10, which already lies inside the
    // limits.
    EXPECT_FLOAT_EQ(MathUtility::ClampAngle(-370, -90, 90), -10);
    EXPECT_FLOAT_EQ(MathUtility::ClampAngle(370, -90, 90), 10);
    // Subtracting 360 once leaves 440, which the wide limits let through. Full wrapping would give
    // 80, so this row tells the two apart.
    EXPECT_FLOAT_EQ(MathUtility::ClampAngle(800, 0, 720), 440);  // brought back once only
    EXPECT_FLOAT_EQ(MathUtility::ClampAngle(120, -90, 90), 90);

    // The point is projected on the line from the first to the second argument: (3*2 + 1*0) /
    // (2*2) = 1.5. The sideways offset of 1 in y has no influence, and a point past the end gives
    // more than 1.
    EXPECT_FLOAT_EQ(MathUtility::InverseLerp(Vec3(0, 0, 0), Vec3(2, 0, 0), Vec3(3, 1, 0)),
                    1.5f);  // unclamped
    // With both ends equal the line has no length and the projection would divide by zero; the
    // expected answer is 0.
    EXPECT_FLOAT_EQ(MathUtility::InverseLerp(Vec3(1, 1, 1), Vec3(1, 1, 1), Vec3(4, 0, 0)), 0.0f);
    EXPECT_FLOAT_EQ(MathUtility::Distance(Vec3(1, 2, 3), Vec3(4, 6, 3)), 5.0f);

    // An 80 degree pitch clamped to 60; the w = 1 form normalises back to the clamped rotation.
    Quat clamped = MathUtility::ClampRotationAroundAxis(Quat::AngleAxis(80, Vec3::Right()), -60, 60,
                                                        MathUtility::Axis::X);
    // In this form the components are divided by w, so x holds the tangent of half the angle,
    // about 0.577 for 60 degrees. The result is not of unit length, and it must be normalised
    // before it can be compared with AngleAxis.
    EXPECT_FLOAT_EQ(clamped.w, 1.0f);
    Quat expected = Quat::AngleAxis(60, Vec3::Right());
    Quat normal = clamped.Normalized();
    EXPECT_NEAR(normal.x, expected.x, 1e-5f);
    EXPECT_NEAR(normal.w, expected.w, 1e-5f);
    // Any axis other than X clamps the yaw.
    Quat yaw =
        MathUtility::ClampRotationAroundAxis(Quat::AngleAxis(-50, Vec3::Up()), -30, 30, MathUtility::Axis::Z);
    // For a turn about the up axis y is the sine of half the angle, so -50 held to -30 gives
    // sin(-15), about -0.259.
    EXPECT_NEAR(yaw.Normalized().y, Quat::AngleAxis(-30, Vec3::Up()).y, 1e-5f);
}

// Minutes and seconds are rounded separately and nothing carries over: 59.5 seconds becomes 60 and
// stays in its field as "00:60". Two digits are a minimum, so 125 minutes prints in full, and a
// minus sign comes on top of them. -0.2 rounds to zero and must print without a sign.
TEST_F(SharedUtilityTest, FormatTimeGivesTwoDigitFieldsOfRoundedNumbers) {
    struct Case {
        float minutes, seconds;
        const char* expected;
    };
    const Case cases[] = {
        {3, 7, "03:07"},     {0, 0, "00:00"},    {12, 45, "12:45"}, {1.6f, 9.4f, "02:09"},
        {0, 59.5f, "00:60"}, {125, 5, "125:05"}, {-3, 7, "-03:07"}, {-0.2f, 0, "00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextUtility::FormatTime(c.minutes, c.seconds), c.expected);
}

// A space goes before each capital after the first character, and the first letter is raised. Runs
// of capitals are therefore taken apart, as in "Show F P S", and a leading capital such as the one
// in "Vsync" gets no space before it.
TEST_F(SharedUtilityTest, SplitWordsCapitalisesAndSeparatesWords) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"fullScreenWindow", "Full Screen Window"},
        {"", ""},
        {"a", "A"},
        {"Vsync", "Vsync"},
        {"showFPS", "Show F P S"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextUtility::SplitWords(c.text), c.expected) << c.text;
}

TEST_F(SharedUtilityTest, RandomStringDrawsItsLengthFromTheGamesAlphabetWithTheWorldsGenerator) {
    // The exact text matters, repeats included: 'o', 'u' and 'w' occur twice among the small
    // letters, so the 62 positions hold 59 different characters. Tidying the string would change
    // what a given seed produces.
    EXPECT_EQ(TextUtility::kRandomStringAlphabet,
              "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghlmnopqrustowuvwxyz");
    // Zero and negative lengths both give an empty string.
    EXPECT_EQ(TextUtility::RandomString(0), "");
    EXPECT_EQ(TextUtility::RandomString(-3), "");

    // The length makes the set comparison below dependable: with even draws over 62 positions each
    // one comes up about 64 times, so a character left out by chance is practically impossible.
    const std::string text = TextUtility::RandomString(4000);
    ASSERT_EQ(text.size(), 4000u);
    const std::set<char> alphabet(TextUtility::kRandomStringAlphabet.begin(),
                                  TextUtility::kRandomStringAlphabet.end());
    const std::set<char> drawn(text.begin(), text.end());
    EXPECT_EQ(drawn, alphabet);  // every character comes up, and nothing else (no 'i', 'j' or 'k')

    // Same seed, same names: the draws come from the world's generator.
    world().random().SetSeed(42);
    const std::string first = TextUtility::RandomString(16);
    // The first call has moved the generator on, so without this second seeding the two strings
    // would differ.
    world().random().SetSeed(42);
    EXPECT_EQ(TextUtility::RandomString(16), first);
}

TEST_F(SharedUtilityTest, PreferenceKeysJoinCompanyProductUserAndKeyAndBooleansAreOneOrZero) {
    world().application().companyName = "Acme";
    world().application().productName = "Zarn";
    EXPECT_EQ(PrefsKeys::ProductKey("Kick"), "Acme.Zarn.Kick");
    // The user comes before the key in the result, although the arguments are passed the other way
    // round.
    EXPECT_EQ(PrefsKeys::UserKey("score", "Ana"), "Acme.Zarn.Ana.score");

    PrefsKeys::SetBool("flag", true);
    // SetBool uses the key exactly as given, without the company and product prefix. The fallback
    // of -1 separates a stored 0 from a key that was not written.
    EXPECT_EQ(world().prefs().GetInt("flag", -1), 1);
    PrefsKeys::SetBool("flag", false);
    EXPECT_EQ(world().prefs().GetInt("flag", -1), 0);
    // The fallback serves only for an absent key; a stored 0 wins over a fallback of true.
    EXPECT_FALSE(PrefsKeys::GetBool("flag", true));
    EXPECT_TRUE(PrefsKeys::GetBool("missing", true));
    EXPECT_FALSE(PrefsKeys::GetBool("missing", false));
    world().prefs().SetInt("two", 2);
    EXPECT_FALSE(PrefsKeys::GetBool("two", true));  // only 1 reads as true
}

TEST_F(SharedUtilityTest, ContextReadsTheScoreAndCoinsAndKeepsItsStatePerWorld) {
    auto data = std::make_shared<kx_GameData>();
    for (const char* name : {"Gold", "Gems"}) {
        auto coin = std::make_shared<ZarnCoin>();
        coin->CoinName = name;
        data->gameCoins.push_back(coin);
    }
    data->lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
    // GameContext is not handed the asset; the coin and lobby calls below reach it through the
    // world's resources, and GetCoin returns the very objects registered here.
    world().resources().Register("GameData", data);

    // TotalScore builds its preference key from the local nickname, so the name set here must
    // match the user in the key written next.
    world().Service<net::NetworkClient>().SetNickName("Ana");
    world().prefs().SetInt(PrefsKeys::UserKey("score", "Ana"), 1250);
    EXPECT_EQ(GameContext::LocalPlayer::TotalScore(), 1250);

    EXPECT_EQ(GameContext::Coins::GetCoin(1), data->gameCoins[1].get());
    EXPECT_EQ(GameContext::Coins::GetCoin(2), nullptr);
    EXPECT_EQ(GameContext::Coins::GetCoin(-1), nullptr);
    // A separate object with the same name shows that GetCoinIndex compares CoinName and not
    // addresses. An unknown name gives -1, just as GetCoin gives null for an index outside the
    // list.
    ZarnCoin sameName;
    sameName.CoinName = "Gems";
    EXPECT_EQ(GameContext::Coins::GetCoinIndex(&sameName), 1);
    sameName.CoinName = "Stars";
    EXPECT_EQ(GameContext::Coins::GetCoinIndex(&sameName), -1);
    EXPECT_FALSE(GameContext::Lobby::UsesWaitingRoom());

    EXPECT_FLOAT_EQ(GameContext::MusicVolume(), 1.0f);
    GameContext::LocalPlayer::SetTeam(Team::Team2);
    GameContext::SetMusicVolume(0.3f);
    {
        engine::World other(9);
        // Makes the second world current until the block ends. Declared after that world, the
        // scope is destroyed before it, so the first world is current again by the time the other
        // one goes.
        engine::World::Scope scope(other);
        EXPECT_EQ(GameContext::LocalPlayer::Team(), Team::None);
        EXPECT_FLOAT_EQ(GameContext::MusicVolume(), 1.0f);
        // The second world has its own preferences and nickname, so the 1250 stored above does not
        // show and an absent score reads as 0.
        EXPECT_EQ(GameContext::LocalPlayer::TotalScore(), 0);
    }
    EXPECT_EQ(GameContext::LocalPlayer::Team(), Team::Team2);
    EXPECT_FLOAT_EQ(GameContext::MusicVolume(), 0.3f);
}

}  // namespace
}  // namespace zarn::test
