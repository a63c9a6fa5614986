// Protocol: the operations between client and room server, their parameter layouts and checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/Codec.h"
#include "net/Types.h"

namespace net {

// Op codes. Client-to-server ops are below 64, server-to-client ops from 64. The parameter layout of
// each op is listed beside it and enforced by CheckMessage on the receiving side, so handlers can read
// parameters by position without further type checks.
enum class Op : std::uint8_t {
    // client -> server
    Hello = 1,          // appVersion:String nickname:String userId:String [auth:Table]
    JoinLobby = 2,      //
    LeaveLobby = 3,     //
    CreateRoom = 4,     // name:String options:Table password:String
    JoinRoom = 5,       // name:String password:String
    JoinRandom = 6,     // expected:Table maxPlayers:Int
    JoinOrCreate = 7,   // name:String options:Table password:String
    LeaveRoom = 8,      // becomeInactive:Bool
    SetProperties = 9,  // actor:Int (0 = room) changes:Table expected:Table|Null
    Rpc = 10,           // viewId:Int method:String target:Byte targetActor:Int args:List
    RaiseEvent = 11,    // code:Byte content:any receivers:Byte targets:IntArray caching:Byte
    Instantiate = 12,  // prefab:String pos:Vec3 rot:Quat group:Int data:List viewIds:IntArray roomObject:Bool
    Destroy = 13,      // viewId:Int
    Serialize = 14,    // seq:Int records:List of List[viewId:Int, values:List]
    RemoveRpcs = 15,   // viewId:Int (0 = every own buffered call)
    Kick = 16,         // actor:Int
    SetMaster = 17,    // actor:Int
    Ping = 18,         // clientTime:Double
    SetRoomFlags = 19,  // flags:Table ("open":Bool, "visible":Bool, "maxPlayers":Int, each optional)
    FindFriends = 20,   // userIds:StringArray

    // server -> client
    Welcome = 64,      // serverTime:Double [chatTicket:String]
    Refused = 65,      // cause:Byte text:String
    LobbyJoined = 66,  //
    LobbyLeft = 67,    //
    RoomList = 68,     // full:Bool rooms:List of Table stats:IntArray(rooms, players, inRooms, onMaster)
    JoinedRoom = 69,   // created:Bool name:String props:Table options:Table actor:Int master:Int players:List
    OperationFailed = 70,    // op:Byte code:Int text:String
    PlayerJoined = 71,       // player:List
    PlayerLeft = 72,         // actor:Int inactive:Bool
    PropertiesChanged = 73,  // actor:Int changes:Table sender:Int
    MasterChanged = 74,      // actor:Int
    RpcCall = 75,            // sender:Int time:Double viewId:Int method:String args:List
    Event = 76,              // sender:Int code:Byte content:any
    Instantiated = 77,       // sender:Int time:Double prefab:String pos:Vec3 rot:Quat group:Int data:List
                             // viewIds:IntArray roomObject:Bool
    Destroyed = 78,          // sender:Int viewId:Int
    Serialized = 79,         // sender:Int time:Double seq:Int records:List
    Pong = 80,               // clientTime:Double serverTime:Double
    Closing = 81,            // cause:Byte text:String (the server closes the connection next)
    RoomFlagsChanged = 82,   // flags:Table
    LeftRoom = 83,           //
    FriendList = 84,         // friends:List of List[userId:String, online:Bool, room:String]
    AuthResponse = 85,       // data:Table (before Welcome, when the authentication check answered data)
};
const char* ToString(Op op);

// Ops from 128 on belong to the chat service (ChatProtocol.h), which shares the codec and the server.
inline constexpr std::uint8_t kFirstChatOp = 128;

// True when the message is a known op of the expected direction with parameters of the listed types.
bool CheckMessage(const Message& m, bool fromClient, std::string& why);

Message MakeMessage(Op op, std::vector<Value> params);

// True for text a player may go by: valid UTF-8 without control characters (C0, DEL, C1). Emptiness is
// the caller's rule (a connection may say hello before it has chosen a name).
bool IsPrintableUtf8(std::string_view text);

// A player as it travels in JoinedRoom and PlayerJoined: List[actor, nickname, userId, props, inactive].
Value EncodePlayer(int actor, const std::string& nick, const std::string& userId, const Table& props,
                   bool inactive);

}  // namespace net
