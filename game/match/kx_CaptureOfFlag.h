// kx_CaptureOfFlag: the capture of flag mode: owns both flags and moves them over event 117, the same
// way on every peer; a capture scores a point for the carrier's side in the room's team scores.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "game/core/SceneInstance.h"
#include "game/core/UEvent.h"
#include "game/core/kx_NetHelper.h"
#include "game/match/IGameModeLogic.h"
#include "game/match/kx_FlagPoint.h"

inline constexpr std::string_view kFlagEventDroppedLog = "Capture of flag: an event from actor ";
inline constexpr std::string_view kFlagNotDefinedCommandLog = "Not defined command: ";
inline constexpr std::string_view kFlagStateLog = "Capture of flag: ";

// Trust: every peer applies a command only when it is a legal move of the flag's state (home ->
// carried -> dropped or home; dropped -> home) and its sender may make it: a pick-up, capture or
// recovery only from the peer that owns the acting character, a drop from the carrier's peer or the
// master, the timed return and the join sync only from the master. Events reach every peer in the
// same order, so every peer accepts and refuses the same ones.
//
// Scores: the toucher's own peer adds the personal score (a capture's or a recovery's); the master
// adds the capture's team point, since the team scores are the master's to write.
//
// Distances (touch and capture range) are judged on the acting peer only: a receiver holds other
// characters a little behind their owners and would refuse honest captures.
class kx_CaptureOfFlag : public kx_NetHelper, public IGameModeLogic {
public:
    int scorePerCapture = 500;
    int scorePerRecover = 100;
    float captureAreaRange = 3.0f;
    bool moveFlagWithCarrierMotion = true;
    // Fired on the acting player's peer.
    UEvent onPickUp, onCapture, onRecover;
    engine::Ref<kx_FlagPoint> Team1Flag;
    engine::Ref<kx_FlagPoint> Team2Flag;

    static kx_CaptureOfFlag* Instance() { return Zarn::Internal::SceneInstance<kx_CaptureOfFlag>(); }
    // Whether the room plays this mode and it has taken the match.
    bool Registered() const { return registered_; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int points, Team team) override;
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override;
    void OnOtherPlayerEnter(const net::Player& player) override;
    void OnOtherPlayerLeave(const net::Player& player) override;
    void OnRoomPropertiesUpdate(const net::Table& changed) override;
    bool isLocalPlayerWinner() const override;

    kx_FlagPoint* GetFlag(Team team) const;
    static Team GetOppositeTeam(Team team);
    Team GetWinnerTeam() const;
    // The room's goal ("rG") once the room settings have read it; 3 before that.
    int CapturesToWin() const;

    // The event-117 handler; public so that tests can hand it what a hostile peer might send.
    void OnFlagEvent(const net::Table& data, int senderActor);
    // The table the master sends a joining player.
    net::Table SyncTable() const;

private:
    void OnStateChange(const net::Table& data, int senderActor);
    void OnDrop(const net::Table& data, int senderActor);
    void OnReturn(const net::Table& data, int senderActor);
    void OnSync(const net::Table& data, int senderActor);
    void ApplyPickUp(kx_FlagPoint& flag, int viewId, int senderActor);
    void ApplyCapture(kx_FlagPoint& flag, int senderActor);
    void ApplyRecover(kx_FlagPoint& flag, int senderActor);
    void ApplyDrop(kx_FlagPoint& flag, const engine::Vec3& position);
    void ApplyHome(kx_FlagPoint& flag);
    void OnRoundFinished();

    void TouchFlags();
    void MasterDuties();
    void RequestState(kx_FlagPoint& flag, FlagState state);
    void RaiseDrop(kx_FlagPoint& flag, const engine::Vec3& position);
    void ShowFlagStates() const;
    bool Refuse(int senderActor, std::string_view why) const;
    int LocalViewID() const;
    bool FromMaster(int senderActor) const;

    struct FlagTrack {
        int carrierActor = 0;
        float returnAt = -1;  // when a dropped flag goes home (the master sends it); below 0 when none is due
        float requestedAt = -1e9f;  // this peer's last request for the flag, to send it once
        bool dropRaised = false;    // master: a drop for the current carrier is on its way
    };
    FlagTrack& Track(const kx_FlagPoint& flag);
    // The actor whose character carries the flag; 0 when none is known here.
    int CarrierActor(const kx_FlagPoint& flag);

    bool registered_ = false;
    std::uint64_t roundHandler_ = 0;
    FlagTrack tracks_[2];
};
