// Public vocabulary of the network service: targets, receivers, caching, causes, codes, room options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/Value.h"

namespace net {

// Actor numbers start at 1 in every room and are never reused within it. 0 means "the room" (room
// properties, room-owned objects).
inline constexpr int kRoomActor = 0;
// View ids: actor x kViewsPerActor + n with n in 1..kViewsPerActor-1; ids below kViewsPerActor are
// scene and room-object views, owned by whoever is master client.
inline constexpr int kViewsPerActor = 1000;

enum class RpcTarget : std::uint8_t {
    All = 0,  // runs on the caller at once, then on every other peer
    Others = 1,
    MasterClient = 2,  // runs at once when the caller is the master
    AllBuffered = 3,   // as All, and kept by the room for players who join later
    OthersBuffered = 4,
    Player = 5,  // one actor (see the calls that take a target actor); at once when it is the caller
};
const char* ToString(RpcTarget t);

enum class ReceiverGroup : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };
enum class EventCaching : std::uint8_t { DoNotCache = 0, AddToRoomCache = 1, RemoveFromRoomCache = 2 };

struct RaiseEventOptions {
    ReceiverGroup receivers = ReceiverGroup::Others;
    std::vector<int> targetActors;  // when not empty it replaces `receivers` (the sender only if listed)
    EventCaching caching = EventCaching::DoNotCache;
};
struct SendOptions {
    bool reliable = true;
};

enum class DisconnectCause : std::uint8_t {
    None = 0,
    DisconnectByClientLogic,     // Disconnect() was called
    ExceptionOnConnect,          // the server could not be reached
    ServerTimeout,               // the link went silent
    DisconnectByServerLogic,     // the server closed the connection (kicked by the master client)
    InvalidVersion,              // the server refused the application version
    InvalidNickname,             // the server refused the nickname (empty or too long)
    MaxCcuReached,               // the server is full
    CustomAuthenticationFailed,  // the server's authentication check refused the client
};
const char* ToString(DisconnectCause c);

// How a client proves who it is. None: the user id is taken as given. Custom: the parameters go to the
// server's authentication check (ServerSettings::authenticate), which may refuse the client or answer
// with data of its own (ConnectionCallbacks::OnCustomAuthenticationResponse).
enum class CustomAuthenticationType : std::uint8_t { Custom = 0, None = 255 };
struct AuthValues {
    CustomAuthenticationType authType = CustomAuthenticationType::None;
    std::string userId;
    Table parameters;
    // For the chat service: the ticket the room service gave this client (NetworkClient::ChatTicket()),
    // which proves the user id when the server binds chat ids to room-service identities.
    std::string ticket;
};

// Failure codes of operations, with the texts the server sends along (ErrorText).
enum class ErrorCode : std::int32_t {
    Ok = 0,
    InvalidOperation = -2,
    NotAllowed = -3,  // not in the state or role the operation needs
    InvalidParameters = -6,
    PropertiesMismatch = -7,  // compare-and-set: an expected value differed
    AccessDenied = -8,        // a player's properties written by someone else, or a master-only key
    LimitExceeded = -9,       // over one of the server's size, count or rate bounds (ServerSettings)
    InvalidNickname = -10,    // empty, not UTF-8, or with control characters
    RoomNameTaken = 32766,
    RoomFull = 32765,
    RoomClosed = 32764,
    RoomNotFound = 32758,
    NoMatchFound = 32760,
    WrongPassword = 32750,
    NicknameInUse = 32749,
};
const char* ErrorText(ErrorCode c);

// Options of a new room. Time spans are in seconds.
struct RoomOptions {
    int maxPlayers = 0;  // 0: no limit; at most 255
    bool isVisible = true;
    bool isOpen = true;
    Table customRoomProperties;
    std::vector<std::string> customRoomPropertiesForLobby;  // keys shown in the room list
    std::vector<std::string> masterOnlyKeys;                // room keys that only the master client may write
    bool cleanupCacheOnLeave = true;  // a leaving player's buffered calls, cached events and objects go
    double emptyRoomTtl = 0;          // how long a room without active players lives on
    // How long a player who left as inactive (or lost the connection) keeps its actor number. 0: leaving
    // is always final; negative: kept for as long as the room lives.
    double playerTtl = 0;
    bool publishUserId = false;  // others see each player's user id
    // Property changes go back to the writer too. A compare-and-set write always comes back to the
    // writer (its copy changes only when the server accepted it).
    bool broadcastPropsChangeToAll = true;

    Table ToTable() const;
    static RoomOptions FromTable(const Table& t);
};

// A room as the lobby's room list shows it.
struct RoomInfo {
    std::string name;
    int playerCount = 0;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool hasPassword = false;
    Table customProperties;        // only the lobby-listed keys
    bool removedFromList = false;  // set on a change entry: closed for listing, hidden or gone

    Table ToTable() const;
    static RoomInfo FromTable(const Table& t);
};

}  // namespace net
