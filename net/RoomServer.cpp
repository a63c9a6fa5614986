// RoomServer: connection, lobby, rooms, properties, calls, events, objects, master rules and limits.
#include "net/RoomServer.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Log.h"

namespace net {

using engine::Log;
using engine::Str;

namespace {
// HandleInstantiate compares the ids of one request with one another and with the room's live
// views, so this bound also caps that pairwise work: 64 ids mean at most 64 * 64 comparisons among
// themselves.
constexpr std::size_t kMaxViewsPerInstantiate = 64;

// Reads the parameter as an int32 without looking at its type first. That relies on OnPacket,
// which runs CheckMessage before a handler sees the message.
int Int(const Value& v) {
    return v.Get<std::int32_t>();
}
// Returns a reference to the string inside the value, so the value must outlive the use. The
// static empty string exists for the other case: a reference to a local would dangle.
const std::string& Text(const Value& v) {
    static const std::string kEmpty;  // immutable
    const std::string* s = v.TryGet<std::string>();
    return s ? *s : kEmpty;
}
bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}
bool Listed(const std::vector<std::string>& keys, const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}
// What a table costs on the wire.
std::size_t EncodedSize(const Table& t) {
    // The size comes from really encoding the table into a scratch writer, so the limits compare
    // wire bytes and not memory. The cost grows with the table on each call.
    Writer w;
    w.Write(t);
    return w.Size();
}
// Size of one table entry with its key included, which is what PropertiesFit holds against the
// per-property limit.
std::size_t EncodedSize(const std::string& key, const Value& v) {
    Writer w;
    w.String(key);
    w.Write(v);
    return w.Size();
}
// Picks the properties that the lobby may see. A listed key the room has not set is skipped, so
// the result can be smaller than the key list.
Table LobbySubset(const Table& props, const std::vector<std::string>& keys) {
    Table out;
    for (const auto& key : keys) {
        if (const Value* v = props.Find(key)) out.Set(key, *v);
    }
    return out;
}
// Ops that make the server build a large answer or scan every room.
bool Costly(Op op) {
    return op == Op::JoinLobby || op == Op::JoinRoom || op == Op::JoinRandom || op == Op::JoinOrCreate ||
           op == Op::CreateRoom || op == Op::FindFriends;
}
}  // namespace

RoomServer::RoomServer(ServerSettings settings) : settings_(std::move(settings)) {}

// The pointer is good until the peer's record is erased, which OnPeerDisconnected and Flush do.
// Code that may have dropped a peer in between has to look it up again, as the loop in OnPacket
// does.
RoomServer::PeerState* RoomServer::Find(PeerId id) {
    auto it = peers_.find(id);
    return it == peers_.end() ? nullptr : &it->second;
}

// A peer holds the name of its room and not a pointer, so a room that has been removed shows up
// here as null instead of as a dangling address.
RoomServer::RoomState* RoomServer::RoomOf(PeerState& peer) {
    if (peer.room.empty()) return nullptr;
    auto it = rooms_.find(peer.room);
    return it == rooms_.end() ? nullptr : it->second.get();
}

PeerStats RoomServer::Stats(PeerId peer) const {
    auto it = peers_.find(peer);
    return it == peers_.end() ? PeerStats{} : it->second.stats;
}

// Counts active actors only. An inactive one keeps its place in `actors`, so this can be lower
// than the number CanJoin measures against maxPlayers.
int RoomServer::ActivePlayerCount(const std::string& room) const {
    auto it = rooms_.find(room);
    if (it == rooms_.end()) return 0;
    int n = 0;
    for (const auto& [num, a] : it->second->actors) n += a.active ? 1 : 0;
    return n;
}

std::size_t RoomServer::CachedEntryCount(const std::string& room) const {
    auto it = rooms_.find(room);
    return it == rooms_.end() ? 0 : it->second->cache.size();
}

// Reads a running total and does not walk the cache. AddToCache and EraseFromCache keep it in
// step, so cache entries have to come and go through those two.
std::size_t RoomServer::CachedBytes(const std::string& room) const {
    auto it = rooms_.find(room);
    return it == rooms_.end() ? 0 : it->second->cacheBytes;
}

// Finds whose connection a ticket belongs to by scanning the peers. An empty ticket is turned away
// first, and peers that are closing or not yet welcomed are passed over, so a ticket stops working
// as soon as its connection is on the way out.
std::string RoomServer::UserIdOfTicket(const std::string& ticket) const {
    if (ticket.empty()) return {};
    for (const auto& [id, p] : peers_) {
        if (p.welcomed && !p.closing && p.ticket == ticket) return p.userId;
    }
    return {};
}

bool RoomServer::IsWelcomed(PeerId peer) const {
    auto it = peers_.find(peer);
    return it != peers_.end() && it->second.welcomed;
}

// Limits the log lines one peer can cause. With a burst of 5 and an interval of 10 s, twelve
// warnings within 3 s write five lines and count seven as suppressed; the summary of those seven
// comes with the first warning after the interval, or from Update when the peer has gone quiet. A
// clock that has gone back also opens a new window.
void RoomServer::Warn(PeerState& peer, const std::string& text) {
    if (now_ - peer.warnWindowStart >= settings_.warningInterval || now_ < peer.warnWindowStart) {
        // Must run before the window is restarted, so that what was left out of the old window is
        // reported apart from the new one.
        FlushWarningSummary(peer);
        peer.warnWindowStart = now_;
        peer.warnedLines = 0;
    }
    if (peer.warnedLines < settings_.warningBurst) {
        ++peer.warnedLines;
        Log::Warning(text);
        return;
    }
    ++peer.suppressedLines;
    ++peer.stats.warningsSuppressed;
    ++total_.warningsSuppressed;
}

// Writes straight to the log and not through Warn: Warn calls this function when a window ends,
// and the summary would otherwise use up the burst it reports on. The rejected and dropped figures
// are totals since the connection began; the suppressed count restarts at zero.
void RoomServer::FlushWarningSummary(PeerState& peer) {
    if (peer.suppressedLines == 0) return;
    Log::Warning(Str("RoomServer: peer ", peer.id, ": ", peer.suppressedLines,
                     " more warning(s) left out in the last ", settings_.warningInterval, " s (",
                     peer.stats.rejected, " rejected, ", peer.stats.droppedByRateLimit,
                     " dropped by rate limits so far)."));
    peer.suppressedLines = 0;
}

// Counts a packet that could not be decoded and cuts the peer off when there are too many in one
// window. Messages that decode but fail CheckMessage do not come here, so they raise the rejected
// statistic without bringing the peer closer to being disconnected.
void RoomServer::RejectPacket(PeerState& peer, const std::string& why) {
    ++peer.stats.rejected;
    ++total_.rejected;
    Warn(peer, Str("RoomServer: packet from peer ", peer.id, " rejected: ", why, "."));
    // The count belongs to a window of its own, so occasional bad packets spread over a long
    // session do not add up to a disconnect.
    if (now_ - peer.rejectWindowStart >= settings_.rejectWindow || now_ < peer.rejectWindowStart) {
        peer.rejectWindowStart = now_;
        peer.rejectedPackets = 0;
    }
    // Incremented before the comparison: with a limit of 10, the tenth bad packet still returns
    // here and the eleventh goes on to the disconnect.
    if (++peer.rejectedPackets <= settings_.maxRejectedPackets) return;
    // Whatever it is, it does not speak the protocol: the slot is worth more to someone who does.
    Log::Warning(Str("RoomServer: peer ", peer.id, " sent more than ", settings_.maxRejectedPackets,
                     " malformed packets within ", settings_.rejectWindow, " s; disconnected."));
    // The record is about to go, and with it the count of suppressed lines, so the summary is
    // written now.
    FlushWarningSummary(peer);
    Send(peer, Channel::Reliable,
         MakeMessage(Op::Closing, {Value(static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic)),
                                   Value("Too many malformed packets.")}));
    // The other players get an ordinary final leave, with no inactive place kept. The peer itself
    // is not sent LeftRoom, as the Closing message already queued tells it more.
    if (!peer.room.empty()) Leave(peer, false, false);
    peer.inLobby = false;
    // The record stays until Flush has sent what is queued, including the Closing message, and
    // then closes the connection. Until then OnPacket ignores whatever else arrives from this
    // peer.
    peer.closing = true;
}

void RoomServer::OnPeerConnected(PeerId peer) {
    // A repeated connect has to stop here: the subscript below would hand back the live record,
    // and its budgets would start afresh in the middle of a window.
    if (peers_.count(peer)) {
        Log::Warning(Str("RoomServer: peer ", peer, " connected twice; the second connect is ignored."));
        return;
    }
    PeerState& p = peers_[peer];
    p.id = peer;
    // All four windows start at the current server time. They count independently: traffic, costly
    // operations, rejected packets and log lines.
    p.window.Start(now_);
    p.kindWindowStart = now_;
    p.rejectWindowStart = now_;
    p.warnWindowStart = now_;
}

