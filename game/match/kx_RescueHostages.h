// kx_RescueHostages: the hostage rescue mode: places the hostages, counts each rescue once from the
// rescuer's own peer, scores it for the rescuer's team and ends the round when all are rescued.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/UEvent.h"
#include "game/match/IGameModeLogic.h"
#include "game/match/kx_HostagePoint.h"
#include "game/match/kx_RescueHostagesBase.h"

class kx_HostagePoint;

inline constexpr std::string_view kRescueModeLogFormat = "Cur game Genre: {0}";
inline constexpr std::string_view kAllRescuedFinishText = "You rescued all the hostages! Your team";
inline constexpr std::string_view kNotRescuedFinishText = "You've not rescued hostages! Another team";
inline constexpr std::string_view kRescueUnknownCommandLog = "Not defined command: ";
inline constexpr std::string_view kRescueLog = "Hostage rescued: ";
inline constexpr std::string_view kRescueBadEventLog =
    "Hostage rescue: a rescue event without a whole cmd, player, hostage, state, team or viewID was ignored.";
inline constexpr std::string_view kRescueSpoofedLog =
    "Hostage rescue: a rescue sent for another player was ignored; sender ";
inline constexpr std::string_view kRescueBadHostageLog =
    "Hostage rescue: a rescue named a hostage that is not placed, or a rescuer of the hostage's own team; "
    "ignored. Sender ";
inline constexpr std::string_view kHostagePlacementFailedLog =
    "Hostage rescue: no free ground on the navigation mesh was found for a hostage; fewer are placed.";

// The keys of event 121 (wire format).
struct HostageRescueKeys {
    static constexpr std::string_view Command = "cmd";      // int; 0: a hostage was rescued
    static constexpr std::string_view Player = "player";    // int, the rescuer's actor number
    static constexpr std::string_view Hostage = "hostage";  // int, the hostage's index
    static constexpr std::string_view State = "state";      // HostageState as int
    static constexpr std::string_view Team = "team";        // the hostage's Team as int
    static constexpr std::string_view ViewID = "viewID";    // int, the rescuer's character view
    static constexpr int RescueCommand = 0;
};

// Every peer counts every rescue, so the round ends on every peer at the same rescue; only the
// rescuer's own peer writes the team score, so one rescue adds exactly one point.
class kx_RescueHostages : public kx_RescueHostagesBase, public IGameModeLogic {
public:
    int scorePerRescue = 100;
    int hostagesToRescue = 3;
    Team hostageTeam = Team::Team2;  // the team of every hostage placed; Team1 rescues them
    float minDistanceBetweenHostages = 40;
    std::string hostagePrefab = std::string(kHostageTemplateName);
    UEvent onRescue;
    float maxDistance = 0.5f;
    int rescuedHostagesCount = 0;
    bool registered = false;
    std::uint32_t _layerMask = 1;
    // Where hostages are placed (rays are drawn down from random points of this box) and where a
    // rescued one runs to.
    engine::Vec3 placementMin{-300, 0, -300};
    engine::Vec3 placementMax{299, 11, 299};
    engine::Vec3 rescueZoneMin{-100, 0, -100};
    engine::Vec3 rescueZoneMax{100, 11, 100};
    int placementRaysPerFrame = 64;
    int placementMaxRays = 4096;  // per hostage; the rest are left out with a warning

    static kx_RescueHostages* Instance();

    void Start() override;
    void OnDisable() override;

    void OnFinishTime(bool gameOver) override;
    void OnLocalPoint(int /*points*/, Team /*team*/) override {}
    void OnLocalPlayerKill() override {}
    void OnLocalPlayerDeath() override {}
    void OnOtherPlayerEnter(const net::Player& /*player*/) override {}
    void OnOtherPlayerLeave(const net::Player& /*player*/) override {}
    void OnRoomPropertiesUpdate(const net::Table& /*changed*/) override {}
    bool isLocalPlayerWinner() const override;

    Team GetWinnerTeam() const;
    bool AllRescued() const { return rescuedHostagesCount >= hostagesToRescue; }
    bool IsPointOnNavMesh(const engine::Vec3& point) const;
    // Raises the rescue of a hostage touched by the local player.
    void RaiseRescue(const kx_HostagePoint& hostage);
    // The placed hostages of this peer, by index (null once destroyed).
    kx_HostagePoint* Hostage(int index) const;
    int PlacedHostages() const { return static_cast<int>(hostages_.size()); }
    bool PlacementDone() const { return placementDone_; }

private:
    engine::Coroutine PlaceHostages();
    bool TryPlacementRay(engine::Vec3& point) const;
    void OnRescueEvent(const net::Table& data, int senderActor);
    void PrintCounter();

    std::vector<engine::Ref<kx_HostagePoint>> hostages_;
    std::vector<bool> counted_;
    bool placementDone_ = false;
};
