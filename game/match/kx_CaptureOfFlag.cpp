// kx_CaptureOfFlag: event 117 out and in with its checks, the local touch and capture, the master's
// returns, drops and join sync, the team points and the round's winner.
#include "game/match/kx_CaptureOfFlag.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/core/EventHub.h"
#include "game/core/GameContext.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/TextUtility.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/match/GameModeRound.h"
#include "game/match/TeamScoreRule.h"
#include "game/match/kx_CaptureOfFlagUI.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/match/kx_TeamDeathMatch.h"
#include "net/NetworkClient.h"
#include "net/NetworkView.h"

namespace {
namespace Keys {
// These short names are the keys of the event table. The sending and receiving code of every peer
// must agree on them, so renaming one changes the message format. The f1 and f2 keys appear only
// in the sync message, which carries both flags at once.
constexpr std::string_view Cmd = "cmd";
constexpr std::string_view State = "state";
constexpr std::string_view Team = "team";
constexpr std::string_view Player = "player";
constexpr std::string_view ViewID = "viewID";
constexpr std::string_view Pos = "pos";
constexpr std::string_view Flag1State = "f1s";
constexpr std::string_view Flag2State = "f2s";
constexpr std::string_view Flag1Carrier = "f1ca";
constexpr std::string_view Flag2Carrier = "f2ca";
constexpr std::string_view Flag1Pos = "f1p";
constexpr std::string_view Flag2Pos = "f2p";
}  // namespace Keys

// The number travels as "cmd", so it must mean the same on every peer. StateChange asks for a
// pick-up, a capture or a recovery; a drop has its own command because it carries a position
// instead of an acting character.
enum class FlagCommand { StateChange = 0, Drop = 1, ReturnHome = 2, Sync = 3 };

// A request that got no answer (refused, or lost with a master hand-over) may be sent again.
constexpr float kRequestRetrySeconds = 1.0f;

// The value is stored as a 32-bit integer because ReadInt asks the table for exactly that type.
net::Value Int(int v) {
    return net::Value(static_cast<std::int32_t>(v));
}

std::optional<int> ReadInt(const net::Table& data, std::string_view key) {
    std::int32_t v = 0;
    if (!data.TryGet(key, v)) return std::nullopt;
    return v;
}

// Only the two flag-owning teams pass. Another number must stop here, because GetFlag treats
// whatever is not Team1 as Team2 and would hand back the wrong flag.
std::optional<Team> ReadFlagTeam(const net::Table& data, std::string_view key = Keys::Team) {
    const std::optional<int> v = ReadInt(data, key);
    if (!v || (*v != static_cast<int>(Team::Team1) && *v != static_cast<int>(Team::Team2)))
        return std::nullopt;
    return static_cast<Team>(*v);
}

// The range is checked before the cast, so the handlers' switches only see a named state. Anything
// below 0 or above Dropped counts as missing.
std::optional<FlagState> ReadState(const net::Table& data, std::string_view key) {
    const std::optional<int> v = ReadInt(data, key);
    if (!v || *v < 0 || *v > static_cast<int>(FlagState::Dropped)) return std::nullopt;
    return static_cast<FlagState>(*v);
}

// A NaN or infinite coordinate counts as missing. With a flag at a NaN position, the "too far"
// comparison in TouchFlags would be false at any distance, so the flag would seem to be touched
// from everywhere.
std::optional<engine::Vec3> ReadPosition(const net::Table& data, std::string_view key) {
    engine::Vec3 p;
    if (!data.TryGet(key, p) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return std::nullopt;
    return p;
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_CaptureOfFlag::Start() {
    // Without a connection, or when the registration is turned down, the mode stays unregistered
    // and Update does nothing.
    if (!isConnected()) return;
    kx_CaptureOfFlagUI* panel = kx_CaptureOfFlagUI::Instance();
    registered_ = Zarn::GameModes::RegisterMode(GameMode::CTF, this, panel);
    if (!registered_) return;
    if (panel) {
        const net::Room* room = kx_NetSession::CurrentRoom();
        // A late joiner can enter a room where points were already made, so the panel starts from
        // the room's stored scores and not from zero.
        panel->SetScores(PlayerPropertyExtensions::GetTeamScore(room, Team::Team1),
                         PlayerPropertyExtensions::GetTeamScore(room, Team::Team2));
    }
    ShowFlagStates();
}

// The handler is added as soon as the object is enabled, before Start registers the mode: a joiner's
// held messages (the master's flag sync among them) are let through in the first frame of the scene,
// ahead of every Start. The mode object is only active in rooms that play this mode.
void kx_CaptureOfFlag::OnEnable() {
    EventHub::RoundFinished().Add(this, &kx_CaptureOfFlag::OnRoundFinished);
    kx_NetSession::AddNetworkCallback(NetEventCodes::CaptureOfFlag, this, &kx_CaptureOfFlag::OnFlagEvent);
}

// Both subscriptions made in OnEnable end here, so each enable and disable pair leaves nothing
// registered behind.
void kx_CaptureOfFlag::OnDisable() {
    EventHub::RoundFinished().Remove(this, &kx_CaptureOfFlag::OnRoundFinished);
    kx_NetSession::RemoveNetworkCallback(this, &kx_CaptureOfFlag::OnFlagEvent);
}

// Every peer ends the round itself, so every peer sends both flags home on its own.
void kx_CaptureOfFlag::OnRoundFinished() {
    for (Team team : {Team::Team1, Team::Team2}) {
        if (kx_FlagPoint* flag = GetFlag(team)) ApplyHome(*flag);
    }
}

// ---- look-ups -----------------------------------------------------------------------------------

kx_FlagPoint* kx_CaptureOfFlag::GetFlag(Team team) const {
    // Any team other than Team1 yields the second flag. The result can be null when a flag is not
    // assigned, so callers test it.
    return team == Team::Team1 ? Team1Flag.Get() : Team2Flag.Get();
}

Team kx_CaptureOfFlag::GetOppositeTeam(Team team) {
    return team == Team::Team1 ? Team::Team2 : Team::Team1;
}

// The per-flag bookkeeping of this peer: who carries the flag, when it was last asked for, when it
// returns and whether a drop was already sent. Each applied change resets it as a whole, so
// nothing from an earlier state lingers.
kx_CaptureOfFlag::FlagTrack& kx_CaptureOfFlag::Track(const kx_FlagPoint& flag) {
    return tracks_[flag.flagTeam == Team::Team1 ? 0 : 1];
}

// Gives the carrier's actor number, or 0 while it is not known. After a sync only the view
// identity is known, so the owner is looked up once the character exists here and then remembered.
// The remembered number still answers after the character is gone, when the view can no longer be
// found.
int kx_CaptureOfFlag::CarrierActor(const kx_FlagPoint& flag) {
    FlagTrack& track = Track(flag);
    if (track.carrierActor == 0 && flag.State() == FlagState::PickUp) {
        if (const net::NetworkView* view = FindPlayerView(flag.CarrierViewID()))
            track.carrierActor = view->OwnerActor();
    }
    return track.carrierActor;
}

// Returns 0 when there is no local character, which callers read as "cannot act".
int kx_CaptureOfFlag::LocalViewID() const {
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager || !manager->LocalPlayer() || !manager->LocalActor()) return 0;
    return manager->LocalActor()->ActorViewID();
}

// While no master is known the answer is false, so returns and syncs are refused during that time.
bool kx_CaptureOfFlag::FromMaster(int senderActor) const {
    const net::Player* master = Network().MasterClient();
    return master && master->actorNumber == senderActor;
}

bool kx_CaptureOfFlag::Refuse(int senderActor, std::string_view why) const {
    engine::Log::Warning(engine::Str(kFlagEventDroppedLog, senderActor, " was dropped: ", why, "."));
    return false;
}

// ---- the local peer's touches and captures ------------------------------------------------------

void kx_CaptureOfFlag::Update() {
    // Each peer looks only after its own character's touches. The master does this as a player
    // too, and then adds the duties that must be done once for the whole room.
    if (!registered_ || !isRoomReady()) return;
    TouchFlags();
    if (Network().IsMasterClient()) MasterDuties();
}

// Checks the local character against both flags each frame and turns a touch into a request.
// Nothing changes here: the flag moves only when the event comes in through OnFlagEvent.
void kx_CaptureOfFlag::TouchFlags() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    engine::GameObject* character = manager ? manager->LocalPlayer() : nullptr;
    const int viewId = LocalViewID();
    if (!character || viewId == 0) return;
    const Team team = GetTeamEnum(LocalPlayer());
    const engine::Vec3 at = character->transform()->position();
    for (Team flagTeam : {Team::Team1, Team::Team2}) {
        kx_FlagPoint* flag = GetFlag(flagTeam);
        if (!flag) continue;
        if (flag->State() == FlagState::PickUp && flag->CarrierViewID() == viewId) {
            // The carried flag belongs to the other side, so its opposite is the carrier's own
            // flag, whose home is the capture spot. For example, a Team1 player carrying Team2's
            // flag must bring it within captureAreaRange of Team1's flag while that one is at
            // home.
            const kx_FlagPoint* own = GetFlag(GetOppositeTeam(flagTeam));
            if (own && own->IsHome() &&
                engine::Vec3::Distance(flag->transform()->position(), own->transform()->position()) <=
                    captureAreaRange)
                RequestState(*flag, FlagState::Captured);
            // A flag the local player already carries is not tested for a touch, or it would be
            // asked for again while it travels with the player.
            continue;
        }
        if (!flag->CanBePickedUpBy(team)) continue;
        if (engine::Vec3::Distance(at, flag->transform()->position()) > flag->touchRange) continue;
        // The own side touching its dropped flag sends it home; anyone else takes it.
        RequestState(*flag, team == flagTeam ? FlagState::InHome : FlagState::PickUp);
    }
}

void kx_CaptureOfFlag::RequestState(kx_FlagPoint& flag, FlagState state) {
    FlagTrack& track = Track(flag);
    const float now = engine::Time::time();
    // A touch lasts many frames, so requests are spaced per flag. One sent at 12.0 s blocks others
    // until 13.0 s, when it may go out again. Once a change is applied the track is reset, so a
    // capture need not wait for the pick-up's second to pass.
    if (now - track.requestedAt < kRequestRetrySeconds) return;
    track.requestedAt = now;
    net::Table data{{std::string(Keys::Cmd), Int(static_cast<int>(FlagCommand::StateChange))},
                    {std::string(Keys::State), Int(static_cast<int>(state))},
                    {std::string(Keys::Team), Int(static_cast<int>(flag.flagTeam))},
                    {std::string(Keys::ViewID), Int(LocalViewID())}};
    if (const net::Player* local = LocalPlayer()) data.Set(Keys::Player, Int(local->actorNumber));
    GameContext::Network::SendEvent(NetEventCodes::CaptureOfFlag, data);
}

// Only sends the drop; the flag stays carried until OnDrop accepts the event. The position is sent
// along so that all peers put the flag in the same place, whatever they last saw themselves.
void kx_CaptureOfFlag::RaiseDrop(kx_FlagPoint& flag, const engine::Vec3& position) {
    GameContext::Network::SendEvent(
        NetEventCodes::CaptureOfFlag,
        net::Table{{std::string(Keys::Cmd), Int(static_cast<int>(FlagCommand::Drop))},
                   {std::string(Keys::Team), Int(static_cast<int>(flag.flagTeam))},
                   {std::string(Keys::Pos), net::Value(position)}});
}

// Must run while the local character is still set, since LocalViewID gives 0 afterwards and no
// drop is sent. In that case the master's check for a missing carrier brings the flag down.
void kx_CaptureOfFlag::OnLocalPlayerDeath() {
    const int viewId = LocalViewID();
    for (Team team : {Team::Team1, Team::Team2}) {
        kx_FlagPoint* flag = GetFlag(team);
        if (flag && viewId != 0 && flag->State() == FlagState::PickUp && flag->CarrierViewID() == viewId)
            RaiseDrop(*flag, flag->LastPosition());
    }
}

// ---- the master's duties ------------------------------------------------------------------------

void kx_CaptureOfFlag::MasterDuties() {
    const float now = engine::Time::time();
    for (Team team : {Team::Team1, Team::Team2}) {
        kx_FlagPoint* flag = GetFlag(team);
        if (!flag) continue;
        FlagTrack& track = Track(*flag);
        if (flag->State() == FlagState::Dropped && track.returnAt >= 0 && now >= track.returnAt) {
            // Cleared before sending so that the return is sent once and not in each frame until
            // the event arrives. With a ReturnTime of 30 s, a flag dropped at 100 s is sent home
            // in the master's first frame at or after 130 s.
            track.returnAt = -1;
            GameContext::Network::SendEvent(
                NetEventCodes::CaptureOfFlag,
                net::Table{{std::string(Keys::Cmd), Int(static_cast<int>(FlagCommand::ReturnHome))},
                           {std::string(Keys::Team), Int(static_cast<int>(team))}});
        }
        // A carrier's character gone without a death (destroyed, or its player left): the flag stays
        // in play where it was last seen.
        if (flag->State() == FlagState::PickUp && !flag->Carrier() && !track.dropRaised) {
            // The flag still reads as carried until the drop arrives, so this mark keeps the next
            // frames, and OnOtherPlayerLeave, from sending it again. Applying the drop clears it.
            track.dropRaised = true;
            RaiseDrop(*flag, flag->LastPosition());
        }
    }
}

// Drops a leaving player's flag at once, without waiting for the character to vanish. If the
// carrier's actor number is still unknown it reads as 0 and matches nobody, and MasterDuties then
// catches the missing character.
void kx_CaptureOfFlag::OnOtherPlayerLeave(const net::Player& player) {
    if (!Network().IsMasterClient()) return;
    for (Team team : {Team::Team1, Team::Team2}) {
        kx_FlagPoint* flag = GetFlag(team);
        if (!flag || flag->State() != FlagState::PickUp) continue;
        FlagTrack& track = Track(*flag);
        if (CarrierActor(*flag) != player.actorNumber || track.dropRaised) continue;
        track.dropRaised = true;
        RaiseDrop(*flag, flag->LastPosition());
    }
}

// Packs the state of both flags into one table for OnSync. A carrier is added only for a carried
// flag and a position only for a dropped one, the same fields OnSync demands. If Team1's flag is
// home and Team2's is carried by view 2001, the table holds cmd = 3, f1s, f2s and f2ca = 2001.
net::Table kx_CaptureOfFlag::SyncTable() const {
    net::Table data{{std::string(Keys::Cmd), Int(static_cast<int>(FlagCommand::Sync))}};
    const struct {
        Team team;
        std::string_view state, carrier, pos;
    } slots[] = {{Team::Team1, Keys::Flag1State, Keys::Flag1Carrier, Keys::Flag1Pos},
                 {Team::Team2, Keys::Flag2State, Keys::Flag2Carrier, Keys::Flag2Pos}};
    for (const auto& slot : slots) {
        const kx_FlagPoint* flag = GetFlag(slot.team);
        // An unassigned flag leaves its keys out, and the receiver then skips that slot.
        if (!flag) continue;
        data.Set(slot.state, Int(static_cast<int>(flag->State())));
        if (flag->State() == FlagState::PickUp) data.Set(slot.carrier, Int(flag->CarrierViewID()));
        if (flag->State() == FlagState::Dropped) data.Set(slot.pos, net::Value(flag->LastPosition()));
    }
    return data;
}

// Only the newcomer gets the table; the players already in the room have followed the single
// events.
void kx_CaptureOfFlag::OnOtherPlayerEnter(const net::Player& player) {
    if (!registered_ || !Network().IsMasterClient()) return;
    if (kx_NetSession* session = kx_NetSession::Instance())
        session->SendDataOverNetworkToPlayer(NetEventCodes::CaptureOfFlag, SyncTable(), &player);
}

// ---- receiving ----------------------------------------------------------------------------------

void kx_CaptureOfFlag::OnFlagEvent(const net::Table& data, int senderActor) {
    const std::optional<int> cmd = ReadInt(data, Keys::Cmd);
    if (!cmd) {
        Refuse(senderActor, "\"cmd\" is missing or not an integer");
        return;
    }
    switch (static_cast<FlagCommand>(*cmd)) {
        case FlagCommand::StateChange:
            OnStateChange(data, senderActor);
            break;
        case FlagCommand::Drop:
            OnDrop(data, senderActor);
            break;
        case FlagCommand::ReturnHome:
            OnReturn(data, senderActor);
            break;
        case FlagCommand::Sync:
            OnSync(data, senderActor);
            break;
        default:
            engine::Log::Warning(engine::Str(kFlagNotDefinedCommandLog, *cmd));
            // An unknown command touches no flag, so the display is left alone. After a known
            // command it is refreshed even if the handler refused it.
            return;
    }
    ShowFlagStates();
}

void kx_CaptureOfFlag::OnStateChange(const net::Table& data, int senderActor) {
    const std::optional<Team> team = ReadFlagTeam(data);
    const std::optional<FlagState> state = ReadState(data, Keys::State);
    const std::optional<int> viewId = ReadInt(data, Keys::ViewID);
    kx_FlagPoint* flag = team ? GetFlag(*team) : nullptr;
    if (!flag || !state || !viewId) {
        Refuse(senderActor, "a state change needs a flag's team, a state and a view identity");
        return;
    }
    const net::NetworkView* view = FindPlayerView(*viewId);
    // The acting character must belong to the sender. This ties the view identity to the actor
    // number that the code below uses for team and score, and it also refuses a request whose
    // character does not exist on this peer.
    if (!view || view->OwnerActor() != senderActor) {
        Refuse(senderActor, "the acting character is not the sender's");
        return;
    }
    switch (*state) {
        case FlagState::PickUp:
            ApplyPickUp(*flag, *viewId, senderActor);
            break;
        case FlagState::Captured:
            // The state and the carrier are both compared, so a capture that arrives after the
            // flag was dropped or changed hands does not count.
            if (flag->State() != FlagState::PickUp || flag->CarrierViewID() != *viewId) {
                Refuse(senderActor, "only the flag's carrier captures it");
                return;
            }
            ApplyCapture(*flag, senderActor);
            break;
        case FlagState::InHome:
            ApplyRecover(*flag, senderActor);
            break;
        case FlagState::Dropped:
            Refuse(senderActor, "a flag is dropped by its own command");
            break;
    }
}

void kx_CaptureOfFlag::ApplyPickUp(kx_FlagPoint& flag, int viewId, int senderActor) {
    const Team team = GetTeamEnum(Network().GetPlayer(senderActor));
    // The team test is needed beside CanBePickedUpBy, which also lets a side touch its own dropped
    // flag, as TouchFlags relies on. That touch must end in a recovery, not in a pick-up.
    if (team == flag.flagTeam || !flag.CanBePickedUpBy(team)) {
        Refuse(senderActor, "the flag cannot be taken by that player now");
        return;
    }
    FlagTrack& track = Track(flag);
    // The reset comes before the carrier is noted, or it would wipe the number just stored. The
    // sender is known here, so CarrierActor needs no look-up later.
    track = FlagTrack{};
    track.carrierActor = senderActor;
    flag.SetFlagToCarrier(viewId, moveFlagWithCarrierMotion);  // cancels any return a drop scheduled
    const net::Player* local = LocalPlayer();
    // Every peer applies the pick-up, but only the taker's own peer goes on to the message and the
    // callback, so the message is sent once and not once per player.
    if (!local || local->actorNumber != senderActor) return;
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance()) {
        feed->SendTeamHighlightMessage(
            PlayerPropertyExtensions::GetNickName(local),
            TextUtility::Format(PlayerPropertyExtensions::Localize(UiTextKeys::ObtainedAtFlag),
                                PlayerPropertyExtensions::GetTeamName(flag.flagTeam)),
            team);
    }
    onPickUp.Invoke();
}

