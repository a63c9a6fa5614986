// Footsteps: the 3-D source, the surface group by tag, quiet steps, ladder steps and the pace by speed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/settings/kx_AudioControllerBase.h"
#include "tests/game/player/PlayerControllerFixture.h"

namespace zarn::test {
namespace {

using engine::Vec3;

// Plays footsteps for a spawned character and checks which clip sounds, how loud it is and how
// often it comes. A test prepares the floor tag or player state, triggers a step through the
// controller or through UpdateStep, then reads the result from the audio system's play log. That
// log is shared and keeps growing during a test, so the helpers filter it by the "Footsteps"
// source and the tests compare counts taken before and after. The library loading and the interval
// table are checked without spawning a character.
class FootstepTest : public PlayerControllerTest {
protected:
    // Searches from the newest entry back, so sounds from other sources played later do not hide
    // the last step. The result points at the log's entry instead of a copy, and the tests ask
    // again after each new step.
    const engine::AudioPlayRecord* LastPlay() {
        const auto& log = world().Service<engine::AudioSystem>().PlayLog();
        for (auto it = log.rbegin(); it != log.rend(); ++it) {
            if (it->source == "Footsteps") return &*it;
        }
        return nullptr;
    }
    // Counts over the whole log, which is not cleared between cases, so a caller needs a count
    // from before its action to see what that action added.
    int StepPlays() {
        int n = 0;
        for (const auto& r : world().Service<engine::AudioSystem>().PlayLog())
            n += r.source == "Footsteps" ? 1 : 0;
        return n;
    }
};

TEST_F(FootstepTest, TheSourceIsThreeDimensionalWithTheAudioHubsDistances) {
    // The hub gets its values before the character spawns, so they are in place whenever the
    // footstep source reads them.
    auto* hub = world().CreateGameObject("Audio")->AddComponent<Zarn::Audio::kx_AudioControllerBase>();
    hub->maxFootstepDistance = 40;
    hub->audioRolloffMode = engine::AudioRolloffMode::Linear;
    SpawnCharacter({0, 0, 0}, false);
    engine::AudioSource* source = step->Source();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->playOnAwake());
    EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
    EXPECT_TRUE(source->spatialize());
    // The far limit and the rolloff repeat what was set on the hub; the near limit of 2 is not set
    // by this test.
    EXPECT_FLOAT_EQ(source->maxDistance(), 40.0f);
    EXPECT_FLOAT_EQ(source->minDistance(), 2.0f);
    EXPECT_EQ(source->rolloffMode(), engine::AudioRolloffMode::Linear);
}

TEST_F(FootstepTest, TheSurfaceTagPicksTheGroupAndUnknownTagsFallBackToTheFirst) {
    SpawnCharacter({0, 0, 0});
    struct Case {
        const char* tag;
        const char* clip;
    };
    for (const Case& c :
         {Case{"Metal", "Metal step"}, Case{"Grass", "Grass step"}, Case{"Wood", "Generic step"}}) {
        SCOPED_TRACE(c.tag);
        floor->gameObject()->SetTag(c.tag);
        controller->PlayFootStepSound();
        // The tag is recorded as found, even without a group of its own: "Wood" is remembered as
        // "Wood" while the clip comes from the first group.
        EXPECT_EQ(step->LastSurfaceTag(), c.tag);
        const engine::AudioPlayRecord* play = LastPlay();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->clip, c.clip);
        EXPECT_NEAR(play->volume, step->stepsVolume, 1e-5f);
        // The pitch may differ from step to step, so only its range is checked, not one value.
        EXPECT_GE(play->pitch, 0.95f);
        EXPECT_LE(play->pitch, 1.05f);
    }
    // No library: nothing to play, nothing said.
    step->footStepsLibrary.reset();
    // A count is needed here because LastPlay would still return the "Wood" step from the loop.
    const int before = StepPlays();
    controller->PlayFootStepSound();
    EXPECT_EQ(StepPlays(), before);
}

TEST_F(FootstepTest, StealthAndCrouchStepsAreQuietAndSlidesAndAirHaveNone) {
    SpawnCharacter({0, 0, 0});
    struct Case {
        PlayerState state;
        float volume;  // x stepsVolume; -1: no step
    };
    const Case cases[] = {{PlayerState::Walking, 1.0f},
                          {PlayerState::Stealth, 0.1f},
                          {PlayerState::Crouching, 0.1f},
                          {PlayerState::Sliding, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.state));
        // Each case measures against its own starting count, since the steps of earlier cases stay
        // in the log.
        const int before = StepPlays();
        controller->SetState(c.state);
        controller->PlayFootStepSound();
        if (c.volume < 0) {
            EXPECT_EQ(StepPlays(), before);
        } else {
            // Asserting the new entry first also guarantees that LastPlay is not null on the next
            // line.
            ASSERT_EQ(StepPlays(), before + 1);
            EXPECT_NEAR(LastPlay()->volume, c.volume * step->stepsVolume, 1e-5f);
        }
    }
    // Leaves Sliding, the last case's state, which is silent by itself; otherwise the check below
    // could pass without the character being in the air.
    controller->SetState(PlayerState::Idle);
    player->transform()->SetPosition({0, 10, 0});
    // Raising the transform does not by itself tell the controller it has left the floor; a few
    // frames let it update, and the assertion confirms it.
    Step(3);
    ASSERT_FALSE(controller->isGrounded());
    const int before = StepPlays();
    controller->PlayFootStepSound();
    EXPECT_EQ(StepPlays(), before);
}

