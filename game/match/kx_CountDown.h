// kx_CountDown: the start countdown the master counts and broadcasts over event 120 before a round.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Object.h"
#include "game/match/kx_CountDownBase.h"
#include "net/Value.h"

namespace engine {
class AudioClip;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

// The key of event 120 (wire format) and the log line of a second start.
inline constexpr std::string_view kCountDownKey = "c";
inline constexpr std::string_view kCountDownAlreadyStartedLog = "Countdown has already started.";
inline constexpr std::string_view kCountDownBadEventLog =
    "Countdown event without a whole count was ignored.";
inline constexpr std::string_view kCountDownAnimatorState = "count";
inline constexpr std::string_view kCountDownTickName = "CountDownTick";
inline constexpr std::string_view kCountDownNotFromMasterLog =
    "Countdown event was ignored: only the master client counts down; sender ";

// Only the master counts; every peer, the master included, acts on event 120, and only when the
// server-stamped sender is the current master client.
class kx_CountDown : public kx_CountDownBase {
public:
    engine::Ref<engine::GameObject> Content;
    engine::Ref<engine::ui::Text> CountDownText;
    std::shared_ptr<engine::AudioClip> CountAudio;

    void OnEnable() override;
    void OnDisable() override;

    void StartCountDown(bool force) override;
    void SetCount(int count) override;
    int Count() const { return count_; }

    void OnCountDownEvent(const net::Table& data, int senderActor);

private:
    void Tick();

    int count_ = 5;
};