void kx_CaptureOfFlag::ApplyCapture(kx_FlagPoint& flag, int senderActor) {
    const kx_FlagPoint* own = GetFlag(GetOppositeTeam(flag.flagTeam));
    // Checked again although the capturing peer tested it before asking, because its own flag may
    // have been taken while the request was on its way.
    if (!own || own->State() != FlagState::InHome) {
        Refuse(senderActor, "a capture needs the capturing side's own flag at home");
        return;
    }
    ApplyHome(flag);
    // The point goes to the side that does not own the flag: when Team1's flag is captured, Team2
    // scores.
    const Team team = GetOppositeTeam(flag.flagTeam);
    kx_GameManager* manager = kx_GameManager::Instance();
    // All peers run this for the same capture. Only the master gives the team point, or one
    // capture would count once per player.
    if (manager && Network().IsMasterClient()) manager->SetPoint(1, GameMode::CTF, team);
    const net::Player* local = LocalPlayer();
    if (!local || local->actorNumber != senderActor) return;
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance()) {
        feed->SendTeamHighlightMessage(PlayerPropertyExtensions::GetNickName(local),
                                       PlayerPropertyExtensions::Localize(UiTextKeys::HasCapturedFlag), team);
    }
    // The player's personal score is separate from the team point and is added on the capturing
    // player's own peer only.
    PlayerPropertyExtensions::AddScore(local, scorePerCapture);
    onCapture.Invoke();
}