// A peer that Flush has closed is no longer in the map, so a disconnect reported for it afterwards
// finds nothing and returns.
void RoomServer::OnPeerDisconnected(PeerId peer) {
    PeerState* p = Find(peer);
    if (!p) return;
    if (!p->room.empty()) {
        // Looked up before Leave, which clears the peer's room name. A lost connection keeps its
        // actor as inactive when the room has a player time to live, so the user can come back
        // under the same number; with a time to live of 0 the actor is removed for good.
        RoomState* room = RoomOf(*p);
        Leave(*p, room && room->options.playerTtl != 0, false);
    }
    peers_.erase(peer);
}

// Charges the whole packet against the byte budget, all or nothing. It also rolls the window that
// AdmitMessage takes from, so it has to run first for each packet.
bool RoomServer::Admit(PeerState& peer, std::size_t packetBytes) {
    peer.window.Roll(now_);
    if (!peer.window.TakeBytes(packetBytes, settings_.maxBytesPerSecond)) {
        // The byte and message budgets share this one flag. A peer that goes over both within a
        // second gets the first warning only.
        if (peer.window.FirstWarning()) {
            Warn(peer, Str("RoomServer: peer ", peer.id, " is over ", settings_.maxBytesPerSecond,
                           " bytes per second; its traffic is dropped for the rest of this second."));
        }
        return false;
    }
    return true;
}

// Takes one message from the budget without rolling the window, which Admit has done for the
// packet. With a limit of 100 and 90 already used, a packet of 15 messages gets its first 10
// through and the other 5 are counted as dropped.
bool RoomServer::AdmitMessage(PeerState& peer) {
    if (!peer.window.TakeMessage(settings_.maxMessagesPerSecond)) {
        if (peer.window.FirstWarning()) {
            Warn(peer, Str("RoomServer: peer ", peer.id, " is over ", settings_.maxMessagesPerSecond,
                           " messages per second; the excess is dropped."));
        }
        ++peer.stats.droppedByRateLimit;
        ++total_.droppedByRateLimit;
        return false;
    }
    return true;
}

// A second budget on top of the message budget, for operations that cost the server more than
// their size suggests. Other operations pass without being counted. The costly ones share one
// counter: with a limit of 5, three joins and two friend look-ups use it up, and the next room
// create is refused.
bool RoomServer::AdmitKind(PeerState& peer, Op op) {
    const bool costly = Costly(op);
    if (!costly && op != Op::Instantiate) return true;
    // This window is separate from the traffic window and is rolled only when a counted operation
    // arrives, so it can start at a different moment.
    if (now_ - peer.kindWindowStart >= 1.0 || now_ < peer.kindWindowStart) {
        peer.kindWindowStart = now_;
        peer.costlyOps = 0;
        peer.instantiates = 0;
    }
    int& used = costly ? peer.costlyOps : peer.instantiates;
    const int limit = costly ? settings_.maxCostlyOpsPerSecond : settings_.maxInstantiatesPerSecond;
    if (used < limit) {
        ++used;
        return true;
    }
    Warn(peer,
         Str("RoomServer: peer ", peer.id, " is over ", limit, " ", ToString(op), " per second; refused."));
    ++peer.stats.droppedByRateLimit;
    ++total_.droppedByRateLimit;
    ++peer.stats.refusedByLimit;
    ++total_.refusedByLimit;
    // Refused rather than dropped: a client waiting for an answer to a join or create gets one.
    Fail(peer, op, ErrorCode::LimitExceeded);
    return false;
}

// Takes one packet through the gates in order: decode, byte budget, message budget, layout check,
// budget for costly operations, then Handle. A failure in decoding or in the byte budget loses the
// whole packet; a failure at a later gate loses one message and the loop goes on.
void RoomServer::OnPacket(PeerId id, Channel channel, std::span<const std::uint8_t> packet) {
    PeerState* peer = Find(id);
    if (!peer) {
        Log::Warning(Str("RoomServer: packet from unknown peer ", id, " ignored."));
        return;
    }
    if (peer->closing) return;
    // Traffic is counted before any gate, so the statistics show what arrived and not what was
    // accepted.
    peer->stats.bytesIn += packet.size();
    total_.bytesIn += packet.size();
    ++peer->stats.packetsIn;
    ++total_.packetsIn;
    std::string why;
    auto messages = DecodePacket(packet, settings_.limits, why);
    if (!messages) return RejectPacket(*peer, why);
    if (!Admit(*peer, packet.size())) {
        // The packet was decoded before the byte budget was charged, which makes it possible to
        // count the loss in messages here, the same unit AdmitMessage uses.
        peer->stats.droppedByRateLimit += messages->size();
        total_.droppedByRateLimit += messages->size();
        return;
    }
    for (const Message& m : *messages) {
        // A message may close or drop this peer (a refused hello); stop at once if so.
        peer = Find(id);
        if (!peer || peer->closing) return;
        ++peer->stats.messagesIn;
        ++total_.messagesIn;
        if (!AdmitMessage(*peer)) continue;
        // From here on the handlers read parameters by position and type without checking, so
        // nothing may reach Handle past this line.
        if (!CheckMessage(m, true, why)) {
            ++peer->stats.rejected;
            ++total_.rejected;
            Warn(*peer, Str("RoomServer: message from peer ", id, " rejected: ", why, "."));
            continue;
        }
        // Before the hello the kind budget is left alone: Handle ignores such operations anyway,
        // and this way they do not draw a refusal as an answer.
        if (peer->welcomed && !AdmitKind(*peer, static_cast<Op>(m.op))) continue;
        Handle(*peer, m, channel);
    }
}

// Names the operation in the answer so that the client can match the failure to its request. It
// goes out on the reliable channel whichever channel the request used.
void RoomServer::Fail(PeerState& peer, Op op, ErrorCode code) {
    Send(peer, Channel::Reliable,
         MakeMessage(Op::OperationFailed, {Value(static_cast<std::uint8_t>(op)),
                                           Value(static_cast<std::int32_t>(code)), Value(ErrorText(code))}));
}

// Queues an encoded message and sends nothing yet; Flush does that. Messages are packed together,
// in order, into as few packets as the limit allows within each channel, so the order of the calls
// is the order on the wire.
void RoomServer::Send(PeerState& peer, Channel channel, const std::vector<std::uint8_t>& encoded) {
    if (encoded.size() > settings_.maxOutMessageBytes) {
        // The bounds above should make this unreachable; if a path was missed, say so rather than let the
        // transport drop it with nobody the wiser.
        ++peer.stats.oversizedOut;
        ++total_.oversizedOut;
        Warn(peer, Str("RoomServer: a message of ", encoded.size(), " bytes for peer ", peer.id,
                       " is over the limit of ", settings_.maxOutMessageBytes, " bytes; not sent."));
        return;
    }
    auto& queue = peer.out[static_cast<int>(channel)];
    // The last packet is extended while the sum, with 8 bytes to spare, stays within the limit. If
    // the limit were 1200, a packet holding 700 bytes could take a message of 492 but not one of
    // 493. A message larger than the packet limit still gets a packet to itself, as only
    // maxOutMessageBytes refuses it.
    if (queue.empty() || queue.back().bytes.size() + encoded.size() + 8 > settings_.maxOutPacketBytes) {
        queue.emplace_back();
    }
    Pending& p = queue.back();
    p.bytes.insert(p.bytes.end(), encoded.begin(), encoded.end());
    // FinishPacket needs the number of messages as well as the bytes, so both have to grow
    // together.
    ++p.count;
    ++peer.stats.messagesOut;
    ++total_.messagesOut;
}

// An actor who is missing or inactive is skipped without a word. A caller that wants to report
// this has to check first, as HandleRpc does.
void RoomServer::SendToActor(RoomState& room, int actor, Channel channel,
                             const std::vector<std::uint8_t>& encoded) {
    auto it = room.actors.find(actor);
    if (it == room.actors.end() || !it->second.active) return;
    if (PeerState* p = Find(it->second.peer)) Send(*p, channel, encoded);
}

// Sends the same encoded bytes to each active actor but `except`, so a message is encoded once
// however many receive it. Callers pass -1 to leave nobody out, as no actor has that number.
void RoomServer::Broadcast(RoomState& room, int except, Channel channel,
                           const std::vector<std::uint8_t>& encoded) {
    for (auto& [num, a] : room.actors) {
        if (num == except || !a.active) continue;
        if (PeerState* p = Find(a.peer)) Send(*p, channel, encoded);
    }
}

