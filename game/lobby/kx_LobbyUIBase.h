// kx_LobbyUIBase: the contract of the lobby scene's windows, pop-ups and black-screen fader.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

// The lobby controller talks to the view only through this, so it runs headless (no view at all)
// and under test with a recording stand-in.
class kx_LobbyUIBase : public engine::Behaviour {
public:
    static kx_LobbyUIBase* Instance() { return Zarn::Internal::SceneInstance<kx_LobbyUIBase>(); }

    // Called once when the lobby wakes, and after the configuration is loaded.
    virtual void InitialSetup() = 0;
    virtual void Setup() = 0;
    // Shows the home window.
    virtual void Home() = 0;
    // Shows a window by name ("player name", "user password", ...); an unknown name changes nothing.
    virtual void ChangeWindow(const std::string& name) = 0;
    virtual void ShowPopUpWindow(const std::string& name) = 0;
    virtual void SetPlayerNameField(const std::string& name) = 0;
    virtual void SetSeekingMatch(bool show) = 0;
    // In: to black over `seconds`; out: from black.
    virtual void FadeBlackScreen(bool fadeIn, float seconds) = 0;
    // The connection pop-up with its confirm button's label; onConfirm runs when pressed.
    virtual void AskConnectionPopup(const std::string& text, const std::string& confirmLabel,
                                    std::function<void()> onConfirm) = 0;
    virtual void ShowOverAllMessage(const std::string& text) = 0;
    // The error line under the room-password field.
    virtual void SetPasswordLog(const std::string& text) = 0;
};