// The own side's touch of its dropped flag: the toucher's peer asks, so the recover score is the
// toucher's.
void kx_CaptureOfFlag::ApplyRecover(kx_FlagPoint& flag, int senderActor) {
    // Requiring the dropped state also refuses a second request: when two defenders touch the flag
    // together, the first one applied sends it home and only that player gets the recover score.
    if (flag.State() != FlagState::Dropped ||
        GetTeamEnum(Network().GetPlayer(senderActor)) != flag.flagTeam) {
        Refuse(senderActor, "only the flag's own side sends its dropped flag home");
        return;
    }
    ApplyHome(flag);
    const net::Player* local = LocalPlayer();
    if (!local || local->actorNumber != senderActor) return;
    PlayerPropertyExtensions::AddScore(local, scorePerRecover);
    onRecover.Invoke();
}

void kx_CaptureOfFlag::OnDrop(const net::Table& data, int senderActor) {
    const std::optional<Team> team = ReadFlagTeam(data);
    const std::optional<engine::Vec3> pos = ReadPosition(data, Keys::Pos);
    kx_FlagPoint* flag = team ? GetFlag(*team) : nullptr;
    if (!flag || !pos) {
        Refuse(senderActor, "a drop needs a flag's team and a finite position");
        return;
    }
    // The carrier's peer and the master can both report the same loss. The first report applied
    // ends the carried state, so a later one is refused and can neither move the flag nor restart
    // its return time.
    if (flag->State() != FlagState::PickUp) {
        Refuse(senderActor, "only a carried flag can be dropped");
        return;
    }
    // The master is accepted as well because the carrier's peer may have left and can no longer
    // report the drop.
    if (CarrierActor(*flag) != senderActor && !FromMaster(senderActor)) {
        Refuse(senderActor, "a flag is dropped by its carrier's peer or the master");
        return;
    }
    ApplyDrop(*flag, *pos);
}

