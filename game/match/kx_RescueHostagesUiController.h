// kx_RescueHostagesUiController: the hostage counter panel of the rescue mode.
#pragma once

#include <string_view>

#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/match/kx_ScorePanelBase.h"

namespace engine::ui {
class Text;
}

inline constexpr std::string_view kHostagesCounterFormat = "{0}/{1}";

// The mode shows the panel only when it registers, that is in a hostage rescue room.
class kx_RescueHostagesUiController : public kx_ScorePanelBase {
public:
    engine::Ref<engine::ui::Text> HostagesCounterText;
    engine::Ref<engine::GameObject> HostageImg1;

    static kx_RescueHostagesUiController* Instance() {
        return Zarn::Internal::SceneInstance<kx_RescueHostagesUiController>();
    }

    void SetScores(int rescued, int total);
};
