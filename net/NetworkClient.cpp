// NetworkClient: connection state machine, dispatch queue, rooms, properties, calls, events, objects, time.
#include "net/NetworkClient.h"

#include <climits>
#include <cmath>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "net/NetworkView.h"
#include "net/RoomServer.h"

namespace net {

using engine::Log;
using engine::Str;

// Turns the program's calls into messages, and the server's messages into state changes and
// callbacks. Send encodes into one buffer per channel and FlushNow hands the buffers to the link,
// normally at the send rate. PollTransport deals with connection, clock and refusal traffic on
// arrival, while the rest waits in incoming_ for DispatchQueued, which the program can pause. Most
// operations are gated by state_, and ClearRoom and OnLinkLost bring it back when a room or link
// ends. Callbacks may disconnect or change state, so several steps check link_ or state_ again
// after them. Offline mode runs the same paths against a room server in this process, with answers
// arriving inside Send.
const char* ToString(ClientState s) {
    switch (s) {
        case ClientState::Disconnected:
            return "Disconnected";
        case ClientState::Connecting:
            return "Connecting";
        case ClientState::Authenticating:
            return "Authenticating";
        case ClientState::ConnectedToMaster:
            return "ConnectedToMaster";
        case ClientState::JoiningLobby:
            return "JoiningLobby";
        case ClientState::JoinedLobby:
            return "JoinedLobby";
        case ClientState::Joining:
            return "Joining";
        case ClientState::Joined:
            return "Joined";
        case ClientState::Leaving:
            return "Leaving";
    }
    return "Unknown";
}

const Table& EventData::CustomData() const {
    // Content that is not a table yields this shared empty one, so callers need no check.
    // Otherwise the reference points into this event and lives no longer than it does.
    static const Table kEmpty;  // immutable
    const Table* t = content.TryGet<Table>();
    return t ? *t : kEmpty;
}

namespace {

constexpr std::size_t kMaxOutPacketBytes = 256 * 1024;
// Number of recent round trips from which HandlePong picks its clock offset.
constexpr std::size_t kClockSamples = 8;

// The private server of offline mode: every packet is handled inside Send and its answers wait in the
// inbox for the client's next poll.
class OfflineLink final : public ClientTransport, private PacketSink {
public:
    explicit OfflineLink(engine::World& world) : world_(world), server_(Unlimited()) {}

    bool Connect() override {
        server_.SetTime(Now());
        server_.OnPeerConnected(kPeer);
        // The link makes its own Connected event, so PollTransport runs the same handshake as over
        // a real transport.
        TransportEvent e;
        e.type = TransportEvent::Type::Connected;
        inbox_.push_back(std::move(e));
        return true;
    }
    void Disconnect() override {
        server_.OnPeerDisconnected(kPeer);
        // Answers not yet polled are dropped; the client hears nothing more from this link.
        inbox_.clear();
    }
    void Send(Channel channel, std::vector<std::uint8_t> packet) override {
        // The server's clock is set before it sees the packet. Flush comes last and passes what
        // the server has to send to SendPacket, which puts it in inbox_.
        server_.SetTime(Now());
        server_.OnPacket(kPeer, channel, packet);
        server_.Update();
        server_.Flush(*this);
    }
    bool Poll(TransportEvent& out) override {
        if (inbox_.empty()) return false;
        out = std::move(inbox_.front());
        inbox_.pop_front();
        return true;
    }
    // The same clock NetworkClient::Time falls back on without a link, so time does not jump when
    // offline mode starts or ends.
    double Now() const override { return world_.time().realtimeSinceStartup; }

private:
    static constexpr PeerId kPeer = 1;
    // Static because it runs in the constructor's initialiser list, before server_ exists. The
    // limits are far beyond what one local client sends.
    static ServerSettings Unlimited() {
        ServerSettings s;
        s.maxMessagesPerSecond = INT_MAX;
        s.maxBytesPerSecond = SIZE_MAX / 2;
        return s;
    }
    void SendPacket(PeerId, Channel channel, std::vector<std::uint8_t> packet) override {
        TransportEvent e;
        e.type = TransportEvent::Type::Received;
        e.channel = channel;
        e.data = std::move(packet);
        inbox_.push_back(std::move(e));
    }
    void ClosePeer(PeerId) override {
        TransportEvent e;
        e.type = TransportEvent::Type::Disconnected;
        // CauseOf turns this into DisconnectByServerLogic, unless the server gave a reason of its
        // own before closing.
        e.reason = LinkEndReason::ClosedByRemote;
        inbox_.push_back(std::move(e));
    }

