// MouseLookSettings: reading the look settings asset and finding the one the configuration names.
#include "game/player/MouseLookSettings.h"

#include <string>

#include "engine/World.h"
#include "game/core/LenientJsonFields.h"
#include "game/core/kx_GameData.h"

namespace Zarn::Internal::Scriptables {

namespace {
constexpr std::string_view kOwner = "MouseLookSettings";
}  // namespace

std::shared_ptr<MouseLookSettings> MouseLookSettings::FromJson(const nlohmann::json& content) {
    auto settings = std::make_shared<MouseLookSettings>();
    LenientJsonFields f(content, std::string(kOwner));
    f.Read("useSmoothing", settings->useSmoothing);
    f.Read("framesOfSmoothing", settings->framesOfSmoothing);
    f.Read("lerpMovement", settings->lerpMovement);
    f.Read("smoothTime", settings->smoothTime);
    f.Read("aimSensitivityAdjust", settings->aimSensitivityAdjust);
    // A window of less than one frame would never hold a sample.
    if (!(settings->framesOfSmoothing >= 1.0f)) settings->framesOfSmoothing = 1.0f;
    return settings;
}

std::shared_ptr<MouseLookSettings> MouseLookSettings::Configured() {
    kx_GameData* data = kx_GameData::Instance();
    if (data && !data->mouseLookSettings.empty()) {
        if (auto loaded =
                engine::World::Current()->resources().Load<MouseLookSettings>(data->mouseLookSettings)) {
            return loaded;
        }
    }
    return std::make_shared<MouseLookSettings>();
}

}  // namespace Zarn::Internal::Scriptables
