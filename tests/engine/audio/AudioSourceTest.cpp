// Audio sources: is-playing lifetime with pitch, pause, delays, one-shots, play at point, the play log.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Drives audio sources through whole frames of 1/16 s and checks when they fall silent, where
// their clip time stands and what the play log holds. The fixture gives its tests one source with
// a one-second clip; a test starts it, steps frames and compares counts. Because 1/16 is exact in
// binary, sums of frames are exact too, so 8 frames make 0.5 s with no drift. The log and listener
// belong to the world in scope, which the two-world test shows.
constexpr float kDt = 1.0f / 16.0f;

class AudioTest : public zarn::test::EngineTest {
protected:
    // The one-second clip lasts 16 frames at pitch 1. Play-on-awake is off so that the first step
    // adds no log entry of its own.
    void SetUp() override {
        clip_ = std::make_shared<AudioClip>("Shot", 1.0f);
        go_ = world().CreateGameObject("Gun");
        source_ = go_->AddComponent<AudioSource>();
        source_->SetPlayOnAwake(false);
        source_->SetClip(clip_);
    }
    void Frames(int n) { Step(n, kDt); }
    // Frames until the source stops (at most `limit`).
    int FramesUntilSilent(int limit = 200) {
        // Steps first and checks after, so the result counts the frame in which the sound ends. A
        // source that outlasts the limit gives -1, which fails the comparison instead of hanging.
        for (int n = 1; n <= limit; ++n) {
            Frames(1);
            if (!source_->isPlaying()) return n;
        }
        return -1;
    }
    // Don't keep a reference to an entry while more plays may be logged: a growing vector
    // invalidates it.
    const std::vector<AudioPlayRecord>& Log() { return world().Service<AudioSystem>().PlayLog(); }

    std::shared_ptr<AudioClip> clip_;
    GameObject* go_ = nullptr;
    AudioSource* source_ = nullptr;
};

TEST_F(AudioTest, PlaysForTheClipLengthAtItsPitch) {
    const struct {
        float pitch;
        // Frames are 16 divided by the pitch's magnitude: 16 / 2 = 8, 16 / 0.5 = 32, and -2 lasts
        // as long as 2.
        int frames;
    } cases[] = {{1.0f, 16}, {2.0f, 8}, {0.5f, 32}, {-2.0f, 8}};
    for (const auto& c : cases) {
        source_->SetPitch(c.pitch);
        source_->Play();
        EXPECT_TRUE(source_->isPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames) << "pitch " << c.pitch;
        EXPECT_FLOAT_EQ(source_->time(), 0.0f);
    }
    source_->SetPitch(1.0f);
    source_->SetLoop(true);
    source_->Play();
    // 20 frames are 1.25 s, so the one-second loop has wrapped once and stands at 0.25.
    Frames(20);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0.25f);
}

// Starts its source in its first frame hook.
class PlaysOnFirstUpdate : public Behaviour {
public:
    void Update() override {
        // The flag keeps later frames from calling Play again and disturbing the count.
        if (!done) GetComponent<AudioSource>()->Play();
        done = true;
    }
    bool done = false;
};

TEST_F(AudioTest, SoundStartedDuringAFrameRunsItsWholeLengthOnLaterFrames) {
    go_->AddComponent<PlaysOnFirstUpdate>();
    Frames(1);
    EXPECT_TRUE(source_->isPlaying());
    // The starting frame must not use up clip time; if it did, the count below would be 15.
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);
    EXPECT_EQ(FramesUntilSilent(), 16);
}

TEST_F(AudioTest, AudioTimeIgnoresTimeScale) {
    // Scaled time stands still here, yet the clip still ends after 16 frames.
    world().time().timeScale = 0.0f;
    source_->Play();
    EXPECT_EQ(FramesUntilSilent(), 16);
}

TEST_F(AudioTest, PausedSourceIsNotPlayingButKeepsItsPlace) {
    source_->Play();
    Frames(4);
    source_->Pause();
    EXPECT_FALSE(source_->isPlaying());
    EXPECT_TRUE(source_->isPaused());
    // 4 frames played 0.25 s and the paused ten add nothing, which leaves 16 - 4 = 12 frames.
    Frames(10);
    EXPECT_FLOAT_EQ(source_->time(), 0.25f);
    source_->UnPause();
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(FramesUntilSilent(), 12);

    // The listener's pause freezes time but leaves is-playing alone.
    source_->Play();
    AudioListener::SetPause(true);
    Frames(40);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_FLOAT_EQ(source_->time(), 0.0f);
    AudioListener::SetPause(false);
    EXPECT_EQ(FramesUntilSilent(), 16);
}

