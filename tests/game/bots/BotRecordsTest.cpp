// The bot settings records with their authored defaults and content form, the statistics record and
// the bot's sounds.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/bots/Ai_Shooter_SoundsManager.h"
#include "game/bots/ZarnBotProperties.h"
#include "game/bots/kx_AIBehaviorSettings.h"
#include "game/bots/kx_AISoldierSettings.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using namespace Zarn::Runtime::AI;

// Checks the defaults of the bot records, how the settings are read from JSON, and how the sounds
// manager drives its two audio sources. The record tests work on plain objects without a world:
// FromJson starts from the same defaults and replaces only the fields it can read. The sounds test
// wires sources and clips by hand, then follows which clip the one-time source holds after each
// call.
TEST(BotRecords, SettingsStartWithTheAuthoredDefaults) {
    const kx_AISoldierSettings soldier;
    EXPECT_EQ(soldier.walkSpeed, 4.0f);
    EXPECT_EQ(soldier.runSpeed, 8.0f);
    EXPECT_EQ(soldier.crounchSpeed, 2.0f);
    EXPECT_EQ(soldier.rotationSmoothing, 6.0f);
    EXPECT_EQ(soldier.closeRange, 10.0f);
    EXPECT_EQ(soldier.mediumRange, 25.0f);
    EXPECT_EQ(soldier.farRange, 20.0f) << "the wander radius sits below the medium band";
    EXPECT_EQ(soldier.limitRange, 50.0f);

    const kx_AIBehaviorSettings behavior;
    EXPECT_EQ(behavior.agentBehave, AIAgentBehave::Agressive);
    EXPECT_EQ(behavior.weaponAccuracy, AIWeaponAccuracy::Casual);
    EXPECT_TRUE(behavior.GetRandomTargetOnStart);
    EXPECT_TRUE(behavior.forceFollowAtHalfHealth);
    EXPECT_TRUE(behavior.checkEnemysWhenHaveATarget);
    EXPECT_EQ(behavior.targetOutRangeBehave, AITargetOutRangeBehave::KeepFollowingBasedOnState);
    EXPECT_EQ(behavior.maxCoverTime, 10.0f);
    EXPECT_EQ(behavior.coverColdDown, 15.0f);
    EXPECT_FLOAT_EQ(behavior.randomCoverProbability, 0.1f);

    const ZarnBotProperties stats;
    EXPECT_TRUE(stats.Name.empty());
    EXPECT_EQ(stats.GameState, BotGameState::Playing);
    EXPECT_EQ(stats.Kills + stats.Deaths + stats.Score + stats.ViewID, 0);
    EXPECT_EQ(stats.Team, Team::None);
}

TEST(BotRecords, ContentOverridesFieldsAndKeepsDefaultsForBadOnes) {
    // The capture has to exist before the FromJson calls, or their warnings would be missed.
    engine::LogCapture log;
    // A bad field does not spoil its neighbours: runSpeed becomes 9.5, while the text given for
    // limitRange leaves that at 50.
    const auto soldier = kx_AISoldierSettings::FromJson({{"runSpeed", 9.5}, {"limitRange", "far"}});
    EXPECT_EQ(soldier->runSpeed, 9.5f);
    EXPECT_EQ(soldier->limitRange, 50.0f);
    // "Protective" names a known behaviour and is taken, "Sharp" matches no accuracy and leaves
    // Casual, and the whole number 4 is read as 4.0f.
    const auto behavior = kx_AIBehaviorSettings::FromJson(
        {{"agentBehave", "Protective"}, {"weaponAccuracy", "Sharp"}, {"maxCoverTime", 4}});
    EXPECT_EQ(behavior->agentBehave, AIAgentBehave::Protective);
    EXPECT_EQ(behavior->weaponAccuracy, AIWeaponAccuracy::Casual);
    EXPECT_EQ(behavior->maxCoverTime, 4.0f);
    // Each of the two objects holds one bad value, so at least two warnings are due.
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 2);
}

class BotSoundsTest : public EngineTest {};

TEST_F(BotSoundsTest, DeathAndHitPlayTheirClipsAndTheLifeLoopStops) {
    engine::GameObject* bot = engine::GameObject::Create("Bot");
    auto* sounds = bot->AddComponent<Ai_Shooter_SoundsManager>();
    auto* life = engine::GameObject::Create("Life")->AddComponent<engine::AudioSource>();
    auto* once = engine::GameObject::Create("Once")->AddComponent<engine::AudioSource>();
    // The loop and the one-time sounds use separate sources, so a hit does not replace the
    // breathing clip.
    sounds->_lifeLoopSound_audioSource.Reset(life);
    sounds->_onetime_audioSource.Reset(once);
    sounds->_death_sound = std::make_shared<engine::AudioClip>("death", 1.0f);
    sounds->_hit_sound = std::make_shared<engine::AudioClip>("hit", 0.5f);
    life->SetClip(std::make_shared<engine::AudioClip>("breath", 2.0f));
    life->SetLoop(true);
    // The loop must be running first, otherwise the check after StopLifeSound would prove nothing.
    life->Play();

    sounds->PlaySound(Ai_Shooter_SoundsManager::SoundType::Hit);
    EXPECT_EQ(once->clip(), sounds->_hit_sound);
    EXPECT_TRUE(once->isPlaying());
    sounds->PlaySound(Ai_Shooter_SoundsManager::SoundType::Death);
    // No frame passes between the two calls: Death takes over the source that Hit has just started
    // on.
    EXPECT_EQ(once->clip(), sounds->_death_sound);

    sounds->StopLifeSound();
    EXPECT_FALSE(life->isPlaying());

    engine::LogCapture log;
    sounds->_hit_sound.reset();
    sounds->PlaySound(Ai_Shooter_SoundsManager::SoundType::Hit);
    // A missing clip leaves the source as it was, so it still holds the death clip from the
    // earlier call.
    EXPECT_EQ(once->clip(), sounds->_death_sound);
    // The warning names the sound type, which tells a content author which clip to supply.
    EXPECT_TRUE(log.ContainsWarning("no clip for the bot sound Hit"));
}

}  // namespace
}  // namespace zarn::test