// Turns the queues into packets and hands them over. It is also where connections end, so a
// refusal or a Closing message queued earlier leaves before its connection is closed.
void RoomServer::Flush(PacketSink& out) {
    // Has to come first: it queues the lobby updates, which then leave in this flush and not in
    // the next one.
    SendRoomListChanges();
    std::vector<PeerId> closing;
    for (auto& [id, peer] : peers_) {
        for (int c = 0; c < 2; ++c) {
            for (Pending& p : peer.out[c]) {
                if (p.count == 0) continue;
                auto packet = FinishPacket(p.bytes, p.count);
                peer.stats.bytesOut += packet.size();
                total_.bytesOut += packet.size();
                ++peer.stats.packetsOut;
                ++total_.packetsOut;
                out.SendPacket(id, static_cast<Channel>(c), std::move(packet));
            }
            // The queues of both channels are emptied on each flush, so the first message after it
            // starts a new packet.
            peer.out[c].clear();
        }
        // Collected and erased after the loop, because erasing an entry while the range loop
        // stands on it would invalidate the iteration.
        if (peer.closing) closing.push_back(id);
    }
    for (PeerId id : closing) {
        out.ClosePeer(id);
        peers_.erase(id);
    }
}

// Sorts operations by what state they need. Hello and Ping work on a fresh connection, the rest
// need a welcome; friend look-ups work inside and outside a room; lobby and join operations are
// answered in the first switch, and what remains needs a current room.
void RoomServer::Handle(PeerState& peer, const Message& m, Channel channel) {
    const Op op = static_cast<Op>(m.op);
    if (op == Op::Hello) return HandleHello(peer, m);
    if (op == Op::Ping) {
        // Answered on the channel it came in on, so the round trip measures that channel. The
        // client's time goes back untouched beside the server's, and the client needs no record of
        // what it sent.
        Send(peer, channel, MakeMessage(Op::Pong, {m.params[0], Value(now_)}));
        return;
    }
    if (!peer.welcomed) {
        Warn(peer, Str("RoomServer: ", ToString(op), " from peer ", peer.id, " before its hello; ignored."));
        return;
    }
    if (op == Op::FindFriends) return HandleFindFriends(peer, m);
    RoomState* room = RoomOf(peer);
    switch (op) {
        case Op::JoinLobby:
            // A peer is in the lobby or in a room, not both: joining the lobby is refused inside a
            // room, and Enter takes the peer out of the lobby.
            if (room) return Fail(peer, op, ErrorCode::NotAllowed);
            peer.inLobby = true;
            // Queued before the list, so the client knows it is in the lobby when the first rooms
            // arrive. Both are reliable, which keeps them in this order.
            Send(peer, Channel::Reliable, MakeMessage(Op::LobbyJoined, {}));
            {
                List entries;
                for (const auto& [name, r] : rooms_) {
                    if (r->options.isVisible) entries.push_back(RoomListEntry(name));
                }
                // The list is full here, so the client replaces whatever it held from an earlier
                // stay. Later changes reach it through SendRoomListChanges.
                for (const auto& part : RoomListParts(true, entries)) Send(peer, Channel::Reliable, part);
            }
            return;
        case Op::LeaveLobby:
            if (!peer.inLobby) return Fail(peer, op, ErrorCode::NotAllowed);
            peer.inLobby = false;
            Send(peer, Channel::Reliable, MakeMessage(Op::LobbyLeft, {}));
            return;
        case Op::CreateRoom:
            if (room) return Fail(peer, op, ErrorCode::NotAllowed);
            return HandleCreate(peer, m, op);
        case Op::JoinRoom:
            if (room) return Fail(peer, op, ErrorCode::NotAllowed);
            return HandleJoin(peer, Text(m.params[0]), Text(m.params[1]), op);
        case Op::JoinRandom:
            if (room) return Fail(peer, op, ErrorCode::NotAllowed);
            return HandleJoinRandom(peer, m);
        case Op::JoinOrCreate:
            if (room) return Fail(peer, op, ErrorCode::NotAllowed);
            // An empty name means "make one up" and goes to the create path. For a room that
            // exists the password is parameter 2, after the options, and the options are not used.
            // HandleCreate can take the message as it is because both operations have the same
            // layout: name, options, password.
            if (!Text(m.params[0]).empty() && rooms_.count(Text(m.params[0]))) {
                return HandleJoin(peer, Text(m.params[0]), Text(m.params[2]), op);
            }
            return HandleCreate(peer, m, op);
        default:
            break;
    }
    if (!room) {
        Warn(peer, Str("RoomServer: ", ToString(op), " from peer ", peer.id, " outside a room; ignored."));
        return Fail(peer, op, ErrorCode::NotAllowed);
    }
    switch (op) {
        case Op::LeaveRoom:
            // The client's wish to stay as inactive is only a request; Leave drops it when the
            // room keeps no inactive players.
            return Leave(peer, m.params[0].Get<bool>(), true);
        case Op::SetProperties:
            return HandleSetProperties(peer, *room, m);
        case Op::Rpc:
            return HandleRpc(peer, *room, m);
        case Op::RaiseEvent:
            return HandleEvent(peer, *room, m, channel);
        case Op::Instantiate:
            return HandleInstantiate(peer, *room, m);
        case Op::Destroy:
            return HandleDestroy(peer, *room, m);
        case Op::Serialize:
            // The records are passed on as they came, stamped with the sender and the server's
            // time. They go out unreliable whatever channel they arrived on, and nothing is
            // cached, so a player who joins later sees nothing of them.
            Broadcast(*room, peer.actor, Channel::Unreliable,
                      EncodeMessage(MakeMessage(Op::Serialized,
                                                {Value(peer.actor), Value(now_), m.params[0], m.params[1]})));
            return;
        case Op::RemoveRpcs: {
            const int view = Int(m.params[0]);
            // The sender is part of the condition, so an actor can remove its own buffered calls
            // and nobody else's. View 0 matches all of them.
            EraseFromCache(*room, [&](const CacheEntry& e) {
                return e.kind == CacheKind::Rpc && e.sender == peer.actor &&
                       (view == 0 || Contains(e.viewIds, view));
            });
            return;
        }
        case Op::Kick:
            return HandleKick(peer, *room, m);
        case Op::SetMaster: {
            const int target = Int(m.params[0]);
            auto it = room->actors.find(target);
            // The target has to be active, as the master is expected to answer. An actor who kept
            // an inactive place can therefore not be chosen.
            if (peer.actor != room->master || it == room->actors.end() || !it->second.active) {
                Warn(peer,
                     Str("RoomServer: master hand-over to ", target, " by actor ", peer.actor, " refused."));
                return Fail(peer, op, ErrorCode::NotAllowed);
            }
            // Handing over to oneself changes nothing, so no message goes out.
            if (room->master == target) return;
            room->master = target;
            // Everyone is told, the old master included: it learns from this message that the
            // hand-over was accepted.
            Broadcast(*room, -1, Channel::Reliable,
                      EncodeMessage(MakeMessage(Op::MasterChanged, {Value(target)})));
            return;
        }
        case Op::SetRoomFlags: {
            if (peer.actor != room->master) {
                Warn(peer, Str("RoomServer: room flags from non-master actor ", peer.actor, " refused."));
                return Fail(peer, op, ErrorCode::NotAllowed);
            }
            const Table& flags = m.params[0].AsTable();
            // Collects what was really set, so clients receive the values in force and not the
            // ones asked for. Flags that are absent stay as they were and are left out of the
            // answer.
            Table applied;
            bool b;
            std::int32_t n;
            if (flags.TryGet("open", b)) room->options.isOpen = b, applied.Set("open", Value(b));
            if (flags.TryGet("visible", b)) room->options.isVisible = b, applied.Set("visible", Value(b));
            if (flags.TryGet("maxPlayers", n)) {
                // A request for 300 becomes 255 and one for -5 becomes 0, which CanJoin reads as
                // no limit. Lowering it below the present number removes nobody; it only stops new
                // joins.
                room->options.maxPlayers = std::clamp(n, 0, 255);
                applied.Set("maxPlayers", Value(static_cast<std::int32_t>(room->options.maxPlayers)));
            }
            if (applied.empty()) return;
            Broadcast(*room, -1, Channel::Reliable,
                      EncodeMessage(MakeMessage(Op::RoomFlagsChanged, {Value(std::move(applied))})));
            // The lobby shows these flags, and a room that has just been hidden must be reported
            // there as removed.
            MarkListDirty(room->name);
            return;
        }
        default:
            Warn(peer, Str("RoomServer: unexpected ", ToString(op), " from peer ", peer.id, "."));
            return;
    }
}

