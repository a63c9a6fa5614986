// kx_GraphicTeamColor: applying the team colour and name to the object's graphic and text.
#include "game/hud/kx_GraphicTeamColor.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/hud/HudText.h"

namespace Zarn::Runtime::UI {

// Paints the team colour, and optionally the team name, each time the component is enabled; later
// changes to the settings show only after another Apply.
void kx_GraphicTeamColor::OnEnable() {
    Apply();
}

void kx_GraphicTeamColor::Apply() {
    // The graphic is looked up once and kept; while none is found, each Apply looks again.
    if (!graphic_) graphic_.Reset(GetComponent<engine::ui::Graphic>());
    if (applyColor && graphic_) graphic_->SetColor(PlayerPropertyExtensions::GetTeamColor(team, 0));
    if (!applyTeamName) return;
    if (auto* text = GetComponent<engine::ui::Text>()) {
        const std::string name = PlayerPropertyExtensions::GetTeamName(team);
        text->SetText(toUpper ? UpperCase(name) : name);
    }
}

}  // namespace Zarn::Runtime::UI