    engine::World& world_;
    RoomServer server_;
    std::deque<TransportEvent> inbox_;
};

// Used when the link ended without a reason from the server; one received in Closing or Refused
// takes precedence in PollTransport.
DisconnectCause CauseOf(LinkEndReason r) {
    switch (r) {
        case LinkEndReason::Closed:
            return DisconnectCause::DisconnectByClientLogic;
        case LinkEndReason::ClosedByRemote:
            return DisconnectCause::DisconnectByServerLogic;
        case LinkEndReason::Unreachable:
            return DisconnectCause::ExceptionOnConnect;
        case LinkEndReason::Timeout:
            return DisconnectCause::ServerTimeout;
        case LinkEndReason::ServerFull:
            return DisconnectCause::MaxCcuReached;
    }
    return DisconnectCause::None;
}

int IntOf(const Value& v) {
    return v.Get<std::int32_t>();
}

}  // namespace

NetworkClient::NetworkClient(engine::World& world) : world_(world) {
    standIn_.actorNumber = -1;
    standIn_.isLocal = true;
    // Both handlers capture `this`, so the destructor has to remove them before the client goes.
    receiveHandler_ = world_.AddPhaseHandler(engine::FramePhase::NetworkReceive, [this] { Service(); });
    sendHandler_ = world_.AddPhaseHandler(engine::FramePhase::NetworkSend, [this] { SendOutgoing(); });
}

NetworkClient::~NetworkClient() {
    world_.RemovePhaseHandler(receiveHandler_);
    world_.RemovePhaseHandler(sendHandler_);
    // The link is closed directly, without OnLinkLost: no callbacks run, and messages still in the
    // buffers are not sent.
    if (link_) link_->Disconnect();
}

// ---------------------------------------------------------------- settings

void NetworkClient::SetTransport(std::unique_ptr<ClientTransport> transport) {
    // While online, link_ points into transport_, so replacing it then would leave link_ dangling.
    // In offline mode link_ points at offlineTransport_ and a swap does not touch it.
    if (IsConnected() && !offline_) {
        Log::Warning("NetworkClient: the transport cannot change while connected.");
        return;
    }
    transport_ = std::move(transport);
}

const std::string& NetworkClient::NickName() const {
    return nickName_;
}

void NetworkClient::SetNickName(std::string name) {
    nickName_ = std::move(name);
    // Changes the local copies only. The server is given the name in Hello, so it is best set
    // before connecting.
    standIn_.nickName = nickName_;
    if (InRoom()) {
        auto it = players_.find(localActor_);
        if (it != players_.end()) it->second.nickName = nickName_;
    }
}

void NetworkClient::SetSendRate(int perSecond) {
    // SendOutgoing divides by the rate, so zero must never get in. A refused value leaves the old
    // rate in force.
    if (perSecond <= 0) {
        Log::Warning(Str("NetworkClient: send rate ", perSecond, " refused; it must be above 0."));
        return;
    }
    sendRate_ = perSecond;
}

void NetworkClient::SetSerializationRate(int perSecond) {
    if (perSecond <= 0) {
        Log::Warning(Str("NetworkClient: serialisation rate ", perSecond, " refused; it must be above 0."));
        return;
    }
    serializationRate_ = perSecond;
}

void NetworkClient::SetAuthValues(const AuthValues& values) {
    // These values are read when Hello is built, so a change made after that counts from the next
    // connection.
    userId_ = values.userId;
    authType_ = values.authType;
    authParameters_ = values.parameters;
}

AuthValues NetworkClient::GetAuthValues() const {
    return {authType_, userId_, authParameters_, {}};  // the chat ticket is ChatTicket()
}

const std::vector<std::string>& NetworkClient::Regions() {
    static const std::vector<std::string> kRegions{"eu",  "us", "asia", "jp", "au",  "usw", "sa",
                                                   "cae", "kr", "in",   "ru", "rue", "za"};  // immutable
    return kRegions;
}

bool NetworkClient::ConnectToRegion(std::string_view code) {
    const auto& regions = Regions();
    if (std::find(regions.begin(), regions.end(), code) == regions.end()) {
        Log::Warning(Str("NetworkClient: unknown region '", code, "'; not connecting."));
        return false;
    }
    // Connect comes first because it clears region_ and announceRegions_. The flag makes the
    // Welcome handler report the region list once, before OnConnectedToMaster.
    if (!Connect()) return false;
    region_ = std::string(code);
    announceRegions_ = true;
    return true;
}

bool NetworkClient::FindFriends(const std::vector<std::string>& userIds) {
    if (!IsConnectedAndReady() || offline_) {
        Log::Warning(Str("NetworkClient: FindFriends while ", ToString(state_), "; ignored."));
        return false;
    }
    // True means the request was queued; the answer comes through OnFriendListUpdate.
    return Send(Op::FindFriends, {Value(StringArray(userIds.begin(), userIds.end()))});
}

bool NetworkClient::IsConnectedAndReady() const {
    // The settled states only; the ones that wait for an answer, such as Joining or Leaving, do
    // not count.
    return state_ == ClientState::ConnectedToMaster || state_ == ClientState::JoinedLobby ||
           state_ == ClientState::Joined;
}

// ---------------------------------------------------------------- connection

bool NetworkClient::Connect() {
    if (offline_) {
        Log::Warning("NetworkClient: Connect while in offline mode; switch offline mode off first.");
        return false;
    }
    if (state_ != ClientState::Disconnected) {
        Log::Warning(Str("NetworkClient: Connect while ", ToString(state_), "; ignored."));
        return false;
    }
    if (!transport_) {
        Log::Warning("NetworkClient: Connect without a transport; set one with SetTransport.");
        return false;
    }
    link_ = transport_.get();
    if (!link_->Connect()) {
        link_ = nullptr;
        // A failure to start is reported by the return value and lastCause_ alone; OnDisconnected
        // is not called, since no connection had begun.
        lastCause_ = DisconnectCause::ExceptionOnConnect;
        Log::Warning("NetworkClient: the transport could not start connecting.");
        return false;
    }
    // True from here means only that the attempt has started. Its outcome arrives later through
    // PollTransport, as OnConnectedToMaster or OnDisconnected.
    state_ = ClientState::Connecting;
    pendingCause_ = DisconnectCause::None;
    region_.clear();
    announceRegions_ = false;
    samples_.clear();
    // Clock data belongs to one server. If lastTime_ were kept at 5000 and the new server's clock
    // stood at 20, Time() would be stuck at 5000 until the new clock passed it.
    offset_ = rtt_ = rttVariance_ = lastTime_ = 0;
    sendTimer_ = serializeTimer_ = pingTimer_ = 0;
    return true;
}

void NetworkClient::Disconnect() {
    if (state_ == ClientState::Disconnected || !link_) return;
    // Messages that Send has already accepted leave before the link closes.
    FlushNow();
    link_->Disconnect();
    // Called directly rather than waiting for a Disconnected event from the link, which may not
    // report an end that this side asked for.
    OnLinkLost(DisconnectCause::DisconnectByClientLogic);
}

bool NetworkClient::SetOfflineMode(bool on) {
    if (on == offline_) return true;
    if (on) {
        if (state_ != ClientState::Disconnected) {
            Log::Warning("NetworkClient: offline mode cannot start while connected; disconnect first.");
            return false;
        }
        // Must be set before the link is used: Send looks at it to exchange messages on the spot.
        offline_ = true;
        offlineTransport_ = std::make_unique<OfflineLink>(world_);
        link_ = offlineTransport_.get();
        state_ = ClientState::Connecting;
        pendingCause_ = DisconnectCause::None;
        samples_.clear();
        offset_ = rtt_ = rttVariance_ = lastTime_ = 0;
        link_->Connect();
        // Polling takes the Connected event, sends Hello and reads the answer, and dispatching
        // handles the Welcome. With the message queue running, the client is therefore usually
        // ConnectedToMaster when this call returns.
        PollTransport();
        DispatchQueued();
        return true;
    }
    if (link_) link_->Disconnect();
    OnLinkLost(DisconnectCause::DisconnectByClientLogic);
    return true;
}

void NetworkClient::OnLinkLost(DisconnectCause cause) {
    // Read first, because ClearRoom changes the state that the answer depends on.
    const bool wasInRoom = InRoom();
    incoming_.clear();
    for (auto& o : outgoing_) o = {};
    // Must come before ClearRoom, which chooses Disconnected or ConnectedToMaster by whether a
    // link remains.
    link_ = nullptr;
    if (offline_) {
        offline_ = false;
        // This can run while a call into the offline link is still on the stack, for example when
        // a callback switches offline mode off. The link is therefore parked here and destroyed in
        // the next send phase.
        retired_ = std::move(offlineTransport_);
    }
    ClearRoom(wasInRoom);
    // The state is complete before the callbacks below run, so OnDisconnected may start a new
    // connection.
    state_ = ClientState::Disconnected;
    lastCause_ = cause;
    pendingCause_ = DisconnectCause::None;
    announceRegions_ = false;
    if (cause == DisconnectCause::CustomAuthenticationFailed) {
        // The refusal text is moved into a local, so the string passed to the listeners does not
        // depend on a member that a callback could change.
        const std::string text = std::move(refusalText_);
        Notify(connection_, [&](ConnectionCallbacks& c) { c.OnCustomAuthenticationFailed(text); });
    }
    refusalText_.clear();
    Notify(connection_, [&](ConnectionCallbacks& c) { c.OnDisconnected(cause); });
}

// ---------------------------------------------------------------- sending

bool NetworkClient::Send(Op op, std::vector<Value> params, Channel channel) {
    if (!link_) {
        Log::Warning(Str("NetworkClient: ", ToString(op), " while not connected; ignored."));
        return false;
    }
    // The message is only encoded and buffered here; true means accepted, not delivered. Buffering
    // lets many small messages share one packet.
    auto encoded = EncodeMessage(MakeMessage(op, std::move(params)));
    Outgoing& out = outgoing_[static_cast<int>(channel)];
    // Starts a new packet when this message would push the buffer over the limit: 262000 + 200 + 8
    // is above 262144, so the waiting bytes go out first. With an empty buffer nothing is flushed,
    // so a message larger than the limit travels alone.
    if (out.count > 0 && out.bytes.size() + encoded.size() + 8 > kMaxOutPacketBytes) FlushNow();
    out.bytes.insert(out.bytes.end(), encoded.begin(), encoded.end());
    ++out.count;
    ++stats_.messagesOut;
    // Offline there is no send tick, so the message is answered and its callbacks may run before
    // Send returns. Callers must therefore set their own state before calling Send, not after. A
    // Send made from inside a callback leaves its answers in incoming_ for the dispatch loop
    // already running.
    if (offline_) {
        FlushNow();
        PollTransport();
        DispatchQueued();
    }
    return true;
}

void NetworkClient::FlushNow() {
    if (!link_) return;
    for (int c = 0; c < 2; ++c) {
        Outgoing& out = outgoing_[c];
        if (out.count == 0) continue;
        auto packet = FinishPacket(out.bytes, out.count);
        // Emptied before the link is called, so the same bytes cannot be sent twice if that call
        // leads back here.
        out = {};
        stats_.bytesOut += packet.size();
        ++stats_.packetsOut;
        link_->Send(static_cast<Channel>(c), std::move(packet));
        if (!link_) return;
    }
    link_->Flush();
}

void NetworkClient::SendOutgoing() {
    // No call into the old offline link is on the stack in this frame phase, so it can be
    // destroyed now.
    retired_.reset();
    // Offline needs no timers, because Send flushes by itself.
    if (!link_ || offline_) return;
    const double dt = world_.time().unscaledDeltaTime;
    // No pings before the Welcome, which supplies the first clock sample.
    if (state_ != ClientState::Connecting && state_ != ClientState::Authenticating) {
        pingTimer_ += dt;
        if (pingTimer_ >= pingInterval_) {
            pingTimer_ = 0;
            // Out at once: time spent waiting for the send tick would count as round trip.
            Send(Op::Ping, {Value(link_->Now())}, Channel::Unreliable);
            FlushNow();
            if (!link_) return;
        }
    }
    // Pausing the message queue also pauses state updates, so views are not written while the
    // program is not ready for network traffic.
    if (state_ == ClientState::Joined && dispatchOn_) {
        const double interval = 1.0 / serializationRate_;
        serializeTimer_ += dt;
        if (serializeTimer_ >= interval) {
            // Carries the remainder over, so the average rate holds: at 10 per second and 0.03 s
            // frames, the fourth frame reaches 0.12, sends, and keeps 0.02.
            serializeTimer_ -= interval;
            // After a long frame the missed ticks are dropped instead of made up in a burst: 0.35
            // s leaves 0.25, still above 0.1, so the timer starts again from 0.
            if (serializeTimer_ >= interval) serializeTimer_ = 0;
            SerializeViews();
        }
    }
    // Runs after the views are written, so fresh state can leave in the same frame when the send
    // tick is due too.
    const double interval = 1.0 / sendRate_;
    sendTimer_ += dt;
    if (sendTimer_ >= interval) {
        sendTimer_ -= interval;
        if (sendTimer_ >= interval) sendTimer_ = 0;
        FlushNow();
    }
}

// ---------------------------------------------------------------- receiving

void NetworkClient::Service() {
    // Polling goes on while dispatch is paused, so pings, refusals and a lost link are still dealt
    // with on time.
    PollTransport();
    DispatchQueued();
}

void NetworkClient::PollTransport() {
    TransportEvent e;
    // link_ is tested on each turn because handling an event can end the connection.
    while (link_ && link_->Poll(e)) {
        switch (e.type) {
            case TransportEvent::Type::Connected:
                // A Connected event outside the connecting state is ignored, so the handshake
                // cannot start twice.
                if (state_ != ClientState::Connecting) break;
                state_ = ClientState::Authenticating;
                if (!offline_) Notify(connection_, [](ConnectionCallbacks& c) { c.OnConnected(); });
                // OnConnected may have disconnected.
                if (!link_) return;
                // Kept so that the Welcome can serve as the first round-trip measurement.
                helloSentAt_ = link_->Now();
                if (authType_ == CustomAuthenticationType::Custom) {
                    // Only custom authentication adds the fourth parameter.
                    Send(Op::Hello,
                         {Value(appVersion_), Value(nickName_), Value(userId_), Value(authParameters_)});
                } else {
                    Send(Op::Hello, {Value(appVersion_), Value(nickName_), Value(userId_)});
                }
                // Sent without waiting for the send tick, which would otherwise be counted into
                // the first round trip.
                FlushNow();
                break;
            case TransportEvent::Type::Disconnected:
                // A reason the server announced beforehand says more than the link's own end
                // reason, so it wins. link_ is null afterwards, hence the return.
                OnLinkLost(pendingCause_ != DisconnectCause::None ? pendingCause_ : CauseOf(e.reason));
                return;
            case TransportEvent::Type::Received: {
                ++stats_.packetsIn;
                stats_.bytesIn += e.data.size();
                std::string why;
                auto messages = DecodePacket(e.data, limits_, why);
                // A packet that does not decode is dropped whole, but the connection stays up.
                if (!messages) {
                    ++stats_.rejectedPackets;
                    Log::Warning(Str("NetworkClient: packet from the server rejected: ", why, "."));
                    break;
                }
                for (Message& m : *messages) {
                    ++stats_.messagesIn;
                    // Dispatch and its handlers read parameters by index, so a message that fails
                    // this check must not reach the queue. The other messages of the packet still
                    // count.
                    if (!CheckMessage(m, false, why)) {
                        ++stats_.rejectedPackets;
                        Log::Warning(Str("NetworkClient: message from the server rejected: ", why, "."));
                        continue;
                    }
                    const Op op = static_cast<Op>(m.op);
                    // Handled on arrival: time spent waiting in the queue, above all a paused one,
                    // would be measured as network delay.
                    if (op == Op::Pong) {
                        HandlePong(m);
                    } else if (op == Op::Closing || op == Op::Refused) {
                        // Also kept out of the queue, so that the reason is known when the
                        // Disconnected event follows, even if dispatch is paused.
                        pendingCause_ = static_cast<DisconnectCause>(m.params[0].Get<std::uint8_t>());
                        refusalText_ = m.params[1].Get<std::string>();
                        Log::Warning(Str("NetworkClient: the server closes the connection (",
                                         ToString(pendingCause_), "): ", m.params[1].Get<std::string>()));
                    } else {
                        if (op == Op::Welcome) {
                            const double now = link_->Now();
                            const double rtt = std::max(0.0, now - helloSentAt_);
                            // Assumes the server read its clock half a round trip ago. Hello at
                            // 10.00, Welcome at 10.08 with server time 500.00: the round trip is
                            // 0.08 and the offset 500 + 0.04 - 10.08 = 489.96, so local 10.08 maps
                            // to 500.04.
                            samples_.push_back({rtt, m.params[0].Get<double>() + rtt / 2 - now});
                            offset_ = samples_.back().offset;
                            rtt_ = rtt;
                        }
                        // The Welcome is queued as well; its state change and callbacks happen in
                        // Dispatch.
                        incoming_.push_back(std::move(m));
                    }
                }
                break;
            }
        }
    }
}

void NetworkClient::HandlePong(const Message& m) {
    if (!link_) return;
    const double now = link_->Now();
    // The Pong returns the link time that the Ping carried, so both ends of this measurement come
    // from the same clock.
    const double rtt = now - m.params[0].Get<double>();
    // A time later than now cannot be an answer to one of our pings.
    if (rtt < 0) return;
    samples_.push_back({rtt, m.params[1].Get<double>() + rtt / 2 - now});
    while (samples_.size() > kClockSamples) samples_.pop_front();
    // The offset comes from the fastest recent trip rather than the latest: halving the round trip
    // can be wrong by at most half of it, so a 0.05 s sample is closer than a 0.20 s one.
    const ClockSample* best = &samples_.front();
    for (const auto& s : samples_) {
        if (s.rtt < best->rtt) best = &s;
    }
    offset_ = best->offset;
    // Must come before rtt_ changes, since it measures the distance to the old average. With rtt_
    // 0.10, variance 0.01 and a new trip of 0.14, the variance becomes 0.0075 + 0.01 = 0.0175 and
    // then rtt_ becomes 0.12.
    rttVariance_ = rttVariance_ * 0.75 + std::abs(rtt - rtt_) * 0.25;
    rtt_ = rtt_ * 0.5 + rtt * 0.5;
}

void NetworkClient::SetMessageQueueRunning(bool on) {
    dispatchOn_ = on;
    // Online, waiting messages are handled at the next Service; offline they run before this call
    // returns.
    if (on && offline_) DispatchQueued();
}

void NetworkClient::DispatchQueued() {
    // The dispatching_ guard stops nesting: a callback that sends in offline mode gets back here,
    // and its answers are left to the outer loop. Messages so keep their order, and one callback
    // finishes before the next message starts.
    if (!dispatchOn_ || dispatching_) return;
    dispatching_ = true;
    engine::World::Scope scope(world_);
    // dispatchOn_ is tested for each message, so a callback that pauses the queue holds back the
    // very next one.
    while (dispatchOn_ && !incoming_.empty()) {
        // Moved out before it is handled, because a callback that disconnects clears incoming_ and
        // would destroy the message in use.
        Message m = std::move(incoming_.front());
        incoming_.pop_front();
        Dispatch(m);
    }
    dispatching_ = false;
}

void NetworkClient::Dispatch(const Message& m) {
    const auto& p = m.params;
    switch (static_cast<Op>(m.op)) {
        case Op::Welcome:
            // A Welcome that comes at another time must not throw the client out of a lobby or
            // room.
            if (state_ != ClientState::Authenticating) return;
            state_ = ClientState::ConnectedToMaster;
            // The ticket is optional; without one, a ticket from an earlier connection is cleared.
            chatTicket_ = p.size() > 1 ? p[1].Get<std::string>() : std::string();
            if (announceRegions_) {
                announceRegions_ = false;
                Notify(connection_, [](ConnectionCallbacks& c) { c.OnRegionListReceived(Regions()); });
                // The region callback may have disconnected or begun to join something;
                // OnConnectedToMaster would then be untrue.
                if (state_ != ClientState::ConnectedToMaster) return;
            }
            Notify(connection_, [](ConnectionCallbacks& c) { c.OnConnectedToMaster(); });
            return;
        case Op::AuthResponse: {
            const Table data = p[0].AsTable();
            Notify(connection_, [&](ConnectionCallbacks& c) { c.OnCustomAuthenticationResponse(data); });
            return;
        }
        case Op::FriendList: {
            friendList_.clear();
            for (const Value& v : p[0].AsList()) {
                const List* f = v.TryGet<List>();
                // Each step is null when the one before it failed, so a non-null `room` proves
                // that the record has three fields of the right types. A bad record is skipped and
                // the others are kept.
                const std::string* id = f && f->size() == 3 ? (*f)[0].TryGet<std::string>() : nullptr;
                const bool* online = id ? (*f)[1].TryGet<bool>() : nullptr;
                const std::string* room = online ? (*f)[2].TryGet<std::string>() : nullptr;
                if (!room) {
                    Log::Warning("NetworkClient: malformed friend record dropped.");
                    continue;
                }
                friendList_.push_back({*id, *online, *room});
            }
            const std::vector<FriendInfo> copy = friendList_;
            Notify(matchmaking_, [&](MatchmakingCallbacks& c) { c.OnFriendListUpdate(copy); });
            return;
        }
        case Op::LobbyJoined:
            state_ = ClientState::JoinedLobby;
            roomList_.clear();
            Notify(matchmaking_, [](MatchmakingCallbacks& c) { c.OnJoinedLobby(); });
            return;
        case Op::LobbyLeft:
            // The client may have started joining a room in the meantime, and that state must not
            // be overwritten.
            if (state_ == ClientState::JoinedLobby) state_ = ClientState::ConnectedToMaster;
            roomList_.clear();
            Notify(matchmaking_, [](MatchmakingCallbacks& c) { c.OnLeftLobby(); });
            return;
        case Op::RoomList: {
            // True marks a full list that replaces the old one; false means the entries are
            // changes to it.
            if (p[0].Get<bool>()) roomList_.clear();
            std::vector<RoomInfo> changes;
            for (const Value& v : p[1].AsList()) {
                const Table* t = v.TryGet<Table>();
                if (!t) continue;
                RoomInfo info = RoomInfo::FromTable(*t);
                auto it = std::find_if(roomList_.begin(), roomList_.end(),
                                       [&](const RoomInfo& r) { return r.name == info.name; });
                if (info.removedFromList) {
                    // A removed room leaves roomList_ but still goes into `changes`, so that
                    // listeners can take it off their own lists.
                    if (it != roomList_.end()) roomList_.erase(it);
                } else if (it != roomList_.end()) {
                    *it = info;
                } else {
                    roomList_.push_back(info);
                }
                changes.push_back(std::move(info));
            }
            const IntArray& stats = *p[2].TryGet<IntArray>();
            for (std::size_t i = 0; i < 4 && i < stats.size(); ++i) lobbyStats_[i] = stats[i];
            Notify(matchmaking_, [&](MatchmakingCallbacks& c) { c.OnRoomListUpdate(changes); });
            return;
        }
        case Op::JoinedRoom:
            return HandleJoined(m);
        case Op::OperationFailed:
            return HandleFailed(m);
        case Op::PlayerJoined: {
            if (!InRoom()) return;
            const List& l = p[0].AsList();
            if (l.empty()) return;
            AddPlayer(p[0]);
            const Player* pl = GetPlayer(IntOf(l[0]));
            // Null when AddPlayer rejected the record of a player not known before.
            if (!pl) return;
            // Listeners get a copy: one of them may disconnect, which empties players_ while
            // others are still to be called.
            const Player copy = *pl;
            Notify(inRoom_, [&](InRoomCallbacks& c) { c.OnPlayerEnteredRoom(copy); });
            return;
        }
        case Op::PlayerLeft:
            if (InRoom()) HandlePlayerLeft(IntOf(p[0]), p[1].Get<bool>());
            return;
        case Op::PropertiesChanged: {
            if (!InRoom()) return;
            const int actor = IntOf(p[0]);
            const Table& changes = p[1].AsTable();
            // p[2] is the actor who wrote the change. For our own writes, keys with a newer write
            // still on the way are left out of the merge, though listeners below are told of the
            // full change.
            const Table merged =
                IntOf(p[2]) == localActor_ ? WithoutOverwrittenEchoes(actor, changes) : changes;
            if (actor == kRoomActor) {
                room_.customProperties.Merge(merged);
                Notify(inRoom_, [&](InRoomCallbacks& c) { c.OnRoomPropertiesUpdate(changes); });
                return;
            }
            auto it = players_.find(actor);
            if (it == players_.end()) return;
            it->second.customProperties.Merge(merged);
            const Player copy = it->second;
            Notify(inRoom_, [&](InRoomCallbacks& c) { c.OnPlayerPropertiesUpdate(copy, changes); });
            return;
        }
        case Op::MasterChanged: {
            if (!InRoom()) return;
            SetMaster(IntOf(p[0]));
            const Player* master = MasterClient();
            if (!master) return;
            const Player copy = *master;
            Notify(inRoom_, [&](InRoomCallbacks& c) { c.OnMasterClientSwitched(copy); });
            return;
        }
        case Op::RpcCall: {
            if (!InRoom()) return;
            const int viewId = IntOf(p[2]);
            NetworkView* view = FindView(viewId);
            const std::string& method = *p[3].TryGet<std::string>();
            if (!view) {
                Log::Warning(
                    Str("NetworkClient: call '", method, "' for unknown view ", viewId, " dropped."));
                return;
            }
            MessageInfo info{IntOf(p[0]), p[1].Get<double>(), view, this};
            view->InvokeRpc(method, p[4].AsList(), info);
            return;
        }
        case Op::Event: {
            if (!InRoom()) return;
            EventData e{p[1].Get<std::uint8_t>(), p[2], IntOf(p[0])};
            Notify(events_, [&](EventCallbacks& c) { c.OnEvent(e); });
            // Handlers may add or remove handlers, which would invalidate iterators into the real
            // list. One added during this loop is first called for the next event.
            auto handlers = eventHandlers_;
            for (auto& entry : handlers) {
                // A handler removed by an earlier one in this dispatch does not run.
                const auto id = entry.first;
                bool still = std::any_of(eventHandlers_.begin(), eventHandlers_.end(),
                                         [id](const auto& h) { return h.first == id; });
                if (still && entry.second) entry.second(e);
            }
            return;
        }
        case Op::Instantiated:
            if (InRoom()) HandleInstantiated(m);
            return;
        case Op::Destroyed: {
            if (!InRoom()) return;
            NetworkView* view = FindView(IntOf(p[1]));
            if (!view) return;
            engine::GameObject* go = view->gameObject();
            // Unregistered now rather than when the object goes, so messages later in the queue no
            // longer find these views.
            for (NetworkView* v : go->GetComponentsInChildren<NetworkView>(true)) UnregisterView(v);
            world_.Destroy(go);
            return;
        }
        case Op::Serialized:
            if (InRoom()) HandleSerialized(m);
            return;
        case Op::RoomFlagsChanged: {
            if (!InRoom()) return;
            const Table& f = p[0].AsTable();
            f.TryGet("open", room_.isOpen);
            f.TryGet("visible", room_.isVisible);
            f.TryGet("maxPlayers", room_.maxPlayers);
            return;
        }
        case Op::LeftRoom:
            if (!InRoom()) return;
            ClearRoom(true);
            return;
        default:
            Log::Warning(Str("NetworkClient: unexpected ", ToString(static_cast<Op>(m.op)), " dropped."));
    }
}

void NetworkClient::HandleJoined(const Message& m) {
    const auto& p = m.params;
    // Guards against an answer the client did not wait for, which would replace the current room
    // and players.
    if (state_ != ClientState::Joining) {
        Log::Warning("NetworkClient: joined a room without asking; ignored.");
        return;
    }
    const bool created = p[0].Get<bool>();
    RoomOptions o = RoomOptions::FromTable(p[3].AsTable());
    room_ = Room{};
    room_.name = p[1].Get<std::string>();
    room_.customProperties = p[2].AsTable();
    room_.maxPlayers = o.maxPlayers;
    room_.isOpen = o.isOpen;
    room_.isVisible = o.isVisible;
    room_.propertiesListedInLobby = o.customRoomPropertiesForLobby;
    room_.masterOnlyKeys = o.masterOnlyKeys;
    room_.cleanupCacheOnLeave = o.cleanupCacheOnLeave;
    room_.publishUserId = o.publishUserId;
    room_.broadcastPropsChangeToAll = o.broadcastPropsChangeToAll;
    room_.emptyRoomTtl = o.emptyRoomTtl;
    room_.playerTtl = o.playerTtl;
    players_.clear();
    ownWritesInFlight_.clear();
    // Set before the players are added, because AddPlayer compares each actor number with it.
    localActor_ = IntOf(p[4]);
    for (const Value& v : p[6].AsList()) AddPlayer(v);
    auto it = players_.find(localActor_);
    if (it != players_.end()) it->second.isLocal = true;
    // Follows the players, since it sets the master flag on records already in place.
    SetMaster(IntOf(p[5]));
    // The state changes before the callbacks, so that they can already use the room: send calls,
    // instantiate or set properties.
    state_ = ClientState::Joined;
    serializeTimer_ = 0;
    // The creator hears both callbacks, OnCreatedRoom first; someone who joined hears only the
    // second.
    if (created) Notify(matchmaking_, [](MatchmakingCallbacks& c) { c.OnCreatedRoom(); });
    Notify(matchmaking_, [](MatchmakingCallbacks& c) { c.OnJoinedRoom(); });
}

void NetworkClient::HandleFailed(const Message& m) {
    // The first parameter names the request that failed, which decides the state to restore and
    // the callback to run.
    const Op op = static_cast<Op>(m.params[0].Get<std::uint8_t>());
    const int code = IntOf(m.params[1]);
    const std::string text = m.params[2].Get<std::string>();
    switch (op) {
        case Op::CreateRoom:
        case Op::JoinRoom:
        case Op::JoinOrCreate:
        case Op::JoinRandom:
            // Back to the master or lobby state the attempt began in, before the callback, so that
            // the callback can try another room at once.
            if (state_ == ClientState::Joining) state_ = stateBeforeJoin_;
            if (op == Op::CreateRoom) {
                Notify(matchmaking_, [&](MatchmakingCallbacks& c) { c.OnCreateRoomFailed(code, text); });
            } else if (op == Op::JoinRandom) {
                Notify(matchmaking_, [&](MatchmakingCallbacks& c) { c.OnJoinRandomFailed(code, text); });
            } else {
                // JoinOrCreate failures are reported here too.
                Notify(matchmaking_, [&](MatchmakingCallbacks& c) { c.OnJoinRoomFailed(code, text); });
            }
            return;
        case Op::JoinLobby:
            if (state_ == ClientState::JoiningLobby) state_ = ClientState::ConnectedToMaster;
            break;
        default:
            break;
    }
    Log::Warning(Str("NetworkClient: ", ToString(op), " refused by the server (", code, "): ", text));
}

void NetworkClient::AddPlayer(const Value& encoded) {
    const List& l = encoded.AsList();
    if (l.size() != 5) {
        Log::Warning("NetworkClient: malformed player record dropped.");
        return;
    }
    const int actor = IntOf(l[0]);
    // Creates the record or refreshes an existing one, so an inactive player who returns keeps a
    // single entry.
    Player& pl = players_[actor];
    pl.actorNumber = actor;
    pl.nickName = l[1].Get<std::string>();
    pl.userId = l[2].Get<std::string>();
    pl.customProperties = l[3].Get<Table>();
    pl.isInactive = l[4].Get<bool>();
    pl.isLocal = actor == localActor_;
    pl.isMasterClient = actor == room_.masterClientId;
    // Counted afresh, because the record may have replaced an old one. Inactive players do not
    // count: three records with one inactive give 2.
    room_.playerCount = 0;
    for (const auto& [n, q] : players_) room_.playerCount += q.isInactive ? 0 : 1;
}

void NetworkClient::SetMaster(int actor) {
    room_.masterClientId = actor;
    // Rewrites the flag on all records, so the former master loses it in the same step.
    for (auto& [n, pl] : players_) pl.isMasterClient = n == actor;
}

void NetworkClient::HandlePlayerLeft(int actor, bool inactive) {
    auto it = players_.find(actor);
    if (it == players_.end()) return;
    // Copied before the record may be erased, since the callback at the end still needs it.
    Player copy = it->second;
    copy.isInactive = inactive;
    if (inactive) {
        // An inactive player may come back, so the record and the objects stay.
        it->second.isInactive = true;
    } else {
        players_.erase(it);
        if (room_.cleanupCacheOnLeave) {
            std::vector<engine::GameObject*> doomed;
            std::vector<NetworkView*> views;
            for (auto& [id, v] : views_) {
                // Goes by the creator, not the present owner. Room objects stay, and so do views
                // that were not created through the network.
                if (v->instantiated_ && !v->roomObject_ && v->creatorActor_ == actor) {
                    views.push_back(v);
                    // Views are gathered first because UnregisterView erases from views_, which
                    // this loop walks. Only the root's object is destroyed; the children go with
                    // it.
                    if (v->instantiationRoot_) doomed.push_back(v->gameObject());
                }
            }
            for (NetworkView* v : views) UnregisterView(v);
            for (engine::GameObject* go : doomed) world_.Destroy(go);
        }
    }
    room_.playerCount = 0;
    for (const auto& [n, q] : players_) room_.playerCount += q.isInactive ? 0 : 1;
    Notify(inRoom_, [&](InRoomCallbacks& c) { c.OnPlayerLeftRoom(copy); });
}

void NetworkClient::ClearRoom(bool notify) {
    // Outside a room this does nothing, so a second call cannot report OnLeftRoom twice.
    if (state_ != ClientState::Joined && state_ != ClientState::Leaving) return;
    std::vector<engine::GameObject*> doomed;
    std::vector<NetworkView*> views;
    for (auto& [id, v] : views_) {
        // Views that stay registered forget the last sender. In the next room another client may
        // have the same actor number and lower sequence numbers, and its state would be taken for
        // stale.
        v->lastSeq_ = 0;
        v->lastSender_ = -1;
        if (!v->instantiated_) continue;
        views.push_back(v);
        if (v->instantiationRoot_) doomed.push_back(v->gameObject());
    }
    for (NetworkView* v : views) UnregisterView(v);
    for (engine::GameObject* go : doomed) world_.Destroy(go);
    players_.clear();
    ownWritesInFlight_.clear();
    room_ = Room{};
    localActor_ = 0;
    // With the link still up the client returns to the master state, not to a lobby it may have
    // been in before.
    state_ = link_ ? ClientState::ConnectedToMaster : ClientState::Disconnected;
    if (notify) Notify(matchmaking_, [](MatchmakingCallbacks& c) { c.OnLeftRoom(); });
}

// ---------------------------------------------------------------- lobby and rooms

bool NetworkClient::JoinLobby() {
    if (state_ != ClientState::ConnectedToMaster) {
        Log::Warning(Str("NetworkClient: JoinLobby while ", ToString(state_), "; ignored."));
        return false;
    }
    // Set before sending: offline, the answer is dispatched inside Send, and setting it afterwards
    // would overwrite JoinedLobby.
    state_ = ClientState::JoiningLobby;
    return Send(Op::JoinLobby, {});
}

bool NetworkClient::LeaveLobby() {
    if (state_ != ClientState::JoinedLobby) {
        Log::Warning(Str("NetworkClient: LeaveLobby while ", ToString(state_), "; ignored."));
        return false;
    }
    // The state stays JoinedLobby until the server confirms with LobbyLeft.
    return Send(Op::LeaveLobby, {});
}

bool NetworkClient::StartJoin(Op op, std::vector<Value> params) {
    if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::JoinedLobby) {
        Log::Warning(Str("NetworkClient: ", ToString(op), " while ", ToString(state_), "; ignored."));
        return false;
    }
    // HandleFailed restores this state when the server refuses. Both states are written before
    // Send, since offline the answer arrives inside it.
    stateBeforeJoin_ = state_;
    state_ = ClientState::Joining;
    return Send(op, std::move(params));
}

