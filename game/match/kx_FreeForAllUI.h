// kx_FreeForAllUI: the free-for-all panel that names the player in the lead.
#pragma once

#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/match/kx_ScorePanelBase.h"

namespace engine::ui {
class Text;
}
class ZarnPlayer;

class kx_FreeForAllUI : public kx_ScorePanelBase {
public:
    static kx_FreeForAllUI* Instance() { return Zarn::Internal::SceneInstance<kx_FreeForAllUI>(); }

    engine::Ref<engine::ui::Text> ScoreText;

    void SetScores(const ZarnPlayer& leader);
};
