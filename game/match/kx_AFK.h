// kx_AFK: takes a player who gives no input (keys, pointer, touch, look) for the configured time out of the
// match.
#pragma once

#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "game/core/kx_Behaviour.h"

inline constexpr std::string_view kAFKBadLimitLog =
    "AFK: the configured time limit is not a positive number; using ";
inline constexpr float kAFKDefaultLimit = 60.0f;

class kx_AFK : public Zarn::Internal::kx_Behaviour {
public:
    engine::Ref<engine::ui::Text> afkText;

    void Awake() override;
    void OnUpdate() override;

    float Limit() const { return limit_; }
    bool Left() const { return left_; }

private:
    static bool HasInput(const engine::Vec2& pointer, const engine::Vec2& lastPointer);
    void ShowWarning(bool show);
    void LeaveMatch();

    float lastActivity_ = 0.0f;
    engine::Vec2 lastPointer_;
    bool left_ = false;
    bool idle_ = false;
    bool warned_ = false;
    float limit_ = kAFKDefaultLimit;
};