void kx_CaptureOfFlag::ApplyDrop(kx_FlagPoint& flag, const engine::Vec3& position) {
    FlagTrack& track = Track(flag);
    // The old track is cleared first; doing it after the return time is set would cancel the
    // return.
    track = FlagTrack{};
    flag.DropFlag(position);
    // Every peer keeps the time, so a master that takes over still sends the flag home.
    track.returnAt = engine::Time::time() + flag.ReturnTime;
}

// The shared way home for captures, recoveries, timed returns, syncs and the end of a round.
// Clearing the track cancels a pending return and forgets the carrier.
void kx_CaptureOfFlag::ApplyHome(kx_FlagPoint& flag) {
    Track(flag) = FlagTrack{};
    flag.SetFlagToOrigin();
}

void kx_CaptureOfFlag::OnReturn(const net::Table& data, int senderActor) {
    const std::optional<Team> team = ReadFlagTeam(data);
    kx_FlagPoint* flag = team ? GetFlag(*team) : nullptr;
    if (!flag) {
        Refuse(senderActor, "a return needs a flag's team");
        return;
    }
    if (!FromMaster(senderActor)) {
        Refuse(senderActor, "only the master returns a flag");
        return;
    }
    // The flag may have been recovered or picked up just before the master's return arrived, and
    // it must then stay as it is.
    if (flag->State() != FlagState::Dropped) {
        Refuse(senderActor, "only a dropped flag returns home");
        return;
    }
    ApplyHome(*flag);
}

