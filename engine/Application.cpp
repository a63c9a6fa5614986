// Application, screen and quality stand-ins: validation of what the game writes.
#include "engine/Application.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// Applies device settings to the state held by the current world, which World::Require supplies.
// Bad input is met in two ways: addresses and screen sizes are refused with a warning and leave
// the state as it was, while quality values are clamped or replaced and then stored.
ApplicationState& Application::State() {
    return World::Require().application();
}

bool Application::isMobilePlatform() {
    auto p = State().platform;
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

void Application::Quit() {
    World::Require().Quit();
}

bool Application::OpenURL(std::string_view url) {
    auto starts = [&](std::string_view p) { return url.size() > p.size() && url.substr(0, p.size()) == p; };
    if (!starts("http://") && !starts("https://")) {
        Log::Warning(Str("Refusing to open '", url, "': only http and https addresses are opened."));
        return false;
    }
    State().openedUrls.emplace_back(url);
    return true;
}

Resolution Screen::currentResolution() {
    auto& s = Application::State();
    return {s.screenWidth, s.screenHeight, 60};
}

void Screen::SetResolution(int width, int height, FullScreenMode mode) {
    if (width <= 0 || height <= 0) {
        Log::Warning(Str("Screen resolution ", width, "x", height, " is not valid."));
        return;
    }
    auto& s = Application::State();
    s.screenWidth = width;
    s.screenHeight = height;
    s.fullScreenMode = mode;
}

void QualitySettings::SetQualityLevel(int level) {
    auto& s = Application::State();
    // The top level is one below the number of names: with six names, a level of 9 becomes 5.
    s.qualityLevel = std::clamp(level, 0, static_cast<int>(s.qualityNames.size()) - 1);
}

void QualitySettings::SetVSyncCount(int n) {
    Application::State().vSyncCount = std::clamp(n, 0, 4);
}

void QualitySettings::SetAntiAliasing(int samples) {
    if (samples != 0 && samples != 2 && samples != 4 && samples != 8) {
        Log::Warning(Str("Anti-aliasing must be 0, 2, 4 or 8 samples, not ", samples, "; using 0."));
        // Unlike a bad screen size, a bad sample count still changes the setting: 3 is stored as
        // 0.
        samples = 0;
    }
    Application::State().antiAliasing = samples;
}

void QualitySettings::SetMasterTextureLimit(int limit) {
    Application::State().masterTextureLimit = std::clamp(limit, 0, 3);
}

}  // namespace engine
