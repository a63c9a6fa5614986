// Game time of the current world: scaled and unscaled clocks, fixed step, frame count.
#pragma once

namespace engine {

struct TimeState {
    double time = 0;      // scaled seconds since the world started
    float deltaTime = 0;  // scaled seconds of this frame
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is clamped to this before scaling
    int maxFixedStepsPerFrame = 8;         // time beyond this many fixed steps is dropped
    float timeScale = 1;
    float smoothDeltaTime = 0;
    double levelLoadTime = 0;  // `time` when the last scene finished loading
    double realtimeSinceStartup = 0;
    long long frameCount = 0;
    long long fixedStepCount = 0;
    bool inFixedTimeStep = false;
    double fixedAccumulator = 0;
};

// Reads and writes the time of World::Current(). Inside a fixed step, DeltaTime() is the fixed step
// and Time() the fixed clock, so the same movement code serves both hooks.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static float smoothDeltaTime();
    static float timeScale();
    static float timeSinceLevelLoad();
    static double realtimeSinceStartup();
    static long long frameCount();
    static bool inFixedTimeStep();
    static float maximumDeltaTime();

    static void SetTimeScale(float scale);      // negative or non-finite values are refused
    static void SetFixedDeltaTime(float step);  // must be > 0
    static void SetMaximumDeltaTime(float seconds);

    static TimeState& State();
};

}  // namespace engine
