// kx_KickVotation: requests, answers, the master's count and the result of a kick vote.
#include "game/match/kx_KickVotation.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "game/core/GameContext.h"
#include "game/core/NetEventCodes.h"
#include "game/core/SceneInstance.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_KickVotationUI.h"
#include "net/NetworkClient.h"

using engine::Log;
using engine::Str;

namespace {
// How long after the time-out a peer waits for its master's result before it closes the vote itself.
constexpr float kMasterSilenceGrace = 5.0f;
// With two players only one voter would remain, and that single yes would be a majority (1 * 2 >
// 1).
constexpr int kMinimumPlayers = 3;
constexpr std::string_view kCloseKickedName = "CloseKicked";
constexpr float kCloseKickedDelay = 2.0f;

// Starts each of the three messages with the type that OnVotingEvent uses to pick the handler.
net::Table Message(KickVoteMessage type) {
    return net::Table{{std::string(kKickVoteTypeKey), net::Value(static_cast<int>(type))}};
}
}  // namespace

kx_KickVotation* kx_KickVotation::Instance() {
    return Zarn::Internal::SceneInstance<kx_KickVotation>();
}

void kx_KickVotation::Awake() {
    kx_Behaviour::Awake();
    window_.Reset(engine::World::Require().FindObjectOfType<kx_KickVotationUI>(true));
}

void kx_KickVotation::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_NetSession::AddNetworkCallback(NetEventCodes::KickVoting, this, &kx_KickVotation::OnVotingEvent);
    // Zero means not subscribed. The guard keeps a single subscription, whose handle OnDisable
    // needs to remove it.
    if (leftHandler_ == 0)
        leftHandler_ = kx_NetCallbacks::PlayerLeftRoom().Add(this, &kx_KickVotation::OnPlayerLeft);
}

void kx_KickVotation::OnDisable() {
    kx_NetSession::RemoveNetworkCallback(this, &kx_KickVotation::OnVotingEvent);
    kx_NetCallbacks::PlayerLeftRoom().Remove(leftHandler_);
    leftHandler_ = 0;
    kx_Behaviour::OnDisable();
}

kx_KickVotationUI* kx_KickVotation::Window() {
    return window_.Get();
}

// ---- asking and answering -----------------------------------------------------------------------

void kx_KickVotation::RequestKick(int targetActor) {
    net::NetworkClient& client = Network();
    // These checks only spare a useless message; every receiver repeats its own in OnVoteStart. No
    // vote state changes here: the vote opens when the event is handled.
    if (voteOpen_ || !client.InRoom() || !client.GetPlayer(targetActor)) return;
    if (client.CurrentRoom()->PlayerCount() < kMinimumPlayers) {
        Log::Info(kKickVoteNotEnoughPlayersLog);
        return;
    }
    if (targetActor == client.LocalActor()) {
        Log::Info(kKickVoteSelfLog);
        return;
    }
    net::Table data = Message(KickVoteMessage::VoteStart);
    data.Set(kKickVotePlayerKey, net::Value(targetActor));
    data.Set(kKickVoteByKey, net::Value(client.LocalActor()));
    GameContext::Network::SendEvent(NetEventCodes::KickVoting, data);
}

void kx_KickVotation::SendVote(bool yes) {
    if (!voteOpen_ || targetIsLocal_ || localVoted_ || target_ == 0) return;
    // Set before sending, so a second key press cannot send another answer while the first is on
    // its way. The counts are left alone, because they rise only in OnVote.
    localVoted_ = true;
    net::Table data = Message(KickVoteMessage::Vote);
    data.Set(kKickVoteVoteKey, net::Value(yes));
    GameContext::Network::SendEvent(NetEventCodes::KickVoting, data);
    if (kx_KickVotationUI* window = Window()) window->OnSendLocalVote(yes);
}

