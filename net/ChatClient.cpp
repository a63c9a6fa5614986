// ChatClient: connection state machine, outgoing queue, message dispatch to channels and listener.
#include "net/ChatClient.h"

#include "engine/Log.h"

namespace net {

using engine::Log;
using engine::Str;

// Runs a chat session over a ClientTransport and reports it to a ChatListener. Connect opens the
// link, and Service, which has to be called regularly, answers the transport's Connected event
// with a Hello; the server's Welcome then completes the connection. Requests are encoded by Send
// into one outgoing buffer that leaves at the end of Service. Incoming packets are decoded,
// checked and passed to Dispatch, which updates the kept channels before it calls the listener.
// linkOpen_ guards use of the transport, and LinkLost is the common end of an opened link.
const char* ToString(ChatState s) {
    switch (s) {
        case ChatState::Uninitialized:
            return "Uninitialized";
        case ChatState::ConnectingToNameServer:
            return "ConnectingToNameServer";
        case ChatState::ConnectedToNameServer:
            return "ConnectedToNameServer";
        case ChatState::Authenticating:
            return "Authenticating";
        case ChatState::Authenticated:
            return "Authenticated";
        case ChatState::DisconnectingFromNameServer:
            return "DisconnectingFromNameServer";
        case ChatState::ConnectingToFrontEnd:
            return "ConnectingToFrontEnd";
        case ChatState::ConnectedToFrontEnd:
            return "ConnectedToFrontEnd";
        case ChatState::DisconnectingFromFrontEnd:
            return "DisconnectingFromFrontEnd";
        case ChatState::QueuedComingFromFrontEnd:
            return "QueuedComingFromFrontEnd";
        case ChatState::Disconnecting:
            return "Disconnecting";
        case ChatState::Disconnected:
            return "Disconnected";
    }
    return "Unknown";
}

namespace {
// Translates the transport's reason for the end of a link. Service uses it only when the server
// announced no cause of its own.
ChatDisconnectCause CauseOf(LinkEndReason r) {
    switch (r) {
        case LinkEndReason::Closed:
            return ChatDisconnectCause::DisconnectByClientLogic;
        case LinkEndReason::ClosedByRemote:
            return ChatDisconnectCause::DisconnectByServerLogic;
        case LinkEndReason::Unreachable:
            return ChatDisconnectCause::ExceptionOnConnect;
        case LinkEndReason::Timeout:
            return ChatDisconnectCause::ServerTimeout;
        case LinkEndReason::ServerFull:
            return ChatDisconnectCause::MaxCcuReached;
    }
    return ChatDisconnectCause::None;
}

// A value that is not a string array gives an empty vector rather than an error, so callers that
// pair the result with another list compare sizes first.
std::vector<std::string> Strings(const Value& v) {
    const StringArray* a = v.TryGet<StringArray>();
    return a ? std::vector<std::string>(a->begin(), a->end()) : std::vector<std::string>{};
}
}  // namespace

ChatClient::ChatClient(ChatListener& listener) : listener_(listener) {}

// Closes an open link without telling the listener; requests still queued are dropped.
ChatClient::~ChatClient() {
    if (transport_ && linkOpen_) transport_->Disconnect();
}

void ChatClient::SetTransport(std::unique_ptr<ClientTransport> transport) {
    // The open link belongs to the present transport, so a replacement offered now is discarded
    // with the parameter.
    if (linkOpen_) {
        Log::Warning("ChatClient: the transport cannot change while connected.");
        return;
    }
    transport_ = std::move(transport);
}

// Stores the state before the callback, so a listener that queries the client sees the new one.
// Setting the same state again is not reported.
void ChatClient::SetState(ChatState s) {
    if (state_ == s) return;
    state_ = s;
    listener_.OnChatStateChange(s);
}

// True means only that the attempt has started; success arrives later as OnConnected, from
// Service.
bool ChatClient::Connect(std::string_view appId, std::string_view appVersion, const AuthValues& auth) {
    if (state_ != ChatState::Uninitialized && state_ != ChatState::Disconnected) {
        Log::Warning(Str("ChatClient: Connect while ", ToString(state_), "; ignored."));
        return false;
    }
    if (!transport_) {
        Log::Warning("ChatClient: Connect without a transport; set one with SetTransport.");
        return false;
    }
    if (auth.userId.empty()) {
        Log::Warning("ChatClient: Connect without a user id; ignored.");
        return false;
    }
    appId_ = std::string(appId);
    appVersion_ = std::string(appVersion);
    userId_ = auth.userId;
    ticket_ = auth.ticket;
    // Channels are cleared here and not in LinkLost, so the messages of an ended session stay
    // readable until the next Connect.
    public_.clear();
    private_.clear();
    outgoing_.clear();
    outgoingCount_ = 0;
    cause_ = pendingCause_ = ChatDisconnectCause::None;
    if (!transport_->Connect()) {
        // No link was opened, so the failure shows in the return value, the cause and the state,
        // without an OnDisconnected call.
        cause_ = ChatDisconnectCause::ExceptionOnConnect;
        SetState(ChatState::Disconnected);
        return false;
    }
    // Set before the state change, so that a listener calling Disconnect from the callback finds a
    // link to close.
    linkOpen_ = true;
    SetState(ChatState::ConnectingToFrontEnd);
    return true;
}

void ChatClient::Disconnect(ChatDisconnectCause cause) {
    if (!linkOpen_ || state_ == ChatState::Disconnecting || state_ == ChatState::Disconnected) return;
    // Entering this state first makes a nested Disconnect from the listener return at the check
    // above. The flush still works, because it tests linkOpen_ and not the state, so requests
    // queued earlier go out before the link closes.
    SetState(ChatState::Disconnecting);
    FlushOutgoing();
    transport_->Disconnect();
    LinkLost(cause);
}

// Reached from Disconnect and from the transport's Disconnected event. The link flag, queue and
// cause are settled before the listener is called, so its callbacks already see the final cause.
void ChatClient::LinkLost(ChatDisconnectCause cause) {
    linkOpen_ = false;
    outgoing_.clear();
    outgoingCount_ = 0;
    cause_ = cause;
    pendingCause_ = ChatDisconnectCause::None;
    SetState(ChatState::Disconnected);
    listener_.OnDisconnected();
}

// True means queued, not delivered: the bytes wait for the next FlushOutgoing. outgoingCount_ must
// grow with each encoded message, because FinishPacket is given it along with the bytes.
bool ChatClient::Send(ChatOp op, std::vector<Value> params) {
    if (!CanChat()) {
        Log::Warning(Str("ChatClient: ", ToString(op), " while ", ToString(state_), "; ignored."));
        return false;
    }
    auto encoded = EncodeMessage(MakeChatMessage(op, std::move(params)));
    outgoing_.insert(outgoing_.end(), encoded.begin(), encoded.end());
    ++outgoingCount_;
    return true;
}

void ChatClient::FlushOutgoing() {
    // Three requests made between two Service calls leave as one reliable packet with a count of
    // 3; with none queued nothing is sent.
    if (!linkOpen_ || outgoingCount_ == 0) return;
    transport_->Send(Channel::Reliable, FinishPacket(outgoing_, outgoingCount_));
    transport_->Flush();
    outgoing_.clear();
    outgoingCount_ = 0;
}

void ChatClient::Service() {
    TransportEvent e;
    while (linkOpen_ && transport_->Poll(e)) {
        switch (e.type) {
            case TransportEvent::Type::Connected: {
                // A Connected event in another state gets no Hello.
                if (state_ != ChatState::ConnectingToFrontEnd) break;
                std::vector<Value> params{Value(appId_), Value(appVersion_), Value(userId_)};
                // The ticket is an optional fourth parameter, left out altogether when empty. The
                // Hello goes straight to the transport as a packet of one message, not through
                // Send, and the state stays ConnectingToFrontEnd until Welcome.
                if (!ticket_.empty()) params.push_back(Value(ticket_));
                auto hello = EncodeMessage(MakeChatMessage(ChatOp::Hello, std::move(params)));
                transport_->Send(Channel::Reliable, FinishPacket(hello, 1));
                transport_->Flush();
                break;
            }
            case TransportEvent::Type::Disconnected:
                // A cause announced by Refused or Closing is more precise than the transport's
                // reason. Without one, ClosedByRemote, for example, becomes
                // DisconnectByServerLogic.
                LinkLost(pendingCause_ != ChatDisconnectCause::None ? pendingCause_ : CauseOf(e.reason));
                return;
            case TransportEvent::Type::Received: {
                std::string why;
                auto messages = DecodePacket(e.data, limits_, why);
                // A packet that cannot be decoded is dropped whole, while a single message failing
                // the check below is skipped and the rest of its packet still handled.
                if (!messages) {
                    Log::Warning(Str("ChatClient: packet from the server rejected: ", why, "."));
                    break;
                }
                for (const Message& m : *messages) {
                    if (!CheckChatMessage(m, false, why)) {
                        Log::Warning(Str("ChatClient: message from the server rejected: ", why, "."));
                        continue;
                    }
                    Dispatch(m);
                    // A listener callback may have called Disconnect; the remaining messages of
                    // the packet are then left unhandled.
                    if (!linkOpen_) return;
                }
                break;
            }
        }
    }
    // Comes after the receive loop, so requests made by listener callbacks during this call leave
    // with it.
    FlushOutgoing();
}

// Takes only messages that passed CheckChatMessage: most cases index and dereference the
// parameters with no test of their own, so a new operation needs its shape checked there first.
void ChatClient::Dispatch(const Message& m) {
    const auto& p = m.params;
    switch (static_cast<ChatOp>(m.op)) {
        case ChatOp::Welcome:
            // A repeated Welcome is ignored, so OnConnected comes once per connection.
            if (state_ != ChatState::ConnectingToFrontEnd) return;
            SetState(ChatState::ConnectedToFrontEnd);
            listener_.OnConnected();
            return;
        case ChatOp::Refused:
        case ChatOp::Closing: {
            // Only remembers the cause. The link counts as open until the transport reports
            // Disconnected, where Service picks the cause up.
            pendingCause_ = static_cast<ChatDisconnectCause>(p[0].Get<std::uint8_t>());
            const std::string text = p[1].Get<std::string>();
            listener_.DebugReturn(DebugLevel::Error, Str("The chat server closes the connection (",
                                                         ToString(pendingCause_), "): ", text));
            return;
        }
        case ChatOp::Subscribed: {
            const auto channels = Strings(p[0]);
            const List& flags = p[1].AsList();
            std::vector<bool> results;
            for (std::size_t i = 0; i < channels.size(); ++i) {
                // A missing or non-boolean flag counts as a refusal: three channels with the flags
                // true and false give true, false, false.
                const bool* ok = i < flags.size() ? flags[i].TryGet<bool>() : nullptr;
                results.push_back(ok && *ok);
                // A channel already held keeps its messages when it is confirmed again.
                if (results.back() && !public_.count(channels[i])) {
                    public_.emplace(channels[i], ChatChannel(channels[i], false, messageLimit_));
                }
            }
            listener_.OnSubscribed(channels, results);
            return;
        }
        case ChatOp::Unsubscribed: {
            const auto channels = Strings(p[0]);
            for (const auto& c : channels) public_.erase(c);
            listener_.OnUnsubscribed(channels);
            return;
        }
        case ChatOp::Messages: {
            const std::string& name = *p[0].TryGet<std::string>();
            const auto senders = Strings(p[1]);
            const List& list = p[2].AsList();
            // Senders and messages are paired by index, so unequal lengths would credit messages
            // to the wrong sender or read past the end.
            if (senders.size() != list.size()) {
                Log::Warning("ChatClient: channel messages with mismatched senders dropped.");
                return;
            }
            auto it = public_.find(name);
            if (it == public_.end()) return;  // unsubscribed meanwhile
            for (std::size_t i = 0; i < list.size(); ++i) it->second.Add(senders[i], list[i]);
            // The listener gets the whole batch even if the channel's limit kept less of it: with
            // a limit of 2 and 5 messages, it still receives 5.
            const std::vector<Value> messages(list.begin(), list.end());
            listener_.OnGetMessages(name, senders, messages);
            return;
        }
        case ChatOp::PrivateMessage: {
            const std::string& sender = *p[0].TryGet<std::string>();
            const std::string& target = *p[1].TryGet<std::string>();
            // The channel is named after the other party, whichever side wrote. For user "a", a
            // message to "b" and the reply from "b" both land in "a:b".
            const std::string channel = GetPrivateChannelNameByUser(sender == userId_ ? target : sender);
            auto it = private_.find(channel);
            // Private channels need no subscription; the first message in either direction creates
            // one.
            if (it == private_.end())
                it = private_.emplace(channel, ChatChannel(channel, true, messageLimit_)).first;
            it->second.Add(sender, p[2]);
            listener_.OnPrivateMessage(sender, p[2], channel);
            return;
        }
        case ChatOp::StatusUpdate:
            listener_.OnStatusUpdate(*p[0].TryGet<std::string>(), p[1].Get<std::int32_t>(), p[2].Get<bool>(),
                                     p[3]);
            return;
        case ChatOp::FriendRooms: {
            std::vector<ChatFriendRoom> out;
            for (const Value& v : p[0].AsList()) {
                const List* f = v.TryGet<List>();
                // A record is a list of id, status, online and room. Each failed step leaves a
                // null pointer that the next step passes on, so testing room alone covers the
                // whole record.
                const std::string* id = f && f->size() == 4 ? (*f)[0].TryGet<std::string>() : nullptr;
                const std::int32_t* status = id ? (*f)[1].TryGet<std::int32_t>() : nullptr;
                const bool* online = status ? (*f)[2].TryGet<bool>() : nullptr;
                const std::string* room = online ? (*f)[3].TryGet<std::string>() : nullptr;
                if (!room) {
                    Log::Warning("ChatClient: malformed friend record dropped.");
                    continue;
                }
                out.push_back({*id, *status, *online, *room});
            }
            listener_.OnFriendRooms(out);
            return;
        }
        case ChatOp::Error:
            // The first parameter is the operation that was refused, so the text names the request
            // and the server's reason.
            listener_.DebugReturn(DebugLevel::Warning,
                                  Str(ToString(static_cast<ChatOp>(p[0].Get<std::uint8_t>())),
                                      " refused: ", p[1].Get<std::string>()));
            return;
        default:
            Log::Warning(Str("ChatClient: unexpected ", ToString(static_cast<ChatOp>(m.op)), " dropped."));
    }
}

// The channel can be found only after the server's Subscribed answer, not when this returns true.
bool ChatClient::Subscribe(const std::vector<std::string>& channels, int messagesFromHistory) {
    if (channels.empty()) return false;
    return Send(ChatOp::Subscribe, {Value(StringArray(channels.begin(), channels.end())),
                                    Value(static_cast<std::int32_t>(messagesFromHistory))});
}

// The local channel and its messages remain until the server's Unsubscribed arrives.
bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
    if (channels.empty()) return false;
    return Send(ChatOp::Unsubscribe, {Value(StringArray(channels.begin(), channels.end()))});
}

