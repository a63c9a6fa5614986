// kx_FreeForAllUI: the free-for-all panel that names the player in the lead.
#include "game/match/kx_FreeForAllUI.h"

#include "engine/ui/Text.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TextUtility.h"
#include "game/core/ZarnPlayer.h"
#include "game/hud/UiTextKeys.h"

void kx_FreeForAllUI::SetScores(const ZarnPlayer& leader) {
    engine::ui::Text* text = ScoreText.Get();
    if (!text) return;
    // The panel is rich text and a nickname is free text.
    text->SetText(TextUtility::Format(PlayerPropertyExtensions::Localize(UiTextKeys::PlayerStar),
                                      PlayerPropertyExtensions::EscapeRichText(leader.Name)));
}
