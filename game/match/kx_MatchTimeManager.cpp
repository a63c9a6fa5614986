// kx_MatchTimeManager: the replicated round clock of the match scene, its phases and the end of a round.
#include "game/match/kx_MatchTimeManager.h"

#include <cmath>
#include <string>

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/core/EventHub.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_RoomSettings.h"
#include "game/extras/RatingListManagerBase.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/hud/kx_UIReferencesBase.h"
#include "game/match/IGameFinishScreen.h"
#include "game/match/kx_CountDownBase.h"
#include "game/match/kx_KillCamBase.h"
#include "game/weapons/kx_CrosshairBase.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

using Keys = RoomPropertyKeys;

namespace {

// Drives the round from its start stamp to the next round or the results screen. The master enters
// through Init and the other peers through SyncFromRoom, which runs again when a new stamp
// arrives. OnUpdate derives the time left and calls FinishRound when it runs out; AfterMatchTick
// then counts down to FinishGame, which starts a new round or shows the results. The flags for
// initialised, paused, finished, active and held together decide whether the clock ticks.
bool UseCountDown() {
    const kx_GameData* data = kx_GameData::Instance();
    return data && data->useCountDownOnStart;
}

int AfterMatchCountdown() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->afterMatchCountdown : 10;
}

float NetworkTime() {
    return static_cast<float>(kx_NetSession::Time());
}

}  // namespace

void kx_MatchTimeManager::Awake() {
    const kx_GameData* data = kx_GameData::Instance();
    const bool offline = kx_NetSession::OfflineMode() || (data && data->offlineMode);
    // Without a room or offline mode there is no round to time, so the menu is loaded and the
    // return skips the rest of the setup, including the remote call's registration.
    if (!kx_NetSession::InRoom() && !offline) {
        engine::World::Require().scenes().LoadScene(data ? data->MainMenuScene : "MainMenu");
        return;
    }
    kx_Behaviour::Awake();
    net::NetworkView* view = gameObject()->GetComponent<net::NetworkView>();
    if (!view) view = gameObject()->AddComponent<net::NetworkView>();
    // A view that already has an id keeps it; the fixed id is given only to one without.
    if (view->ViewID() == 0) view->SetViewID(kMatchTimeManagerViewID);
    view->RegisterRpc(std::string(kRpcStartTime), this, &kx_MatchTimeManager::RpcStartTime);
    afterMatchSeconds_ = AfterMatchCountdown();
    if (!timeText_) {
        if (const kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance())
            timeText_.Reset(hud->RoundTimeText());
    }
    isPaused_ = false;
    MarkRoundStart();
}

void kx_MatchTimeManager::Start() {
    if (!kx_NetSession::IsConnected()) return;
    if (kx_NetSession::IsMasterClient()) {
        // The mode's own start may still ask to wait for players: Init runs at the first frame, once
        // every object of the scene has started, so that request is seen whatever the start order.
        initPending_ = true;
    } else {
        // The room may already hold a running round, so a peer that joins late picks up its phase
        // and stamp here.
        SyncFromRoom();
    }
}

void kx_MatchTimeManager::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_NetCallbacks::MasterClientSwitched().Add(this, &kx_MatchTimeManager::OnMasterClientSwitched);
    kx_NetCallbacks::RoomPropertiesUpdate().Add(this, &kx_MatchTimeManager::OnRoomPropertiesUpdate);
}

void kx_MatchTimeManager::OnDisable() {
    kx_NetCallbacks::MasterClientSwitched().Remove(this, &kx_MatchTimeManager::OnMasterClientSwitched);
    kx_NetCallbacks::RoomPropertiesUpdate().Remove(this, &kx_MatchTimeManager::OnRoomPropertiesUpdate);
    kx_Behaviour::OnDisable();
}

// Notes the round's beginning on both clocks: the network time is compared with start stamps, and
// the local time measures how long the stale-stamp guard has lasted.
void kx_MatchTimeManager::MarkRoundStart() {
    roundStartedAt_ = engine::Time::time();
    roundStartedAtNetworkTime_ = NetworkTime();
}

