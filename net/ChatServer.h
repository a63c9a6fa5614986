// ChatServer: the chat service as pure logic: users, channels with history, private messages, status,
// friends.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "net/ChatProtocol.h"
#include "net/RateWindow.h"
#include "net/RoomServer.h"
#include "net/Transport.h"

namespace net {

struct ChatSettings {
    // Clients must present exactly this version; an empty setting accepts any version. The application
    // id a client names is only logged: one server serves one application.
    std::string appVersion;
    DecodeLimits limits;
    std::size_t maxUserIdBytes = 64;
    std::size_t maxChannelNameBytes = 64;
    std::size_t maxMessageBytes = 1024;  // one published or private message, as encoded
    int historyLength = 100;             // messages kept per channel
    int maxChannelsPerUser = 32;
    std::size_t maxChannels = 10000;  // channels known to the server, empty ones included
    double emptyChannelTtl = 600;     // seconds a channel without subscribers keeps its history
    int maxFriends = 256;
    // Publish and private messages: a bucket of `messageBurst` refilled at messagesPerSecond.
    double messagesPerSecond = 5;
    double messageBurst = 10;
    // Every op, over one-second windows (as the room server counts them).
    int maxRequestsPerSecond = 200;
    std::size_t maxBytesPerSecond = 64 * 1024;
    // Where users are in the room service (the room look-up); unset, every friend is in no room.
    std::function<std::vector<UserPresence>(const std::vector<std::string>&)> findUsers;
    // When set, a hello must carry a ticket this maps to the user id it claims (the room service's
    // accepted identity of the same client); anything else is refused with NotAuthenticated. Without
    // it, user ids are taken as given.
    std::function<std::string(const std::string& ticket)> userIdOfTicket;
};

// Rules where the service's contract leaves a choice:
// - A user id is taken as the client gives it (non-empty, no ':'); a second connection with a user id
//   that is online is refused (UserIdInUse), so nobody can push a connected user out.
// - A user is Online from the welcome on. Invisible is told to others as Offline, without a message.
// - Friends are one-sided: adding a friend follows their status. The current status of each new
//   friend comes back at once; later changes come as they happen. A user's status goes to every
//   online user who has them as a friend.
// - Publishing needs a subscription; every subscriber, the publisher included, gets the message with
//   the sender stamped from the connection. Private messages go to the target and back to the sender
//   (once when they are the same user); a target that is not online is answered with an error.
// - A channel keeps its last `historyLength` messages; a subscription asks for up to that many of them.
//   A channel without subscribers is forgotten after emptyChannelTtl.
// - The friend-room look-up reports, per user, the chat status as friends see it and whether and where
//   they are in the room service (a user in a match is usually out of the chat).
class ChatServer {
public:
    explicit ChatServer(ChatSettings settings = {});
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    const ChatSettings& Settings() const { return settings_; }
    void SetTime(double now) { now_ = now; }

    void OnPeerConnected(PeerId peer);
    void OnPeerDisconnected(PeerId peer);
    void OnPacket(PeerId peer, std::span<const std::uint8_t> packet);
    // Forgets empty channels whose time has passed.
    void Update();
    void Flush(PacketSink& out);
    // Tells every connected user the server is going (ChatOp::Closing); Flush sends it.
    void NotifyShutdown(const std::string& text);

    std::size_t PeerCount() const { return peers_.size(); }
    // True once the peer's hello was accepted.
    bool IsWelcomed(PeerId peer) const {
        auto it = peers_.find(peer);
        return it != peers_.end() && it->second.welcomed;
    }
    std::size_t UserCount() const { return users_.size(); }
    std::size_t ChannelCount() const { return channels_.size(); }
    bool IsOnline(const std::string& userId) const { return users_.count(userId) > 0; }
    std::size_t SubscriberCount(const std::string& channel) const;
    std::uint64_t Rejected() const { return rejected_; }

private:
    struct Pending {
        std::vector<std::uint8_t> bytes;
        int count = 0;
    };
    struct Peer {
        PeerId id = 0;
        bool welcomed = false;
        bool closing = false;
        std::string userId;
        int status = ChatUserStatus::Online;
        bool hasStatusMessage = false;
        Value statusMessage;
        std::set<std::string> channels;
        std::set<std::string> friends;
        double tokens = 0;
        double tokensAt = 0;
        RateWindow window;
        std::vector<Pending> out;
    };
    struct ChannelState {
        std::set<PeerId> subscribers;
        std::deque<std::pair<std::string, Value>> history;
        double emptySince = 0;
    };

    void Handle(Peer& peer, const Message& m);
    void HandleHello(Peer& peer, const Message& m);
    void HandleSubscribe(Peer& peer, const StringArray& names, int history);
    void HandleUnsubscribe(Peer& peer, const StringArray& names);
    void HandlePublish(Peer& peer, const std::string& channel, const Value& message);
    void HandlePrivate(Peer& peer, const std::string& target, const Value& message);
    void HandleStatus(Peer& peer, const Message& m);
    void HandleAddFriends(Peer& peer, const StringArray& ids);
    void HandleFindFriendRooms(Peer& peer, const StringArray& ids);

    bool Admit(Peer& peer, std::size_t bytes);
    bool TakeToken(Peer& peer, ChatOp op);
    bool MessageFits(Peer& peer, ChatOp op, const Value& message);
    void Refuse(Peer& peer, ChatDisconnectCause cause, const std::string& text);
    void Error(Peer& peer, ChatOp op, const std::string& text);
    void Send(Peer& peer, const Message& m);
    void Send(Peer& peer, const std::vector<std::uint8_t>& encoded);
    // The status message for one follower: what `user` shows to others.
    Message StatusOf(const Peer& user) const;
    Message OfflineStatus(const std::string& userId) const;
    void TellFollowers(const std::string& userId, const Message& m);
    void LeaveChannel(Peer& peer, const std::string& name);
    Peer* Find(PeerId id);
    Peer* FindUser(const std::string& userId);
    bool ValidUserId(const std::string& id) const;
    bool ValidChannelName(const std::string& name) const;

    ChatSettings settings_;
    double now_ = 0;
    std::map<PeerId, Peer> peers_;
    std::map<std::string, PeerId> users_;
    std::map<std::string, std::set<PeerId>> followers_;  // user id -> peers that have it as a friend
    std::map<std::string, ChannelState> channels_;
    std::uint64_t rejected_ = 0;
};

}  // namespace net