// Checks version, nickname and authentication in that order and keeps the first reason for
// refusal. Nothing of the peer's identity is stored until all of them have passed. An empty
// nickname is let through; creating or joining a room is where one is required.
void RoomServer::HandleHello(PeerState& peer, const Message& m) {
    if (peer.welcomed) {
        Warn(peer, Str("RoomServer: second hello from peer ", peer.id, " ignored."));
        return;
    }
    const std::string& version = Text(m.params[0]);
    DisconnectCause refuse = DisconnectCause::None;
    std::string text;
    // An empty version in the settings turns this check off.
    if (!settings_.appVersion.empty() && version != settings_.appVersion) {
        refuse = DisconnectCause::InvalidVersion;
        text = Str("Application version '", version, "' does not match the server's '", settings_.appVersion,
                   "'.");
    } else if (Text(m.params[1]).size() > settings_.maxNicknameBytes) {
        refuse = DisconnectCause::InvalidNickname;
        text = Str("Nickname longer than ", settings_.maxNicknameBytes, " bytes.");
    } else if (!IsPrintableUtf8(Text(m.params[1]))) {
        refuse = DisconnectCause::InvalidNickname;
        text = "Nickname is not valid text (UTF-8 without control characters).";
    }
    AuthResult auth;
    // The authentication callback runs only when the cheaper checks have passed. Without a
    // callback, everyone who got this far is accepted.
    if (refuse == DisconnectCause::None && settings_.authenticate) {
        // The fourth parameter is optional in the layout, so its presence decides whether the
        // request counts as custom; reading it without that test would go past the end.
        AuthRequest request{Text(m.params[2]), Text(m.params[1]), m.params.size() > 3, {}};
        if (request.custom) request.parameters = m.params[3].AsTable();
        auth = settings_.authenticate(request);
        if (!auth.ok) {
            refuse = DisconnectCause::CustomAuthenticationFailed;
            text = auth.message.empty() ? std::string("Custom authentication failed.") : auth.message;
        }
    }
    if (refuse != DisconnectCause::None) {
        Send(peer, Channel::Reliable,
             MakeMessage(Op::Refused, {Value(static_cast<std::uint8_t>(refuse)), Value(text)}));
        // Flush still delivers the refusal before it closes the connection.
        peer.closing = true;
        return;
    }
    peer.welcomed = true;
    peer.nick = Text(m.params[1]);
    peer.userId = Text(m.params[2]);
    // Must be queued before Welcome, which is the order the protocol promises to the client.
    if (!auth.data.empty()) Send(peer, Channel::Reliable, MakeMessage(Op::AuthResponse, {Value(auth.data)}));
    // Four draws from the ticket source followed by the peer id. Connected peers have different
    // ids, so their tickets differ even if the draws were equal. UserIdOfTicket compares the text
    // as a whole.
    peer.ticket =
        Str(std::hex, ticketSource_(), ticketSource_(), ticketSource_(), ticketSource_(), "-", peer.id);
    Send(peer, Channel::Reliable, MakeMessage(Op::Welcome, {Value(now_), Value(peer.ticket)}));
}

// Runs all checks before it makes anything, so a refused create leaves no trace. The cheap limits
// come first and the measuring of properties, which has to encode them, comes after.
void RoomServer::HandleCreate(PeerState& peer, const Message& m, Op op) {
    if (peer.nick.empty()) return Fail(peer, op, ErrorCode::InvalidNickname);
    if (rooms_.size() >= settings_.maxRooms) {
        Warn(peer, Str("RoomServer: room create by peer ", peer.id, " refused: the server holds ",
                       rooms_.size(), " rooms, its limit."));
        return Fail(peer, op, ErrorCode::LimitExceeded);
    }
    auto& created = peer.roomsCreated;
    // Forgets creations that are a minute old. With rooms made at 10 s and 65 s, at 72 s the first
    // is 62 s old and drops out while the second still counts.
    created.erase(std::remove_if(created.begin(), created.end(), [&](double t) { return now_ - t >= 60.0; }),
                  created.end());
    if (static_cast<int>(created.size()) >= settings_.maxRoomsCreatedPerMinute) {
        Warn(peer, Str("RoomServer: room create by peer ", peer.id, " refused: over ",
                       settings_.maxRoomsCreatedPerMinute, " rooms per minute."));
        return Fail(peer, op, ErrorCode::LimitExceeded);
    }
    RoomOptions options = RoomOptions::FromTable(m.params[1].AsTable());
    std::string why;
    if (options.customRoomPropertiesForLobby.size() > settings_.maxLobbyKeys ||
        options.masterOnlyKeys.size() > 4 * settings_.maxLobbyKeys) {
        why = "too many lobby-listed or master-only keys";
    } else {
        // PropertiesFit reads the list of lobby keys from a room, and none exists yet, so a
        // temporary one carries the options. The current properties are empty, which makes the
        // initial set one large change.
        RoomState probe;
        probe.options = options;
        PropertiesFit(probe, kRoomActor, Table{}, options.customRoomProperties, why);
    }
    if (!why.empty()) {
        Warn(peer, Str("RoomServer: room create by peer ", peer.id, " refused: ", why, "."));
        return Fail(peer, op, ErrorCode::LimitExceeded);
    }
    // Time spans past the bound (or unlimited) are cut to it: a room nobody is in must end some time.
    options.emptyRoomTtl = std::clamp(options.emptyRoomTtl, 0.0, settings_.maxEmptyRoomTtl);
    // A negative value asks for an unlimited stay and is cut to the maximum like one that is too
    // long. A value of 0 is kept, as it means that no inactive places are held at all.
    if (options.playerTtl < 0 || options.playerTtl > settings_.maxPlayerTtl)
        options.playerTtl = settings_.maxPlayerTtl;
    std::string name = Text(m.params[0]);
    if (name.empty()) {
        // The counter may produce a name that a client has already used, so it moves on until one
        // is free.
        do {
            name = Str("Room-", ++roomSerial_);
        } while (rooms_.count(name));
    }
    if (rooms_.count(name)) return Fail(peer, op, ErrorCode::RoomNameTaken);
    auto room = std::make_unique<RoomState>();
    room->name = name;
    // The same counter that numbers generated names also gives the order of creation. From 4, an
    // unnamed room becomes Room-5 and gets 6 here, so the numbers have gaps but keep rising, which
    // is what HandleJoinRandom compares.
    room->created = ++roomSerial_;
    room->options = std::move(options);
    room->props = room->options.customRoomProperties;
    room->options.customRoomProperties.Clear();  // the live copy is `props`
    room->password = Text(m.params[2]);
    room->emptySince = now_;
    // Taken before the pointer is moved into the map. The room itself stays where it is, so the
    // reference remains good.
    RoomState& r = *room;
    rooms_.emplace(name, std::move(room));
    // Noted after all refusals, so a name that was taken does not use up the allowance per minute.
    created.push_back(now_);
    Enter(peer, r, true, 0);
}

// Decides whether the peer may enter, and whether it would be coming back. `rejoin` is set to the
// number of an inactive actor with the same user id, or 0, and that return is exempt from the
// closed and full checks but not from the password. The order of the checks decides which error
// the client sees when several apply.
ErrorCode RoomServer::CanJoin(const PeerState& peer, const RoomState& room, const std::string& password,
                              int& rejoin) const {
    rejoin = 0;
    if (peer.nick.empty()) return ErrorCode::InvalidNickname;
    // An empty user id identifies nobody, so two players without one must not be taken for each
    // other.
    if (!peer.userId.empty()) {
        for (const auto& [num, a] : room.actors) {
            if (!a.active && a.userId == peer.userId) rejoin = num;
        }
    }
    if (!room.options.isOpen && !rejoin) return ErrorCode::RoomClosed;
    // Inactive actors count as well, since their places are held for them. In a room for 4 with
    // three active and one inactive, a stranger is told it is full while the absent player can
    // still return.
    if (!rejoin && room.options.maxPlayers > 0 &&
        static_cast<int>(room.actors.size()) >= room.options.maxPlayers) {
        return ErrorCode::RoomFull;
    }
    if (!room.password.empty() && password != room.password) return ErrorCode::WrongPassword;
    if (!peer.nick.empty()) {
        for (const auto& [num, a] : room.actors) {
            // The actor being resumed is left out, as a returning player would otherwise collide
            // with its own old nickname.
            if (num != rejoin && a.nick == peer.nick) return ErrorCode::NicknameInUse;
        }
    }
    return ErrorCode::Ok;
}

// Also serves JoinOrCreate when the room exists, so the operation is passed in for the failure
// answer.
void RoomServer::HandleJoin(PeerState& peer, const std::string& name, const std::string& password, Op op) {
    auto it = rooms_.find(name);
    if (it == rooms_.end()) return Fail(peer, op, ErrorCode::RoomNotFound);
    int rejoin = 0;
    ErrorCode code = CanJoin(peer, *it->second, password, rejoin);
    if (code != ErrorCode::Ok) return Fail(peer, op, code);
    Enter(peer, *it->second, false, rejoin);
}

// The oldest matching room wins, so that random joins fill rooms instead of scattering players.
// Rooms with a password are never joined at random.
void RoomServer::HandleJoinRandom(PeerState& peer, const Message& m) {
    const Table& expected = m.params[0].AsTable();
    const int maxPlayers = Int(m.params[1]);
    RoomState* best = nullptr;
    int bestRejoin = 0;
    for (auto& [name, r] : rooms_) {
        if (!r->options.isVisible || !r->password.empty()) continue;
        // A maxPlayers of 0 or less in the request accepts rooms of any size; a positive one has
        // to match exactly.
        if (maxPlayers > 0 && r->options.maxPlayers != maxPlayers) continue;
        if (!r->props.Contains(expected)) continue;
        int rejoin = 0;
        // The empty password is enough because rooms with a password were skipped above. A room
        // that is closed, full or holds the same nickname is passed over, and the search goes on.
        if (CanJoin(peer, *r, "", rejoin) != ErrorCode::Ok) continue;
        // The actor to resume belongs to one particular room, so it has to be replaced together
        // with `best`.
        if (!best || r->created < best->created) best = r.get(), bestRejoin = rejoin;
    }
    if (!best) return Fail(peer, Op::JoinRandom, ErrorCode::NoMatchFound);
    Enter(peer, *best, false, bestRejoin);
}