// Tells whether the stamp in hand had already expired when the round began here. A stamp of 100
// with a duration of 60 runs out at 160: for a round begun at 165 it is stale, for one begun at
// 130 it is good.
bool kx_MatchTimeManager::StampRanOutBeforeRoundStart() const {
    return roundStartStamp_ + static_cast<float>(roundDuration_) <= roundStartedAtNetworkTime_;
}

void kx_MatchTimeManager::ReleaseHold() {
    holdForNewStamp_ = false;
}

void kx_MatchTimeManager::WriteRoomTime() {
    kx_NetSession::SetRoomProperties(net::Table{{std::string(Keys::RoomTime), net::Value(roundStartStamp_)}});
}

// Loads the duration and start stamp and lets OnUpdate begin ticking. The restart flag has an
// effect only on the master, which then publishes a fresh stamp; another peer just reads the room.
// A property absent from the room leaves the value held before.
void kx_MatchTimeManager::ReadClock(bool restart) {
    const net::Table& room = kx_NetSession::GetRoomProperties();
    int duration = 0;
    if (room.TryGet(Keys::RoundTime, duration)) roundDuration_ = duration;
    if (kx_NetSession::IsMasterClient()) {
        if (restart) {
            roundStartStamp_ = NetworkTime();
            WriteRoomTime();
            MarkRoundStart();
            ReleaseHold();
        }
        // Every round begins in Playing, not only the first one.
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Playing);
    } else {
        float stamp = 0;
        if (room.TryGet(Keys::RoomTime, stamp)) roundStartStamp_ = stamp;
    }
    isInitialized_ = true;
}

// Replaces a stale stamp: the master publishes a new one, which gives the round its full duration,
// and other peers read the room again. MarkRoundStart is deliberately not part of this, as calling
// it would extend the guard period on each attempt.
void kx_MatchTimeManager::ResyncStartStamp() {
    if (!kx_NetSession::InRoom()) return;
    if (kx_NetSession::IsMasterClient()) {
        roundStartStamp_ = NetworkTime();
        WriteRoomTime();
    } else {
        float stamp = 0;
        if (kx_NetSession::GetRoomProperties().TryGet(Keys::RoomTime, stamp)) roundStartStamp_ = stamp;
    }
}

void kx_MatchTimeManager::SyncFromRoom() {
    const net::Table& room = kx_NetSession::GetRoomProperties();
    float stamp = 0;
    // Only a stamp later than the last round's end belongs to a new round. If that round ended at
    // 300, a stamp of 240 keeps the hold and one of 312 releases it.
    if (holdForNewStamp_ && room.TryGet(Keys::RoomTime, stamp) && stamp > lastRoundEndStamp_) {
        ReleaseHold();
        MarkRoundStart();
    }
    // This peer finished its countdown on a stamp of its own, and now takes the room's. The room's
    // TimeState is not consulted here, since it may still name the phase before the start:
    // InitAfterCountdown writes it after the stamp.
    if (timeState_ == RoomTimeState::StartedAfterCountdown) {
        SetTimeState(RoomTimeState::Started, false);
        ReadClock(false);
        return;
    }
    int state = 0;
    if (!room.TryGet(Keys::TimeState, state)) return;
    const auto roomState = static_cast<RoomTimeState>(state);
    // Read before SetTimeState raises MatchTimeStarted, so that listeners find the room's duration
    // and stamp in place.
    if (roomState == RoomTimeState::Started) ReadClock(false);
    SetTimeState(roomState, false);
}

// Sets the phase locally and, on the master only, in the room when asked to replicate. There is no
// test for an unchanged state, so setting Started twice raises the event twice.
void kx_MatchTimeManager::SetTimeState(RoomTimeState state, bool replicate) {
    if (replicate && kx_NetSession::IsMasterClient()) {
        kx_NetSession::SetRoomProperties(
            net::Table{{std::string(Keys::TimeState), net::Value(static_cast<int>(state))}});
    }
    timeState_ = state;
    if (state == RoomTimeState::Countdown) ReleaseHold();
    if (state == RoomTimeState::Started) EventHub::MatchTimeStarted().Raise();
}

void kx_MatchTimeManager::StartCountDown() {
    if (kx_CountDownBase* countDown = kx_CountDownBase::Instance()) countDown->StartCountDown(false);
}