// Runs the two time limits, then reads the answer keys. With the defaults the master ends an
// undecided vote at 30 seconds, and a peer still without a result closes its own at 35.
void kx_KickVotation::OnUpdate() {
    if (!voteOpen_) return;
    const float open = engine::Time::time() - openedAt_;
    // Without the decided_ test the master would send a new result each frame until its own
    // announcement closes the vote.
    if (Network().IsMasterClient() && !decided_ && open >= VoteTimeOut) {
        End(false);
    } else if (open >= VoteTimeOut + kMasterSilenceGrace) {
        // The master never answered (it left, or will not): the vote must not block every later one.
        Close(false);
        return;
    }
    if (targetIsLocal_ || localVoted_) return;
    // Both keys in one frame count as yes.
    if (engine::Input::GetKeyDown(YesKey)) {
        SendVote(true);
    } else if (engine::Input::GetKeyDown(NoKey)) {
        SendVote(false);
    }
}

// ---- the event ----------------------------------------------------------------------------------

void kx_KickVotation::OnVotingEvent(const net::Table& data, int senderActor) {
    int type = -1;
    if (!data.TryGet(kKickVoteTypeKey, type)) {
        Log::Warning(Str(kKickVoteBadLog, senderActor, "."));
        return;
    }
    // The enum's underlying type is int, so any received number may be cast. A value such as 7
    // matches no case and reaches the warning below.
    switch (static_cast<KickVoteMessage>(type)) {
        case KickVoteMessage::VoteStart:
            return OnVoteStart(data, senderActor);
        case KickVoteMessage::Vote:
            return OnVote(data, senderActor);
        case KickVoteMessage::VoteEnd:
            return OnVoteEnd(data, senderActor);
    }
    Log::Warning(Str(kKickVoteBadLog, senderActor, "."));
}

void kx_KickVotation::OnVoteStart(const net::Table& data, int sender) {
    // The first request to arrive wins; one that comes during an open vote is dropped without
    // using up its sender's cooldown.
    if (voteOpen_) return;
    net::NetworkClient& client = Network();
    int target = 0;
    if (!data.TryGet(kKickVotePlayerKey, target)) {
        Log::Warning(Str(kKickVoteBadLog, sender, "."));
        return;
    }
    const float now = engine::Time::time();
    const net::Player* requester = client.GetPlayer(sender);
    const net::Player* victim = client.GetPlayer(target);
    const auto last = lastRequest_.find(sender);
    // With a cooldown of 30, a requester whose vote opened at second 100 is refused at 120 and
    // accepted from 130 on.
    const bool tooSoon = last != lastRequest_.end() && now - last->second < RequestCooldown;
    if (!requester || !victim || target == sender || !client.CurrentRoom() ||
        client.CurrentRoom()->PlayerCount() < kMinimumPlayers || tooSoon) {
        Log::Warning(Str(kKickVoteRefusedStartLog, sender, "."));
        return;
    }
    // Recorded only for accepted requests, so repeated refused ones do not lengthen the wait.
    lastRequest_[sender] = now;
    target_ = target;
    yes_ = no_ = 0;
    answered_.clear();
    // Fixed for the whole vote: 5 players give 4 voters even if one of them leaves before
    // answering.
    voters_ = client.CurrentRoom()->PlayerCount() - 1;
    targetIsLocal_ = victim->isLocal;
    localVoted_ = false;
    decided_ = false;
    openedAt_ = now;
    if (kx_KickVotationUI* window = Window()) window->OpenVotatation(*victim, *requester);
    voteOpen_ = true;
}

void kx_KickVotation::OnVote(const net::Table& data, int sender) {
    if (!voteOpen_) return;
    bool yes = false;
    if (!data.TryGet(kKickVoteVoteKey, yes)) {
        Log::Warning(Str(kKickVoteBadLog, sender, "."));
        return;
    }
    const bool again = std::find(answered_.begin(), answered_.end(), sender) != answered_.end();
    if (sender == target_ || again || !Network().GetPlayer(sender)) {
        Log::Warning(Str(kKickVoteRefusedVoteLog, sender, "."));
        return;
    }
    answered_.push_back(sender);
    (yes ? yes_ : no_) += 1;
    if (kx_KickVotationUI* window = Window()) window->OnReceiveVote(yes_, no_);
    if (Network().IsMasterClient()) Decide();
}