// Stores nothing locally; a public channel is filled only from incoming Messages.
bool ChatClient::PublishMessage(std::string_view channel, const Value& message) {
    if (channel.empty()) return false;
    return Send(ChatOp::Publish, {Value(channel), message});
}

bool ChatClient::SendPrivateMessage(std::string_view target, const Value& message, bool encrypt) {
    // Refuses instead of falling back to an unencrypted message, and tells the listener as well as
    // the log.
    if (encrypt) {
        Log::Warning("ChatClient: encrypted private messages are not available on this link; nothing sent.");
        listener_.DebugReturn(DebugLevel::Warning, "Encrypted private messages are not available.");
        return false;
    }
    if (target.empty()) return false;
    return Send(ChatOp::SendPrivate, {Value(target), message});
}

bool ChatClient::SetOnlineStatus(int status) {
    // The false flag marks that no message is given, which keeps this distinct from passing an
    // empty Value to the other overload.
    return Send(ChatOp::SetStatus, {Value(static_cast<std::int32_t>(status)), Value(false), Value()});
}

bool ChatClient::SetOnlineStatus(int status, const Value& message) {
    return Send(ChatOp::SetStatus, {Value(static_cast<std::int32_t>(status)), Value(true), message});
}

bool ChatClient::AddFriends(const std::vector<std::string>& userIds) {
    if (userIds.empty()) return false;
    return Send(ChatOp::AddFriends, {Value(StringArray(userIds.begin(), userIds.end()))});
}