void kx_MatchTimeManager::ShowWaitingText(const std::string& text, bool show) {
    if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) hud->SetWaitingPlayersText(text, show);
}

void kx_MatchTimeManager::Init() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    const bool waiting = manager && manager->GameMatchState == MatchState::Waiting;
    // The clock is active all along, so "not waiting or active" would start the round whatever the
    // mode's wait asks: waiting holds it, and the match manager starts it once enough players are in.
    if (!waiting) {
        // With a countdown no stamp is written yet; InitAfterCountdown does that, so the countdown
        // does not use up round time.
        if (UseCountDown()) {
            StartCountDown();
        } else {
            // The phase is written before the stamp: other peers sync when RoomTime changes, and
            // should then find Started in the room.
            SetTimeState(RoomTimeState::Started, true);
            ReadClock(true);
        }
        return;
    }
    const net::Room* room = kx_NetSession::CurrentRoom();
    const std::string text = TextUtility::Format(
        PlayerPropertyExtensions::Localize(UiTextKeys::WaitingForPlayers),
        std::to_string(room ? room->PlayerCount() : 0), std::to_string(kWaitingTextRequiredPlayers));
    ShowWaitingText(text, true);
}

// Called on the master once the wait is over. The new stamp is written before the call goes out,
// so StartAfterDelay needs only to read it.
void kx_MatchTimeManager::InitAfterWaiting() {
    ReadClock(true);
    if (net::NetworkView* view = NetView())
        view->RPC(kRpcStartTime, net::RpcTarget::AllBuffered, kStartTimeDelay);
}

void kx_MatchTimeManager::RpcStartTime(int delay, const net::MessageInfo& info) {
    const net::Player* master = info.client ? info.client->MasterClient() : nullptr;
    // Only the peer that this client knows as master may start the round; if no master is known,
    // the call is refused as well.
    if (!master || master->actorNumber != info.senderActor) {
        engine::Log::Warning(engine::Str(kRpcStartTimeNotFromMasterLog, info.senderActor));
        return;
    }
    // A player without a team takes no part yet: its phase stays as it is and no spawn is
    // scheduled.
    if (PlayerPropertyExtensions::GetPlayerTeam(kx_NetSession::LocalPlayer()) == Team::None) return;
    SetTimeState(RoomTimeState::Started, kx_NetSession::IsMasterClient());
    ShowWaitingText(PlayerPropertyExtensions::Localize(UiTextKeys::StartingMatch), true);
    StartCoroutine(StartAfterDelay(delay));
}

engine::Coroutine kx_MatchTimeManager::StartAfterDelay(int delay) {
    co_await engine::WaitForSeconds(static_cast<float>(delay));
    if (UseCountDown()) {
        StartCountDown();
    } else {
        // Read without a restart, because InitAfterWaiting has already stamped this round; a
        // restart on the master would stamp it a second time.
        ReadClock(false);
    }
    isPaused_ = false;
    ShowWaitingText(std::string(), false);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SpawnPlayerWithCurrentTeam();
}

// Begins the round once the countdown is over. The local network time serves as the stamp at
// first; the master publishes its own, and the others replace theirs when they read the room.
void kx_MatchTimeManager::InitAfterCountdown() {
    int duration = 0;
    if (kx_NetSession::GetRoomProperties().TryGet(Keys::RoundTime, duration)) roundDuration_ = duration;
    roundStartStamp_ = NetworkTime();
    MarkRoundStart();
    ReleaseHold();
    if (kx_NetSession::IsMasterClient()) {
        WriteRoomTime();
        SetTimeState(RoomTimeState::Started, true);
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Playing);
    } else {
        SetTimeState(RoomTimeState::StartedAfterCountdown, false);
        // The room may still hold an expired stamp of the round before. MarkRoundStart has run by
        // now, so OnUpdate recognises such a stamp and keeps re-reading for a while instead of
        // ending the round.
        ReadClock(false);
    }
    isInitialized_ = true;
    isPaused_ = false;
}

