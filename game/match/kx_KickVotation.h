// kx_KickVotation: a room's vote on kicking one player, over event 114, counted by the master client.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Object.h"
#include "engine/input/KeyCode.h"
#include "game/core/kx_Behaviour.h"
#include "net/Value.h"

class kx_KickVotationUI;

// Keys and message types of event 114 (wire format).
inline constexpr std::string_view kKickVoteTypeKey = "type";
inline constexpr std::string_view kKickVotePlayerKey = "player";
inline constexpr std::string_view kKickVoteByKey = "by";
inline constexpr std::string_view kKickVoteVoteKey = "vote";
inline constexpr std::string_view kKickVoteKickKey = "kick";
enum class KickVoteMessage { VoteStart = 0, Vote = 1, VoteEnd = 2 };

inline constexpr std::string_view kKickVoteNotEnoughPlayersLog = "there are not enough players.";
inline constexpr std::string_view kKickVoteSelfLog = "You can not send a vote for yourself.";
inline constexpr std::string_view kKickVoteBadLog = "Kick vote: a malformed message was ignored; sender ";
inline constexpr std::string_view kKickVoteRefusedStartLog = "Kick vote: a vote request was ignored; sender ";
inline constexpr std::string_view kKickVoteRefusedVoteLog = "Kick vote: a vote was not counted; sender ";
inline constexpr std::string_view kKickVoteEndNotFromMasterLog =
    "Kick vote: a vote result was ignored: only the master client decides; sender ";

// Every peer opens the window and counts the answers; the master client decides and announces it.
//
// Trust: the requester is the event's sender as the server stamped it (the "by" key is not read),
// and a request is refused for a player not in the room, for the sender itself, with fewer than 3
// players, or within RequestCooldown of that requester's last one. Every peer counts at most one
// answer per player and none from the target, so the counts match everywhere. Only the current
// master's result closes a vote; a kick (event 101) is obeyed only from the master as well, and the
// master closes the kicked player's connection when it is still in the room a moment later, so a
// client that ignores the event is gone too.
//
// A vote ends (on the master) as soon as yes is more than half of the voters (every player but the
// target): kicked; as soon as the answers still missing could no longer make it so: not kicked; when
// the target leaves: kicked; or after VoteTimeOut seconds: not kicked. A peer whose master never
// answers closes the vote itself a little after that.
class kx_KickVotation : public Zarn::Internal::kx_Behaviour {
public:
    static kx_KickVotation* Instance();

    engine::KeyCode YesKey = engine::KeyCode::F1;
    engine::KeyCode NoKey = engine::KeyCode::F2;
    float VoteTimeOut = 30.0f;
    float RequestCooldown = 30.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    // Starts a vote on that player (by actor number).
    void RequestKick(int targetActor);
    // Answers the open vote; nothing for the target, after an answer or without a vote.
    void SendVote(bool yes);

    bool isVoteOpen() const { return voteOpen_; }
    int yesCount() const { return yes_; }
    int noCount() const { return no_; }
    int voters() const { return voters_; }
    int targetActor() const { return target_; }
    bool localVoted() const { return localVoted_; }

    void OnVotingEvent(const net::Table& data, int senderActor);

private:
    void OnVoteStart(const net::Table& data, int sender);
    void OnVote(const net::Table& data, int sender);
    void OnVoteEnd(const net::Table& data, int sender);
    void OnPlayerLeft(const net::Player& player);
    // Master: the result once it is certain.
    void Decide();
    void End(bool kick);
    void Close(bool kicked);
    kx_KickVotationUI* Window();

    engine::Ref<kx_KickVotationUI> window_;
    bool voteOpen_ = false;
    int yes_ = 0;
    int no_ = 0;
    int target_ = 0;
    bool targetIsLocal_ = false;
    bool localVoted_ = false;
    int voters_ = 0;
    std::vector<int> answered_;
    float openedAt_ = 0;
    bool decided_ = false;
    std::unordered_map<int, float> lastRequest_;  // requester's actor -> when its last vote opened
    std::uint64_t leftHandler_ = 0;
};
