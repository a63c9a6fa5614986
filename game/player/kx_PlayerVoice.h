// kx_PlayerVoice: the voice-chat hook of a player character; voice chat is off in this game.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/core/kx_Behaviour.h"
#include "net/NetworkView.h"

// Keeps the HUD speaker icon hidden and ignores mute and push-to-talk; a voice transport would hang
// off these hooks.
class kx_PlayerVoice : public Zarn::Internal::kx_Behaviour {
public:
    void Awake() override;

    void OnMuteChange(bool /*muted*/) {}
    void OnPushToTalkChange(bool /*pushToTalk*/) {}

    net::NetworkView* View() const { return view_.Get(); }
    engine::GameObject* SpeakerIcon() const { return speakerIcon_.Get(); }

private:
    engine::Ref<net::NetworkView> view_;
    engine::Ref<engine::GameObject> speakerIcon_;
};