// Gives the current round its full time again without touching phase, hold or game state. On a
// peer other than the master the new stamp is local only, and a later sync with the room can
// replace it.
void kx_MatchTimeManager::RestartTime() {
    int duration = 0;
    if (kx_NetSession::GetRoomProperties().TryGet(Keys::RoundTime, duration)) roundDuration_ = duration;
    roundStartStamp_ = NetworkTime();
    MarkRoundStart();
    if (kx_NetSession::IsMasterClient()) WriteRoomTime();
}

void kx_MatchTimeManager::OnUpdate() {
    if (initPending_) {
        // Cleared first so that Init runs once. The role is tested again because the master may
        // have changed since Start.
        initPending_ = false;
        if (kx_NetSession::IsMasterClient()) Init();
    }
    if (isInitialized_ && !isPaused_ && !roundFinished_ && active_ && !holdForNewStamp_) {
        // A stamp of 1000 and a duration of 300 leave 180 seconds at network time 1120.
        const float remaining = roundStartStamp_ - NetworkTime() + static_cast<float>(roundDuration_);
        if (remaining > 0.0001f) {
            currentTime_ = remaining;
        } else if (StampRanOutBeforeRoundStart() &&
                   engine::Time::time() - roundStartedAt_ <= kStaleStampGuardSeconds) {
            // A stamp of an earlier round: wait a while for this round's. A round that really ran
            // (its stamp was good when it began here) ends on time, however short it is.
            ResyncStartStamp();
        } else {
            currentTime_ = 0;
            FinishRound(FinishRoundCause::TimeUp);
        }
    }
    engine::ui::Text* text = timeText_.Get();
    // A time of exactly 0 is not drawn, which covers the period before the first reading. 125.7
    // seconds are passed on as 2 minutes and 5 seconds.
    if (currentTime_ != 0 && active_ && text) {
        text->SetText(TextUtility::FormatTime(std::floor(currentTime_ / 60.0f),
                                              std::floor(std::fmod(currentTime_, 60.0f))));
    }
}

RoundStyle kx_MatchTimeManager::CurrentRoundStyle() const {
    // The default stands when the room has no round style.
    int style = static_cast<int>(RoundStyle::OneMacht);
    kx_NetSession::GetRoomProperties().TryGet(Keys::RoundStyle, style);
    return static_cast<RoundStyle>(style);
}

void kx_MatchTimeManager::FinishRound(FinishRoundCause cause) {
    if (timeState_ == RoomTimeState::Countdown) return;
    // An installed handler replaces the standard ending for the other causes. GameFinish passes it
    // by, so a mode's handler can call back with that cause without looping.
    if (cause != FinishRoundCause::GameFinish && finishRoundHandler_) {
        finishRoundHandler_(cause);
        return;
    }
    if (!kx_NetSession::IsConnected() || !active_) return;
    const RoundStyle style = CurrentRoundStyle();
    EventHub::RoundFinished().Raise();
    engine::Log::Info(
        engine::Str(kRoundFinishLogStart, EnumToString(cause), kRoundFinishLogMode, EnumToString(style)));
    // The event and the log above come before this test and so repeat with each call that gets
    // this far; what follows runs once, until StartNewRound clears the flag.
    if (roundFinished_) return;
    roundFinished_ = true;
    // Once per round: every peer's mode may ask again as scores keep arriving.
    if (RatingListManagerBase* ratings = RatingListManagerBase::Instance()) ratings->ShowRatingList();
    // SyncFromRoom measures later stamps against this moment to tell a new round's from this
    // one's.
    lastRoundEndStamp_ = NetworkTime();
    if (kx_GameManager* manager = kx_GameManager::Instance()) {
        manager->OnGameTimeFinish(style == RoundStyle::OneMacht || cause == FinishRoundCause::GameFinish);
    }
    // The results are collected now, before the after-match wait and the resets of a new round;
    // FinishGame only shows them.
    if (kx_GameFinishBase* results = kx_GameFinishBase::Instance()) results->CollectData();
    afterMatchSeconds_ = AfterMatchCountdown();
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance())
        screen->SetCountdown(afterMatchSeconds_);
    // The first tick comes after one second, so a countdown of 10 shows 10 now, 9 a second later,
    // and reaches FinishGame after about ten seconds.
    InvokeRepeating(kAfterMatchTickName, 1.0f, 1.0f, [this] { AfterMatchTick(); });
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->Show(false);
}