bool NetworkClient::CreateRoom(std::string_view name, const RoomOptions& options, std::string_view password) {
    // True means only that the request went out; the result comes as OnCreatedRoom and
    // OnJoinedRoom, or as OnCreateRoomFailed.
    return StartJoin(Op::CreateRoom, {Value(name), Value(options.ToTable()), Value(password)});
}

bool NetworkClient::JoinRoom(std::string_view name, std::string_view password) {
    return StartJoin(Op::JoinRoom, {Value(name), Value(password)});
}

bool NetworkClient::JoinRandomRoom(const Table& expectedProperties, int maxPlayers) {
    return StartJoin(Op::JoinRandom,
                     {Value(expectedProperties), Value(static_cast<std::int32_t>(maxPlayers))});
}

bool NetworkClient::JoinOrCreateRoom(std::string_view name, const RoomOptions& options,
                                     std::string_view password) {
    return StartJoin(Op::JoinOrCreate, {Value(name), Value(options.ToTable()), Value(password)});
}

bool NetworkClient::LeaveRoom(bool becomeInactive) {
    if (state_ != ClientState::Joined) {
        Log::Warning(Str("NetworkClient: LeaveRoom while ", ToString(state_), "; ignored."));
        return false;
    }
    // While leaving, everything behind RequireRoom is refused; ClearRoom ends this state when
    // LeftRoom arrives or the link is lost.
    state_ = ClientState::Leaving;
    return Send(Op::LeaveRoom, {Value(becomeInactive)});
}

