// kx_MatchTimeManager: the replicated round clock of the match scene, its phases and the end of a round.
#pragma once

#include <string_view>

#include "engine/Object.h"
#include "game/match/kx_MatchTimeManagerBase.h"
#include "net/RoomRecords.h"
#include "net/Value.h"

namespace net {
struct MessageInfo;
}

// Remote call name (wire format): the master's "start the round after a delay".
inline constexpr std::string_view kRpcStartTime = "RpcStartTime";
// The timer's scene view: the same id on every peer, next to the match manager's.
inline constexpr int kMatchTimeManagerViewID = 991;
inline constexpr std::string_view kRoundFinishLogStart = "Round Finish (";
inline constexpr std::string_view kRoundFinishLogMode = "), mode: ";
inline constexpr std::string_view kRpcStartTimeNotFromMasterLog =
    "RpcStartTime was ignored: only the master client starts the round; sender ";
// The name of the repeating after-match call.
inline constexpr std::string_view kAfterMatchTickName = "AfterMatchTick";
// For this long after a round began here, a start stamp that had already run out when it began is
// taken for an earlier round's and re-read instead of ending the round.
inline constexpr float kStaleStampGuardSeconds = 7.0f;
// The second number of the waiting text.
inline constexpr int kWaitingTextRequiredPlayers = 2;
// The delay that InitAfterWaiting sends with RpcStartTime.
inline constexpr int kStartTimeDelay = 3;

// The clock is never counted locally: the master writes the network time at which the round began to
// "RoomTime" and every peer derives the time left from it, "rTr" and the synchronised clock.
//
// Between rounds a peer holds its clock: the start stamp it has is the last round's, so ticking on it
// would end the next round at once. The hold ends when this peer starts the round itself (the master's
// restart or the countdown's end), when the countdown phase arrives, or when a "RoomTime" newer than
// the end of the last round does.
class kx_MatchTimeManager : public kx_MatchTimeManagerBase {
public:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    RoomTimeState TimeState() const override { return timeState_; }
    float CurrentTime() const override { return currentTime_; }
    void SetCurrentTime(float seconds) override { currentTime_ = seconds; }
    int RoundDuration() const override { return roundDuration_; }
    void SetRoundDuration(int seconds) override { roundDuration_ = seconds; }
    bool IsInitialized() const override { return isInitialized_; }
    void SetIsInitialized(bool initialized) override { isInitialized_ = initialized; }
    bool IsPaused() const { return isPaused_; }

    void Init() override;
    void InitAfterWaiting() override;
    void InitAfterCountdown() override;
    void SetActive(bool active) override { active_ = active; }
    void SetTimeState(RoomTimeState state, bool replicate) override;
    void SetFinishRoundHandler(FinishRoundHandler handler) override {
        finishRoundHandler_ = std::move(handler);
    }
    void FinishRound(FinishRoundCause cause) override;
    void RestartTime() override;
    void Pause(bool paused) override { isPaused_ = paused; }
    void StartNewRound(const RoundStartOptions& options) override;
    void SetTimeTextRender(engine::ui::Text* text, bool hideCurrent) override;
    bool IsTimeUp() const override { return roundFinished_; }

    float RoundStartStamp() const { return roundStartStamp_; }
    int AfterMatchSecondsLeft() const { return afterMatchSeconds_; }
    bool IsHeld() const { return holdForNewStamp_; }

    // The master's call on every peer, the sender as the server stamped it.
    void RpcStartTime(int delay, const net::MessageInfo& info);

private:
    void ReadClock(bool restart);
    void ResyncStartStamp();
    void SyncFromRoom();
    void MarkRoundStart();
    void ReleaseHold();
    bool StampRanOutBeforeRoundStart() const;
    void AfterMatchTick();
    void FinishGame();
    void StartCountDown();
    void ShowWaitingText(const std::string& text, bool show);
    RoundStyle CurrentRoundStyle() const;
    void WriteRoomTime();
    void OnMasterClientSwitched(const net::Player& newMaster);
    void OnRoomPropertiesUpdate(const net::Table& changed);
    engine::Coroutine StartAfterDelay(int delay);

    RoomTimeState timeState_ = RoomTimeState::None;
    int roundDuration_ = 0;
    float currentTime_ = 0;
    bool isInitialized_ = false;
    bool isPaused_ = false;
    float roundStartStamp_ = 0;
    bool active_ = true;
    engine::Ref<engine::ui::Text> timeText_;
    bool roundFinished_ = false;
    int afterMatchSeconds_ = 10;
    FinishRoundHandler finishRoundHandler_;

    float roundStartedAt_ = 0;             // local game time at which the current round began
    float roundStartedAtNetworkTime_ = 0;  // the same moment on the network clock
    bool holdForNewStamp_ = false;
    bool initPending_ = false;     // the master's first Init, run at the first frame
    float lastRoundEndStamp_ = 0;  // network time at which the last round ended
};
