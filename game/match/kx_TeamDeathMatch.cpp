// kx_TeamDeathMatch: team points from kills, the goal check, and the round's winner.
#include "game/match/kx_TeamDeathMatch.h"

#include "engine/Time.h"
#include "game/core/EventHub.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnPlayer.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_RoundFinishScreenBase.h"
#include "game/match/GameModeRound.h"
#include "game/match/TeamScoreRule.h"
#include "game/match/kx_KillFeedBase.h"
#include "game/match/kx_TeamDeathMatchUI.h"
#include "net/NetworkClient.h"

// Turns kills into team points, refreshes the score panel and names the winner.
// OnLocalKillConfirmed notes the victim, and the point call that follows goes through AddPoint,
// which drops team kills and then either writes as master or sends a request that the master
// checks in OnTeamPointEvent. Both paths end in WritePoint. The score returns as a room property
// change, which updates the panel and starts the goal check, so no score is kept in this class.
std::string TeamDeathMatchWinnerText(Team winner, bool offline) {
    if (offline || winner == Team::None) return PlayerPropertyExtensions::Localize(UiTextKeys::NoOne);
    return PlayerPropertyExtensions::GetTeamName(winner);
}

void kx_TeamDeathMatch::Start() {
    if (!isConnected()) return;
    kx_TeamDeathMatchUI* panel = kx_TeamDeathMatchUI::Instance();
    registered_ = Zarn::GameModes::RegisterMode(GameMode::TDM, this, panel);
    // When RegisterMode answers false, the callback is not added and this instance grants no
    // points to other peers.
    if (registered_)
        kx_NetSession::AddNetworkCallback(NetEventCodes::TeamPoint, this,
                                          &kx_TeamDeathMatch::OnTeamPointEvent);
    // Later refreshes come only with a score change; a player who joins at 12 to 9 would otherwise
    // not see that score until the next point.
    if (registered_ && panel) {
        const net::Room* room = kx_NetSession::CurrentRoom();
        panel->SetScores(PlayerPropertyExtensions::GetTeamScore(room, Team::Team1),
                         PlayerPropertyExtensions::GetTeamScore(room, Team::Team2));
    }
}

void kx_TeamDeathMatch::OnEnable() {
    EventHub::LocalKillConfirmed().Add(this, &kx_TeamDeathMatch::OnLocalKillConfirmed);
}

void kx_TeamDeathMatch::OnDisable() {
    EventHub::LocalKillConfirmed().Remove(this, &kx_TeamDeathMatch::OnLocalKillConfirmed);
    kx_NetSession::RemoveNetworkCallback(this, &kx_TeamDeathMatch::OnTeamPointEvent);
}

// ---- points -------------------------------------------------------------------------------------

void kx_TeamDeathMatch::OnLocalKillConfirmed(const KillInfo& kill) {
    // Name and frame belong together: AddPoint trusts the name only in the frame in which it was
    // noted, so the kill must be reported before its point call.
    lastVictim_ = kill.Killed;
    lastVictimFrame_ = engine::Time::frameCount();
}

void kx_TeamDeathMatch::OnLocalPlayerKill() {
    AddPoint(PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer()));
}

// The amount is ignored: a call with 5 points still adds one.
void kx_TeamDeathMatch::OnLocalPoint(int /*points*/, Team team) {
    AddPoint(team);
}

void kx_TeamDeathMatch::AddPoint(Team team) {
    // A kill noted in frame 500 does not affect a point call in frame 501; that point counts
    // without a victim to judge.
    const bool followsKill = lastVictimFrame_ == engine::Time::frameCount() && !lastVictim_.empty();
    const std::string victim = followsKill ? lastVictim_ : std::string();
    // Cleared on every call, so one kill judges at most one point, and a second point in the same
    // frame is not refused because of it.
    lastVictim_.clear();
    if (!victim.empty() && TeamOf(victim) == team) return;
    if (Network().IsMasterClient()) {
        WritePoint(team);
        return;
    }
    kx_NetSession* session = kx_NetSession::Instance();
    const net::Player* master = Network().MasterClient();
    // Without a session or a master the point is dropped; nothing queues it for later.
    if (!session || !master) return;
    // The victim is sent even when empty, because the receiver refuses a table that lacks either
    // key.
    session->SendDataOverNetworkToPlayer(
        NetEventCodes::TeamPoint,
        net::Table{{std::string(TeamPointKeys::Team), net::Value(static_cast<std::int32_t>(team))},
                   {std::string(TeamPointKeys::Victim), net::Value(victim)}},
        master);
}