TEST_F(FootstepTest, OnALadderTheGenericStepPlays) {
    // With "Grass" under the ladder, a step that took its surface from the floor would play "Grass
    // step", so the generic clip shows that the ladder decides.
    floor->gameObject()->SetTag("Grass");
    SpawnCharacter({-15, 0, 2});
    Stick(0, 0.5f);
    ASSERT_TRUE(StepUntil([&] { return controller->IsOnLadder(); }, 3.0f));
    controller->PlayFootStepSound();
    ASSERT_NE(LastPlay(), nullptr);
    EXPECT_EQ(LastPlay()->clip, "Generic step");
}

TEST_F(FootstepTest, TheShippedLibraryHasTheGenericGroupAndBadContentKeepsDefaults) {
    auto shipped = world().resources().Load<kx_FootStepsLibrary>("FootStepsLibrary");
    ASSERT_NE(shipped, nullptr);
    ASSERT_FALSE(shipped->Groups.empty());
    // Position matters as well as presence: unknown tags fall back to the first group, so the
    // generic one has to be at index 0.
    EXPECT_EQ(shipped->Groups[0].Tag, kGenericStepTag);
    EXPECT_FALSE(shipped->Groups[0].StepSounds.empty());
    EXPECT_FLOAT_EQ(shipped->pitchRange.x, 0.95f);
    EXPECT_FLOAT_EQ(shipped->pitchRange.y, 1.05f);

    // Both fields have the wrong shape, a number for a list and one value for a pair. Each costs
    // one warning and keeps its default, and a usable library still comes back.
    auto bad = kx_FootStepsLibrary::FromJson(nlohmann::json::parse(R"({"Groups": 3, "pitchRange": [1]})"));
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(bad->Groups.empty());
    EXPECT_FLOAT_EQ(bad->pitchRange.x, 0.95f);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 2);
}

TEST_F(FootstepTest, StepIntervalBySpeed) {
    struct Case {
        float speed;
        float interval;
    };
    // With a base speed of 4, the middle interval covers 3 to 5 with both ends included: 5 gives
    // 0.44 but 5.01 gives 0.34, and 3 gives 0.44 but 2.9 gives 0.54.
    const Case cases[] = {{8, 0.34f}, {5.01f, 0.34f}, {5, 0.44f}, {4, 0.44f},
                          {3, 0.44f}, {2.9f, 0.54f},  {0, 0.54f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // The intervals are passed in the order middle, fast, slow, which is not the order of
        // rising speed.
        EXPECT_FLOAT_EQ(kx_Footstep::StepIntervalFor(c.speed, 4, 0.44f, 0.34f, 0.54f), c.interval);
    }
}

TEST_F(FootstepTest, UpdateStepPacesStepsByTheIntervalOfTheLastSpeed) {
    SpawnCharacter({0, 0, 0});
    struct Case {
        float speed;
        float interval;
    };
    for (const Case& c : {Case{8, 0.34f}, Case{4, 0.44f}, Case{2, 0.54f}}) {
        SCOPED_TRACE(c.speed);
        Seconds(1.0f);  // let any previous interval run out
        const int before = StepPlays();
        const float from = engine::Time::time();
        float lastAt = -1;
        int plays = 0;
        while (engine::Time::time() - from < 3.0f) {
            step->UpdateStep(c.speed);
            // Detects a step by the growth of the log, so the time noted is that of the frame in
            // which the step sounded.
            if (StepPlays() > before + plays) {
                ++plays;
                // The first play has no earlier one to measure from, and the gap after it may
                // still follow the previous speed's interval, so checking starts with the second
                // gap.
                if (plays > 2) {
                    // Steps can only fall on a frame, so a gap may be off by one 60 Hz frame, plus
                    // a little for float rounding.
                    EXPECT_NEAR(engine::Time::time() - lastAt, c.interval, 1.0f / 60.0f + 1e-4f);
                }
                lastAt = engine::Time::time();
            }
            Step();
        }
        EXPECT_FLOAT_EQ(step->StepInterval(), c.interval);
        // Three seconds hold about 8.8, 6.8 or 5.6 intervals; the margin of 1.5 covers the
        // immediate first step, the unchecked first gap and the rounding to frames.
        EXPECT_NEAR(plays, 3.0f / c.interval, 1.5f);
    }
}

}  // namespace
}  // namespace zarn::test
