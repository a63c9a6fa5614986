// kx_GraphicTeamColor: tints the graphic of its object with a team's colour and can write the team's name.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"

namespace engine::ui {
class Graphic;
}

namespace Zarn::Runtime::UI {

class kx_GraphicTeamColor : public engine::Behaviour {
public:
    Team team = Team::All;
    bool applyColor = true;
    bool applyTeamName = false;
    bool toUpper = true;

    void OnEnable() override;
    // The configured colour and name for Team1 and Team2; opaque white and "Solo" for other values.
    void Apply();

private:
    engine::Ref<engine::ui::Graphic> graphic_;
};

}  // namespace Zarn::Runtime::UI
