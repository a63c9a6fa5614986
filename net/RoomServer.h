// RoomServer: the room service as pure logic. Packets in per peer, packets out per peer; no I/O, no clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "net/Codec.h"
#include "net/Protocol.h"
#include "net/RateWindow.h"
#include "net/Transport.h"
#include "net/Types.h"

namespace net {

// Where the server's output goes (a ServerTransport, or a test's collector).
class PacketSink {
public:
    virtual ~PacketSink() = default;
    virtual void SendPacket(PeerId peer, Channel channel, std::vector<std::uint8_t> packet) = 0;
    virtual void ClosePeer(PeerId peer) = 0;
};

// What a client presented in its hello, for the host's authentication check.
struct AuthRequest {
    std::string userId;
    std::string nickname;
    bool custom = false;  // the client sent custom authentication values
    Table parameters;
};
struct AuthResult {
    bool ok = true;
    std::string message;  // the refusal's text, shown to the client
    Table data;           // sent to the client before its welcome when not empty
};

// Where a user is, as the friend look-up reports it.
struct UserPresence {
    bool online = false;
    std::string room;  // empty when in no room, or in a room that is hidden from the list
};

struct ServerSettings {
    // Clients must present exactly this version; an empty setting accepts any version.
    std::string appVersion;
    DecodeLimits limits;
    std::size_t maxNicknameBytes = 64;
    // Per-peer rate limits over one-second windows of server time. Messages over the count are dropped
    // one by one; a packet that would pass the byte budget is dropped whole. One warning per window.
    int maxMessagesPerSecond = 600;
    std::size_t maxBytesPerSecond = 256 * 1024;
    // Output packets are split so that none exceeds this (it must stay below the clients' decode limit).
    std::size_t maxOutPacketBytes = 256 * 1024;
    // Checks every hello when set: a refusal closes the connection with CustomAuthenticationFailed.
    // Without it every client is accepted as it says it is (custom values are then ignored).
    std::function<AuthResult(const AuthRequest&)> authenticate;
    // User ids one friend look-up may ask for; a longer request is refused whole.
    std::size_t maxFriendsPerLookup = 512;

    // Bounds on what a client may make the server hold. Sizes are of the encoded values, so they match
    // what the properties cost on the wire. A write or create over a bound is refused whole with
    // LimitExceeded. A join message carries the player properties that fit within maxOutMessageBytes;
    // the others follow at once as property changes, so no room grows a join past what clients take.
    std::size_t maxPropertyValueBytes = 4 * 1024;     // one property (key and value)
    std::size_t maxPlayerPropertiesBytes = 4 * 1024;  // one player's whole set
    std::size_t maxRoomPropertiesBytes = 32 * 1024;   // the room's whole set
    std::size_t maxLobbyPropertiesBytes = 1024;       // the lobby-listed keys of one room, together
    std::size_t maxLobbyKeys = 16;                    // lobby-listed keys, and master-only keys x 4
    // Room list messages are sent in parts of at most this many bytes (well within a client's limit).
    std::size_t maxRoomListPartBytes = 32 * 1024;
    // What one message sent to a client may take; a bigger one is not sent, with a warning (it would be
    // refused by the client, or by the transport, with nothing to tell its receiver).
    std::size_t maxOutMessageBytes = 64 * 1024;
    // Time spans of a room (seconds). Longer (or unlimited) asks are cut to these.
    double maxEmptyRoomTtl = 300;
    double maxPlayerTtl = 300;
    // Rooms: how many the server holds, and how many one connection may create per minute.
    std::size_t maxRooms = 2000;
    int maxRoomsCreatedPerMinute = 10;
    // The room cache (buffered calls, cached events, instantiations): per room and per actor, by entries
    // and bytes. A call, event or instantiation that would go over is refused whole (not relayed).
    std::size_t maxCacheEntriesPerRoom = 4096;
    std::size_t maxCacheBytesPerRoom = 2 * 1024 * 1024;
    std::size_t maxCacheEntriesPerActor = 1024;
    std::size_t maxCacheBytesPerActor = 512 * 1024;
    // Per-kind message rates (per second): ops that make the server build a lot (lobby list, joins,
    // friend look-ups) and instantiations, which make every other client build an object.
    int maxCostlyOpsPerSecond = 10;
    int maxInstantiatesPerSecond = 30;
    // A peer with more than this many rejected packets (decoding failures) within rejectWindow seconds
    // is disconnected.
    int maxRejectedPackets = 32;
    double rejectWindow = 10;
    // Warnings about one peer: at most warningBurst full lines per warningInterval seconds, then one
    // summary line per interval with the count of those left out.
    int warningBurst = 16;
    double warningInterval = 1.0;
};

struct PeerStats {
    std::uint64_t bytesIn = 0, bytesOut = 0;
    std::uint64_t packetsIn = 0, packetsOut = 0;
    std::uint64_t messagesIn = 0, messagesOut = 0;
    std::uint64_t droppedByRateLimit = 0;  // messages
    std::uint64_t rejected = 0;            // packets or messages that failed decoding or checks
    std::uint64_t refusedByLimit = 0;      // operations refused with LimitExceeded
    std::uint64_t oversizedOut = 0;        // messages to this peer not sent: over maxOutMessageBytes
    std::uint64_t warningsSuppressed = 0;  // warning lines left out (counted in summary lines)
};

// Rules where the service's contract leaves a choice:
// - Every relayed message carries the sender's actor as the server knows it from the connection; no
//   client parameter names a sender, and a message with extra parameters fails its layout check.
// - Rooms: names are unique; an empty name gets "Room-<n>". Joining a room leaves the lobby. A join is
//   refused in this order: not found, closed, full (inactive players hold their seats), wrong password,
//   nickname in use (by another active or inactive actor). A user id that matches an inactive actor
//   rejoins as that actor. Random joins take the oldest matching room and never a room with a password.
// - The master is the first player; when it leaves (or goes inactive) the active player with the lowest
//   actor number takes over; the master may hand over to any active player. Each change goes to all.
// - A compare-and-set write comes back to its writer even without echo. Master-only room keys refuse
//   the whole write when any key of it is master-only and the writer is not the master.
// - The room cache keeps instantiations, buffered calls and cached events in one arrival order and
//   replays it whole to every joiner (cached events whatever their receivers). Destroying an object
//   removes its instantiation and every buffered call on its views, whoever made them. A final leave
//   with clean-up removes the leaver's entries; room objects (created by a master) stay.
// - Objects may be destroyed by their creator or by the master; scene views (ids below 1000) only by
//   the master, and such a destroy is relayed but not remembered for later joiners.
// - RemoveFromRoomCache removes the sender's cached events of that code (0: every code) whose table
//   content contains the given pairs (no content: all of them).
// - A room without active players goes once its empty-room time to live has passed and, when inactive
//   players have a limited time to live, not before that too has passed.
// - Serialised state is relayed unreliably to the other players as it is; owners are checked by clients.
// - The friend look-up reports a user online when any welcomed connection has that (non-empty) user
//   id, with its room when the room is visible; a hidden room's name is never told to anyone, as
//   anyone can name anyone as a friend.
class RoomServer {
public:
    explicit RoomServer(ServerSettings settings = {});
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    const ServerSettings& Settings() const { return settings_; }