// Rebuilds both flags from the master's table through the same steps as the live events, but
// without scores, messages or callbacks, since nothing new happened in the match.
void kx_CaptureOfFlag::OnSync(const net::Table& data, int senderActor) {
    if (!FromMaster(senderActor)) {
        Refuse(senderActor, "only the master brings a joining player up to date");
        return;
    }
    const struct {
        Team team;
        std::string_view state, carrier, pos;
    } slots[] = {{Team::Team1, Keys::Flag1State, Keys::Flag1Carrier, Keys::Flag1Pos},
                 {Team::Team2, Keys::Flag2State, Keys::Flag2Carrier, Keys::Flag2Pos}};
    for (const auto& slot : slots) {
        kx_FlagPoint* flag = GetFlag(slot.team);
        const std::optional<FlagState> state = ReadState(data, slot.state);
        if (!flag || !state) continue;
        if (*state == FlagState::PickUp) {
            const std::optional<int> carrier = ReadInt(data, slot.carrier);
            if (!carrier || *carrier <= 0) {
                Refuse(senderActor, "a carried flag needs its carrier's view identity");
                // A bad entry skips only its own flag; the other one is still brought up to date.
                continue;
            }
            // The carrier's character may reach this peer after the sync: it is attached when it does.
            Track(*flag) = FlagTrack{};
            flag->SetFlagToCarrier(*carrier, moveFlagWithCarrierMotion);
        } else if (*state == FlagState::Dropped) {
            const std::optional<engine::Vec3> pos = ReadPosition(data, slot.pos);
            if (!pos) {
                Refuse(senderActor, "a dropped flag needs a finite position");
                continue;
            }
            // The table holds no remaining time, so this peer counts a full ReturnTime from the
            // moment the sync arrives. The current master's own clock decides when the flag goes
            // home.
            ApplyDrop(*flag, *pos);
        } else {
            ApplyHome(*flag);
        }
    }
}

