// kx_AFK: takes a player who gives no input (keys, pointer, touch, look) for the configured time out of the
// match.
#include "game/match/kx_AFK.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/hud/UiTextKeys.h"
#include "game/match/kx_RoomMenuBase.h"
#include "game/settings/GameInput.h"

namespace {

constexpr float kWarningSeconds = 10.0f;
constexpr float kIdleFraction = 0.5f;

}  // namespace

void kx_AFK::Awake() {
    kx_Behaviour::Awake();
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->DetectAFK) {
        SetEnabled(false);
        gameObject()->SetActive(false);
        return;
    }
    limit_ = data->AFKTimeLimit;
    if (!std::isfinite(limit_) || limit_ <= 0.0f) {
        engine::Log::Warning(engine::Str(kAFKBadLimitLog, kAFKDefaultLimit, " s."));
        limit_ = kAFKDefaultLimit;
    }
    // The clock starts with the scene, not at game time 0: a match joined late is not over at once.
    lastActivity_ = engine::Time::time();
    lastPointer_ = engine::Input::mousePosition();
    ShowWarning(false);
}

bool kx_AFK::HasInput(const engine::Vec2& pointer, const engine::Vec2& lastPointer) {
    // On a phone the player touches rather than presses: any finger on the screen is activity, and
    // so is a look that turns the view without moving the pointer.
    return engine::Input::anyKey() || pointer.x != lastPointer.x || pointer.y != lastPointer.y ||
           engine::Input::touchCount() > 0 || GameInput::MouseX() != 0.0f || GameInput::MouseY() != 0.0f;
}

void kx_AFK::OnUpdate() {
    const float now = engine::Time::time();
    const engine::Vec2 pointer = engine::Input::mousePosition();
    const kx_GameManager* manager = kx_GameManager::Instance();
    const bool idle = manager && manager->LocalPlayer() && !HasInput(pointer, lastPointer_);
    if (idle) {
        if (now - lastActivity_ > limit_ * kIdleFraction) idle_ = true;
    } else {
        lastActivity_ = now;
        // Also when the warning came before the idle mark (a limit under twice the warning time).
        if (idle_ || warned_) ShowWarning(false);
        idle_ = false;
    }
    lastPointer_ = pointer;

    const float deadline = lastActivity_ + limit_;
    const float remaining = limit_ - (now - lastActivity_);
    if (now > deadline - kWarningSeconds && remaining >= 0.0f) {
        if (afkText) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.2f", remaining);
            afkText->SetText(TextUtility::Format(UiTextKeys::AfkKickWarning, seconds));
        }
        ShowWarning(true);
    }
    if (now > deadline && !left_) LeaveMatch();
}

void kx_AFK::ShowWarning(bool show) {
    warned_ = show;
    if (afkText) afkText->gameObject()->SetActive(show);
}

// Through the room menu, which leaves the room when connected and otherwise loads the main menu.
void kx_AFK::LeaveMatch() {
    left_ = true;
    if (kx_NetSession* session = kx_NetSession::Instance()) session->SethasAFKKick(true);
    if (kx_RoomMenuBase* menu = kx_RoomMenuBase::Instance()) {
        menu->LeaveRoom(false);
        return;
    }
    kx_NetSession::LeaveRoom(false);
}
