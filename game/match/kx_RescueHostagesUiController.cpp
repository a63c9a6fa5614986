// kx_RescueHostagesUiController: the hostage counter panel of the rescue mode.
#include "game/match/kx_RescueHostagesUiController.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/core/TextUtility.h"

void kx_RescueHostagesUiController::SetScores(int rescued, int total) {
    if (engine::ui::Text* text = HostagesCounterText.Get())
        text->SetText(
            TextUtility::Format(kHostagesCounterFormat, std::to_string(rescued), std::to_string(total)));
}
