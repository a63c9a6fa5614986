// NetworkClient: one peer's side of the room service, kept as a per-world service
// (world.Service<NetworkClient>()).
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "net/Callbacks.h"
#include "net/Codec.h"
#include "net/Protocol.h"
#include "net/RoomRecords.h"
#include "net/Transport.h"
#include "net/Types.h"

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace net {

class NetworkView;

enum class ClientState : std::uint8_t {
    Disconnected = 0,
    Connecting,         // the transport is connecting
    Authenticating,     // connected; the hello is on its way
    ConnectedToMaster,  // ready for lobby and rooms
    JoiningLobby,
    JoinedLobby,
    Joining,  // a create or join is on its way
    Joined,   // in a room
    Leaving,
};
const char* ToString(ClientState s);

struct TrafficStats {
    std::uint64_t bytesIn = 0, bytesOut = 0;
    std::uint64_t packetsIn = 0, packetsOut = 0;
    std::uint64_t messagesIn = 0, messagesOut = 0;
    std::uint64_t staleRecords = 0;     // serialised records dropped as older than what was applied
    std::uint64_t rejectedPackets = 0;  // failed decoding or checks
};

// Frame hooks: incoming messages are polled and dispatched in FramePhase::NetworkReceive; views are
// serialised and queued messages flushed to the transport in FramePhase::NetworkSend, at the send
// rate (default 20 per second) and serialisation rate (default 10 per second).
//
// Decisions where the service's contract is open:
// - RpcTarget::All and AllBuffered run on the caller at once and go to the others through the
//   server; a raised event to ReceiverGroup::All comes back from the server to its sender too.
// - Property writes without expected values change the writer's copy at once; the callbacks fire
//   when the server's echo arrives, or, in a room without echo (broadcastPropsChangeToAll off), with
//   the next messages dispatched, so the writer hears its own change either way. With expected values
//   nothing changes locally until the server accepts; a refusal is logged as a warning.
// - While the dispatch flag is off, incoming messages wait in order and no view state is serialised;
//   other outgoing calls still go out. Losing the connection clears what waits.
// - Leaving a room (or losing the connection in one) destroys every network-instantiated object
//   locally; scene views stay. Leaving calls OnLeftRoom before OnDisconnected.
// - Offline mode runs a private room server inside the client over a loopback link: the same messages
//   and handlers, no socket, and every answer dispatched at once (a call made from inside a callback
//   is dispatched right after that callback returns).
// - Time() is the server clock estimated from the round trip with the lowest delay among the recent
//   pings; it never runs backwards. Out of a connection it is the local clock.
class NetworkClient {
public:
    explicit NetworkClient(engine::World& world);
    ~NetworkClient();
    NetworkClient(const NetworkClient&) = delete;
    NetworkClient& operator=(const NetworkClient&) = delete;

    engine::World& world() const { return world_; }

    // ---- settings (read when connecting) ----
    void SetTransport(std::unique_ptr<ClientTransport> transport);
    bool HasTransport() const { return transport_ != nullptr; }
    const std::string& AppVersion() const { return appVersion_; }
    void SetAppVersion(std::string v) { appVersion_ = std::move(v); }
    const std::string& NickName() const;
    // Before connecting it is what the server will see; later it renames the local copy only.
    void SetNickName(std::string name);
    const std::string& UserId() const { return userId_; }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    // Sets the user id and the custom authentication values sent with the next hello.
    void SetAuthValues(const AuthValues& values);
    AuthValues GetAuthValues() const;
    int SendRate() const { return sendRate_; }
    void SetSendRate(int perSecond);
    int SerializationRate() const { return serializationRate_; }
    void SetSerializationRate(int perSecond);
    void SetDecodeLimits(const DecodeLimits& limits) { limits_ = limits; }

    // ---- connection ----
    // Connects over the transport that was set. False (with a warning) without one or when busy.
    bool Connect();
    void Disconnect();
    // Regions: one server serves every region here, so the list is fixed (the codes below, in this
    // order). ConnectToRegion checks the code, remembers it and connects like Connect; the region list
    // callback follows. Unknown codes are refused with a warning.
    static const std::vector<std::string>& Regions();
    bool ConnectToRegion(std::string_view code);
    // The region of the current connection; empty after a plain Connect.
    const std::string& CloudRegion() const { return region_; }
    bool OfflineMode() const { return offline_; }
    // On: connects to a private local server at once (OnConnectedToMaster runs inside this call).
    // Refused while connected online. Off: leaves the local room and disconnects.
    bool SetOfflineMode(bool on);
    ClientState State() const { return state_; }
    bool IsConnected() const { return state_ != ClientState::Disconnected; }
    bool IsConnectedAndReady() const;
    bool InLobby() const { return state_ == ClientState::JoinedLobby; }
    bool InRoom() const { return state_ == ClientState::Joined || state_ == ClientState::Leaving; }
    DisconnectCause LastDisconnectCause() const { return lastCause_; }

    // ---- lobby ----
    bool JoinLobby();
    bool LeaveLobby();
    // Every listed room the lobby has reported, in first-reported order (kept up to date from changes).
    const std::vector<RoomInfo>& RoomList() const { return roomList_; }
    int CountOfRooms() const { return lobbyStats_[0]; }
    int CountOfPlayers() const { return lobbyStats_[1]; }
    int CountOfPlayersInRooms() const { return lobbyStats_[2]; }
    int CountOfPlayersOnMaster() const { return lobbyStats_[3]; }

    // ---- friends ----
    // Asks where the users are (OnFriendListUpdate answers); while connected and ready, in a room or not.
    bool FindFriends(const std::vector<std::string>& userIds);
    // The last answer.
    const std::vector<FriendInfo>& FriendList() const { return friendList_; }

    // ---- rooms ----
    // An empty name asks the server for a generated one. The password is checked by the server on
    // join; it is never stored in the room's properties nor sent to anyone.
    bool CreateRoom(std::string_view name, const RoomOptions& options = {}, std::string_view password = {});
    bool JoinRoom(std::string_view name, std::string_view password = {});
    // The oldest open, visible room without a password whose properties contain every expected pair
    // (and whose maximum equals maxPlayers when that is above 0).
    bool JoinRandomRoom(const Table& expectedProperties = {}, int maxPlayers = 0);
    bool JoinOrCreateRoom(std::string_view name, const RoomOptions& options = {},
                          std::string_view password = {});
    bool LeaveRoom(bool becomeInactive = false);
    const Room* CurrentRoom() const { return InRoom() ? &room_ : nullptr; }
    // Master client only.
    bool SetRoomOpen(bool open);
    bool SetRoomVisible(bool visible);
    bool SetRoomMaxPlayers(int maxPlayers);

    // ---- players ----
    // Active players in ascending actor order.
    std::vector<const Player*> PlayerList() const;
    std::vector<const Player*> PlayerListOthers() const;
    const Player* LocalPlayer() const;
    const Player* GetPlayer(int actor) const;
    const Player* MasterClient() const;
    // In offline mode the local client is always master, in a room or not.
    bool IsMasterClient() const;
    int LocalActor() const { return InRoom() ? localActor_ : -1; }
    bool SetMasterClient(int actor);
    // Closes a player's connection (master only).
    bool CloseConnection(int actor);

    // ---- properties ----
    // An empty `expected` writes unconditionally; otherwise the write happens only if every expected
    // pair still holds on the server (a Null expected value means "key absent"). Null values delete keys.
    bool SetPlayerCustomProperties(int actor, const Table& changes, const Table& expected = {});
    bool SetLocalPlayerProperties(const Table& changes, const Table& expected = {});
    bool SetRoomCustomProperties(const Table& changes, const Table& expected = {});

    // ---- calls and events ----
    bool Rpc(int viewId, std::string_view method, RpcTarget target, List args, int targetActor = 0);
    // The caller's buffered calls: all of them (viewId 0) or those of one view.
    bool RemoveRpcs(int viewId = 0);
    bool RaiseEvent(std::uint8_t code, Value content, const RaiseEventOptions& options = {},
                    const SendOptions& send = {});
    // Removes the caller's cached events with that code (0: any code) whose table content contains `filter`.
    bool RemoveCachedEvents(std::uint8_t code = 0, const Table& filter = {});

    // ---- network objects ----
    // Builds the template on every peer of the room with these creation data. The template's views get
    // ids actor x 1000 + n (a template without a view gets one on its root). Null out of a room.
    engine::GameObject* Instantiate(std::string_view prefab, const engine::Vec3& position,
                                    const engine::Quat& rotation, std::uint8_t group = 0, List data = {});
    // A room-owned object (master only): ids from 1..999, owned by whoever is master, kept when its
    // creator leaves.
    engine::GameObject* InstantiateRoomObject(std::string_view prefab, const engine::Vec3& position,
                                              const engine::Quat& rotation, std::uint8_t group = 0,
                                              List data = {});
    // Templates that other peers may make this client build. Once any is allowed, an instantiation from
    // the network of any other template is refused with a warning (a registered template is not
    // necessarily one a remote peer should be able to spawn here). With none allowed, every registered
    // template may be.
    void AllowNetworkTemplate(std::string_view prefab);
    bool IsNetworkTemplate(std::string_view prefab) const;
    // Destroys the object on every peer (its owner or the master only).
    bool Destroy(engine::GameObject* go);
    bool Destroy(NetworkView* view);
    NetworkView* FindView(int viewId) const;
    // A free scene/room view id (1..999) for the master to give a scene object; 0 when none is free.
    int AllocateRoomViewId();

    // ---- time ----
    double Time() const;
    int Ping() const { return static_cast<int>(rtt_ * 1000 + 0.5); }
    // What the room service gave this connection to prove its user id to the chat service (pass it in
    // AuthValues::ticket); empty before the welcome.
    const std::string& ChatTicket() const { return chatTicket_; }

    // ---- dispatch flag ----
    bool IsMessageQueueRunning() const { return dispatchOn_; }
    void SetMessageQueueRunning(bool on);

    // ---- listeners ----
    // Adds `target` under every listener interface it implements; it must be removed before it dies.
    template <class T>
    void AddCallbackTarget(T* target) {
        if constexpr (std::is_base_of_v<ConnectionCallbacks, T>)
            Add(connection_, static_cast<ConnectionCallbacks*>(target));
        if constexpr (std::is_base_of_v<MatchmakingCallbacks, T>)
            Add(matchmaking_, static_cast<MatchmakingCallbacks*>(target));
        if constexpr (std::is_base_of_v<InRoomCallbacks, T>)
            Add(inRoom_, static_cast<InRoomCallbacks*>(target));
        if constexpr (std::is_base_of_v<EventCallbacks, T>)
            Add(events_, static_cast<EventCallbacks*>(target));
    }
    template <class T>
    void RemoveCallbackTarget(T* target) {
        if constexpr (std::is_base_of_v<ConnectionCallbacks, T>)
            Drop(connection_, static_cast<ConnectionCallbacks*>(target));
        if constexpr (std::is_base_of_v<MatchmakingCallbacks, T>)
            Drop(matchmaking_, static_cast<MatchmakingCallbacks*>(target));
        if constexpr (std::is_base_of_v<InRoomCallbacks, T>)
            Drop(inRoom_, static_cast<InRoomCallbacks*>(target));
        if constexpr (std::is_base_of_v<EventCallbacks, T>)
            Drop(events_, static_cast<EventCallbacks*>(target));
    }
    // A plain function for received events; returns an id for RemoveEventHandler.
    int AddEventHandler(std::function<void(const EventData&)> handler);
    void RemoveEventHandler(int id);

    // ---- statistics ----
    const TrafficStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }
    // "Name: value" pairs joined by single spaces; names may hold spaces, values never do. Seventeen
    // pairs, in this order: Rtt, Rtt Variance, Server Time, Time Offset, State, Actor, Players, Views,
    // Waiting, Bytes In, Messages In, Packets In, Stale Records, Bytes Out, Messages Out, Packets Out,
    // Rejected. (Index 0 is the round trip in ms; 9/11 and 13/15 are the incoming and outgoing bytes and
    // packets.)
    std::string VitalStatsToString() const;

    // ---- frame hooks (public for tools and tests; the world calls them) ----
    void Service();       // poll the transport, dispatch what waits when the flag is on
    void SendOutgoing();  // serialise and flush at their rates
    void FlushNow();      // sends what is queued at once

    // Used by NetworkView.
    void RegisterView(NetworkView* view);
    void UnregisterView(NetworkView* view);
    bool InvokeLocalRpc(NetworkView* view, const std::string& method, const List& args);

private:
    template <class I>
    static void Add(std::vector<I*>& list, I* t) {
        if (std::find(list.begin(), list.end(), t) == list.end()) list.push_back(t);
    }
    template <class I>
    static void Drop(std::vector<I*>& list, I* t) {
        list.erase(std::remove(list.begin(), list.end(), t), list.end());
    }
    // Calls fn on every listener of the list that is still registered when its turn comes.
    template <class I, class F>
    void Notify(std::vector<I*>& list, F&& fn) {
        std::vector<I*> snapshot = list;
        for (I* t : snapshot) {
            if (std::find(list.begin(), list.end(), t) != list.end()) fn(*t);
        }
    }

    struct Outgoing {
        std::vector<std::uint8_t> bytes;
        int count = 0;
    };

    bool Send(Op op, std::vector<Value> params, Channel channel = Channel::Reliable);
    bool RequireRoom(const char* what) const;
    bool RequireMaster(const char* what) const;
    bool StartJoin(Op op, std::vector<Value> params);
    void PollTransport();
    void DispatchQueued();
    void HearOwnChange(int actor, const Table& changes);
    void Dispatch(const Message& m);
    void HandleJoined(const Message& m);
    void HandleFailed(const Message& m);
    void HandlePlayerLeft(int actor, bool inactive);
    void HandleInstantiated(const Message& m);
    void HandleSerialized(const Message& m);
    void HandlePong(const Message& m);
    void AddPlayer(const Value& encoded);
    void SetMaster(int actor);
    void OnLinkLost(DisconnectCause cause);
    void ClearRoom(bool notify);
    void SerializeViews();
    engine::GameObject* Build(std::string_view prefab, const engine::Vec3& pos, const engine::Quat& rot,
                              std::uint8_t group, const List& data, bool roomObject, int creator,
                              const std::vector<int>& ids, double time);
    int NextOwnViewId(const std::vector<int>& taken);
    engine::GameObject* LocalInstantiate(std::string_view prefab, const engine::Vec3& pos,
                                         const engine::Quat& rot, std::uint8_t group, List data,
                                         bool roomObject);

    engine::World& world_;
    std::unique_ptr<ClientTransport> retired_;  // an offline link switched off from inside its own poll
    int receiveHandler_ = 0, sendHandler_ = 0;
    std::unique_ptr<ClientTransport> transport_;         // the online transport that was set
    std::unique_ptr<ClientTransport> offlineTransport_;  // the loopback while offline
    ClientTransport* link_ = nullptr;                    // the one in use
    DecodeLimits limits_;
    std::string appVersion_;
    std::string nickName_;
    std::string userId_;
    CustomAuthenticationType authType_ = CustomAuthenticationType::None;
    Table authParameters_;
    std::string region_;
    bool announceRegions_ = false;
    std::string refusalText_;
    std::vector<FriendInfo> friendList_;
    int sendRate_ = 20;
    int serializationRate_ = 10;
    double sendTimer_ = 0, serializeTimer_ = 0, pingTimer_ = 0;
    double pingInterval_ = 1.0;

    ClientState state_ = ClientState::Disconnected;
    ClientState stateBeforeJoin_ = ClientState::ConnectedToMaster;
    bool offline_ = false;
    DisconnectCause lastCause_ = DisconnectCause::None;
    DisconnectCause pendingCause_ = DisconnectCause::None;
    double helloSentAt_ = 0;

    bool dispatchOn_ = true;
    bool dispatching_ = false;
    std::deque<Message> incoming_;
    // Own property writes without an expected value are merged into the cache at once; their echoes
    // come back in the server's order. Per (actor, key) the count of such writes still unanswered: an
    // echo with a later own write of the key behind it is not merged, so an old echo never takes
    // back a newer value of ours (a counter raised twice before its first echo would lose a point).
    std::map<std::pair<int, std::string>, int> ownWritesInFlight_;
    void NoteOwnWrite(int actor, const Table& changes);
    Table WithoutOverwrittenEchoes(int actor, const Table& changes);
    Outgoing outgoing_[2];

    std::vector<RoomInfo> roomList_;
    int lobbyStats_[4] = {0, 0, 0, 0};
    Room room_;
    std::map<int, Player> players_;
    int localActor_ = 0;
    Player standIn_;  // the local player outside rooms (actor -1), so LocalPlayer() is never null

    std::map<int, NetworkView*> views_;

    std::vector<std::string> networkTemplates_;
    std::string chatTicket_;
    int nextViewSerial_ = 0;
    int serializeSeq_ = 0;

    // Clock estimate: the offset of the lowest-delay sample among the last few.
    struct ClockSample {
        double rtt;
        double offset;
    };
    std::deque<ClockSample> samples_;
    double offset_ = 0;
    double rtt_ = 0, rttVariance_ = 0;
    mutable double lastTime_ = 0;

    std::vector<ConnectionCallbacks*> connection_;
    std::vector<MatchmakingCallbacks*> matchmaking_;
    std::vector<InRoomCallbacks*> inRoom_;
    std::vector<EventCallbacks*> events_;
    std::vector<std::pair<int, std::function<void(const EventData&)>>> eventHandlers_;
    int nextHandlerId_ = 1;

    TrafficStats stats_;
};

}  // namespace net
