// Chat protocol: the chat service's ops (from 128 on), their parameter layouts, causes and statuses.
#pragma once

#include <cstdint>
#include <string>

#include "net/Codec.h"

namespace net {

// The chat shares the codec and the server with the room service; its ops start at kFirstChatOp, so
// the server can tell a chat connection from a room connection by its first message. Client-to-server
// ops are below 160, server-to-client ops from 160. Every message travels on the reliable channel.
enum class ChatOp : std::uint8_t {
    // client -> server
    Hello = 128,            // appId:String appVersion:String userId:String [ticket:String]
    Subscribe = 129,        // channels:StringArray history:Int (messages of history wanted; <0: all kept)
    Unsubscribe = 130,      // channels:StringArray
    Publish = 131,          // channel:String message:any
    SendPrivate = 132,      // target:String message:any
    SetStatus = 133,        // status:Int setMessage:Bool message:any
    AddFriends = 134,       // userIds:StringArray
    RemoveFriends = 135,    // userIds:StringArray
    FindFriendRooms = 136,  // userIds:StringArray (empty: every friend)

    // server -> client
    Welcome = 160,         // userId:String
    Refused = 161,         // cause:Byte text:String (the server closes the connection next)
    Subscribed = 162,      // channels:StringArray results:List of Bool
    Unsubscribed = 163,    // channels:StringArray
    Messages = 164,        // channel:String senders:StringArray messages:List
    PrivateMessage = 165,  // sender:String target:String message:any
    StatusUpdate = 166,    // userId:String status:Int gotMessage:Bool message:any
    FriendRooms = 167,     // friends:List of List[userId:String, status:Int, online:Bool, room:String]
    Error = 168,           // op:Byte text:String (an operation refused; the connection stays)
    Closing = 169,         // cause:Byte text:String (the server closes the connection next)
};
const char* ToString(ChatOp op);

// True when the message is a known chat op of the expected direction with parameters of the listed types.
bool CheckChatMessage(const Message& m, bool fromClient, std::string& why);
Message MakeChatMessage(ChatOp op, std::vector<Value> params);

// Why a chat connection ended, as ChatClient::DisconnectedCause reports it.
enum class ChatDisconnectCause : std::uint8_t {
    None = 0,
    DisconnectByClientLogic,
    ExceptionOnConnect,       // the server could not be reached
    ServerTimeout,            // the link went silent
    DisconnectByServerLogic,  // the server closed the connection (or shut down)
    InvalidVersion,           // the server refused the application version
    InvalidUserId,            // empty, too long, or with a ':' (private channel names use it)
    UserIdInUse,              // another chat connection has this user id
    MaxCcuReached,            // the server is full
    NotAuthenticated,         // no ticket from the room service for this user id
};
const char* ToString(ChatDisconnectCause c);

// Online statuses, by number. Invisible is shown to others as Offline.
namespace ChatUserStatus {
inline constexpr int Offline = 0;
inline constexpr int Invisible = 1;
inline constexpr int Online = 2;
inline constexpr int Away = 3;
inline constexpr int DND = 4;
inline constexpr int LFG = 5;
inline constexpr int Playing = 6;
}  // namespace ChatUserStatus

}  // namespace net
