// RoomServer: the room service as pure logic. Packets in per peer, packets out per peer; no I/O, no clock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
};

struct PeerStats {
    std::uint64_t bytesIn = 0, bytesOut = 0;
    std::uint64_t packetsIn = 0, packetsOut = 0;
    std::uint64_t messagesIn = 0, messagesOut = 0;
    std::uint64_t droppedByRateLimit = 0;  // messages
    std::uint64_t rejected = 0;            // packets or messages that failed decoding or checks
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
    // Expires inactive players and empty rooms whose time to live has passed.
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
        bool inLobby = false;
        std::string room;  // empty when in no room
        int actor = 0;
        bool closing = false;
        RateWindow window;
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
        std::vector<int> liveViews;     // view ids of instantiated objects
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

    ServerSettings settings_;
    double now_ = 0;
    std::map<PeerId, PeerState> peers_;
    std::map<std::string, std::unique_ptr<RoomState>> rooms_;
    std::uint64_t roomSerial_ = 0;
    std::vector<std::string> listDirty_;
    PeerStats total_;
};

}  // namespace net
