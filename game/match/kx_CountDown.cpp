// kx_CountDown: the start countdown the master counts and broadcasts over event 120 before a round.
#include "game/match/kx_CountDown.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/core/NetEventCodes.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "net/NetworkClient.h"

// Runs the countdown as a loop through the network. The master's repeating tick lowers the count
// and sends it, and the event handler, on the master as elsewhere, shows the number and moves the
// match timer on. The tick itself therefore touches no display. The handler is registered only
// while the component is enabled, and disabling also stops the tick.
void kx_CountDown::OnEnable() {
    kx_NetSession::AddNetworkCallback(NetEventCodes::Countdown, this, &kx_CountDown::OnCountDownEvent);
}

void kx_CountDown::OnDisable() {
    kx_NetSession::RemoveNetworkCallback(this, &kx_CountDown::OnCountDownEvent);
    CancelInvoke(kCountDownTickName);
}

void kx_CountDown::StartCountDown(bool force) {
    if (!kx_NetSession::IsMasterClient()) return;
    if (IsCounting() && !force) {
        engine::Log::Info(kCountDownAlreadyStartedLog);
        return;
    }
    // With a start value of 5, the first tick comes a second later and sends 4; the fifth sends 0
    // and ends the countdown.
    const kx_GameData* data = kx_GameData::Instance();
    count_ = data ? data->CountDownTime : 5;
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
        timer->SetTimeState(RoomTimeState::Countdown, true);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Starting);
    SetIsCounting(true);
    // A forced restart can find the old tick still scheduled; it is cancelled so that two ticks
    // never lower the same count.
    CancelInvoke(kCountDownTickName);
    InvokeRepeating(kCountDownTickName, 1.0f, 1.0f, [this] { Tick(); });
}

void kx_CountDown::Tick() {
    --count_;
    // The tick stops at zero, but that zero is still sent below: it is what makes each peer call
    // InitAfterCountdown.
    if (count_ <= 0) {
        CancelInvoke(kCountDownTickName);
        SetIsCounting(false);
    }
    kx_NetSession* session = kx_NetSession::Instance();
    if (session)
        session->SendDataOverNetwork(NetEventCodes::Countdown,
                                     net::Table{{std::string(kCountDownKey), net::Value(count_)}});
}

void kx_CountDown::OnCountDownEvent(const net::Table& data, int senderActor) {
    const net::Player* master = engine::World::Require().Service<net::NetworkClient>().MasterClient();
    if (!master || master->actorNumber != senderActor) {
        engine::Log::Warning(engine::Str(kCountDownNotFromMasterLog, senderActor));
        return;
    }
    // The master keeps the count its tick holds; other peers take theirs from the event. Without a
    // readable count the event is dropped before the timer or display changes.
    if (!kx_NetSession::IsMasterClient()) {
        int count = 0;
        if (!data.TryGet(kCountDownKey, count)) {
            engine::Log::Warning(kCountDownBadEventLog);
            return;
        }
        count_ = count;
    }
    kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
    if (count_ <= 0) {
        CancelInvoke(kCountDownTickName);
        if (timer) timer->InitAfterCountdown();
    } else if (timer) {
        timer->SetTimeState(RoomTimeState::Countdown, false);
    }
    SetCount(count_);
}

void kx_CountDown::SetCount(int count) {
    // The sound and text come before the content check, so they also run for zero and when no
    // content is set.
    if (CountAudio) {
        engine::AudioSource* source = gameObject()->GetComponent<engine::AudioSource>();
        if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
        source->PlayOneShot(CountAudio);
    }
    if (engine::ui::Text* text = CountDownText.Get()) text->SetText(std::to_string(count));
    engine::GameObject* content = Content.Get();
    if (!content) return;
    if (count <= 0) {
        content->SetActive(false);
        return;
    }
    content->SetActive(true);
    // Playing from time zero restarts the animation for each number, even if the last one has not
    // finished.
    if (auto* animator = content->GetComponent<engine::Animator>())
        animator->Play(kCountDownAnimatorState, -1, 0.0f);
}
