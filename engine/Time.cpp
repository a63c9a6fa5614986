// Time accessors for the current world.
#include "engine/Time.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

TimeState& Time::State() {
    return World::Require().time();
}

// The clocks are kept as double and narrowed only here. The float result coarsens as it grows:
// around 100000 seconds its steps are about 0.008.
float Time::time() {
    const TimeState& t = State();
    return static_cast<float>(t.inFixedTimeStep ? t.fixedTime : t.time);
}
float Time::deltaTime() {
    const TimeState& t = State();
    return t.inFixedTimeStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(State().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return State().unscaledDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(State().fixedTime);
}
float Time::fixedDeltaTime() {
    return State().fixedDeltaTime;
}
float Time::smoothDeltaTime() {
    return State().smoothDeltaTime;
}
float Time::timeScale() {
    return State().timeScale;
}
// Uses the frame clock even inside a fixed step, unlike time(). The subtraction is done in double,
// so a short level keeps its precision late in a long run.
float Time::timeSinceLevelLoad() {
    const TimeState& t = State();
    return static_cast<float>(t.time - t.levelLoadTime);
}
double Time::realtimeSinceStartup() {
    return State().realtimeSinceStartup;
}
long long Time::frameCount() {
    return State().frameCount;
}
bool Time::inFixedTimeStep() {
    return State().inFixedTimeStep;
}
float Time::maximumDeltaTime() {
    return State().maximumDeltaTime;
}

void Time::SetTimeScale(float scale) {
    // The finite check is needed for NaN, which would pass the comparison because NaN < 0 is
    // false. Zero is accepted, and a refused value leaves the current scale in place.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning(Str("Time scale must be a finite value of 0 or more, not ", scale, "."));
        return;
    }
    State().timeScale = scale;
}

// Zero is refused here, unlike in SetTimeScale. A refused step leaves the current one unchanged.
void Time::SetFixedDeltaTime(float step) {
    if (!std::isfinite(step) || step <= 0) {
        Log::Warning(Str("The fixed time step must be above 0, not ", step, "."));
        return;
    }
    State().fixedDeltaTime = step;
}

// A refused limit leaves the current one, initially a third of a second, in force.
void Time::SetMaximumDeltaTime(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) {
        Log::Warning(Str("The maximum frame time must be above 0, not ", seconds, "."));
        return;
    }
    State().maximumDeltaTime = seconds;
}

}  // namespace engine