void kx_TeamDeathMatch::WritePoint(Team team) {
    PlayerPropertyExtensions::AddTeamScore(kx_NetSession::CurrentRoom(), team, 1);
}

void kx_TeamDeathMatch::OnTeamPointEvent(const net::Table& data, int senderActor) {
    // A request that arrives after the master role has moved to another peer is dropped, not
    // passed on.
    if (!Network().IsMasterClient()) return;
    std::int32_t team = 0;
    std::string victim;
    const net::Player* sender = Network().GetPlayer(senderActor);
    const bool wellFormed =
        data.TryGet(TeamPointKeys::Team, team) && data.TryGet(TeamPointKeys::Victim, victim);
    const Team scoring = static_cast<Team>(team);
    net::RateWindow& window = pointWindows_[senderActor];
    window.Roll(engine::Time::realtimeSinceStartup());
    // TakeMessage stands last so that a request refused for another reason does not spend the
    // sender's budget: three malformed requests still leave room for ten valid ones in that
    // second. The explicit Team1 or Team2 test is needed because a sender without a team could
    // otherwise match a request for None.
    if (!wellFormed || !sender || PlayerPropertyExtensions::GetPlayerTeam(sender) != scoring ||
        (scoring != Team::Team1 && scoring != Team::Team2) ||
        (!victim.empty() && TeamOf(victim) == scoring) || !window.TakeMessage(kMaxTeamPointsPerSecond)) {
        if (window.FirstWarning()) engine::Log::Warning(engine::Str(kTeamPointRefusedLog, senderActor));
        return;
    }
    WritePoint(scoring);
}

// The room's players first: their "Team" is what every peer agrees on; bots are known by their records.
Team kx_TeamDeathMatch::TeamOf(const std::string& name) const {
    for (const net::Player* player : Network().PlayerList()) {
        if (player->nickName == name) return PlayerPropertyExtensions::GetPlayerTeam(player);
    }
    const kx_GameManager* manager = kx_GameManager::Instance();
    const auto record = manager ? manager->GetZarnPlayer(name) : nullptr;
    // An unknown name gives None, which differs from both playing sides, so a victim who cannot be
    // found does not block the point.
    return record ? record->Team : Team::None;
}

// ---- goal and winner ----------------------------------------------------------------------------

void kx_TeamDeathMatch::OnRoomPropertiesUpdate(const net::Table& changed) {
    // Room properties carry other values as well. The change may hold just one score, so both are
    // read from the room below.
    if (!changed.Has(RoomPropertyKeys::Team1Score) && !changed.Has(RoomPropertyKeys::Team2Score)) return;
    const net::Room* room = kx_NetSession::CurrentRoom();
    if (kx_TeamDeathMatchUI* panel = kx_TeamDeathMatchUI::Instance()) {
        panel->SetScores(PlayerPropertyExtensions::GetTeamScore(room, Team::Team1),
                         PlayerPropertyExtensions::GetTeamScore(room, Team::Team2));
    }
    CheckScores();
}

void kx_TeamDeathMatch::CheckScores() {
    Zarn::GameModes::CheckTeamGoal();
}

Team kx_TeamDeathMatch::GetWinnerTeam() const {
    return Zarn::GameModes::GetWinnerTeam(kx_NetSession::CurrentRoom());
}

void kx_TeamDeathMatch::OnFinishTime(bool /*gameOver*/) {
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) {
        screen->Show(TeamDeathMatchWinnerText(GetWinnerTeam(), kx_NetSession::OfflineMode()));
    }
}

bool kx_TeamDeathMatch::isLocalPlayerWinner() const {
    const Team winner = GetWinnerTeam();
    // On a tie the winner is None, and so may be the team of a local player who has not joined a
    // side; without the first test that player would count as a winner.
    return winner != Team::None && winner == PlayerPropertyExtensions::GetPlayerTeam(LocalPlayer());
}
