// kx_LocalKillNotifier: the queue and list displays of the local player's kills.
#include "game/match/kx_LocalKillNotifier.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/EventHub.h"
#include "game/core/kx_GameData.h"
#include "game/hud/kx_LocalKillUIBase.h"

namespace {
// Shows each confirmed local kill as a notification, in the form the game data's display mode
// selects; without game data the queue form applies. In queue mode one fixed card shows the front
// of a deque, and LocalDisplayDone moves it on. In list mode a kill gets its own instantiated
// entry and the deque is not touched. Kills are received only between OnEnable and OnDisable.
LocalKillDisplay DisplayMode() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->localKillsShowMode : LocalKillDisplay::Queqe;
}
}  // namespace

void kx_LocalKillNotifier::Start() {
    if (engine::GameObject* root = multipleNotifierRoot.Get())
        root->SetActive(DisplayMode() == LocalKillDisplay::List);
}

void kx_LocalKillNotifier::OnEnable() {
    EventHub::LocalKillConfirmed().Add(this, &kx_LocalKillNotifier::OnLocalKillConfirmed);
}

void kx_LocalKillNotifier::OnDisable() {
    EventHub::LocalKillConfirmed().Remove(this, &kx_LocalKillNotifier::OnLocalKillConfirmed);
}

void kx_LocalKillNotifier::OnLocalKillConfirmed(const KillInfo& kill) {
    switch (DisplayMode()) {
        case LocalKillDisplay::Queqe:
            // Tested before the push: an empty queue means the card is free. If kills A and B
            // arrive in quick succession, A is shown at once and B waits behind it.
            if (queue_.empty()) {
                if (kx_LocalKillUIBase* card = staticNotification.Get()) card->InitIndividual(kill);
            }
            queue_.push_back(kill);
            break;
        case LocalKillDisplay::List: {
            engine::GameObject* entry = engine::Instantiate(notificationTemplate, engine::Vec3::Zero(),
                                                            engine::Quat::Identity(), panelRect.Get());
            kx_LocalKillUIBase* card = entry ? entry->GetComponent<kx_LocalKillUIBase>() : nullptr;
            if (!card) {
                engine::Log::Warning(kLocalKillNoTemplateLog);
                // An entry without a card cannot show the kill, so it is removed from the panel
                // again.
                if (entry) engine::Destroy(entry);
                return;
            }
            entry->SetActive(true);
            entry->transform()->SetAsFirstSibling();  // newest on top
            card->InitMultiple(kill, kill.byHeadShot);
            break;
        }
        case LocalKillDisplay::Custom:
            break;
    }
}

void kx_LocalKillNotifier::LocalDisplayDone() {
    if (queue_.empty()) return;
    // The kill on screen stays at the front while it is shown, so it is popped before the new
    // front is displayed.
    queue_.pop_front();
    if (queue_.empty()) return;
    if (kx_LocalKillUIBase* card = staticNotification.Get()) card->InitIndividual(queue_.front());
}