// Seats a peer that has passed its checks. The newcomer hears about the room, then gets the cached
// entries, and only then do the others hear about the newcomer.
void RoomServer::Enter(PeerState& peer, RoomState& room, bool created, int rejoinActor) {
    int actor = rejoinActor;
    if (actor) {
        ActorState& a = room.actors[actor];
        // The actor's number, properties and user id are kept from before; the connection and the
        // nickname are the new ones.
        a.active = true;
        a.peer = peer.id;
        a.nick = peer.nick;
    } else {
        // Numbers are handed out upwards and not reused, so an old reference to a departed actor
        // cannot point at somebody else.
        actor = room.nextActor++;
        ActorState& a = room.actors[actor];
        a.number = actor;
        a.peer = peer.id;
        a.nick = peer.nick;
        a.userId = peer.userId;
    }
    peer.room = room.name;
    peer.actor = actor;
    peer.inLobby = false;
    bool masterChanged = false;
    // Master 0 means that the room had no active player. The newcomer takes over before
    // SendPlayers runs, so its JoinedRoom message already names the right master.
    if (room.master == 0) room.master = actor, masterChanged = !created;

    SendPlayers(peer, room, actor, created);
    // Replayed in the order in which they were cached, so an object is created before the calls
    // that were made on it later. They follow JoinedRoom because the entries refer to actors the
    // client must know first.
    for (const CacheEntry& e : room.cache) Send(peer, Channel::Reliable, e.bytes);

    const ActorState& me = room.actors[actor];
    // The others see the user id only if the room publishes it. SendPlayers makes an exception for
    // the player's own entry.
    const std::string uid = room.options.publishUserId ? me.userId : std::string();
    Broadcast(
        room, actor, Channel::Reliable,
        EncodeMessage(MakeMessage(Op::PlayerJoined, {EncodePlayer(actor, me.nick, uid, me.props, false)})));
    // The newcomer is left out, as JoinedRoom has told it.
    if (masterChanged) {
        Broadcast(room, actor, Channel::Reliable,
                  EncodeMessage(MakeMessage(Op::MasterChanged, {Value(actor)})));
    }
    MarkListDirty(room.name);
}

// The joiner's view of the room. Player properties go in the join message while it stays within the
// message limit; the sets of the players after that follow as property changes, so a room of many
// players with full sets still reaches every joiner whole.
void RoomServer::SendPlayers(PeerState& peer, RoomState& room, int actor, bool created) {
    constexpr std::size_t kPlayerHeadroom = 512;  // numbers, nickname and user id (each bounded)
    // Room properties and options are encoded once just to be measured: the player list can have
    // what is left of the message limit after them and a reserve of 1024 bytes. The subtraction is
    // guarded, as an unsigned size would wrap to a huge budget.
    Writer head;
    head.Write(room.props);
    head.Write(room.options.ToTable());
    std::size_t budget = settings_.maxOutMessageBytes;
    budget = budget > head.Size() + 1024 ? budget - head.Size() - 1024 : 0;
    List players;
    std::vector<int> later;
    for (const auto& [num, a] : room.actors) {
        const std::string& uid = (room.options.publishUserId || num == actor) ? a.userId : std::string();
        // Suppose 2000 bytes are left and two players have 900 bytes of properties each. The first
        // needs 1412 and fits, leaving 588. The second does not, so it is listed with an empty
        // table, takes 512 for its fixed part, and its properties follow separately.
        const std::size_t size = EncodedSize(a.props) + kPlayerHeadroom;
        const bool fits = size <= budget;
        // Even a player whose properties are put off takes up space in the list. Taking the
        // smaller of the two keeps the unsigned budget from going below zero.
        budget -= fits ? size : std::min(budget, kPlayerHeadroom);
        players.push_back(EncodePlayer(num, a.nick, uid, fits ? a.props : Table{}, !a.active));
        // An empty set that did not fit needs no second message, as the empty table sent is
        // already right.
        if (!fits && !a.props.empty()) later.push_back(num);
    }
    Send(peer, Channel::Reliable,
         MakeMessage(Op::JoinedRoom,
                     {Value(created), Value(room.name), Value(room.props), Value(room.options.ToTable()),
                      Value(actor), Value(room.master), Value(std::move(players))}));
    for (int num : later) {
        // Sent as if the player had made the change itself, which lets the client handle it as an
        // ordinary property change.
        Send(peer, Channel::Reliable,
             MakeMessage(Op::PropertiesChanged, {Value(num), Value(room.actors[num].props), Value(num)}));
    }
}

// Takes a peer out of its room, either for good or as inactive. The peer's own side is cleared
// first, so it is outside the room even if the room or the actor can no longer be found.
void RoomServer::Leave(PeerState& peer, bool inactive, bool notifyPeer) {
    RoomState* room = RoomOf(peer);
    const int actor = peer.actor;
    peer.room.clear();
    peer.actor = 0;
    if (notifyPeer) Send(peer, Channel::Reliable, MakeMessage(Op::LeftRoom, {}));
    if (!room) return;
    auto it = room->actors.find(actor);
    if (it == room->actors.end()) return;
    // Without a player time to live nobody would ever expire, so the request to stay inactive
    // becomes a final leave.
    inactive = inactive && room->options.playerTtl != 0;
    if (inactive) {
        it->second.active = false;
        it->second.peer = 0;
        // Update measures the player's time to live from this moment.
        it->second.inactiveSince = now_;
        Broadcast(*room, actor, Channel::Reliable,
                  EncodeMessage(MakeMessage(Op::PlayerLeft, {Value(actor), Value(true)})));
        // An inactive player cannot act as master. The final leave does the same inside
        // RemoveActor.
        if (room->master == actor) PickNewMaster(*room);
    } else {
        RemoveActor(*room, actor);
    }
    bool anyActive = false;
    for (const auto& [num, a] : room->actors) anyActive = anyActive || a.active;
    // The room's empty time starts when its last active player goes. Later expiries of inactive
    // players do not pass through here, so they do not extend it.
    if (!anyActive) room->emptySince = now_;
    // Marked before the room may be removed, while its name can still be read through the pointer.
    // After the next line the pointer may be dangling.
    MarkListDirty(room->name);
    MaybeRemoveRoom(room->name);
}

// Final removal: the actor number is gone for good.
void RoomServer::RemoveActor(RoomState& room, int actor) {
    // Erased first, so the broadcast and the choice of a new master below no longer see this
    // actor.
    room.actors.erase(actor);
    // With the option off, what the actor cached stays in the room and is still replayed to later
    // joiners. Room objects stay in both cases, as they are cached under the room and not under
    // the actor.
    if (room.options.cleanupCacheOnLeave) Cleanup(room, actor);
    Broadcast(room, actor, Channel::Reliable,
              EncodeMessage(MakeMessage(Op::PlayerLeft, {Value(actor), Value(false)})));
    if (room.master == actor) PickNewMaster(room);
}

// Takes the first active actor in the order of the map. If there is none the master stays 0 and
// nothing is sent; the next one to enter takes the role.
void RoomServer::PickNewMaster(RoomState& room) {
    room.master = 0;
    for (const auto& [num, a] : room.actors) {
        if (a.active) {
            room.master = num;
            break;
        }
    }
    if (room.master) {
        Broadcast(room, -1, Channel::Reliable,
                  EncodeMessage(MakeMessage(Op::MasterChanged, {Value(room.master)})));
    }
}

// Removes what the actor cached, and also what others cached for its objects. The view ids are
// collected first, since erasing the entries would lose them; the second pass then drops calls
// that other players buffered on those views.
void RoomServer::Cleanup(RoomState& room, int actor) {
    std::vector<int> freed;
    for (const CacheEntry& e : room.cache) {
        if (e.sender == actor && e.kind == CacheKind::Instantiate)
            freed.insert(freed.end(), e.viewIds.begin(), e.viewIds.end());
    }
    EraseFromCache(room, [&](const CacheEntry& e) { return e.sender == actor; });
    if (!freed.empty()) RemoveViewEntries(room, freed);
}

// Forgets the given views: their instantiation, their buffered calls (from anyone) and their ids.
void RoomServer::RemoveViewEntries(RoomState& room, const std::vector<int>& viewIds) {
    EraseFromCache(room, [&](const CacheEntry& e) {
        // Cached events belong to no view, so they outlive the objects.
        if (e.kind == CacheKind::Event) return false;
        for (int id : e.viewIds) {
            if (Contains(viewIds, id)) return true;
        }
        return false;
    });
    // Releases the ids, otherwise HandleInstantiate would go on refusing them as in use.
    auto& live = room.liveViews;
    live.erase(std::remove_if(live.begin(), live.end(), [&](int id) { return Contains(viewIds, id); }),
               live.end());
}