    // The server clock: seconds since the server started. The host sets it before feeding input.
    // Seconds since start (not wall time) keep values small, so a float copy keeps sub-second precision
    // for days of uptime.
    void SetTime(double now) { now_ = now; }
    double Time() const { return now_; }

    void OnPeerConnected(PeerId peer);
    void OnPeerDisconnected(PeerId peer);
    // Decodes one packet (bounded; a bad packet is rejected whole with one warning) and handles its
    // messages in order.
    void OnPacket(PeerId peer, Channel channel, std::span<const std::uint8_t> packet);
    // Expires inactive players and empty rooms whose time to live has passed; writes the warning
    // summaries of intervals that have ended.
    void Update();
    // Sends every packet that is waiting, then closes the peers that were kicked.
    void Flush(PacketSink& out);

    // Inspection for hosts, tests and benchmarks.
    PeerStats Stats(PeerId peer) const;
    PeerStats TotalStats() const { return total_; }
    std::size_t PeerCount() const { return peers_.size(); }
    std::size_t RoomCount() const { return rooms_.size(); }
    bool HasRoom(const std::string& name) const { return rooms_.count(name) > 0; }
    int ActivePlayerCount(const std::string& room) const;
    std::size_t CachedEntryCount(const std::string& room) const;
    std::size_t CachedBytes(const std::string& room) const;
    // True once the peer's hello was accepted.
    bool IsWelcomed(PeerId peer) const;
    // The user id of the welcomed connection that was given this chat ticket (sent with its welcome);
    // empty for an unknown ticket. Binds a chat connection to what the room service accepted.
    std::string UserIdOfTicket(const std::string& ticket) const;
    std::vector<std::string> RoomNames() const;
    // Presence of each user id, in the order asked (also used by the chat service's room look-up).
    std::vector<UserPresence> FindUsers(const std::vector<std::string>& userIds) const;

private:
    struct Pending {
        std::vector<std::uint8_t> bytes;
        int count = 0;
    };
    struct PeerState {
        PeerId id = 0;
        bool welcomed = false;
        std::string nick, userId;
        std::string ticket;  // unguessable; names this connection to the chat service
        bool inLobby = false;
        std::string room;  // empty when in no room
        int actor = 0;
        bool closing = false;
        RateWindow window;
        double kindWindowStart = 0;
        int costlyOps = 0, instantiates = 0;
        double rejectWindowStart = 0;
        int rejectedPackets = 0;
        double warnWindowStart = 0;
        int warnedLines = 0;
        int suppressedLines = 0;
        std::vector<double> roomsCreated;  // server times of this connection's creates in the last minute
        PeerStats stats;
        std::vector<Pending> out[2];
    };
    struct ActorState {
        int number = 0;
        PeerId peer = 0;
        bool active = true;
        std::string nick, userId;
        Table props;
        double inactiveSince = 0;
    };
    enum class CacheKind : std::uint8_t { Event, Instantiate, Rpc };
    struct CacheEntry {
        CacheKind kind;
        int sender;  // 0 for room objects: they outlive their creator
        std::uint8_t code = 0;
        Value content;
        std::vector<int> viewIds;
        std::vector<std::uint8_t> bytes;  // the relay message, replayed as it was sent
    };
    struct RoomState {
        std::string name;
        std::uint64_t created = 0;
        RoomOptions options;
        std::string password;  // checked here; never copied into properties or any message
        Table props;
        std::map<int, ActorState> actors;  // ascending actor numbers
        int master = 0;
        int nextActor = 1;
        std::vector<CacheEntry> cache;  // buffered calls, cached events and instantiations, in arrival order
        std::size_t cacheBytes = 0;     // kept with `cache` by AddToCache and EraseFromCache
        struct Usage {
            std::size_t entries = 0, bytes = 0;
        };
        std::map<int, Usage> cacheBySender;
        std::vector<int> liveViews;  // view ids of instantiated objects
        double emptySince = 0;
    };

