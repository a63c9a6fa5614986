// Application, screen, cursor and quality stand-ins: what the game reads and writes of the device.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Describes the device as plain data and offers static classes to read and change it. One struct
// holds the values, and Application::State fetches the instance of the current world, so the
// static classes store nothing themselves. Setters written inline here store the value as given,
// while those defined in the source file check or clamp it first.
enum class RuntimePlatform {
    Android = 0,
    IPhonePlayer = 1,
    LinuxPlayer = 2,
    WindowsPlayer = 3,
    OSXPlayer = 4
};
enum class FullScreenMode {
    ExclusiveFullScreen = 0,
    FullScreenWindow = 1,
    MaximizedWindow = 2,
    Windowed = 3
};
enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };
enum class ShadowQuality { Disable = 0, HardOnly = 1, All = 2 };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;
    // Equality covers the refresh rate as well: 1920 x 1080 at 60 and at 90 are different
    // resolutions.
    bool operator==(const Resolution&) const = default;
};

struct ApplicationState {
    std::string productName = "Zarn";
    std::string companyName = "Zarn";
    std::string version = "1.0.0";
    RuntimePlatform platform = RuntimePlatform::Android;
    bool isPlaying = true;
    int targetFrameRate = -1;
    // Addresses accepted by OpenURL, in call order and with repeats kept; refused ones are not
    // added.
    std::vector<std::string> openedUrls;

    // Screen.
    int screenWidth = 1920;
    int screenHeight = 1080;
    float dpi = 400;
    FullScreenMode fullScreenMode = FullScreenMode::FullScreenWindow;
    // SetResolution does not consult this list: a positive size that is missing from it is
    // accepted, and the list stays unchanged.
    std::vector<Resolution> resolutions{{1280, 720, 60}, {1600, 900, 60}, {1920, 1080, 60}, {2400, 1080, 60}};

    // Cursor.
    CursorLockMode cursorLock = CursorLockMode::None;
    bool cursorVisible = true;

    // Quality.
    std::vector<std::string> qualityNames{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    // An index into qualityNames: 3 is "High" in the default list, and reordering the names
    // changes what it selects.
    int qualityLevel = 3;
    int vSyncCount = 0;
    int antiAliasing = 0;
    ShadowQuality shadows = ShadowQuality::All;
    int shadowDistance = 50;
    int masterTextureLimit = 0;  // 0 full size, 1 half, 2 quarter...
};

// Reads and writes the current world's application state.
class Application {
public:
    // Returns the live state by reference, so a write through it takes effect at once and bypasses
    // the checks in the setters.
    static ApplicationState& State();
    static const std::string& productName() { return State().productName; }
    static const std::string& companyName() { return State().companyName; }
    static const std::string& version() { return State().version; }
    static RuntimePlatform platform() { return State().platform; }
    static bool isPlaying() { return State().isPlaying; }
    static bool isMobilePlatform();
    static int targetFrameRate() { return State().targetFrameRate; }
    static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
    // Runs the quit hooks of every live behaviour and marks the world to stop.
    static void Quit();
    // Only http and https addresses are opened (recorded); anything else is refused with a warning.
    static bool OpenURL(std::string_view url);
};

class Screen {
public:
    static int width() { return Application::State().screenWidth; }
    static int height() { return Application::State().screenHeight; }
    static float dpi() { return Application::State().dpi; }
    static const std::vector<Resolution>& resolutions() { return Application::State().resolutions; }
    // Built on each call from the stored width and height with a refresh rate of 60; it is not
    // looked up in resolutions().
    static Resolution currentResolution();
    static FullScreenMode fullScreenMode() { return Application::State().fullScreenMode; }
    static void SetFullScreenMode(FullScreenMode m) { Application::State().fullScreenMode = m; }
    // Everything but Windowed counts, so MaximizedWindow is reported as full screen too.
    static bool fullScreen() { return fullScreenMode() != FullScreenMode::Windowed; }
    // Sizes must be positive; anything else is refused with a warning.
    static void SetResolution(int width, int height, FullScreenMode mode);
};

// Lock state and visibility are stored separately: locking the cursor does not hide it, so a
// caller that wants both sets both.
class Cursor {
public:
    static CursorLockMode lockState() { return Application::State().cursorLock; }
    static void SetLockState(CursorLockMode m) { Application::State().cursorLock = m; }
    static bool visible() { return Application::State().cursorVisible; }
    static void SetVisible(bool v) { Application::State().cursorVisible = v; }
};

class QualitySettings {
public:
    static const std::vector<std::string>& names() { return Application::State().qualityNames; }
    static int GetQualityLevel() { return Application::State().qualityLevel; }
    static void SetQualityLevel(int level);  // clamped to the known levels
    static int vSyncCount() { return Application::State().vSyncCount; }
    static void SetVSyncCount(int n);  // 0..4
    static int antiAliasing() { return Application::State().antiAliasing; }
    static void SetAntiAliasing(int samples);  // 0, 2, 4 or 8
    static ShadowQuality shadows() { return Application::State().shadows; }
    static void SetShadows(ShadowQuality q) { Application::State().shadows = q; }
    static int masterTextureLimit() { return Application::State().masterTextureLimit; }
    static void SetMasterTextureLimit(int limit);  // 0..3
};

}  // namespace engine
