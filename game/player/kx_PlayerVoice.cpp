// kx_PlayerVoice: hides the HUD speaker icon of a networked match.
#include "game/player/kx_PlayerVoice.h"

#include "game/hud/kx_PlayerUIBankBase.h"
#include "net/NetworkClient.h"

void kx_PlayerVoice::Awake() {
    kx_Behaviour::Awake();
    view_.Reset(NetView());
    if (!Network().InRoom() || Network().OfflineMode()) return;
    kx_PlayerUIBankBase* bank = kx_PlayerUIBankBase::Instance();
    speakerIcon_.Reset(bank ? bank->SpeakerIcon.Get() : nullptr);
    if (engine::GameObject* icon = speakerIcon_.Get()) icon->SetActive(false);
}