bool NetworkClient::RequireRoom(const char* what) const {
    // Joined only: a client that is still joining or already leaving is turned away.
    if (state_ == ClientState::Joined) return true;
    Log::Warning(Str("NetworkClient: ", what, " outside a room; ignored."));
    return false;
}

bool NetworkClient::RequireMaster(const char* what) const {
    if (!RequireRoom(what)) return false;
    if (IsMasterClient()) return true;
    Log::Warning(Str("NetworkClient: ", what, " is for the master client only; ignored."));
    return false;
}

bool NetworkClient::SetRoomOpen(bool open) {
    if (!RequireMaster("SetRoomOpen")) return false;
    // Changed locally at once, so the master reads the new value without waiting for the server.
    room_.isOpen = open;
    return Send(Op::SetRoomFlags, {Value(Table{{"open", Value(open)}})});
}

bool NetworkClient::SetRoomVisible(bool visible) {
    if (!RequireMaster("SetRoomVisible")) return false;
    room_.isVisible = visible;
    return Send(Op::SetRoomFlags, {Value(Table{{"visible", Value(visible)}})});
}

bool NetworkClient::SetRoomMaxPlayers(int maxPlayers) {
    if (!RequireMaster("SetRoomMaxPlayers")) return false;
    // Clamped before it is stored and sent, so both sides work with the same number: 300 becomes
    // 255 and -1 becomes 0.
    room_.maxPlayers = std::clamp(maxPlayers, 0, 255);
    return Send(Op::SetRoomFlags,
                {Value(Table{{"maxPlayers", Value(static_cast<std::int32_t>(room_.maxPlayers))}})});
}