TEST_F(AudioTest, DelayedPlayIsPlayingAtOnceAndLoggedWhenItStarts) {
    // 0.5 s is 8 frames: nothing is logged after 7, and the eighth writes the entry. The clip then
    // still has its full 16 frames.
    source_->PlayDelayed(0.5f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_TRUE(Log().empty());
    Frames(7);
    EXPECT_TRUE(Log().empty());
    Frames(1);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_DOUBLE_EQ(Log()[0].time, 0.5);
    EXPECT_EQ(FramesUntilSilent(), 16);
}

TEST_F(AudioTest, OneShotsSoundOverTheClipAndKeepTheSourcePlaying) {
    auto click = std::make_shared<AudioClip>("Click", 0.25f);
    source_->SetVolume(0.8f);
    source_->SetPitch(0.5f);
    source_->PlayOneShot(click, 0.5f);
    EXPECT_TRUE(source_->isPlaying());
    EXPECT_EQ(source_->clip(), clip_);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].clip, "Click");
    EXPECT_EQ(Log()[0].source, "Gun");
    EXPECT_TRUE(Log()[0].oneShot);
    // The one-shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(Log()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(Log()[0].pitch, 0.5f);
    EXPECT_EQ(FramesUntilSilent(), 8);  // 0.25 s at half pitch

    source_->PlayOneShot(click);
    source_->Stop();  // stops one-shots too
    EXPECT_FALSE(source_->isPlaying());
    source_->PlayOneShot(nullptr);
    EXPECT_TRUE(log().ContainsWarning("PlayOneShot"));
}

TEST_F(AudioTest, PlayAtPointLogsThePointAndCleansUpAfterTheClip) {
    AudioSource::PlayClipAtPoint(clip_, {1, 2, 3}, 0.7f);
    ASSERT_EQ(Log().size(), 1u);
    const AudioPlayRecord& r = Log()[0];
    EXPECT_TRUE(r.atPoint);
    EXPECT_TRUE(r.source.empty());
    EXPECT_TRUE(r.position == Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(r.volume, 0.7f);
    EXPECT_NE(world().FindByName("One shot audio"), nullptr);
    // The helper object lives as long as the clip: present after 15 frames, gone after the
    // sixteenth.
    Frames(15);
    EXPECT_NE(world().FindByName("One shot audio"), nullptr);
    Frames(1);
    EXPECT_EQ(world().FindByName("One shot audio"), nullptr);
}

TEST_F(AudioTest, PlayOnWakeStartsWithTheFinalSettingsAndDisablingStops) {
    GameObject* go = world().CreateGameObject("Music");
    auto* music = go->AddComponent<AudioSource>();
    // Clip and volume are set after the component is added but before the first frame, and the
    // logged 0.3 shows that the automatic start waited for them.
    music->SetClip(clip_);
    music->SetVolume(0.3f);
    EXPECT_FALSE(music->isPlaying());
    auto* quiet = go->AddComponent<AudioSource>();
    quiet->SetClip(clip_);
    quiet->SetPlayOnAwake(false);
    Frames(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_FLOAT_EQ(Log()[0].volume, 0.3f);

    go->SetActive(false);
    EXPECT_FALSE(music->isPlaying());
    source_->SetClip(nullptr);
    source_->Play();
    EXPECT_TRUE(log().ContainsWarning("without a clip"));
}

TEST(AudioWorldsTest, PlayLogAndListenerArePerWorld) {
    World a(1);
    World b(2);
    auto clip = std::make_shared<AudioClip>("Beep", 0.5f);
    {
        // The static calls act on the world in scope. The inner block ends this scope before b's
        // begins.
        World::Scope s(a);
        AudioSource::PlayClipAtPoint(clip, Vec3::Zero());
        AudioListener::SetVolume(0.25f);
    }
    World::Scope s(b);
    EXPECT_EQ(a.Service<AudioSystem>().CountPlays("Beep"), 1);
    EXPECT_EQ(b.Service<AudioSystem>().CountPlays("Beep"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FLOAT_EQ(a.Service<AudioSystem>().listenerVolume(), 0.25f);
}

TEST_F(AudioTest, ClipContent) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        Str("zarn-audio-content-", ::testing::UnitTest::GetInstance()->random_seed());
    std::filesystem::create_directories(dir / "sfx");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Load reads it.
    std::ofstream(dir / "sfx" / "Reload.json") << R"({"length": 1.5, "channels": 2})";
    world().resources().SetContentDirectory(dir);
    auto c = AudioClip::Load("sfx/Reload");
    // Removed before the assertion, because a failed ASSERT returns early and would leave the
    // directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->name(), "sfx/Reload");
    EXPECT_FLOAT_EQ(c->length(), 1.5f);
    // 1.5 s * 44100 = 66150 with no frequency given. The two channels do not double the count.
    EXPECT_EQ(c->samples(), 66150);
    for (const char* bad : {R"({})", R"({"length": -1})", R"({"length": 1, "frequency": 0})", R"("x")"}) {
        // Cleared on each round so that the count below belongs to one bad document.
        log().Clear();
        EXPECT_FALSE(AudioClip::FromJson(nlohmann::json::parse(bad))) << bad;
        EXPECT_EQ(log().Count(LogLevel::Warning), 1) << bad;
    }
}

}  // namespace
}  // namespace engine
