// Protocol: the operations between client and room server, their parameter layouts and checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "net/Codec.h"
#include "net/Types.h"

namespace net {

// The room service's ops, one line each and nowhere else: X(name, code, optional, layout...). Codes
// below 64 go from client to server, codes from 64 the other way. The layout lists each parameter's
// type (S String, T Table, I Int, B Bool, Y Byte, L List, D Double, N Null, V3 Vec3, Q Quat,
// IA IntArray, SA StringArray, kAny anything; `T | N` either); the last `optional` of them may be
// left out. CheckMessage enforces the layout on the receiving side, so handlers can read parameters
// by position without further type checks.
// clang-format off
#define ZARN_ROOM_OPS(X)                                                                            \
    /* client -> server */                                                                          \
    X(Hello, 1, 1, S, S, S, T)            /* appVersion nickname userId [auth] */                   \
    X(JoinLobby, 2, 0)                                                                              \
    X(LeaveLobby, 3, 0)                                                                             \
    X(CreateRoom, 4, 0, S, T, S)          /* name options password */                               \
    X(JoinRoom, 5, 0, S, S)               /* name password */                                       \
    X(JoinRandom, 6, 0, T, I)             /* expected maxPlayers */                                 \
    X(JoinOrCreate, 7, 0, S, T, S)        /* name options password */                               \
    X(LeaveRoom, 8, 0, B)                 /* becomeInactive */                                      \
    X(SetProperties, 9, 0, I, T, T | N)   /* actor (0 = room) changes expected */                   \
    X(Rpc, 10, 0, I, S, Y, I, L)          /* viewId method target targetActor args */               \
    X(RaiseEvent, 11, 0, Y, kAny, Y, IA, Y) /* code content receivers targets caching */            \
    X(Instantiate, 12, 0, S, V3, Q, I, L, IA, B) /* prefab pos rot group data viewIds roomObject */ \
    X(Destroy, 13, 0, I)                  /* viewId */                                              \
    X(Serialize, 14, 0, I, L)             /* seq records: List of List[viewId, values:List] */      \
    X(RemoveRpcs, 15, 0, I)               /* viewId (0 = every own buffered call) */                \
    X(Kick, 16, 0, I)                     /* actor */                                               \
    X(SetMaster, 17, 0, I)                /* actor */                                               \
    X(Ping, 18, 0, D)                     /* clientTime */                                          \
    X(SetRoomFlags, 19, 0, T)             /* flags: "open", "visible", "maxPlayers", each optional */ \
    X(FindFriends, 20, 0, SA)             /* userIds */                                             \
    /* server -> client */                                                                          \
    X(Welcome, 64, 1, D, S)               /* serverTime [chatTicket] */                             \
    X(Refused, 65, 0, Y, S)               /* cause text */                                          \
    X(LobbyJoined, 66, 0)                                                                           \
    X(LobbyLeft, 67, 0)                                                                             \
    X(RoomList, 68, 0, B, L, IA)          /* full rooms stats(rooms, players, inRooms, onMaster) */ \
    X(JoinedRoom, 69, 0, B, S, T, T, I, I, L) /* created name props options actor master players */ \
    X(OperationFailed, 70, 0, Y, I, S)    /* op code text */                                        \
    X(PlayerJoined, 71, 0, L)             /* player */                                              \
    X(PlayerLeft, 72, 0, I, B)            /* actor inactive */                                      \
    X(PropertiesChanged, 73, 0, I, T, I)  /* actor changes sender */                                \
    X(MasterChanged, 74, 0, I)            /* actor */                                               \
    X(RpcCall, 75, 0, I, D, I, S, L)      /* sender time viewId method args */                      \
    X(Event, 76, 0, I, Y, kAny)           /* sender code content */                                 \
    X(Instantiated, 77, 0, I, D, S, V3, Q, I, L, IA, B) /* sender time prefab pos rot group data    \
                                                           viewIds roomObject */                    \
    X(Destroyed, 78, 0, I, I)             /* sender viewId */                                       \
    X(Serialized, 79, 0, I, D, I, L)      /* sender time seq records */                             \
    X(Pong, 80, 0, D, D)                  /* clientTime serverTime */                               \
    X(Closing, 81, 0, Y, S)               /* cause text (the server closes the connection next) */  \
    X(RoomFlagsChanged, 82, 0, T)         /* flags */                                               \
    X(LeftRoom, 83, 0)                                                                              \
    X(FriendList, 84, 0, L)               /* friends: List of List[userId, online, room] */         \
    X(AuthResponse, 85, 0, T)             /* data (before Welcome, when authentication answered) */
// clang-format on

// The first server-to-client code.
inline constexpr std::uint8_t kFirstServerOp = 64;

enum class Op : std::uint8_t {
#define ZARN_ROOM_OP_ENUM(name, code, ...) name = code,
    ZARN_ROOM_OPS(ZARN_ROOM_OP_ENUM)
#undef ZARN_ROOM_OP_ENUM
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