void kx_MatchTimeManager::AfterMatchTick() {
    --afterMatchSeconds_;
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance())
        screen->SetCountdown(afterMatchSeconds_);
    if (afterMatchSeconds_ > 0) return;
    // The repeating call must stop before FinishGame, or the next tick would go on counting into
    // the new round.
    CancelInvoke(kAfterMatchTickName);
    afterMatchSeconds_ = AfterMatchCountdown();
    FinishGame();
}

void kx_MatchTimeManager::FinishGame() {
    if (CurrentRoundStyle() == RoundStyle::Rounds) {
        StartNewRound(RoundStartOptions{});
    } else if (kx_GameFinishBase* results = kx_GameFinishBase::Instance()) {
        results->Show();
    }
}

// Resets this peer for another round. The clock is dealt with first, then the room and player, and
// the spawn comes last, after the old player and the finished flags are cleared. KeepRoomState
// leaves out the room reset, the player's removal, the HUD reset and the automatic team choice.
void kx_MatchTimeManager::StartNewRound(const RoundStartOptions& options) {
    // The stamp in hand is the last round's until this round's start replaces it.
    holdForNewStamp_ = true;
    MarkRoundStart();
    if (UseCountDown()) {
        StartCountDown();
    } else {
        // On the master this writes a new stamp and releases the hold. Other peers only read the
        // room and stay held until SyncFromRoom sees a stamp newer than the last round's end.
        ReadClock(true);
        isPaused_ = false;
    }
    kx_GameManager* manager = kx_GameManager::Instance();
    kx_RoomSettings* roomSettings = kx_RoomSettings::Instance();
    if (!options.KeepRoomState) {
        if (roomSettings) roomSettings->ResetRoom();
        if (manager) manager->DestroyPlayer(true);
    }
    // While this flag is set, OnUpdate does not tick and FinishRound stops early, so it must be
    // cleared for the new round to run and end.
    roundFinished_ = false;
    if (manager) {
        manager->SetGameFinish(false);
        manager->SetIsLocalPlaying(false);
    }
    if (kx_KillCamBase* killCam = kx_KillCamBase::Instance()) killCam->SetActive(false);
    afterMatchSeconds_ = AfterMatchCountdown();
    if (kx_NetSession::IsMasterClient()) {
        net::NetworkClient& client = engine::World::Require().Service<net::NetworkClient>();
        client.SetRoomOpen(true);
        client.SetRoomVisible(true);
    }
    if (kx_AIManangerBase* bots = kx_AIManangerBase::Instance()) bots->RespawnAllBots(true);
    if (options.SpawnLocalPlayer && manager) manager->SpawnPlayerWithCurrentTeam();
    if (!options.KeepRoomState) {
        if (kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance()) hud->ResetRound();
        if (roomSettings && roomSettings->AutoTeamSelection()) roomSettings->CheckAutoSpawn();
    }
}

void kx_MatchTimeManager::SetTimeTextRender(engine::ui::Text* text, bool hideCurrent) {
    if (hideCurrent) {
        // The old label is hidden before timeText_ changes, because the reference to it is lost
        // afterwards. If none was set, the HUD's own label is hidden instead.
        engine::ui::Text* current = timeText_.Get();
        if (!current) {
            if (const kx_UIReferencesBase* hud = kx_UIReferencesBase::Instance())
                current = hud->RoundTimeText();
        }
        if (current) current->gameObject()->SetActive(false);
    }
    timeText_.Reset(text);
}

void kx_MatchTimeManager::OnMasterClientSwitched(const net::Player& newMaster) {
    const net::Player* local = kx_NetSession::LocalPlayer();
    // A countdown in progress is started again by the new master, so the round does not depend on
    // the one who left the role.
    if (local && local->actorNumber == newMaster.actorNumber && timeState_ == RoomTimeState::Countdown) {
        StartCountDown();
    }
}

void kx_MatchTimeManager::OnRoomPropertiesUpdate(const net::Table& changed) {
    // The master writes the stamp and already has it. A change of TimeState alone starts no sync;
    // that property is read when a RoomTime change arrives.
    if (changed.Has(Keys::RoomTime) && !kx_NetSession::IsMasterClient()) SyncFromRoom();
}
