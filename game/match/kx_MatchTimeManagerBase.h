// kx_MatchTimeManagerBase: the contract of the match timer that the match flow, the HUD and the bots call.
#pragma once

#include <functional>

#include "game/core/GameEnums.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"

namespace engine::ui {
class Text;
}

enum class FinishRoundCause { TimeUp = 0, GameModeLogic = 1, GameFinish = 2 };
ZARN_ENUM_NAMES(FinishRoundCause, {FinishRoundCause::TimeUp, "TimeUp"},
                {FinishRoundCause::GameModeLogic, "GameModeLogic"},
                {FinishRoundCause::GameFinish, "GameFinish"});

struct RoundStartOptions {
    bool KeepRoomState = false;     // false resets scores, the local character and the round UI
    bool SpawnLocalPlayer = false;  // true spawns the local player at once
};

class kx_MatchTimeManagerBase : public Zarn::Internal::kx_Behaviour {
public:
    using FinishRoundHandler = std::function<void(FinishRoundCause cause)>;

    // The timer of the current world's scene (inactive included), kept until it is destroyed.
    static kx_MatchTimeManagerBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_MatchTimeManagerBase>();
    }
    // The scene's timer is in its Started phase.
    static bool HaveTimeStarted() {
        kx_MatchTimeManagerBase* timer = Instance();
        return timer && timer->TimeState() == RoomTimeState::Started;
    }

    virtual RoomTimeState TimeState() const = 0;
    virtual float CurrentTime() const = 0;
    virtual void SetCurrentTime(float seconds) = 0;
    virtual int RoundDuration() const = 0;
    virtual void SetRoundDuration(int seconds) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetIsInitialized(bool initialized) = 0;
    // First start of the clock by the master.
    virtual void Init() = 0;
    // Called by the match manager on the master once enough players are in the room.
    virtual void InitAfterWaiting() = 0;
    // Called by the start countdown when it reaches zero.
    virtual void InitAfterCountdown() = 0;
    // While inactive the clock neither runs nor finishes rounds.
    virtual void SetActive(bool active) = 0;
    // Stores the phase; `replicate` writes it to the room when this peer is the master.
    virtual void SetTimeState(RoomTimeState state, bool replicate) = 0;
    // Replaces the default round end for every cause but GameFinish.
    virtual void SetFinishRoundHandler(FinishRoundHandler handler) = 0;
    virtual void FinishRound(FinishRoundCause cause) = 0;
    virtual void RestartTime() = 0;
    virtual void Pause(bool paused) = 0;
    virtual void StartNewRound(const RoundStartOptions& options) = 0;
    virtual void SetTimeTextRender(engine::ui::Text* text, bool hideCurrent) = 0;
    virtual bool IsTimeUp() const = 0;
};
