// kx_CaptureOfFlagUI: the capture of flag score panel: both team scores and both flags' states.
#pragma once

#include <string_view>

#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/match/kx_ScorePanelBase.h"

namespace engine::ui {
class Graphic;
class Text;
}  // namespace engine::ui

class kx_CaptureOfFlagUI : public kx_ScorePanelBase {
public:
    static kx_CaptureOfFlagUI* Instance() { return Zarn::Internal::SceneInstance<kx_CaptureOfFlagUI>(); }

    engine::Ref<engine::ui::Text> Team1ScoreText;
    engine::Ref<engine::ui::Text> Team2ScoreText;
    // The flag markers, tinted in their team's colour; each carries the flag's state as its text.
    engine::Ref<engine::ui::Text> FlagImg1;
    engine::Ref<engine::ui::Text> FlagImg2;

    void ShowUp() override;
    void SetScores(int team1Score, int team2Score);
    void SetFlagStates(std::string_view flag1, std::string_view flag2);
};
