// kx_PauseMenuBase: the contract of the in-match menu with its named windows and layout parts.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "game/core/SceneInstance.h"

// The menu's layout parts (flags).
enum class PauseMenuLayout { Header = 1, Body = 2, Footer = 4 };

// The window the scoreboard button shows; also the menu's default window.
inline constexpr std::string_view kScoreboardWindowName = "scoreboard";

class kx_PauseMenuBase : public engine::Behaviour {
public:
    // The menu of the current world's scene (inactive included), kept until it is destroyed.
    static kx_PauseMenuBase* Instance() { return Zarn::Internal::SceneInstance<kx_PauseMenuBase>(); }
    // False without a menu.
    static bool IsMenuOpen() {
        const kx_PauseMenuBase* menu = Instance();
        return menu && menu->isMenuOpen();
    }

    int CurrentWindow() const { return currentWindow_; }
    bool isMenuOpen() const { return isMenuOpen_; }

    // An empty name opens the default window.
    virtual void OpenMenu(const std::string& windowName) = 0;
    virtual void OpenWindow(const std::string& windowName) = 0;
    virtual void OpenWindow(int index) = 0;
    virtual void CloseMenu() = 0;
    virtual void CloseWindow(const std::string& windowName) = 0;
    virtual void SetActiveLayouts(PauseMenuLayout layouts) = 0;

protected:
    void SetCurrentWindow(int index) { currentWindow_ = index; }
    void SetMenuOpen(bool open) { isMenuOpen_ = open; }

private:
    int currentWindow_ = -1;
    bool isMenuOpen_ = false;
};