// A room without active players goes once its empty time to live has passed, and not before the
// inactive players' time to live (when it is limited) has run out too.
void RoomServer::MaybeRemoveRoom(std::string name) {
    // The name is taken by value on purpose: callers pass the name stored in the room, which is
    // destroyed by the erase below while the name is still needed for the lobby.
    auto it = rooms_.find(name);
    if (it == rooms_.end()) return;
    const RoomState& r = *it->second;
    for (const auto& [num, a] : r.actors) {
        if (a.active) return;
    }
    double limit = r.options.emptyRoomTtl;
    // With an empty time of 10 s and a player time of 60 s, a room empty since 100 s stays until
    // 160 s. If both are 0 it goes at once, while the last player is still leaving.
    if (r.options.playerTtl > 0) limit = std::max(limit, r.options.playerTtl);
    if (now_ - r.emptySince < limit) return;
    rooms_.erase(it);
    // Marked after the removal; SendRoomListChanges looks the name up, does not find it and
    // reports the room as removed from the list.
    MarkListDirty(name);
}

// The work that depends on time alone: summaries for peers that have gone quiet, inactive players
// whose time is up, and empty rooms.
void RoomServer::Update() {
    for (auto& [id, p] : peers_) {
        if (p.suppressedLines > 0 && now_ - p.warnWindowStart >= settings_.warningInterval) {
            FlushWarningSummary(p);
            p.warnWindowStart = now_;
            p.warnedLines = 0;
        }
    }
    // The names are copied because rooms may be erased on the way, which would invalidate an
    // iteration over the map itself.
    std::vector<std::string> names;
    for (auto& [name, r] : rooms_) names.push_back(name);
    for (const std::string& name : names) {
        auto it = rooms_.find(name);
        if (it == rooms_.end()) continue;
        RoomState& r = *it->second;
        if (r.options.playerTtl > 0) {
            // Collected first for the same reason: RemoveActor erases from the map that the loop
            // is reading.
            std::vector<int> expired;
            for (const auto& [num, a] : r.actors) {
                if (!a.active && now_ - a.inactiveSince >= r.options.playerTtl) expired.push_back(num);
            }
            for (int num : expired) RemoveActor(r, num);
            if (!expired.empty()) MarkListDirty(name);
        }
        MaybeRemoveRoom(name);
    }
}

template <class Pred>
void RoomServer::EraseFromCache(RoomState& room, Pred pred) {
    auto& c = room.cache;
    // Entries to keep move to the front in their old order, which the replay in Enter depends on.
    // A partition keeps the rejected entries whole at the back, where the loop below still reads
    // their sender and size; std::remove_if would leave them in an unspecified state.
    auto keep = std::stable_partition(c.begin(), c.end(), [&](const CacheEntry& e) { return !pred(e); });
    for (auto it = keep; it != c.end(); ++it) {
        room.cacheBytes -= it->bytes.size();
        auto& u = room.cacheBySender[it->sender];
        --u.entries;
        u.bytes -= it->bytes.size();
        // Drops the sender's record when its last entry is gone, so the map does not grow with
        // every actor who ever cached something. The reference `u` is not used after this.
        if (u.entries == 0) room.cacheBySender.erase(it->sender);
    }
    c.erase(keep, c.end());
}

// Appends at the end, so the cache stays in order of arrival. It checks no limit: callers ask
// CacheHasRoom first.
void RoomServer::AddToCache(RoomState& room, CacheEntry entry) {
    room.cacheBytes += entry.bytes.size();
    auto& u = room.cacheBySender[entry.sender];
    ++u.entries;
    u.bytes += entry.bytes.size();
    room.cache.push_back(std::move(entry));
}

// Tests the room's limits first and then the sender's own share, so one actor cannot fill the
// cache alone. Call it before broadcasting: a refused message must reach nobody, or the present
// players would know something that later joiners are not told. `sender` can differ from the
// peer's actor, as room objects count against the room's own share.
bool RoomServer::CacheHasRoom(PeerState& peer, RoomState& room, int sender, std::size_t bytes, Op op) {
    auto it = room.cacheBySender.find(sender);
    const RoomState::Usage mine = it == room.cacheBySender.end() ? RoomState::Usage{} : it->second;
    const char* over = nullptr;
    if (room.cache.size() + 1 > settings_.maxCacheEntriesPerRoom ||
        room.cacheBytes + bytes > settings_.maxCacheBytesPerRoom) {
        over = "the room's";
    } else if (mine.entries + 1 > settings_.maxCacheEntriesPerActor ||
               mine.bytes + bytes > settings_.maxCacheBytesPerActor) {
        over = "its own";
    }
    if (!over) return true;
    Warn(peer, Str("RoomServer: ", ToString(op), " from actor ", peer.actor, " refused: ", over,
                   " share of the room cache is full (", room.cache.size(), " entries, ", room.cacheBytes,
                   " bytes)."));
    ++peer.stats.refusedByLimit;
    ++total_.refusedByLimit;
    Fail(peer, op, ErrorCode::LimitExceeded);
    return false;
}

// Checks a change in three steps: each entry alone, the whole set as it would be afterwards, and
// for a room the part shown in the lobby. It changes nothing itself; on false, `why` holds the
// text for the log.
bool RoomServer::PropertiesFit(const RoomState& room, int target, const Table& current, const Table& changes,
                               std::string& why) const {
    for (const auto& [k, v] : changes) {
        const std::size_t size = EncodedSize(k, v);
        if (size > settings_.maxPropertyValueBytes) {
            // The key comes from the client and can be long, so the log gets its first 32 bytes.
            why = Str("property '", k.substr(0, 32), "' of ", size, " bytes is over the limit of ",
                      settings_.maxPropertyValueBytes);
            return false;
        }
    }
    // Measured on a merged copy, because a change that replaces a value must not be counted on top
    // of the old one. A set of 900 bytes in which a value of 300 is replaced by one of 350 comes
    // to 950, not 1250.
    Table merged = current;
    merged.Merge(changes);
    const std::size_t total = EncodedSize(merged);
    const std::size_t limit =
        target == kRoomActor ? settings_.maxRoomPropertiesBytes : settings_.maxPlayerPropertiesBytes;
    if (total > limit) {
        why = Str(target == kRoomActor ? "room" : "player", " properties of ", total,
                  " bytes would be over the limit of ", limit);
        return false;
    }
    if (target == kRoomActor) {
        const std::size_t listed =
            EncodedSize(LobbySubset(merged, room.options.customRoomPropertiesForLobby));
        if (listed > settings_.maxLobbyPropertiesBytes) {
            why = Str("lobby-listed properties of ", listed, " bytes would be over the limit of ",
                      settings_.maxLobbyPropertiesBytes);
            return false;
        }
    }
    return true;
}

void RoomServer::HandleSetProperties(PeerState& peer, RoomState& room, const Message& m) {
    const int target = Int(m.params[0]);
    const Table& changes = m.params[1].AsTable();
    // A table in the third parameter makes this a conditional write: it goes through only if the
    // current properties contain those values. Null means write regardless.
    const bool cas = m.params[2].Type() == ValueType::Table;
    if (changes.empty()) return;
    if (target != kRoomActor && target != peer.actor) {
        Warn(peer,
             Str("RoomServer: actor ", peer.actor, " may not write the properties of actor ", target, "."));
        return Fail(peer, Op::SetProperties, ErrorCode::AccessDenied);
    }
    if (target == kRoomActor && peer.actor != room.master) {
        // One master-only key refuses the whole write, so a change is not applied in part.
        for (const auto& [k, v] : changes) {
            if (Listed(room.options.masterOnlyKeys, k)) {
                Warn(peer, Str("RoomServer: room key '", k, "' is master-only; write by actor ", peer.actor,
                               " refused."));
                return Fail(peer, Op::SetProperties, ErrorCode::AccessDenied);
            }
        }
    }
    Table& props = target == kRoomActor ? room.props : room.actors[peer.actor].props;
    // Compared and merged within the same call, with no other message handled in between. Of two
    // players who expect the same old value, the first to arrive wins and the second gets the
    // mismatch.
    if (cas && !props.Contains(m.params[2].AsTable()))
        return Fail(peer, Op::SetProperties, ErrorCode::PropertiesMismatch);
    std::string why;
    if (!PropertiesFit(room, target, props, changes, why)) {
        Warn(peer, Str("RoomServer: property write by actor ", peer.actor, " refused: ", why, "."));
        ++peer.stats.refusedByLimit;
        ++total_.refusedByLimit;
        return Fail(peer, Op::SetProperties, ErrorCode::LimitExceeded);
    }
    props.Merge(changes);
    auto encoded =
        EncodeMessage(MakeMessage(Op::PropertiesChanged, {Value(target), m.params[1], Value(peer.actor)}));
    // A conditional write is echoed even if the room does not echo others, since the sender has to
    // learn that it won. Failures come back as OperationFailed.
    const bool echo = cas || room.options.broadcastPropsChangeToAll;
    Broadcast(room, echo ? -1 : peer.actor, Channel::Reliable, encoded);
    if (target == kRoomActor) {
        // The lobby shows only the listed keys, so a change to others causes no list update. One
        // match is enough.
        for (const auto& [k, v] : changes) {
            if (Listed(room.options.customRoomPropertiesForLobby, k)) {
                MarkListDirty(room.name);
                break;
            }
        }
    }
}

