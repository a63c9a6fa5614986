// kx_RescueHostages: hostage placement, the rescue event and the round's winner of hostage rescue.
#include "game/match/kx_RescueHostages.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TextUtility.h"
#include "game/core/VisualStyle.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/match/GameModeRound.h"
#include "game/match/kx_HostagePoint.h"
#include "game/match/kx_RescueHostagesUiController.h"
#include "net/NetworkClient.h"

namespace {
// Runs a hostage rescue round on this peer. Start registers the mode, subscribes to the rescue
// event and starts a coroutine that drops rays over several frames to place the hostages. A
// touched hostage is reported through RaiseRescue, which only sends. Counting, scoring and ending
// the round happen in OnRescueEvent, once the event has passed its checks. The vector counted_
// joins the two paths: it is indexed like the hostages and remembers rescues even for a hostage
// this peer has not placed yet.
constexpr float kRayLength = 10000.0f;
}  // namespace

// Shares the lookup of the base class, so the result is null both when the scene has no rescue
// logic and when the one it has is of another class.
kx_RescueHostages* kx_RescueHostages::Instance() {
    return dynamic_cast<kx_RescueHostages*>(kx_RescueHostagesBase::Instance());
}

void kx_RescueHostages::Start() {
    // Without a connection nothing is registered, so no hostages are placed and OnDisable has
    // nothing to undo.
    if (!isConnected()) return;
    engine::Log::Info(
        TextUtility::Format(kRescueModeLogFormat, EnumToString(VisualStyle::SelectedMenuMode())));
    kx_RescueHostagesUiController* panel = kx_RescueHostagesUiController::Instance();
    // The room's mode decides (offline it follows the main menu's choice), so a hosted hostage rescue
    // room plays the mode whatever this player last picked in the menu.
    if (!Zarn::GameModes::RegisterMode(GameMode::RH, this, panel)) return;
    kx_NetSession::AddNetworkCallback(NetEventCodes::HostageRescue, this, &kx_RescueHostages::OnRescueEvent);
    // Sized before placement starts, because PlaceHostages indexes it for each hostage it creates.
    // A negative hostagesToRescue is raised to 0, since the cast to size_t would turn it into a
    // huge length.
    counted_.assign(static_cast<std::size_t>(std::max(hostagesToRescue, 0)), false);
    StartCoroutine(PlaceHostages());
    PrintCounter();
    // Set only when the whole setup ran. It lets RaiseRescue send and tells OnDisable that there
    // is a callback to remove.
    registered = true;
}

void kx_RescueHostages::OnDisable() {
    if (!registered) return;
    kx_NetSession::RemoveNetworkCallback(this, &kx_RescueHostages::OnRescueEvent);
    registered = false;
}

// ---- placement ----------------------------------------------------------------------------------

bool kx_RescueHostages::IsPointOnNavMesh(const engine::Vec3& point) const {
    return kx_HostagePoint::IsOnNavMesh(point, maxDistance);
}

