// kx_RoomSettings: the match scene's view of the room: counters reset, room setup, automatic team
// placement and the store of values that last until the next room reset.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Coroutine.h"
#include "game/core/GameEnums.h"
#include "game/core/RoomSetup.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_Behaviour.h"
#include "net/Value.h"

inline constexpr std::string_view kAutoJoinInvokeName = "AutoJoin";
inline constexpr float kAutoJoinDelay = 3.0f;  // seconds between the placement panel and the join
inline constexpr std::string_view kAutoJoinNoManagerLog =
    "Room settings: there's no match manager in this scene; the automatic team join was dropped.";
inline constexpr std::string_view kPersistNotNumberLogStart = "Room settings: the match value '";
inline constexpr std::string_view kPersistNotNumberLogEnd = "' is not a number; it was left unchanged.";

class kx_RoomSettings : public Zarn::Internal::kx_Behaviour {
public:
    bool canSuicide = true;

    // The room settings of the current world's scene (inactive included), kept until destroyed.
    static kx_RoomSettings* Instance() { return Zarn::Internal::SceneInstance<kx_RoomSettings>(); }

    void Awake() override;
    // Starts the sequence that applies the runtime settings once the configuration is ready.
    void Start() override;

    // Zeroes the team scores (master) and the local player's counters, forgets the match values.
    void ResetRoom();
    // Places the local player in a team after a short delay when nobody is going to pick one.
    void CheckAutoSpawn();

    GameMode CurrentGameMode() const { return currentRoomInfo_.gameMode; }
    bool AutoTeamSelection() const { return currentRoomInfo_.autoTeamSelection; }
    int GameGoal() const { return currentRoomInfo_.gameGoal; }
    bool RoomInfoFetched() const { return roomInfoFetched_; }
    void SetRoomInfoFetched(bool fetched) { roomInfoFetched_ = fetched; }
    const RoomSetup& CurrentRoomInfo() const { return currentRoomInfo_; }
    void SetCurrentRoomInfo(RoomSetup info) { currentRoomInfo_ = std::move(info); }

    // The team the automatic join picks: the smaller side, Team1 on a tie.
    static Team ChooseAutoJoinTeam(int playersInTeam1, int playersInTeam2);
    // Spawns the local player in the team, or only places it there while a running round of a mode
    // that waits for the round's end.
    static void JoinOrWait(Team team);

    // The store of the scene's room settings; without one each call does nothing and answers
    // false, null or 0.
    static void AddMatchPersistData(const std::string& key, net::Value value);
    static bool TryGetMatchPersistData(const std::string& key, net::Value& value);
    // Adds to the stored number (the amount alone when absent) and returns the new value.
    static float IncreaseMatchPersistData(const std::string& key, float amount);

private:
    // Waits one frame at a time until the configuration is cached, then applies the runtime settings
    // profile (when one is set) without touching the display, raising GameSettingsApplied.
    engine::Coroutine ApplyRuntimeSettingsWhenReady();
    void StartAutoJoin();
    void AutoJoin();

    RoomSetup currentRoomInfo_;
    bool roomInfoFetched_ = false;
    std::map<std::string, net::Value, std::less<>> matchPersistData_;
};