    void Handle(PeerState& peer, const Message& m, Channel channel);
    void HandleHello(PeerState& peer, const Message& m);
    void HandleCreate(PeerState& peer, const Message& m, Op op);
    void HandleJoin(PeerState& peer, const std::string& name, const std::string& password, Op op);
    void HandleJoinRandom(PeerState& peer, const Message& m);
    void HandleSetProperties(PeerState& peer, RoomState& room, const Message& m);
    void HandleRpc(PeerState& peer, RoomState& room, const Message& m);
    void HandleEvent(PeerState& peer, RoomState& room, const Message& m, Channel channel);
    void HandleInstantiate(PeerState& peer, RoomState& room, const Message& m);
    void HandleDestroy(PeerState& peer, RoomState& room, const Message& m);
    void HandleKick(PeerState& peer, RoomState& room, const Message& m);
    void HandleFindFriends(PeerState& peer, const Message& m);

    // Why `peer` may not join `room`, or Ok. Sets `rejoin` to an inactive actor of the same user.
    ErrorCode CanJoin(const PeerState& peer, const RoomState& room, const std::string& password,
                      int& rejoin) const;
    void Enter(PeerState& peer, RoomState& room, bool created, int rejoinActor);
    // Takes the peer's actor out of its room: inactive keeps the actor for the room's player TTL.
    void Leave(PeerState& peer, bool inactive, bool notifyPeer);
    void RemoveActor(RoomState& room, int actor);
    void PickNewMaster(RoomState& room);
    void Cleanup(RoomState& room, int actor);
    void RemoveViewEntries(RoomState& room, const std::vector<int>& viewIds);
    void MaybeRemoveRoom(std::string name);  // by value: callers pass the room's own name
    void MarkListDirty(const std::string& name);
    void SendRoomListChanges();
    Value RoomListEntry(const std::string& name) const;
    std::vector<std::vector<std::uint8_t>> RoomListParts(bool full, const List& entries) const;
    IntArray LobbyStats() const;

    void Fail(PeerState& peer, Op op, ErrorCode code);
    void Send(PeerState& peer, Channel channel, const std::vector<std::uint8_t>& encoded);
    void Send(PeerState& peer, Channel channel, const Message& m) { Send(peer, channel, EncodeMessage(m)); }
    void SendToActor(RoomState& room, int actor, Channel channel, const std::vector<std::uint8_t>& encoded);
    void Broadcast(RoomState& room, int except, Channel channel, const std::vector<std::uint8_t>& encoded);
    PeerState* Find(PeerId id);
    RoomState* RoomOf(PeerState& peer);
    bool Admit(PeerState& peer, std::size_t packetBytes);
    bool AdmitMessage(PeerState& peer);
    bool AdmitKind(PeerState& peer, Op op);
    // A warning about `peer`, through its per-interval budget.
    void Warn(PeerState& peer, const std::string& text);
    void FlushWarningSummary(PeerState& peer);
    void RejectPacket(PeerState& peer, const std::string& why);
    // Whether `actor` may add `bytes` more to the room's cache; warns and refuses (LimitExceeded) if not.
    bool CacheHasRoom(PeerState& peer, RoomState& room, int sender, std::size_t bytes, Op op);
    void AddToCache(RoomState& room, CacheEntry entry);
    template <class Pred>
    void EraseFromCache(RoomState& room, Pred pred);
    // Whether a property write keeps every bound; sets `why` when it does not.
    bool PropertiesFit(const RoomState& room, int target, const Table& current, const Table& changes,
                       std::string& why) const;
    void SendPlayers(PeerState& peer, RoomState& room, int actor, bool created);

    ServerSettings settings_;
    double now_ = 0;
    std::map<PeerId, PeerState> peers_;
    std::map<std::string, std::unique_ptr<RoomState>> rooms_;
    std::uint64_t roomSerial_ = 0;
    // Straight from the system's source: a seeded generator's output could be predicted from the tickets
    // an attacker is given itself.
    std::random_device ticketSource_;
    std::vector<std::string> listDirty_;
    PeerStats total_;
};

}  // namespace net