bool ChatClient::RemoveFriends(const std::vector<std::string>& userIds) {
    if (userIds.empty()) return false;
    return Send(ChatOp::RemoveFriends, {Value(StringArray(userIds.begin(), userIds.end()))});
}

// Unlike AddFriends, an empty list is sent as well.
bool ChatClient::FindFriendRooms(const std::vector<std::string>& userIds) {
    return Send(ChatOp::FindFriendRooms, {Value(StringArray(userIds.begin(), userIds.end()))});
}

// Public channels win when both kinds share a name; use the other overload to reach the private
// one.
ChatChannel* ChatClient::FindChannel(std::string_view name) {
    if (ChatChannel* c = FindChannel(name, false)) return c;
    return FindChannel(name, true);
}

ChatChannel* ChatClient::FindChannel(std::string_view name, bool isPrivate) {
    auto& map = isPrivate ? private_ : public_;
    auto it = map.find(std::string(name));
    // Points into the client's own map, so the pointer must not be kept past an Unsubscribed, a
    // RemovePrivateChannel or a new Connect.
    return it == map.end() ? nullptr : &it->second;
}

// Purely local: the server is not told, and the next message with that user starts a fresh
// channel.
bool ChatClient::RemovePrivateChannel(std::string_view name) {
    return private_.erase(std::string(name)) > 0;
}

// Dispatch builds its keys for private_ with this, so callers should use it for lookups too. The
// name depends on the user id given to Connect.
std::string ChatClient::GetPrivateChannelNameByUser(std::string_view user) const {
    return Str(userId_, ":", user);
}

}  // namespace net