// Passes a call on according to its target. The sender never gets its own call back from here,
// which is why All and Others are handled alike, as are the two buffered forms.
void RoomServer::HandleRpc(PeerState& peer, RoomState& room, const Message& m) {
    const int viewId = Int(m.params[0]);
    const auto target = static_cast<RpcTarget>(m.params[2].Get<std::uint8_t>());
    if (Text(m.params[1]).empty() || viewId <= 0) {
        Warn(peer,
             Str("RoomServer: call without a method name or view from actor ", peer.actor, " ignored."));
        return;
    }
    // Encoded once and shared by sending and caching. The time is fixed here too, so someone who
    // joins later sees when the call was made and not when it was replayed.
    auto encoded = EncodeMessage(
        MakeMessage(Op::RpcCall, {Value(peer.actor), Value(now_), Value(viewId), m.params[1], m.params[4]}));
    switch (target) {
        case RpcTarget::All:
        case RpcTarget::Others:
            Broadcast(room, peer.actor, Channel::Reliable, encoded);
            return;
        case RpcTarget::AllBuffered:
        case RpcTarget::OthersBuffered:
            if (!CacheHasRoom(peer, room, peer.actor, encoded.size(), Op::Rpc)) return;
            Broadcast(room, peer.actor, Channel::Reliable, encoded);
            // Comes after the broadcast because it moves the encoded bytes away.
            AddToCache(room, {CacheKind::Rpc, peer.actor, 0, {}, {viewId}, std::move(encoded)});
            return;
        case RpcTarget::MasterClient:
            // A master calling itself needs nothing from the server.
            if (room.master != peer.actor) SendToActor(room, room.master, Channel::Reliable, encoded);
            return;
        case RpcTarget::Player: {
            const int to = Int(m.params[3]);
            if (to == peer.actor) return;
            auto it = room.actors.find(to);
            if (it == room.actors.end() || !it->second.active) {
                Warn(peer,
                     Str("RoomServer: call '", Text(m.params[1]), "' to missing actor ", to, " dropped."));
                return;
            }
            SendToActor(room, to, Channel::Reliable, encoded);
            return;
        }
    }
    // The target byte comes from the client and the layout check covers its type only, so a value
    // outside the enumeration falls through the switch to here.
    Warn(peer, Str("RoomServer: call with unknown target ", static_cast<int>(target), " ignored."));
}

void RoomServer::HandleEvent(PeerState& peer, RoomState& room, const Message& m, Channel channel) {
    const std::uint8_t code = m.params[0].Get<std::uint8_t>();
    const Value& content = m.params[1];
    const auto receivers = static_cast<ReceiverGroup>(m.params[2].Get<std::uint8_t>());
    const IntArray& targets = *m.params[3].TryGet<IntArray>();
    const auto caching = static_cast<EventCaching>(m.params[4].Get<std::uint8_t>());
    // Removal is a request of its own: it erases cached events and sends nothing. Code 0 stands
    // for any code, and a non-empty table as content keeps the removal to events whose own table
    // contains those values. Events of other actors are left alone.
    if (caching == EventCaching::RemoveFromRoomCache) {
        const Table* filter = content.TryGet<Table>();
        EraseFromCache(room, [&](const CacheEntry& e) {
            if (e.kind != CacheKind::Event || e.sender != peer.actor) return false;
            if (code != 0 && e.code != code) return false;
            if (filter && !filter->empty()) {
                const Table* t = e.content.TryGet<Table>();
                return t && t->Contains(*filter);
            }
            return true;
        });
        return;
    }
    // Both bytes come from the client and may hold values the enumerations do not have. Removal
    // has been dealt with above, so it does not have to pass this test.
    if (static_cast<int>(caching) > 2 || static_cast<int>(receivers) > 2) {
        Warn(peer, Str("RoomServer: event ", static_cast<int>(code), " with unknown options ignored."));
        return;
    }
    auto encoded = EncodeMessage(MakeMessage(Op::Event, {Value(peer.actor), m.params[0], content}));
    // The cached copy keeps the content too, so it counts twice.
    if (caching == EventCaching::AddToRoomCache &&
        !CacheHasRoom(peer, room, peer.actor, 2 * encoded.size(), Op::RaiseEvent))
        return;
    // An explicit list of targets takes precedence over the receiver group. An actor listed twice
    // gets the event once: [2, 3, 2] sends to 2 and 3.
    if (!targets.empty()) {
        std::vector<int> done;
        for (int t : targets) {
            if (Contains(done, t)) continue;
            done.push_back(t);
            SendToActor(room, t, channel, encoded);
        }
    } else if (receivers == ReceiverGroup::MasterClient) {
        SendToActor(room, room.master, channel, encoded);
    } else {
        // Unlike a call, an event for All comes back to its sender as well.
        Broadcast(room, receivers == ReceiverGroup::All ? -1 : peer.actor, channel, encoded);
    }
    if (caching == EventCaching::AddToRoomCache) {
        AddToCache(room, {CacheKind::Event, peer.actor, code, content, {}, std::move(encoded)});
    }
}

// Checks the request as a whole, then announces the object and caches it for later joiners. A
// reason in `why` refuses everything, so no view id is taken by a request that fails.
void RoomServer::HandleInstantiate(PeerState& peer, RoomState& room, const Message& m) {
    const IntArray& ids = *m.params[5].TryGet<IntArray>();
    const bool roomObject = m.params[6].Get<bool>();
    std::string why;
    if (ids.empty() || ids.size() > kMaxViewsPerInstantiate) why = "a view id count out of range";
    if (roomObject && peer.actor != room.master) why = "a room object from a client that is not the master";
    for (std::size_t i = 0; i < ids.size() && why.empty(); ++i) {
        const int id = ids[i];
        // Each actor owns a block of ids: actor 3 may use 3 * kViewsPerActor + 1 up to 4 *
        // kViewsPerActor - 1. The block below kViewsPerActor belongs to room objects, and
        // multiples of the block size belong to nobody. Two clients can thus choose ids without
        // asking each other.
        const bool inRange = roomObject ? (id > 0 && id < kViewsPerActor)
                                        : (id / kViewsPerActor == peer.actor && id % kViewsPerActor != 0);
        if (!inRange)
            why = Str("view id ", id, " outside the sender's range");
        else if (Contains(room.liveViews, id))
            why = Str("view id ", id, " already in use");
        else if (std::count(ids.begin(), ids.end(), id) > 1)
            why = Str("view id ", id, " twice");
    }
    if (Text(m.params[0]).empty()) why = "no template name";
    if (!why.empty()) {
        Warn(peer, Str("RoomServer: instantiate from actor ", peer.actor, " refused: ", why, "."));
        return Fail(peer, Op::Instantiate, ErrorCode::InvalidParameters);
    }
    // The client's parameters are appended unchanged behind sender and time, so the layouts of
    // Instantiate and Instantiated have to keep the same order after those two.
    std::vector<Value> params{Value(peer.actor), Value(now_)};
    for (const auto& p : m.params) params.push_back(p);
    auto encoded = EncodeMessage(MakeMessage(Op::Instantiated, std::move(params)));
    // A room object is charged to the room and cached under its number, so it stays when the
    // master who made it leaves.
    if (!CacheHasRoom(peer, room, roomObject ? kRoomActor : peer.actor, encoded.size(), Op::Instantiate))
        return;
    room.liveViews.insert(room.liveViews.end(), ids.begin(), ids.end());
    Broadcast(room, peer.actor, Channel::Reliable, encoded);
    AddToCache(room, {CacheKind::Instantiate,
                      roomObject ? kRoomActor : peer.actor,
                      0,
                      {},
                      std::vector<int>(ids.begin(), ids.end()),
                      std::move(encoded)});
}

