// kx_ScorePanelBase: the top-of-screen score panel each game mode shows, behind the HUD's layer mask.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// Each mode's panel derives from this and adds its own SetScores, whose figures differ by mode.
class kx_ScorePanelBase : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Content;

    // Activates the panel only when the HUD shows its top score board layer.
    virtual void ShowUp();
    virtual void Hide();
};
