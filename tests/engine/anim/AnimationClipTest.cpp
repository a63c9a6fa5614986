// Clip event crossing rule and clip content decoding.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/anim/AnimationClip.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Covers which clip events a time step crosses and how clips are decoded from JSON. Events builds
// a list from bare times and gives each event its position as the int parameter, so results can be
// compared as plain indices. CrossedEvents is then run over single steps from a table and over a
// long run of small steps, where the half-open range must neither lose nor repeat an event. The
// decoding tests need the engine fixture for its log, since rejected content is reported there.
std::vector<AnimationEvent> Events(std::initializer_list<float> times) {
    std::vector<AnimationEvent> out;
    int i = 0;
    for (float t : times) out.push_back(AnimationEvent::WithInt(t, "E", i++));
    return out;
}

struct CrossCase {
    const char* what;
    ClipTimeMode mode;
    // Running time, not wrapped to the clip: 5.2 on a clip of length 1 is in its sixth loop. A
    // value of from above to means playing backwards.
    double from;
    double to;
    // Event indices in firing order, not in list order.
    std::vector<int> expected;
};

TEST(CrossedEventsTest, ReportsEachCrossedEventOnceInTimeOrder) {
    // Events at 0, 0.25, 0.5 and 1 of a clip of length 1.
    const auto events = Events({0.0f, 0.25f, 0.5f, 1.0f});
    // In these rows 0 to 3 stand for the events at 0, 0.25, 0.5 and 1. Looping from 0.9 to 1.3
    // passes the end (3), the new start (0) and 1.25 (1). Ping-pong time 1.4 to 1.8 maps to clip
    // time 0.6 down to 0.2, passing 0.5 and then 0.25.
    const std::vector<CrossCase> cases = {
        {"start of a step includes an event at its time", ClipTimeMode::Once, 0.0, 0.1, {0}},
        {"end of a step excludes it (next step has it)", ClipTimeMode::Once, 0.1, 0.25, {}},
        {"the following step", ClipTimeMode::Once, 0.25, 0.3, {1}},
        {"held past the end crosses the last one once", ClipTimeMode::Once, 0.9, 1.5, {3}},
        {"and nothing more afterwards", ClipTimeMode::Once, 1.5, 3.0, {}},
        {"loop wrap: end events first, then the next loop's", ClipTimeMode::Loop, 0.9, 1.3, {3, 0, 1}},
        {"large looping step fires every event once, by first crossing",
         ClipTimeMode::Loop,
         0.6,
         5.2,
         {3, 0, 1, 2}},
        {"loop second time round", ClipTimeMode::Loop, 2.2, 2.6, {1, 2}},
        {"backward step crosses (to, from]", ClipTimeMode::Once, 0.5, 0.2, {2, 1}},
        {"ping-pong return half plays them backwards", ClipTimeMode::PingPong, 1.4, 1.8, {2, 1}},
        {"empty step", ClipTimeMode::Loop, 0.5, 0.5, {}},
    };
    // Reused without clearing, so CrossedEvents must replace the contents and not append to them.
    std::vector<int> out;
    for (const CrossCase& c : cases) {
        CrossedEvents(events, 1.0f, c.mode, c.from, c.to, out);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(CrossedEventsTest, ConsecutiveSmallStepsFireEachLoopOccurrenceExactlyOnce) {
    const auto events = Events({0.0f, 0.3f});
    std::vector<int> out;
    int counts[2] = {0, 0};
    double t = 0.0;
    for (int frame = 0; frame < 300; ++frame) {  // 5 s of a 1 s loop at 60 frames per second
        const double next = t + 1.0 / 60.0;
        CrossedEvents(events, 1.0f, ClipTimeMode::Loop, t, next, out);
        for (int i : out) ++counts[i];
        // The next step starts from the very same double this one ended on, so rounding cannot
        // open a gap or an overlap between them.
        t = next;
    }
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 5);
}

class AnimationClipJsonTest : public zarn::test::EngineTest {};

TEST_F(AnimationClipJsonTest, ReadsLengthWrapModeAndSortedEvents) {
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "name": "Reload", "length": 2.0, "wrapMode": "Loop",
        "events": [{"time": 1.5, "function": "ReloadSound", "int": 2},
                   {"time": 0.5, "function": "PlayHeadAnimation", "string": "Insert"},
                   {"time": 1.0, "function": "FireAudio"}]})"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Reload");
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_TRUE(clip->isLooping());
    ASSERT_EQ(clip->events().size(), 3u);
    // The events are written as 1.5, 0.5, 1.0, so index 0 is the second one in the text and index
    // 2 the first.
    EXPECT_EQ(clip->events()[0].stringParameter, "Insert");
    EXPECT_EQ(clip->events()[1].argument, AnimationEvent::Argument::None);
    EXPECT_EQ(clip->events()[2].intParameter, 2);
    EXPECT_EQ(log().Count(LogLevel::Warning), 0);
}

TEST_F(AnimationClipJsonTest, RejectsContentThatDoesNotFitWithOneWarning) {
    // Every entry is valid JSON, so the refusal comes from FromJson and not from the parser.
    const char* bad[] = {
        R"([1, 2])",
        R"({"length": -1})",
        R"({"length": "long"})",
        R"({"length": 1, "wrapMode": "Sometimes"})",
        R"({"length": 1, "events": [{"time": 2, "function": "Late"}]})",
        R"({"length": 1, "events": [{"time": 0.5}]})",
        R"({"length": 1, "events": [{"time": 0.5, "function": "F", "int": 1, "string": "x"}]})",
        R"({"length": 1, "events": {"time": 0.5}})",
    };
    for (const char* text : bad) {
        // Cleared for each text, so the count of one belongs to that text alone.
        log().Clear();
        EXPECT_FALSE(AnimationClip::FromJson(nlohmann::json::parse(text))) << text;
        EXPECT_EQ(log().Count(LogLevel::Warning), 1) << text;
    }
}

}  // namespace
}  // namespace engine