// ---------------------------------------------------------------- players

std::vector<const Player*> NetworkClient::PlayerList() const {
    // The pointers lead into players_ and are valid only while those records exist; a departure or
    // the end of the room removes them.
    std::vector<const Player*> out;
    for (const auto& [n, p] : players_) {
        if (!p.isInactive) out.push_back(&p);
    }
    return out;
}

std::vector<const Player*> NetworkClient::PlayerListOthers() const {
    std::vector<const Player*> out;
    for (const auto& [n, p] : players_) {
        if (!p.isInactive && n != localActor_) out.push_back(&p);
    }
    return out;
}

const Player* NetworkClient::LocalPlayer() const {
    if (InRoom()) {
        auto it = players_.find(localActor_);
        if (it != players_.end()) return &it->second;
    }
    return &standIn_;
}

const Player* NetworkClient::GetPlayer(int actor) const {
    // Inactive players are found too; callers that need an active one must check isInactive.
    auto it = players_.find(actor);
    return it == players_.end() ? nullptr : &it->second;
}

const Player* NetworkClient::MasterClient() const {
    return InRoom() ? GetPlayer(room_.masterClientId) : nullptr;
}

bool NetworkClient::IsMasterClient() const {
    if (InRoom()) return room_.masterClientId == localActor_;
    // Outside a room, offline mode counts as master, as there is nobody else.
    return offline_;
}

