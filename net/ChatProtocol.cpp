// Chat protocol: op and cause names and the parameter checks of every chat op.
#include "net/ChatProtocol.h"

#include <array>

#include "engine/Log.h"

namespace net {

using engine::Str;

const char* ToString(ChatOp op) {
    switch (op) {
        case ChatOp::Hello:
            return "ChatHello";
        case ChatOp::Subscribe:
            return "Subscribe";
        case ChatOp::Unsubscribe:
            return "Unsubscribe";
        case ChatOp::Publish:
            return "Publish";
        case ChatOp::SendPrivate:
            return "SendPrivate";
        case ChatOp::SetStatus:
            return "SetStatus";
        case ChatOp::AddFriends:
            return "AddFriends";
        case ChatOp::RemoveFriends:
            return "RemoveFriends";
        case ChatOp::FindFriendRooms:
            return "FindFriendRooms";
        case ChatOp::Welcome:
            return "ChatWelcome";
        case ChatOp::Refused:
            return "ChatRefused";
        case ChatOp::Subscribed:
            return "Subscribed";
        case ChatOp::Unsubscribed:
            return "Unsubscribed";
        case ChatOp::Messages:
            return "Messages";
        case ChatOp::PrivateMessage:
            return "PrivateMessage";
        case ChatOp::StatusUpdate:
            return "StatusUpdate";
        case ChatOp::FriendRooms:
            return "FriendRooms";
        case ChatOp::Error:
            return "ChatError";
        case ChatOp::Closing:
            return "ChatClosing";
    }
    return "Unknown";
}

const char* ToString(ChatDisconnectCause c) {
    switch (c) {
        case ChatDisconnectCause::None:
            return "None";
        case ChatDisconnectCause::DisconnectByClientLogic:
            return "DisconnectByClientLogic";
        case ChatDisconnectCause::ExceptionOnConnect:
            return "ExceptionOnConnect";
        case ChatDisconnectCause::ServerTimeout:
            return "ServerTimeout";
        case ChatDisconnectCause::DisconnectByServerLogic:
            return "DisconnectByServerLogic";
        case ChatDisconnectCause::InvalidVersion:
            return "InvalidVersion";
        case ChatDisconnectCause::InvalidUserId:
            return "InvalidUserId";
        case ChatDisconnectCause::UserIdInUse:
            return "UserIdInUse";
        case ChatDisconnectCause::MaxCcuReached:
            return "MaxCcuReached";
        case ChatDisconnectCause::NotAuthenticated:
            return "NotAuthenticated";
    }
    return "Unknown";
}

namespace {

constexpr std::uint32_t Bit(ValueType t) {
    return 1u << static_cast<int>(t);
}
constexpr std::uint32_t kAny = 0xFFFFFFFFu;
constexpr std::uint32_t S = Bit(ValueType::String), I = Bit(ValueType::Int), B = Bit(ValueType::Bool),
                        Y = Bit(ValueType::Byte), L = Bit(ValueType::List), SA = Bit(ValueType::StringArray);

struct Schema {
    ChatOp op;
    std::array<std::uint32_t, 4> params;
    int count;
    bool fromClient;
    int optional = 0;  // trailing parameters that may be left out
};

// Immutable table of every chat op's parameter types.
constexpr Schema kSchemas[] = {
    {ChatOp::Hello, {S, S, S, S}, 4, true, 1},
    {ChatOp::Subscribe, {SA, I}, 2, true},
    {ChatOp::Unsubscribe, {SA}, 1, true},
    {ChatOp::Publish, {S, kAny}, 2, true},
    {ChatOp::SendPrivate, {S, kAny}, 2, true},
    {ChatOp::SetStatus, {I, B, kAny}, 3, true},
    {ChatOp::AddFriends, {SA}, 1, true},
    {ChatOp::RemoveFriends, {SA}, 1, true},
    {ChatOp::FindFriendRooms, {SA}, 1, true},
    {ChatOp::Welcome, {S}, 1, false},
    {ChatOp::Refused, {Y, S}, 2, false},
    {ChatOp::Subscribed, {SA, L}, 2, false},
    {ChatOp::Unsubscribed, {SA}, 1, false},
    {ChatOp::Messages, {S, SA, L}, 3, false},
    {ChatOp::PrivateMessage, {S, S, kAny}, 3, false},
    {ChatOp::StatusUpdate, {S, I, B, kAny}, 4, false},
    {ChatOp::FriendRooms, {L}, 1, false},
    {ChatOp::Error, {Y, S}, 2, false},
    {ChatOp::Closing, {Y, S}, 2, false},
};

}  // namespace

bool CheckChatMessage(const Message& m, bool fromClient, std::string& why) {
    for (const auto& s : kSchemas) {
        if (static_cast<std::uint8_t>(s.op) != m.op) continue;
        if (s.fromClient != fromClient) {
            why = Str("op ", ToString(s.op), " is not accepted in this direction");
            return false;
        }
        const int n = static_cast<int>(m.params.size());
        if (n > s.count || n < s.count - s.optional) {
            why = Str("op ", ToString(s.op), " takes ", s.count, " parameters, got ", m.params.size());
            return false;
        }
        for (int i = 0; i < n; ++i) {
            if (!(s.params[i] & Bit(m.params[i].Type()))) {
                why = Str("op ", ToString(s.op), " parameter ", i, " has type ", m.params[i].TypeName());
                return false;
            }
        }
        return true;
    }
    why = Str("unknown chat op ", static_cast<int>(m.op));
    return false;
}

Message MakeChatMessage(ChatOp op, std::vector<Value> params) {
    Message m;
    m.op = static_cast<std::uint8_t>(op);
    m.params = std::move(params);
    return m;
}

}  // namespace net
