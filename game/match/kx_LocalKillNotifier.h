// kx_LocalKillNotifier: turns the local player's kills into on-screen notifications, one at a time
// from a queue or as a growing list.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/match/kx_KillFeedBase.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class kx_LocalKillUIBase;

inline constexpr std::string_view kLocalKillNoTemplateLog =
    "Local kill notifier: the list entry template made no kill card; the kill is not listed.";

class kx_LocalKillNotifier : public engine::Behaviour {
public:
    float IndividualShowTime = 3;
    engine::Ref<engine::GameObject> multipleNotifierRoot;
    engine::Ref<engine::Transform> panelRect;
    std::string notificationTemplate;  // template name of a list entry
    engine::Ref<kx_LocalKillUIBase> staticNotification;

    static kx_LocalKillNotifier* Instance() { return Zarn::Internal::SceneInstance<kx_LocalKillNotifier>(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // The shown queued kill has expired: the next one, if any, takes its place.
    void LocalDisplayDone();
    // Pending queued kills; the first is on screen.
    const std::deque<KillInfo>& Queue() const { return queue_; }

private:
    void OnLocalKillConfirmed(const KillInfo& kill);

    std::deque<KillInfo> queue_;
};