bool NetworkClient::SetMasterClient(int actor) {
    if (!RequireMaster("SetMasterClient")) return false;
    const Player* p = GetPlayer(actor);
    if (!p || p->isInactive) {
        Log::Warning(Str("NetworkClient: SetMasterClient to actor ", actor,
                         ", who is not an active player; ignored."));
        return false;
    }
    // Nothing changes locally yet; the switch happens when MasterChanged arrives, in the same way
    // as for the other clients.
    return Send(Op::SetMaster, {Value(actor)});
}

bool NetworkClient::CloseConnection(int actor) {
    if (!RequireMaster("CloseConnection")) return false;
    if (actor == localActor_ || !GetPlayer(actor)) {
        Log::Warning(Str("NetworkClient: CloseConnection of actor ", actor, " refused."));
        return false;
    }
    return Send(Op::Kick, {Value(actor)});
}

// ---------------------------------------------------------------- properties

bool NetworkClient::SetPlayerCustomProperties(int actor, const Table& changes, const Table& expected) {
    if (!RequireRoom("SetPlayerCustomProperties")) return false;
    if (actor != localActor_) {
        Log::Warning(
            Str("NetworkClient: a client writes only its own player properties (actor ", actor, ")."));
        return false;
    }
    if (changes.empty()) return false;
    // Without `expected` the write is unconditional and shows locally at once. With it, the server
    // compares first and may refuse, so the local table waits for the answer.
    if (expected.empty()) players_[localActor_].customProperties.Merge(changes);
    // Counted before Send, because offline the echo is handled inside Send and must find the
    // count.
    if (expected.empty()) NoteOwnWrite(actor, changes);
    if (!Send(Op::SetProperties,
              {Value(actor), Value(changes), expected.empty() ? Value() : Value(expected)}))
        return false;
    // When the room does not echo changes to their writer, the client queues the echo for itself.
    if (expected.empty() && !room_.broadcastPropsChangeToAll) HearOwnChange(actor, changes);
    return true;
}

bool NetworkClient::SetLocalPlayerProperties(const Table& changes, const Table& expected) {
    return SetPlayerCustomProperties(localActor_, changes, expected);
}

bool NetworkClient::SetRoomCustomProperties(const Table& changes, const Table& expected) {
    if (!RequireRoom("SetRoomCustomProperties")) return false;
    if (changes.empty()) return false;
    if (!IsMasterClient()) {
        for (const auto& [k, v] : changes) {
            // One key reserved for the master refuses the whole write, so no part of it is
            // applied. The check runs before the local merge.
            if (std::find(room_.masterOnlyKeys.begin(), room_.masterOnlyKeys.end(), k) !=
                room_.masterOnlyKeys.end()) {
                Log::Warning(Str("NetworkClient: room key '", k, "' is written by the master client only."));
                return false;
            }
        }
    }
    // The same rule as for player properties: unconditional writes apply at once and are counted,
    // conditional ones wait for the server.
    if (expected.empty()) room_.customProperties.Merge(changes);
    if (expected.empty()) NoteOwnWrite(kRoomActor, changes);
    if (!Send(Op::SetProperties,
              {Value(kRoomActor), Value(changes), expected.empty() ? Value() : Value(expected)}))
        return false;
    if (expected.empty() && !room_.broadcastPropsChangeToAll) HearOwnChange(kRoomActor, changes);
    return true;
}

void NetworkClient::NoteOwnWrite(int actor, const Table& changes) {
    // Counts writes per actor and key. Room keys are filed under kRoomActor, so they cannot mix
    // with a player's key of the same name.
    for (const auto& [k, v] : changes) ++ownWritesInFlight_[{actor, k}];
}

Table NetworkClient::WithoutOverwrittenEchoes(int actor, const Table& changes) {
    Table kept;
    for (const auto& [k, v] : changes) {
        auto it = ownWritesInFlight_.find({actor, k});
        if (it != ownWritesInFlight_.end()) {
            // Keeps an old echo from undoing a newer local value. After writing hp 5 and then 7
            // the count is 2: the echo of 5 lowers it to 1 and is skipped, and the echo of 7
            // lowers it to 0, drops the entry and is merged.
            const bool newerBehind = --it->second > 0;
            if (!newerBehind) ownWritesInFlight_.erase(it);
            if (newerBehind) continue;
        }
        kept.Set(k, v);
    }
    return kept;
}

void NetworkClient::HearOwnChange(int actor, const Table& changes) {
    // The server tells the others only; the writer's own listeners hear the change in turn with the
    // messages that arrive, as they would hear the echo, not from inside the writing call.
    incoming_.push_back(
        MakeMessage(Op::PropertiesChanged, {Value(actor), Value(changes), Value(localActor_)}));
    // The queued message names this client as the writer, so handling it also lowers the count
    // made by NoteOwnWrite.
    if (offline_) DispatchQueued();
}

// ---------------------------------------------------------------- calls and events

bool NetworkClient::InvokeLocalRpc(NetworkView* view, const std::string& method, const List& args) {
    if (!view) return false;
    // The method sees the same kind of information as for a call from the network, with this
    // client as sender and the current network time.
    MessageInfo info{localActor_, Time(), view, this};
    return view->InvokeRpc(method, args, info);
}

bool NetworkClient::Rpc(int viewId, std::string_view method, RpcTarget target, List args, int targetActor) {
    if (!RequireRoom("Rpc")) return false;
    if (method.empty() || viewId <= 0) {
        Log::Warning(Str("NetworkClient: call '", method, "' on view ", viewId, " refused."));
        return false;
    }
    const std::string name(method);
    NetworkView* view = FindView(viewId);
    // `local` runs the method here, without waiting for the server; `remote` sends the call out. A
    // target can need one or both.
    bool local = false, remote = true;
    switch (target) {
        case RpcTarget::All:
        case RpcTarget::AllBuffered:
            local = true;
            break;
        case RpcTarget::Others:
        case RpcTarget::OthersBuffered:
            break;
        case RpcTarget::MasterClient:
            // The master calling itself needs no trip to the server.
            if (IsMasterClient()) local = true, remote = false;
            break;
        case RpcTarget::Player:
            if (targetActor == localActor_) {
                local = true, remote = false;
            } else if (!GetPlayer(targetActor)) {
                Log::Warning(
                    Str("NetworkClient: call '", name, "' to unknown actor ", targetActor, " dropped."));
                return false;
            }
            break;
        default:
            Log::Warning(Str("NetworkClient: unknown call target ", static_cast<int>(target), "."));
            return false;
    }
    if (remote) {
        // Sent before the local run, so messages that the method itself sends on this channel come
        // after the call. It also goes out when the view is unknown here.
        Send(Op::Rpc, {Value(viewId), Value(name), Value(static_cast<std::uint8_t>(target)),
                       Value(static_cast<std::int32_t>(targetActor)), Value(args)});
    }
    if (local) {
        if (!view) {
            Log::Warning(Str("NetworkClient: call '", name, "' on unknown view ", viewId, "."));
            // Still true if the call went out, since others may have the view.
            return remote;
        }
        InvokeLocalRpc(view, name, args);
    }
    return true;
}