// Looks for the instantiation that holds the view. Its maker may destroy it, and so may the
// master. Naming any one of its views removes the whole object, and the others are told its first
// view id.
void RoomServer::HandleDestroy(PeerState& peer, RoomState& room, const Message& m) {
    const int viewId = Int(m.params[0]);
    const bool isMaster = peer.actor == room.master;
    for (const CacheEntry& e : room.cache) {
        if (e.kind != CacheKind::Instantiate || !Contains(e.viewIds, viewId)) continue;
        if (e.sender != peer.actor && !isMaster) {
            Warn(peer, Str("RoomServer: actor ", peer.actor, " may not destroy view ", viewId, "."));
            return Fail(peer, Op::Destroy, ErrorCode::AccessDenied);
        }
        const std::vector<int> ids = e.viewIds;  // copy: the entry goes below
        RemoveViewEntries(room, ids);
        Broadcast(room, peer.actor, Channel::Reliable,
                  EncodeMessage(MakeMessage(Op::Destroyed, {Value(peer.actor), Value(ids.front())})));
        // Has to return here: the cache has just been changed, so the loop's iterator and `e` are
        // no longer valid.
        return;
    }
    // Not in the cache, but in the range of the room's own views. The master may destroy such a
    // view; the buffered calls on it are dropped too, so they are not replayed without it.
    if (viewId > 0 && viewId < kViewsPerActor && isMaster) {
        RemoveViewEntries(room, {viewId});
        Broadcast(room, peer.actor, Channel::Reliable,
                  EncodeMessage(MakeMessage(Op::Destroyed, {Value(peer.actor), Value(viewId)})));
        return;
    }
    Warn(peer, Str("RoomServer: destroy of unknown view ", viewId, " by actor ", peer.actor, " ignored."));
}

void RoomServer::HandleKick(PeerState& peer, RoomState& room, const Message& m) {
    const int target = Int(m.params[0]);
    auto it = room.actors.find(target);
    if (peer.actor != room.master || target == peer.actor || it == room.actors.end() || !it->second.active) {
        Warn(peer, Str("RoomServer: kick of actor ", target, " by actor ", peer.actor, " refused."));
        return Fail(peer, Op::Kick, ErrorCode::NotAllowed);
    }
    PeerState* victim = Find(it->second.peer);
    if (!victim) return;
    // Queued before the victim leaves, and sent by Flush before the connection is closed. Leave is
    // told not to add LeftRoom, and no inactive place is kept.
    Send(*victim, Channel::Reliable,
         MakeMessage(Op::Closing, {Value(static_cast<std::uint8_t>(DisconnectCause::DisconnectByServerLogic)),
                                   Value("Closed by the master client.")}));
    Leave(*victim, false, false);
    victim->closing = true;
}

// A name is listed once however often its room changes between two flushes, so the lobby gets one
// entry with the latest state.
void RoomServer::MarkListDirty(const std::string& name) {
    if (std::find(listDirty_.begin(), listDirty_.end(), name) == listDirty_.end()) listDirty_.push_back(name);
}

Value RoomServer::RoomListEntry(const std::string& name) const {
    RoomInfo info;
    info.name = name;
    auto it = rooms_.find(name);
    // A missing room and a hidden one look the same to the lobby: an entry marked as removed, with
    // the name and nothing more of the room.
    if (it == rooms_.end() || !it->second->options.isVisible) {
        info.removedFromList = true;
        return Value(info.ToTable());
    }
    const RoomState& r = *it->second;
    for (const auto& [num, a] : r.actors) info.playerCount += a.active ? 1 : 0;
    info.maxPlayers = r.options.maxPlayers;
    info.isOpen = r.options.isOpen;
    info.isVisible = r.options.isVisible;
    // The lobby learns that there is a password, not what it is.
    info.hasPassword = !r.password.empty();
    for (const auto& key : r.options.customRoomPropertiesForLobby) {
        if (const Value* v = r.props.Find(key)) info.customProperties.Set(key, *v);
    }
    return Value(info.ToTable());
}

IntArray RoomServer::LobbyStats() const {
    std::int32_t players = 0, inRooms = 0;
    for (const auto& [id, p] : peers_) {
        if (!p.welcomed) continue;
        ++players;
        inRooms += p.room.empty() ? 0 : 1;
    }
    // The order is fixed by the RoomList layout: rooms, players, players in rooms, players
    // outside. With 10 welcomed peers of which 7 are in rooms, the last number is 3.
    return {static_cast<std::int32_t>(rooms_.size()), players, inRooms, players - inRooms};
}

void RoomServer::SendRoomListChanges() {
    if (listDirty_.empty()) return;
    List entries;
    for (const auto& name : listDirty_) entries.push_back(RoomListEntry(name));
    // The entries already hold the state, so the names can be cleared even when nobody is in the
    // lobby; whoever joins it later gets a full list.
    listDirty_.clear();
    std::vector<std::vector<std::uint8_t>> parts;
    for (auto& [id, p] : peers_) {
        if (!p.inLobby || p.closing) continue;
        // Encoded for the first peer that needs it and shared by the rest. With an empty lobby the
        // encoding is skipped.
        if (parts.empty()) parts = RoomListParts(false, entries);
        for (const auto& part : parts) Send(p, Channel::Reliable, part);
    }
}

// The first part carries `full` (a full list replaces the client's); the others add to it. Entries are
// bounded (lobby keys), so each part holds at least one.
std::vector<std::vector<std::uint8_t>> RoomServer::RoomListParts(bool full, const List& entries) const {
    constexpr std::size_t kMaxEntriesPerPart = 1024;  // well within a client's element limit
    constexpr std::size_t kHeadroom = 64;             // op, flags and the lobby statistics
    const IntArray stats = LobbyStats();
    std::vector<std::vector<std::uint8_t>> parts;
    List part;
    std::size_t bytes = kHeadroom;
    auto emit = [&] {
        parts.push_back(EncodeMessage(
            MakeMessage(Op::RoomList, {Value(full && parts.empty()), Value(std::move(part)), Value(stats)})));
        // The list was moved from, so it is cleared to give it a known state before it is filled
        // again.
        part.clear();
        bytes = kHeadroom;
    };
    for (const Value& e : entries) {
        const std::size_t size = EncodeValue(e).size();
        // With a limit of 1000 bytes and entries of 400, a part grows from 64 to 464 to 864; the
        // third would make 1264, so it starts the next part. The test for an empty part lets an
        // oversized entry through alone and keeps empty parts from being sent.
        if (!part.empty() &&
            (bytes + size > settings_.maxRoomListPartBytes || part.size() >= kMaxEntriesPerPart))
            emit();
        part.push_back(e);
        bytes += size;
    }
    // With no entries there is still one part, because an empty full list is what tells the client
    // that there are no rooms.
    if (!part.empty() || parts.empty()) emit();
    return parts;
}

std::vector<std::string> RoomServer::RoomNames() const {
    std::vector<std::string> names;
    names.reserve(rooms_.size());
    for (const auto& [name, r] : rooms_) names.push_back(name);
    return names;
}

// One pass over the peers whatever the number of ids asked, so a long request costs no more than a
// server-wide scan.
std::vector<UserPresence> RoomServer::FindUsers(const std::vector<std::string>& userIds) const {
    std::unordered_map<std::string, std::size_t> wanted;
    for (std::size_t i = 0; i < userIds.size(); ++i) {
        // Keeps the first position of each id, as emplace does not replace. Empty ids are left
        // out, so they come back as offline and do not match peers without a user id.
        if (!userIds[i].empty()) wanted.emplace(userIds[i], i);
    }
    std::vector<UserPresence> out(userIds.size());
    std::vector<bool> found(userIds.size(), false);
    for (const auto& [id, p] : peers_) {
        if (!p.welcomed || p.closing) continue;
        auto it = wanted.find(p.userId);
        if (it == wanted.end()) continue;
        UserPresence& u = out[it->second];
        // A user with several connections: the one in a visible room tells where to find them.
        if (found[it->second] && !u.room.empty()) continue;
        found[it->second] = true;
        u.online = true;
        auto r = p.room.empty() ? rooms_.end() : rooms_.find(p.room);
        // A user in a hidden room counts as online, but the room is not named.
        if (r != rooms_.end() && r->second->options.isVisible) u.room = p.room;
    }
    // Repeated ids get the answer of their first occurrence.
    for (std::size_t i = 0; i < userIds.size(); ++i) {
        // For [a, b, a] the scan fills positions 0 and 1, and position 2 is copied from 0 here.
        auto it = wanted.find(userIds[i]);
        if (it != wanted.end() && it->second != i) out[i] = out[it->second];
    }
    return out;
}

void RoomServer::HandleFindFriends(PeerState& peer, const Message& m) {
    const StringArray& ids = *m.params[0].TryGet<StringArray>();
    // Refused as a whole and not shortened, since the client would take a shorter answer for a
    // complete one.
    if (ids.size() > settings_.maxFriendsPerLookup) {
        Warn(peer, Str("RoomServer: friend look-up of ", ids.size(), " users from peer ", peer.id,
                       " refused; at most ", settings_.maxFriendsPerLookup, " per request."));
        return Fail(peer, Op::FindFriends, ErrorCode::InvalidParameters);
    }
    const std::vector<std::string> asked(ids.begin(), ids.end());
    const auto presence = FindUsers(asked);
    List friends;
    friends.reserve(asked.size());
    // The answer has one entry per id in the order asked, unknown users included, so the client
    // can match it by position or by id.
    for (std::size_t i = 0; i < asked.size(); ++i) {
        friends.push_back(Value(List{Value(asked[i]), Value(presence[i].online), Value(presence[i].room)}));
    }
    Send(peer, Channel::Reliable, MakeMessage(Op::FriendList, {Value(std::move(friends))}));
}

}  // namespace net