// Twice the yes count is compared with the voters, which avoids rounding. With 4 voters, 3 yes
// kick (6 > 4), while 2 no already settle it the other way: the best still possible is 2 yes, and
// 4 is not more than 4. A tie therefore never kicks.
void kx_KickVotation::Decide() {
    if (decided_) return;
    // Stays at 0 if more answers arrive than there were voters when the vote opened.
    const int missing = std::max(0, voters_ - yes_ - no_);
    if (yes_ * 2 > voters_) {
        End(true);
    } else if ((yes_ + missing) * 2 <= voters_) {
        End(false);
    }
}

// Carries out the kick and announces the result, but does not close the vote: the master closes
// its own in OnVoteEnd, like the other peers. Setting decided_ first keeps Decide, the time-out
// and OnPlayerLeft from ending it again.
void kx_KickVotation::End(bool kick) {
    decided_ = true;
    if (kick) {
        kx_NetSession* session = kx_NetSession::Instance();
        const net::Player* target = Network().GetPlayer(target_);
        // A target that has already left needs no kick, but the result below is still sent so that
        // the peers close their vote.
        if (session && target) {
            session->KickPlayer(target);
            // A client that ignores the kick is shut out by the server a moment later.
            const int actor = target_;
            // The actor number is copied because Close sets target_ to 0, possibly before the
            // delay is over. It is also part of the timer's name, which keeps the timers of two
            // kicks apart. The master role is tested again since it may have moved meanwhile.
            Invoke(engine::Str(kCloseKickedName, actor), kCloseKickedDelay, [this, actor] {
                net::NetworkClient& client = Network();
                if (client.IsMasterClient() && client.GetPlayer(actor)) client.CloseConnection(actor);
            });
        }
    }
    net::Table data = Message(KickVoteMessage::VoteEnd);
    data.Set(kKickVoteKickKey, net::Value(kick));
    GameContext::Network::SendEvent(NetEventCodes::KickVoting, data);
}

void kx_KickVotation::OnVoteEnd(const net::Table& data, int sender) {
    const net::Player* master = Network().MasterClient();
    // The sender is compared with the master at the time of arrival. A result from a peer that has
    // just lost the role is ignored, and the vote then ends through the new master or the local
    // time limit.
    if (!master || master->actorNumber != sender) {
        Log::Warning(Str(kKickVoteEndNotFromMasterLog, sender, "."));
        return;
    }
    if (!voteOpen_) return;
    bool kick = false;
    if (!data.TryGet(kKickVoteKickKey, kick)) {
        Log::Warning(Str(kKickVoteBadLog, sender, "."));
        return;
    }
    Close(kick);
}

// The counts are kept until the next vote opens, so yesCount() and noCount() still give the last
// result. The target is cleared, and SendVote refuses 0.
void kx_KickVotation::Close(bool kicked) {
    voteOpen_ = false;
    localVoted_ = true;
    if (kx_KickVotationUI* window = Window()) window->OnFinish(kicked);
    target_ = 0;
}

void kx_KickVotation::OnPlayerLeft(const net::Player& player) {
    // The cooldown entry goes with the player, so the map does not keep actors that have left.
    lastRequest_.erase(player.actorNumber);
    if (!voteOpen_ || player.actorNumber != target_) return;
    // Each peer shows the outcome at once, but voteOpen_ stays true until the master's result
    // arrives or the time limit passes.
    if (kx_KickVotationUI* window = Window()) window->OnFinish(true);
    // The target is gone: the master closes the vote instead of waiting for answers.
    if (Network().IsMasterClient() && !decided_) End(true);
}