bool kx_RescueHostages::TryPlacementRay(engine::Vec3& point) const {
    engine::Random& random = engine::World::Require().random();
    // The casts give x and z whole-number bounds, while the height is drawn between float bounds.
    // With the default box the x call receives -300 and 300, the latter being 299 plus 1.
    const engine::Vec3 origin(static_cast<float>(random.Range(static_cast<int>(placementMin.x),
                                                              static_cast<int>(placementMax.x) + 1)),
                              random.Range(placementMin.y, placementMax.y),
                              static_cast<float>(random.Range(static_cast<int>(placementMin.z),
                                                              static_cast<int>(placementMax.z) + 1)));
    engine::RaycastHit hit;
    // The ray runs against this object's own up axis, so turning the object tilts every placement
    // ray.
    const engine::Vec3 down = engine::Vec3::Zero() - transform()->up().Normalized();
    if (!engine::Physics::Raycast(origin, down, hit, kRayLength, _layerMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return false;
    const engine::GameObject* ground = hit.gameObject();
    // A hit counts only on ground with the hostage tag that also lies within maxDistance of the
    // navigation mesh. Only the first surface hit is judged, so a roof without the tag rejects the
    // ray.
    if (!ground || !ground->CompareTag(kHostageGroundTag) || !IsPointOnNavMesh(hit.point)) return false;
    // Distance is measured to where each earlier hostage stands now, not to where it was placed.
    // Destroyed ones read as null and no longer keep ground occupied.
    for (const engine::Ref<kx_HostagePoint>& placed : hostages_) {
        const kx_HostagePoint* other = placed.Get();
        if (other &&
            engine::Vec3::Distance(other->transform()->position(), hit.point) < minDistanceBetweenHostages)
            return false;
    }
    // The output is written only on success, so a failed ray leaves the caller's point as it was.
    point = hit.point;
    return true;
}

// Each peer places its own hostages; a hostage is known across peers by its index only.
engine::Coroutine kx_RescueHostages::PlaceHostages() {
    for (int index = 0; index < hostagesToRescue; ++index) {
        engine::Vec3 point;
        int rays = 0;
        bool found = false;
        while (!found && rays < placementMaxRays) {
            // Both limits are checked per ray. With 64 rays a frame and 4096 rays in total, the
            // search for one hostage spreads over at most 64 frames before it gives up.
            for (int i = 0; i < placementRaysPerFrame && rays < placementMaxRays && !found; ++i, ++rays)
                found = TryPlacementRay(point);
            if (!found) co_await engine::NextFrame();
        }
        // Giving up ends the whole placement, not just this hostage: higher indices are not tried.
        if (!found) {
            engine::Log::Warning(kHostagePlacementFailedLog);
            break;
        }
        engine::GameObject* object = engine::Instantiate(hostagePrefab, point);
        kx_HostagePoint* hostage = object ? object->GetComponent<kx_HostagePoint>() : nullptr;
        // Stopping here, rather than going on to the next index, keeps each position in hostages_
        // equal to its HostageIndex, which Hostage() relies on.
        if (!hostage) break;
        hostage->HostageIndex = index;
        hostage->hostageTeam = hostageTeam;
        hostage->runAreaMin = rescueZoneMin;
        hostage->runAreaMax = rescueZoneMax;
        hostages_.emplace_back(hostage);
        // A rescue counted before this hostage existed on this peer still sends it away.
        if (counted_[static_cast<std::size_t>(index)]) hostage->MarkRescued();
        co_await engine::NextFrame();
    }
    // Also reached after an early break, so it means that placement has ended, not that every
    // hostage was placed. PlacedHostages gives the number.
    placementDone_ = true;
}

kx_HostagePoint* kx_RescueHostages::Hostage(int index) const {
    // An index that is valid for the round can still be past the end here while placement is
    // running, so callers must accept null.
    if (index < 0 || index >= static_cast<int>(hostages_.size())) return nullptr;
    return hostages_[static_cast<std::size_t>(index)].Get();
}

// ---- rescue event -------------------------------------------------------------------------------

void kx_RescueHostages::RaiseRescue(const kx_HostagePoint& hostage) {
    // Changes no count or score itself; the sender's branch in OnRescueEvent does the scoring when
    // the event comes back to this peer. The hostage's State must already be Rescued, because
    // receivers drop an event with any other state.
    const net::Player* local = LocalPlayer();
    kx_NetSession* session = kx_NetSession::Instance();
    if (!registered || !local || !session) return;
    using K = HostageRescueKeys;
    session->SendDataOverNetwork(
        NetEventCodes::HostageRescue,
        net::Table{{std::string(K::Command), net::Value(K::RescueCommand)},
                   {std::string(K::Player), net::Value(local->actorNumber)},
                   {std::string(K::Hostage), net::Value(hostage.HostageIndex)},
                   {std::string(K::State), net::Value(static_cast<int>(hostage.State))},
                   {std::string(K::Team), net::Value(static_cast<int>(hostage.hostageTeam))},
                   {std::string(K::ViewID), net::Value(kx_GameManager::LocalPlayerViewID())}});
}

void kx_RescueHostages::OnRescueEvent(const net::Table& data, int senderActor) {
    using K = HostageRescueKeys;
    int cmd = 0;
    if (!data.TryGet(K::Command, cmd)) {
        engine::Log::Warning(kRescueBadEventLog);
        return;
    }
    if (cmd != K::RescueCommand) {
        engine::Log::Info(engine::Str(kRescueUnknownCommandLog, cmd));
        return;
    }
    int actor = 0, index = 0, state = 0, team = 0, viewId = 0;
    // Every field must be present before any state changes, so an incomplete event leaves the
    // count, the score and the hostages untouched.
    if (!data.TryGet(K::Player, actor) || !data.TryGet(K::Hostage, index) || !data.TryGet(K::State, state) ||
        !data.TryGet(K::Team, team) || !data.TryGet(K::ViewID, viewId) ||
        state != static_cast<int>(HostageState::Rescued)) {
        engine::Log::Warning(kRescueBadEventLog);
        return;
    }
    // Only the rescuer's own peer sees its character touch a hostage, so it alone may report it.
    if (actor != senderActor) {
        engine::Log::Warning(engine::Str(kRescueSpoofedLog, senderActor, ", rescuer ", actor));
        return;
    }
    const net::Player* rescuer = Network().GetPlayer(senderActor);
    const Team rescuerTeam = PlayerPropertyExtensions::GetPlayerTeam(rescuer);
    // The index is checked against counted_, not hostages_, so a rescue is accepted while this
    // peer is still placing. With three hostages, index 2 passes and 3 is refused. The team sent
    // must match this peer's hostageTeam, and a rescuer from that same team is refused.
    if (!rescuer || index < 0 || index >= static_cast<int>(counted_.size()) ||
        team != static_cast<int>(hostageTeam) || rescuerTeam == static_cast<Team>(team)) {
        engine::Log::Warning(engine::Str(kRescueBadHostageLog, senderActor));
        return;
    }
    if (counted_[static_cast<std::size_t>(index)]) return;  // a repeat of a counted rescue
    counted_[static_cast<std::size_t>(index)] = true;
    ++rescuedHostagesCount;

    const net::Player* local = LocalPlayer();
    if (local && local->actorNumber == senderActor)
        PlayerPropertyExtensions::AddTeamScore(kx_NetSession::CurrentRoom(), rescuerTeam, 1);
    // Null if the hostage is not placed here yet; PlaceHostages then finds the flag set above and
    // marks it on creation.
    if (kx_HostagePoint* hostage = Hostage(index)) hostage->MarkRescued();

    // With three hostages the third distinct index makes the count 3 and ends the round. Repeats
    // have returned earlier, so they cannot end it again. The round end is requested before
    // onRescue listeners run.
    if (AllRescued()) Zarn::GameModes::FinishRoundForGoal();
    onRescue.Invoke();
    engine::Log::Info(
        engine::Str(kRescueLog, rescuer->nickName, " (", rescuedHostagesCount, "/", hostagesToRescue, ")"));
    PrintCounter();
}

// Called from Start to show the opening figures, such as 0/3, and again after each counted rescue.
// A scene without the panel is simply skipped.
void kx_RescueHostages::PrintCounter() {
    if (kx_RescueHostagesUiController* panel = kx_RescueHostagesUiController::Instance())
        panel->SetScores(rescuedHostagesCount, hostagesToRescue);
}

// ---- winner -------------------------------------------------------------------------------------

Team kx_RescueHostages::GetWinnerTeam() const {
    // Stays None until the last rescue, also when the time has run out.
    return AllRescued() ? Team::Team1 : Team::None;
}

bool kx_RescueHostages::isLocalPlayerWinner() const {
    const Team winner = GetWinnerTeam();
    // The None test comes first so that a player whose team reads as None is not taken for the
    // winner while hostages remain.
    return winner != Team::None && PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer()) == winner;
}

void kx_RescueHostages::OnFinishTime(bool /*gameOver*/) {
    // The text follows the rescue count alone, so a round ended by the clock shows the text for
    // hostages not rescued.
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance())
        screen->Show(std::string(AllRescued() ? kAllRescuedFinishText : kNotRescuedFinishText));
}
