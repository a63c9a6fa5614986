// kx_ScorePanelBase: the top-of-screen score panel each game mode shows, behind the HUD's layer mask.
#include "game/match/kx_ScorePanelBase.h"

#include "engine/GameObject.h"
#include "game/hud/kx_UIReferencesBase.h"

void kx_ScorePanelBase::ShowUp() {
    engine::GameObject* content = Content.Get();
    if (!content) return;
    // Without a HUD nothing masks the layers, so the panel shows.
    const kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance();
    if (hud && !HasLayer(hud->UIMask(), RoomUILayers::TopScoreBoard)) return;
    content->SetActive(true);
}

void kx_ScorePanelBase::Hide() {
    if (engine::GameObject* content = Content.Get()) content->SetActive(false);
}
