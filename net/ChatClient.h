// ChatClient: one user's side of the chat service: connection states, channels, private chats, friends.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "net/ChatChannel.h"
#include "net/ChatProtocol.h"
#include "net/Transport.h"
#include "net/Types.h"

namespace net {

// States by number. A client here goes Uninitialized -> ConnectingToFrontEnd (until the server's
// welcome) -> ConnectedToFrontEnd -> Disconnecting (only for a Disconnect call) -> Disconnected. The
// other values keep the numbering that listeners written for hosted chat services rely on.
enum class ChatState : std::uint8_t {
    Uninitialized = 0,
    ConnectingToNameServer = 1,
    ConnectedToNameServer = 2,
    Authenticating = 3,
    Authenticated = 4,
    DisconnectingFromNameServer = 5,
    ConnectingToFrontEnd = 6,
    ConnectedToFrontEnd = 7,
    DisconnectingFromFrontEnd = 8,
    QueuedComingFromFrontEnd = 9,
    Disconnecting = 10,
    Disconnected = 11,
};
const char* ToString(ChatState s);

enum class DebugLevel : std::uint8_t { Off = 0, Error = 1, Warning = 2, Info = 3, All = 5 };

// A user as the friend-room look-up reports it.
struct ChatFriendRoom {
    std::string userId;
    int status = ChatUserStatus::Offline;  // as friends see it
    bool online = false;                   // in the chat or in the room service
    std::string room;                      // empty when in no (visible) room
};

// Every hook has an empty default. Hooks run from ChatClient::Service (and the state hooks from
// Connect and Disconnect too).
class ChatListener {
public:
    virtual ~ChatListener() = default;
    // Notes from the service: refusals of operations (Warning), of the connection (Error).
    virtual void DebugReturn(DebugLevel /*level*/, const std::string& /*message*/) {}
    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual void OnChatStateChange(ChatState /*state*/) {}
    virtual void OnGetMessages(const std::string& /*channel*/, const std::vector<std::string>& /*senders*/,
                               const std::vector<Value>& /*messages*/) {}
    virtual void OnPrivateMessage(const std::string& /*sender*/, const Value& /*message*/,
                                  const std::string& /*channel*/) {}
    virtual void OnSubscribed(const std::vector<std::string>& /*channels*/,
                              const std::vector<bool>& /*results*/) {}
    virtual void OnUnsubscribed(const std::vector<std::string>& /*channels*/) {}
    virtual void OnStatusUpdate(const std::string& /*user*/, int /*status*/, bool /*gotMessage*/,
                                const Value& /*message*/) {}
    // This service does not publish channel member lists: these two are never called.
    virtual void OnUserSubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
    virtual void OnUserUnsubscribed(const std::string& /*channel*/, const std::string& /*user*/) {}
    // The answer to FindFriendRooms.
    virtual void OnFriendRooms(const std::vector<ChatFriendRoom>& /*friends*/) {}
};

// Decisions where the service's contract is open:
// - Everything is sent from the calling thread: calls queue their messages and Service sends them, once
//   per call, after dispatching what arrived (there is no background sending worker).
// - A private channel is named "<own user id>:<other user id>", so the reply target of a private
//   channel is the part after the colon. Messages to oneself land in "<id>:<id>".
// - Channels are created locally when the server confirms a subscription, and dropped on unsubscribe.
// - Encrypted private messages are refused (false and a warning): the links of this service carry no
//   encryption, and sending in clear what the caller asked to protect would mislead it.
class ChatClient {
public:
    explicit ChatClient(ChatListener& listener);
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    void SetTransport(std::unique_ptr<ClientTransport> transport);
    // Connects with the user id of `auth`. False (with a warning) without a transport, while connected,
    // or without a user id.
    bool Connect(std::string_view appId, std::string_view appVersion, const AuthValues& auth);
    // Polls the link, dispatches what arrived to the listener and sends what the calls queued.
    void Service();
    void Disconnect(ChatDisconnectCause cause = ChatDisconnectCause::DisconnectByClientLogic);

    ChatState State() const { return state_; }
    bool CanChat() const { return state_ == ChatState::ConnectedToFrontEnd; }
    ChatDisconnectCause DisconnectedCause() const { return cause_; }
    const std::string& UserId() const { return userId_; }
    const std::string& AppId() const { return appId_; }
    const std::string& AppVersion() const { return appVersion_; }
    // Messages kept per channel (0: all); applies to channels created afterwards.
    int MessageLimit() const { return messageLimit_; }
    void SetMessageLimit(int limit) { messageLimit_ = limit < 0 ? 0 : limit; }

    // `messagesFromHistory`: how many of a channel's last messages to fetch (0 none, -1 all kept).
    bool Subscribe(const std::vector<std::string>& channels, int messagesFromHistory = 0);
    bool Unsubscribe(const std::vector<std::string>& channels);
    bool PublishMessage(std::string_view channel, const Value& message);
    bool SendPrivateMessage(std::string_view target, const Value& message, bool encrypt = false);
    // Statuses by number (ChatUserStatus); the message is kept until replaced.
    bool SetOnlineStatus(int status);
    bool SetOnlineStatus(int status, const Value& message);
    bool AddFriends(const std::vector<std::string>& userIds);
    bool RemoveFriends(const std::vector<std::string>& userIds);
    // Asks where the users (all friends when empty) are; OnFriendRooms answers.
    bool FindFriendRooms(const std::vector<std::string>& userIds = {});

    const std::map<std::string, ChatChannel>& PublicChannels() const { return public_; }
    const std::map<std::string, ChatChannel>& PrivateChannels() const { return private_; }
    // A public or private channel by name; null when there is none.
    ChatChannel* FindChannel(std::string_view name);
    ChatChannel* FindChannel(std::string_view name, bool isPrivate);
    bool TryGetChannel(std::string_view name, ChatChannel*& channel) {
        channel = FindChannel(name);
        return channel != nullptr;
    }
    // Forgets a private channel locally.
    bool RemovePrivateChannel(std::string_view name);
    std::string GetPrivateChannelNameByUser(std::string_view user) const;

private:
    bool Send(ChatOp op, std::vector<Value> params);
    void SetState(ChatState s);
    void Dispatch(const Message& m);
    void LinkLost(ChatDisconnectCause cause);
    void FlushOutgoing();

    ChatListener& listener_;
    std::unique_ptr<ClientTransport> transport_;
    ChatState state_ = ChatState::Uninitialized;
    ChatDisconnectCause cause_ = ChatDisconnectCause::None;
    ChatDisconnectCause pendingCause_ = ChatDisconnectCause::None;
    bool linkOpen_ = false;
    std::string appId_, appVersion_, userId_;
    std::string ticket_;
    int messageLimit_ = 0;
    std::vector<std::uint8_t> outgoing_;
    int outgoingCount_ = 0;
    DecodeLimits limits_;
    std::map<std::string, ChatChannel> public_;
    std::map<std::string, ChatChannel> private_;
};

}  // namespace net