// ---- panel, goal and winner ---------------------------------------------------------------------

void kx_CaptureOfFlag::ShowFlagStates() const {
    const kx_FlagPoint* f1 = GetFlag(Team::Team1);
    const kx_FlagPoint* f2 = GetFlag(Team::Team2);
    const std::string_view s1 = FlagStateText(f1 ? f1->State() : FlagState::InHome);
    const std::string_view s2 = FlagStateText(f2 ? f2->State() : FlagState::InHome);
    if (kx_CaptureOfFlagUI* panel = kx_CaptureOfFlagUI::Instance()) panel->SetFlagStates(s1, s2);
    engine::Log::Info(engine::Str(kFlagStateLog, PlayerPropertyExtensions::GetTeamName(Team::Team1), " flag ",
                                  s1, ", ", PlayerPropertyExtensions::GetTeamName(Team::Team2), " flag ",
                                  s2));
}

// The points argument is ignored: each call is worth exactly one team point, stored in the room,
// where all peers can read it.
void kx_CaptureOfFlag::OnLocalPoint(int /*points*/, Team team) {
    PlayerPropertyExtensions::AddTeamScore(kx_NetSession::CurrentRoom(), team, 1);
}

void kx_CaptureOfFlag::OnRoomPropertiesUpdate(const net::Table& changed) {
    // Other room properties change too, so the panel and the goal check run only when a team score
    // is among the changes.
    if (!changed.Has(RoomPropertyKeys::Team1Score) && !changed.Has(RoomPropertyKeys::Team2Score)) return;
    // The change may hold just one team's score, so both are read from the room.
    const net::Room* room = kx_NetSession::CurrentRoom();
    if (kx_CaptureOfFlagUI* panel = kx_CaptureOfFlagUI::Instance()) {
        panel->SetScores(PlayerPropertyExtensions::GetTeamScore(room, Team::Team1),
                         PlayerPropertyExtensions::GetTeamScore(room, Team::Team2));
    }
    Zarn::GameModes::CheckTeamGoal();
}

int kx_CaptureOfFlag::CapturesToWin() const {
    // Three captures are needed when the loaded settings give no goal.
    return Zarn::GameModes::LoadedGameGoal().value_or(3);
}

Team kx_CaptureOfFlag::GetWinnerTeam() const {
    return Zarn::GameModes::GetWinnerTeam(kx_NetSession::CurrentRoom());
}

// The result text is built the same way whether or not the game is over, so the argument is
// unused.
void kx_CaptureOfFlag::OnFinishTime(bool /*gameOver*/) {
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) {
        screen->Show(TeamDeathMatchWinnerText(GetWinnerTeam(), kx_NetSession::OfflineMode()));
    }
}

bool kx_CaptureOfFlag::isLocalPlayerWinner() const {
    const Team winner = GetWinnerTeam();
    // Team::None is ruled out first; otherwise a player without a team would match a round without
    // a winner.
    return winner != Team::None && winner == PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer());
}
