// ZarnAutopilot: the fingers on the joystick, the look pad and the fire button, and the choice of target.
#include "apps/zarn/ZarnAutopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "game/bots/kx_AIShooter.h"
#include "game/core/kx_GameManager.h"
#include "game/settings/TouchControls.h"
#include "game/settings/kx_TouchPad.h"

namespace zarn::app {

namespace {

constexpr int kStickFinger = 11;
constexpr int kPadFinger = 12;
constexpr int kFireFinger = 13;
// Enemies further than this are walked toward, nearer ones circled at this distance.
constexpr float kCloseRange = 7.0f;
// Straight ahead: within this many degrees of the view, and near enough to hit.
constexpr float kFireConeDegrees = 6.0f;
constexpr float kFireRange = 45.0f;
// Look pad pixels per degree of turn still to make, and the most a finger moves in one frame.
constexpr float kPixelsPerDegree = 1.5f;
constexpr float kMaxDragPixels = 30.0f;
// Where a bot is aimed at, above its feet.
constexpr float kChestHeight = 1.3f;

engine::ui::RectTransform* RectOf(engine::World& world, std::string_view name) {
    engine::ui::UiDriver ui(world);
    engine::GameObject* go =
        ui.TryFind(std::string(Zarn::Content::kTouchControlsName) + "/" + std::string(name));
    return go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
}

float YawDegrees(const engine::Vec3& v) {
    return std::atan2(v.x, v.z) * 57.29578f;
}

float WrapDegrees(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}

}  // namespace

bool ZarnAutopilot::Layout() {
    if (laidOut_) return true;
    engine::ui::RectTransform* stick = RectOf(world_, Zarn::Content::kJoystickName);
    engine::ui::RectTransform* pad = RectOf(world_, kTouchPadObjectName);
    engine::ui::RectTransform* fire = RectOf(world_, Zarn::Content::kFireButtonName);
    if (!stick || !pad || !fire) return false;
    const engine::Rect stickRect = stick->ScreenRect();
    stickCentre_ = stickRect.center();
    stickReach_ = stickRect.width * 0.45f;
    // The upper middle of the pad, well away from the buttons of the lower right corner.
    const engine::Rect padRect = pad->ScreenRect();
    padStart_ = {padRect.x + padRect.width * 0.4f, padRect.y + padRect.height * 0.75f};
    padAt_ = padStart_;
    fireCentre_ = fire->ScreenCenter();
    laidOut_ = true;
    return true;
}

void ZarnAutopilot::Hold(int finger, bool& down, const engine::Vec2& at) {
    engine::ScriptedInput& device = engine::Input::Device();
    if (down) {
        device.MoveTouch(finger, at);
    } else {
        device.BeginTouch(finger, at);
        down = true;
    }
}

void ZarnAutopilot::Lift(int finger, bool& down) {
    if (!down) return;
    engine::Input::Device().EndTouch(finger);
    down = false;
}

void ZarnAutopilot::Release() {
    Lift(kStickFinger, stickDown_);
    Lift(kPadFinger, padDown_);
    Lift(kFireFinger, fireDown_);
}

void ZarnAutopilot::Drive() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    engine::GameObject* self = manager ? manager->LocalPlayer() : nullptr;
    if (!self || !self->activeInHierarchy() || !Layout()) {
        Release();
        return;
    }
    const engine::Vec3 at = self->transform()->position();
    const kx_AIShooter* target = nullptr;
    float nearest = 0;
    for (kx_AIShooter* bot : world_.FindObjectsOfType<kx_AIShooter>()) {
        if (bot->isDeath || bot->isTeamMate() || !bot->gameObject()->activeInHierarchy()) continue;
        const float distance = (bot->transform()->position() - at).Magnitude();
        if (!target || distance < nearest) {
            target = bot;
            nearest = distance;
        }
    }
    if (!target) {
        Release();
        return;
    }

    const engine::Vec3 toTarget = target->transform()->position() + engine::Vec3(0, kChestHeight, 0) - at;
    const float turn = WrapDegrees(YawDegrees(toTarget) - YawDegrees(self->transform()->forward()));

    // Turn: the pad finger drags sideways, and starts over from its place when it has drifted far.
    if (padDown_ && std::abs(padAt_.x - padStart_.x) > stickReach_ * 2) {
        Lift(kPadFinger, padDown_);
        padAt_ = padStart_;
    } else if (!padDown_) {
        Hold(kPadFinger, padDown_, padAt_);
    } else {
        padAt_.x += std::clamp(turn * kPixelsPerDegree, -kMaxDragPixels, kMaxDragPixels);
        Hold(kPadFinger, padDown_, padAt_);
    }

    // Move: ahead while far, sideways while near, so the character is not an easy still target.
    const float rad = turn / 57.29578f;
    engine::Vec2 push{std::sin(rad), std::cos(rad)};
    if (nearest < kCloseRange) push = {std::cos(rad), -std::sin(rad)};
    Hold(kStickFinger, stickDown_, stickCentre_ + push * stickReach_);

    if (std::abs(turn) < kFireConeDegrees && nearest < kFireRange)
        Hold(kFireFinger, fireDown_, fireCentre_);
    else
        Lift(kFireFinger, fireDown_);
}

}  // namespace zarn::app