bool NetworkClient::RemoveRpcs(int viewId) {
    if (!RequireRoom("RemoveRpcs")) return false;
    return Send(Op::RemoveRpcs, {Value(viewId)});
}

bool NetworkClient::RaiseEvent(std::uint8_t code, Value content, const RaiseEventOptions& options,
                               const SendOptions& send) {
    if (!RequireRoom("RaiseEvent")) return false;
    IntArray targets(options.targetActors.begin(), options.targetActors.end());
    // There is no local delivery: this client's own listeners hear an event only if the server
    // sends it back as Op::Event.
    return Send(Op::RaiseEvent,
                {Value(code), std::move(content), Value(static_cast<std::uint8_t>(options.receivers)),
                 Value(std::move(targets)), Value(static_cast<std::uint8_t>(options.caching))},
                send.reliable ? Channel::Reliable : Channel::Unreliable);
}

bool NetworkClient::RemoveCachedEvents(std::uint8_t code, const Table& filter) {
    if (!RequireRoom("RemoveCachedEvents")) return false;
    // Removal travels as an ordinary RaiseEvent whose caching value asks for it; the filter takes
    // the place of the content, and an empty filter is sent as an empty value.
    return Send(Op::RaiseEvent, {Value(code), filter.empty() ? Value() : Value(filter),
                                 Value(static_cast<std::uint8_t>(ReceiverGroup::Others)), Value(IntArray{}),
                                 Value(static_cast<std::uint8_t>(EventCaching::RemoveFromRoomCache))});
}

int NetworkClient::AddEventHandler(std::function<void(const EventData&)> handler) {
    // The id is the only way to remove the handler later, since std::function objects cannot be
    // compared.
    const int id = nextHandlerId_++;
    eventHandlers_.emplace_back(id, std::move(handler));
    return id;
}

void NetworkClient::RemoveEventHandler(int id) {
    // An unknown id removes nothing. Calling this from inside a handler is fine, because the event
    // loop runs over a copy.
    eventHandlers_.erase(std::remove_if(eventHandlers_.begin(), eventHandlers_.end(),
                                        [&](const auto& h) { return h.first == id; }),
                         eventHandlers_.end());
}

// ---------------------------------------------------------------- network objects

void NetworkClient::RegisterView(NetworkView* view) {
    // A view without an id yet is skipped quietly; it can be registered once it has one.
    if (!view || view->viewId_ <= 0 || view->registered_) return;
    auto [it, fresh] = views_.emplace(view->viewId_, view);
    // emplace does not overwrite, so the first view keeps the id and messages for it cannot switch
    // to another object.
    if (!fresh && it->second != view) {
        Log::Warning(Str("NetworkClient: view id ", view->viewId_, " is already used by '",
                         it->second->gameObject()->name(), "'; '", view->gameObject()->name(),
                         "' stays unregistered."));
        return;
    }
    view->registered_ = true;
}

void NetworkClient::UnregisterView(NetworkView* view) {
    if (!view || !view->registered_) return;
    auto it = views_.find(view->viewId_);
    // Erased only if the entry is really this view, so that another view with the same id keeps
    // its place.
    if (it != views_.end() && it->second == view) views_.erase(it);
    view->registered_ = false;
}

NetworkView* NetworkClient::FindView(int viewId) const {
    auto it = views_.find(viewId);
    return it == views_.end() ? nullptr : it->second;
}

// Own ids start at the actor number times kViewsPerActor, so clients cannot clash. Were that
// constant 1000, actor 3 with serial 7 would get 3007. The serial runs from 1 and wraps around
// instead of taking the lowest free one, so a freed id is not reused at once and late messages do
// not hit a new object. `taken` holds ids of the same tree that are not registered yet. Returns 0
// when none is free.
int NetworkClient::NextOwnViewId(const std::vector<int>& taken) {
    for (int i = 0; i < kViewsPerActor - 1; ++i) {
        nextViewSerial_ = nextViewSerial_ % (kViewsPerActor - 1) + 1;
        const int id = localActor_ * kViewsPerActor + nextViewSerial_;
        if (!views_.count(id) && std::find(taken.begin(), taken.end(), id) == taken.end()) return id;
    }
    return 0;
}

int NetworkClient::AllocateRoomViewId() {
    // Room objects use the ids below kViewsPerActor, the block no actor from 1 up reaches. The
    // lowest free one is taken, and 0 means none is left.
    for (int id = 1; id < kViewsPerActor; ++id) {
        if (!views_.count(id)) return id;
    }
    Log::Warning("NetworkClient: every room view id is in use.");
    return 0;
}

engine::GameObject* NetworkClient::Build(std::string_view prefab, const engine::Vec3& pos,
                                         const engine::Quat& rot, std::uint8_t group, const List& data,
                                         bool roomObject, int creator, const std::vector<int>& ids,
                                         double time) {
    engine::World::Scope scope(world_);
    engine::GameObject* root = nullptr;
    {
        // The batch lasts to the end of this block, so the components wake only after their views
        // have ids, creator and data.
        engine::World::BuildBatch batch(world_);
        root = world_.resources().Instantiate(prefab, pos, rot);
        if (!root) return nullptr;
        auto views = root->GetComponentsInChildren<NetworkView>(true);
        // A template without a view gets one on its root, as in LocalInstantiate, so that sender
        // and receiver agree on the number of ids.
        if (views.empty()) views.push_back(root->AddComponent<NetworkView>());
        if (views.size() != ids.size()) {
            Log::Warning(Str("NetworkClient: template '", prefab, "' has ", views.size(), " views but ",
                             ids.size(), " ids arrived; the views without an id stay unregistered."));
        }
        for (std::size_t i = 0; i < views.size(); ++i) {
            NetworkView* v = views[i];
            // Ids are matched by position: with three views and two ids, the third view gets 0,
            // which RegisterView ignores.
            v->viewId_ = i < ids.size() ? ids[i] : 0;
            v->creatorActor_ = roomObject ? kRoomActor : creator;
            v->roomObject_ = roomObject;
            v->instantiated_ = true;
            // Marks the one view whose object is destroyed when the tree is cleaned up.
            v->instantiationRoot_ = i == 0;
            v->prefabName_ = std::string(prefab);
            v->group_ = group;
            v->instantiationData_ = data;
            v->creationTime_ = time;
        }
    }
    return root;
}

engine::GameObject* NetworkClient::LocalInstantiate(std::string_view prefab, const engine::Vec3& pos,
                                                    const engine::Quat& rot, std::uint8_t group, List data,
                                                    bool roomObject) {
    if (!RequireRoom("Instantiate")) return nullptr;
    if (roomObject && !RequireMaster("InstantiateRoomObject")) return nullptr;
    if (!world_.resources().HasTemplate(prefab)) {
        Log::Warning(Str("NetworkClient: template '", prefab, "' is not registered; nothing instantiated."));
        return nullptr;
    }
    // Ids are handed out once the recipe has built the tree (so the number of views is known) and before
    // anything wakes: the build batch is still open.
    std::vector<int> ids;
    engine::GameObject* root = nullptr;
    {
        engine::World::Scope scope(world_);
        engine::World::BuildBatch batch(world_);
        root = world_.resources().Instantiate(prefab, pos, rot);
        if (!root) return nullptr;
        auto views = root->GetComponentsInChildren<NetworkView>(true);
        if (views.empty()) views.push_back(root->AddComponent<NetworkView>());
        for (NetworkView* v : views) {
            int id = 0;
            if (roomObject) {
                for (int cand = 1; cand < kViewsPerActor && !id; ++cand) {
                    // The ids given to earlier views of this tree are checked as well, as they are
                    // not in views_ yet.
                    if (!views_.count(cand) && std::find(ids.begin(), ids.end(), cand) == ids.end())
                        id = cand;
                }
            } else {
                id = NextOwnViewId(ids);
            }
            if (!id) {
                Log::Warning(Str("NetworkClient: no free view id for template '", prefab, "'."));
                // Removed while the batch is still open, so nothing has woken, and no message
                // about the object has been sent.
                world_.DestroyImmediate(root);
                return nullptr;
            }
            ids.push_back(id);
            v->viewId_ = id;
            v->creatorActor_ = roomObject ? kRoomActor : localActor_;
            v->roomObject_ = roomObject;
            v->instantiated_ = true;
            v->instantiationRoot_ = v == views.front();
            v->prefabName_ = std::string(prefab);
            v->group_ = group;
            v->instantiationData_ = data;
            v->creationTime_ = Time();
        }
    }
    // The ids go out in the order the views were found. Receivers assign them by position, so a
    // template must build the same views in the same order on each client.
    Send(Op::Instantiate,
         {Value(prefab), Value(pos), Value(rot), Value(static_cast<std::int32_t>(group)),
          Value(std::move(data)), Value(IntArray(ids.begin(), ids.end())), Value(roomObject)});
    return root;
}

engine::GameObject* NetworkClient::Instantiate(std::string_view prefab, const engine::Vec3& position,
                                               const engine::Quat& rotation, std::uint8_t group, List data) {
    return LocalInstantiate(prefab, position, rotation, group, std::move(data), false);
}

engine::GameObject* NetworkClient::InstantiateRoomObject(std::string_view prefab,
                                                         const engine::Vec3& position,
                                                         const engine::Quat& rotation, std::uint8_t group,
                                                         List data) {
    return LocalInstantiate(prefab, position, rotation, group, std::move(data), true);
}

void NetworkClient::AllowNetworkTemplate(std::string_view prefab) {
    const bool listed =
        std::find(networkTemplates_.begin(), networkTemplates_.end(), prefab) != networkTemplates_.end();
    if (!listed) networkTemplates_.emplace_back(prefab);
}

bool NetworkClient::IsNetworkTemplate(std::string_view prefab) const {
    // With no template listed, all names are accepted; the first AllowNetworkTemplate call turns
    // the list into a filter for creations that arrive from the server.
    return networkTemplates_.empty() ||
           std::find(networkTemplates_.begin(), networkTemplates_.end(), prefab) != networkTemplates_.end();
}

void NetworkClient::HandleInstantiated(const Message& m) {
    const auto& p = m.params;
    const IntArray& ids = *p[7].TryGet<IntArray>();
    if (!IsNetworkTemplate(p[2].Get<std::string>())) {
        Log::Warning(Str("NetworkClient: instantiate of '", p[2].Get<std::string>(), "' from actor ",
                         IntOf(p[0]), " refused: not a template for network creation."));
        return;
    }
    for (int id : ids) {
        // A single id in use refuses the whole object, so no tree is built with some of its views
        // unreachable.
        if (views_.count(id)) {
            Log::Warning(Str("NetworkClient: instantiate of '", p[2].Get<std::string>(), "' with view id ",
                             id, ", which is in use; ignored."));
            return;
        }
    }
    const int group = IntOf(p[5]);
    // The group is clamped before the narrowing cast: 300 becomes 255, where the bare cast would
    // give 44.
    Build(p[2].Get<std::string>(), p[3].Get<engine::Vec3>(), p[4].Get<engine::Quat>(),
          static_cast<std::uint8_t>(std::clamp(group, 0, 255)), p[6].AsList(), p[8].Get<bool>(), IntOf(p[0]),
          std::vector<int>(ids.begin(), ids.end()), p[1].Get<double>());
}

bool NetworkClient::Destroy(NetworkView* view) {
    if (!view) return false;
    return Destroy(view->gameObject());
}

bool NetworkClient::Destroy(engine::GameObject* go) {
    if (!go) {
        Log::Warning("NetworkClient: Destroy of a null object.");
        return false;
    }
    NetworkView* view = go->GetComponent<NetworkView>();
    if (!view) view = go->GetComponentInChildren<NetworkView>(true);
    // Outside a room, or without a networked view, nobody else knows the object, so it is simply
    // destroyed here.
    if (!InRoom() || !view || view->viewId_ <= 0) {
        world_.Destroy(go);
        return true;
    }
    // Only the view's owner or the master client may destroy a networked object.
    if (!view->IsMine() && !IsMasterClient()) {
        Log::Warning(Str("NetworkClient: '", go->name(), "' (view ", view->viewId_,
                         ") is not ours to destroy; ignored."));
        return false;
    }
    Send(Op::Destroy, {Value(view->viewId_)});
    // The ids are freed at once, so state or calls still on their way no longer reach the dying
    // object.
    for (NetworkView* v : go->GetComponentsInChildren<NetworkView>(true)) UnregisterView(v);
    world_.Destroy(go);
    return true;
}

// ---------------------------------------------------------------- serialisation

void NetworkClient::SerializeViews() {
    // The count includes this client but not inactive players.
    if (room_.playerCount <= 1) return;  // nobody to send to
    // The views are collected before any state is written, because WriteState may lead to code
    // that changes views_ during the walk.
    std::vector<NetworkView*> mine;
    for (auto& [id, v] : views_) {
        if (v->sync_ == ViewSynchronization::Off || v->observed_.empty() || !v->IsMine()) continue;
        if (!v->gameObject()->activeInHierarchy()) continue;
        mine.push_back(v);
    }
    if (mine.empty()) return;
    List records;
    engine::World::Scope scope(world_);
    const double now = Time();
    for (NetworkView* v : mine) {
        SerializeStream stream;
        MessageInfo info{localActor_, now, v, this};
        v->WriteState(stream, info);
        // A view with nothing to say this time costs no bytes.
        if (stream.Count() == 0) continue;
        records.push_back(Value(List{Value(v->viewId_), Value(stream.Values())}));
    }
    if (records.empty()) return;
    // One sequence number covers the whole batch. It goes unreliably: a lost update is replaced by
    // a later one, and receivers use the number to drop late or repeated ones.
    Send(Op::Serialize, {Value(++serializeSeq_), Value(std::move(records))}, Channel::Unreliable);
}

void NetworkClient::HandleSerialized(const Message& m) {
    const auto& p = m.params;
    const int sender = IntOf(p[0]);
    const double time = p[1].Get<double>();
    const int seq = IntOf(p[2]);
    for (const Value& rec : p[3].AsList()) {
        const List* r = rec.TryGet<List>();
        const std::int32_t* id = r && r->size() == 2 ? (*r)[0].TryGet<std::int32_t>() : nullptr;
        const List* values = id ? (*r)[1].TryGet<List>() : nullptr;
        if (!values) {
            Log::Warning(
                Str("NetworkClient: malformed state record from actor ", sender, "; the rest is dropped."));
            // A malformed record ends the message; records before it have already been applied.
            return;
        }
        NetworkView* view = FindView(*id);
        if (!view) continue;  // not created here yet, or already gone
        // After a change of owner, late state from the former owner ends here instead of moving
        // the object back.
        if (view->OwnerActor() != sender) {
            Log::Warning(Str("NetworkClient: state for view ", *id, " from actor ", sender,
                             ", who does not own it; ignored."));
            continue;
        }
        // With 12 as the last number, 11 and 12 are dropped and 13 is applied. Each client counts
        // for itself, so numbers are compared only while the sender stays the same.
        if (view->lastSender_ == sender && seq <= view->lastSeq_) {
            ++stats_.staleRecords;
            continue;
        }
        view->lastSender_ = sender;
        view->lastSeq_ = seq;
        MessageInfo info{sender, time, view, this};
        view->ReadState(*values, info);
    }
}

// ---------------------------------------------------------------- time and statistics

double NetworkClient::Time() const {
    const double local = link_ ? link_->Now() : world_.time().realtimeSinceStartup;
    // The offline server runs on this machine's own clock, so no offset applies.
    double t = (link_ && !offline_) ? local + offset_ : local;
    // Time never runs backwards: a better sample can lower the offset, and then the last value is
    // held until the clock catches up. After 100.20, a computed 100.15 still returns 100.20.
    if (t < lastTime_) t = lastTime_;
    lastTime_ = t;
    return t;
}

std::string NetworkClient::VitalStatsToString() const {
    std::ostringstream out;
    // Adding 0.5 before the cast rounds to the nearest millisecond, so 0.0236 s shows as 24; the
    // time and the offset are truncated instead.
    out << "Rtt: " << Ping() << " Rtt Variance: " << static_cast<int>(rttVariance_ * 1000 + 0.5)
        << " Server Time: " << static_cast<long long>(Time() * 1000)
        << " Time Offset: " << static_cast<long long>(offset_ * 1000) << " State: " << ToString(state_)
        << " Actor: " << LocalActor() << " Players: " << (InRoom() ? room_.playerCount : 0)
        << " Views: " << views_.size() << " Waiting: " << incoming_.size() << " Bytes In: " << stats_.bytesIn
        << " Messages In: " << stats_.messagesIn << " Packets In: " << stats_.packetsIn
        << " Stale Records: " << stats_.staleRecords << " Bytes Out: " << stats_.bytesOut
        << " Messages Out: " << stats_.messagesOut << " Packets Out: " << stats_.packetsOut
        << " Rejected: " << stats_.rejectedPackets;
    return out.str();
}

}  // namespace net
