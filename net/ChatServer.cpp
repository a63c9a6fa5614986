// ChatServer: chat connections, channels, history, private messages, status to followers, limits.
#include "net/ChatServer.h"

#include <algorithm>

#include "engine/Log.h"

namespace net {

using engine::Log;
using engine::Str;

namespace {
// Output packets stay below one transport packet, and a history batch below one message (the
// decoder's message limit is 64 KiB).
constexpr std::size_t kOutPacketBytes = 60 * 1024;
constexpr std::size_t kHistoryBatchBytes = 32 * 1024;

const std::string& Text(const Value& v) {
    static const std::string kEmpty;  // immutable
    const std::string* s = v.TryGet<std::string>();
    return s ? *s : kEmpty;
}
}  // namespace

ChatServer::ChatServer(ChatSettings settings) : settings_(std::move(settings)) {}

ChatServer::Peer* ChatServer::Find(PeerId id) {
    auto it = peers_.find(id);
    return it == peers_.end() ? nullptr : &it->second;
}

ChatServer::Peer* ChatServer::FindUser(const std::string& userId) {
    auto it = users_.find(userId);
    return it == users_.end() ? nullptr : Find(it->second);
}

std::size_t ChatServer::SubscriberCount(const std::string& channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? 0 : it->second.subscribers.size();
}

bool ChatServer::ValidUserId(const std::string& id) const {
    return !id.empty() && id.size() <= settings_.maxUserIdBytes && id.find(':') == std::string::npos;
}

bool ChatServer::ValidChannelName(const std::string& name) const {
    return !name.empty() && name.size() <= settings_.maxChannelNameBytes &&
           name.find(':') == std::string::npos;
}

void ChatServer::OnPeerConnected(PeerId id) {
    if (peers_.count(id)) {
        Log::Warning(Str("ChatServer: peer ", id, " connected twice; the second connect is ignored."));
        return;
    }
    Peer& p = peers_[id];
    p.id = id;
    p.window.Start(now_);
    p.tokens = settings_.messageBurst;
    p.tokensAt = now_;
}

void ChatServer::OnPeerDisconnected(PeerId id) {
    Peer* p = Find(id);
    if (!p) return;
    const std::vector<std::string> channels(p->channels.begin(), p->channels.end());
    for (const auto& c : channels) LeaveChannel(*p, c);
    for (const auto& f : p->friends) {
        auto it = followers_.find(f);
        if (it == followers_.end()) continue;
        it->second.erase(id);
        if (it->second.empty()) followers_.erase(it);
    }
    if (p->welcomed) {
        users_.erase(p->userId);
        const std::string userId = p->userId;
        peers_.erase(id);
        TellFollowers(userId, OfflineStatus(userId));
        return;
    }
    peers_.erase(id);
}

bool ChatServer::Admit(Peer& peer, std::size_t bytes) {
    peer.window.Roll(now_);
    if (!peer.window.TakeBytes(bytes, settings_.maxBytesPerSecond)) {
        if (peer.window.FirstWarning()) {
            Log::Warning(Str("ChatServer: peer ", peer.id, " is over ", settings_.maxBytesPerSecond,
                             " bytes per second; its traffic is dropped for the rest of this second."));
        }
        return false;
    }
    return true;
}

void ChatServer::OnPacket(PeerId id, std::span<const std::uint8_t> packet) {
    Peer* peer = Find(id);
    if (!peer) {
        Log::Warning(Str("ChatServer: packet from unknown peer ", id, " ignored."));
        return;
    }
    if (peer->closing) return;
    // Bytes are counted before decoding, so a flood of junk costs its sender the same budget, and its
    // rejections are told once per window.
    if (!Admit(*peer, packet.size())) return;
    std::string why;
    auto messages = DecodePacket(packet, settings_.limits, why);
    if (!messages) {
        ++rejected_;
        if (peer->window.FirstWarning()) {
            Log::Warning(Str("ChatServer: packet from peer ", id, " rejected: ", why, "."));
        }
        return;
    }
    for (const Message& m : *messages) {
        peer = Find(id);
        if (!peer || peer->closing) return;
        if (!peer->window.TakeMessage(settings_.maxRequestsPerSecond)) {
            if (peer->window.FirstWarning()) {
                Log::Warning(Str("ChatServer: peer ", id, " is over ", settings_.maxRequestsPerSecond,
                                 " requests per second; the excess is dropped."));
            }
            continue;
        }
        if (!CheckChatMessage(m, true, why)) {
            ++rejected_;
            if (peer->window.FirstWarning()) {
                Log::Warning(Str("ChatServer: message from peer ", id, " rejected: ", why, "."));
            }
            continue;
        }
        Handle(*peer, m);
    }
}

void ChatServer::Handle(Peer& peer, const Message& m) {
    const auto op = static_cast<ChatOp>(m.op);
    if (op == ChatOp::Hello) return HandleHello(peer, m);
    if (!peer.welcomed) {
        Log::Warning(
            Str("ChatServer: ", ToString(op), " from peer ", peer.id, " before its hello; ignored."));
        return;
    }
    const auto& p = m.params;
    switch (op) {
        case ChatOp::Subscribe:
            return HandleSubscribe(peer, *p[0].TryGet<StringArray>(), p[1].Get<std::int32_t>());
        case ChatOp::Unsubscribe:
            return HandleUnsubscribe(peer, *p[0].TryGet<StringArray>());
        case ChatOp::Publish:
            return HandlePublish(peer, Text(p[0]), p[1]);
        case ChatOp::SendPrivate:
            return HandlePrivate(peer, Text(p[0]), p[1]);
        case ChatOp::SetStatus:
            return HandleStatus(peer, m);
        case ChatOp::AddFriends:
            return HandleAddFriends(peer, *p[0].TryGet<StringArray>());
        case ChatOp::RemoveFriends:
            for (const auto& f : *p[0].TryGet<StringArray>()) {
                if (!peer.friends.erase(f)) continue;
                auto it = followers_.find(f);
                if (it == followers_.end()) continue;
                it->second.erase(peer.id);
                if (it->second.empty()) followers_.erase(it);
            }
            return;
        case ChatOp::FindFriendRooms:
            return HandleFindFriendRooms(peer, *p[0].TryGet<StringArray>());
        default:
            Log::Warning(Str("ChatServer: unexpected ", ToString(op), " from peer ", peer.id, "."));
            return;
    }
}

void ChatServer::Refuse(Peer& peer, ChatDisconnectCause cause, const std::string& text) {
    Send(peer, MakeChatMessage(ChatOp::Refused, {Value(static_cast<std::uint8_t>(cause)), Value(text)}));
    peer.closing = true;
}

void ChatServer::Error(Peer& peer, ChatOp op, const std::string& text) {
    Send(peer, MakeChatMessage(ChatOp::Error, {Value(static_cast<std::uint8_t>(op)), Value(text)}));
}

void ChatServer::HandleHello(Peer& peer, const Message& m) {
    if (peer.welcomed) {
        Log::Warning(Str("ChatServer: second hello from peer ", peer.id, " ignored."));
        return;
    }
    const std::string& version = Text(m.params[1]);
    const std::string& userId = Text(m.params[2]);
    if (!settings_.appVersion.empty() && version != settings_.appVersion) {
        return Refuse(peer, ChatDisconnectCause::InvalidVersion,
                      Str("Application version '", version, "' does not match the server's '",
                          settings_.appVersion, "'."));
    }
    if (!ValidUserId(userId)) {
        return Refuse(peer, ChatDisconnectCause::InvalidUserId,
                      Str("A user id must have 1 to ", settings_.maxUserIdBytes, " bytes and no ':'."));
    }
    if (settings_.userIdOfTicket) {
        const std::string ticket = m.params.size() > 3 ? Text(m.params[3]) : std::string();
        if (settings_.userIdOfTicket(ticket) != userId) {
            Log::Warning(Str("ChatServer: peer ", peer.id, " claims user '", userId.substr(0, 64),
                             "' without the room service's ticket for it; refused."));
            return Refuse(peer, ChatDisconnectCause::NotAuthenticated,
                          "The user id is not the one the room service accepted from this client.");
        }
    }
    if (users_.count(userId)) {
        return Refuse(peer, ChatDisconnectCause::UserIdInUse,
                      Str("User '", userId, "' is already connected."));
    }
    peer.welcomed = true;
    peer.userId = userId;
    peer.status = ChatUserStatus::Online;
    users_[userId] = peer.id;
    Send(peer, MakeChatMessage(ChatOp::Welcome, {Value(userId)}));
    TellFollowers(userId, StatusOf(peer));
}

void ChatServer::LeaveChannel(Peer& peer, const std::string& name) {
    peer.channels.erase(name);
    auto it = channels_.find(name);
    if (it == channels_.end()) return;
    it->second.subscribers.erase(peer.id);
    if (it->second.subscribers.empty()) it->second.emptySince = now_;
}

void ChatServer::HandleSubscribe(Peer& peer, const StringArray& names, int history) {
    if (static_cast<int>(names.size()) > settings_.maxChannelsPerUser) {
        return Error(
            peer, ChatOp::Subscribe,
            Str("At most ", settings_.maxChannelsPerUser, " channels per user; the request is refused."));
    }
    StringArray done;
    List results;
    std::vector<std::string> fetch;
    for (const auto& name : names) {
        if (std::find(done.begin(), done.end(), name) != done.end()) continue;
        bool ok = ValidChannelName(name);
        if (ok && !peer.channels.count(name)) {
            const bool known = channels_.count(name) > 0;
            if (static_cast<int>(peer.channels.size()) >= settings_.maxChannelsPerUser) {
                Error(peer, ChatOp::Subscribe,
                      Str("At most ", settings_.maxChannelsPerUser, " channels per user; '", name,
                          "' refused."));
                ok = false;
            } else if (!known && channels_.size() >= settings_.maxChannels) {
                Error(peer, ChatOp::Subscribe, Str("The server has no room for channel '", name, "'."));
                ok = false;
            } else {
                channels_[name].subscribers.insert(peer.id);
                peer.channels.insert(name);
            }
        } else if (!ok) {
            Error(peer, ChatOp::Subscribe, Str("Channel name '", name, "' refused."));
        }
        done.push_back(name);
        results.push_back(Value(ok));
        if (ok && history != 0) fetch.push_back(name);
    }
    if (done.empty()) return;
    Send(peer, MakeChatMessage(ChatOp::Subscribed, {Value(std::move(done)), Value(std::move(results))}));
    for (const auto& name : fetch) {
        const auto& h = channels_[name].history;
        if (h.empty()) continue;
        const std::size_t n = history < 0 ? h.size() : std::min<std::size_t>(h.size(), history);
        StringArray senders;
        List messages;
        std::size_t bytes = 0;
        auto emit = [&] {
            if (messages.empty()) return;
            Send(peer, MakeChatMessage(ChatOp::Messages,
                                       {Value(name), Value(std::move(senders)), Value(std::move(messages))}));
            senders.clear();
            messages.clear();
            bytes = 0;
        };
        for (std::size_t i = h.size() - n; i < h.size(); ++i) {
            const std::size_t size = h[i].first.size() + EncodeValue(h[i].second).size() + 8;
            if (bytes + size > kHistoryBatchBytes) emit();
            senders.push_back(h[i].first);
            messages.push_back(h[i].second);
            bytes += size;
        }
        emit();
    }
}

void ChatServer::HandleUnsubscribe(Peer& peer, const StringArray& names) {
    StringArray left;
    for (const auto& name : names) {
        if (!peer.channels.count(name)) continue;
        LeaveChannel(peer, name);
        left.push_back(name);
    }
    if (!left.empty()) Send(peer, MakeChatMessage(ChatOp::Unsubscribed, {Value(std::move(left))}));
}

bool ChatServer::TakeToken(Peer& peer, ChatOp op) {
    const double elapsed = std::max(0.0, now_ - peer.tokensAt);
    peer.tokens = std::min(settings_.messageBurst, peer.tokens + elapsed * settings_.messagesPerSecond);
    peer.tokensAt = now_;
    if (peer.tokens < 1) {
        Error(peer, op, Str("Too many messages; at most ", settings_.messagesPerSecond, " per second."));
        return false;
    }
    peer.tokens -= 1;
    return true;
}

bool ChatServer::MessageFits(Peer& peer, ChatOp op, const Value& message) {
    const std::size_t size = EncodeValue(message).size();
    if (size <= settings_.maxMessageBytes) return true;
    Error(peer, op,
          Str("A message of ", size, " bytes is over the limit of ", settings_.maxMessageBytes, "."));
    return false;
}

void ChatServer::HandlePublish(Peer& peer, const std::string& name, const Value& message) {
    if (!peer.channels.count(name)) {
        return Error(peer, ChatOp::Publish, Str("Not subscribed to channel '", name, "'."));
    }
    if (!MessageFits(peer, ChatOp::Publish, message) || !TakeToken(peer, ChatOp::Publish)) return;
    ChannelState& c = channels_[name];
    c.history.emplace_back(peer.userId, message);
    while (static_cast<int>(c.history.size()) > std::max(0, settings_.historyLength)) c.history.pop_front();
    const auto encoded = EncodeMessage(MakeChatMessage(
        ChatOp::Messages, {Value(name), Value(StringArray{peer.userId}), Value(List{message})}));
    for (PeerId id : c.subscribers) {
        if (Peer* p = Find(id)) Send(*p, encoded);
    }
}

void ChatServer::HandlePrivate(Peer& peer, const std::string& target, const Value& message) {
    Peer* to = FindUser(target);
    if (!to) return Error(peer, ChatOp::SendPrivate, Str("User '", target, "' is not online."));
    if (!MessageFits(peer, ChatOp::SendPrivate, message) || !TakeToken(peer, ChatOp::SendPrivate)) return;
    const auto encoded =
        EncodeMessage(MakeChatMessage(ChatOp::PrivateMessage, {Value(peer.userId), Value(target), message}));
    Send(*to, encoded);
    if (to != &peer) Send(peer, encoded);
}

void ChatServer::HandleStatus(Peer& peer, const Message& m) {
    const int status = m.params[0].Get<std::int32_t>();
    if (status < ChatUserStatus::Offline || status > ChatUserStatus::Playing) {
        Log::Warning(Str("ChatServer: status ", status, " from peer ", peer.id, " refused."));
        return Error(peer, ChatOp::SetStatus, Str("Unknown status ", status, "."));
    }
    if (m.params[1].Get<bool>()) {
        if (!MessageFits(peer, ChatOp::SetStatus, m.params[2])) return;
        peer.hasStatusMessage = !m.params[2].IsNull();
        peer.statusMessage = m.params[2];
    }
    peer.status = status;
    TellFollowers(peer.userId, StatusOf(peer));
}

Message ChatServer::StatusOf(const Peer& user) const {
    const bool hidden = user.status == ChatUserStatus::Invisible || user.status == ChatUserStatus::Offline;
    if (hidden) return OfflineStatus(user.userId);
    return MakeChatMessage(ChatOp::StatusUpdate,
                           {Value(user.userId), Value(static_cast<std::int32_t>(user.status)),
                            Value(user.hasStatusMessage), user.statusMessage});
}

Message ChatServer::OfflineStatus(const std::string& userId) const {
    return MakeChatMessage(
        ChatOp::StatusUpdate,
        {Value(userId), Value(static_cast<std::int32_t>(ChatUserStatus::Offline)), Value(false), Value()});
}

void ChatServer::TellFollowers(const std::string& userId, const Message& m) {
    auto it = followers_.find(userId);
    if (it == followers_.end()) return;
    const auto encoded = EncodeMessage(m);
    for (PeerId id : it->second) {
        Peer* p = Find(id);
        if (p && p->welcomed && p->userId != userId) Send(*p, encoded);
    }
}

void ChatServer::HandleAddFriends(Peer& peer, const StringArray& ids) {
    for (const auto& f : ids) {
        if (!ValidUserId(f) || f == peer.userId || peer.friends.count(f)) continue;
        if (static_cast<int>(peer.friends.size()) >= settings_.maxFriends) {
            return Error(peer, ChatOp::AddFriends, Str("At most ", settings_.maxFriends, " friends."));
        }
        peer.friends.insert(f);
        followers_[f].insert(peer.id);
        const Peer* user = FindUser(f);
        Send(peer, user ? StatusOf(*user) : OfflineStatus(f));
    }
}

void ChatServer::HandleFindFriendRooms(Peer& peer, const StringArray& asked) {
    std::vector<std::string> ids(asked.begin(), asked.end());
    if (ids.empty()) ids.assign(peer.friends.begin(), peer.friends.end());
    if (static_cast<int>(ids.size()) > settings_.maxFriends) {
        return Error(peer, ChatOp::FindFriendRooms,
                     Str("At most ", settings_.maxFriends, " users per look-up."));
    }
    std::vector<UserPresence> rooms =
        settings_.findUsers ? settings_.findUsers(ids) : std::vector<UserPresence>{};
    rooms.resize(ids.size());
    List out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Peer* user = FindUser(ids[i]);
        int status = ChatUserStatus::Offline;
        if (user && user->status != ChatUserStatus::Invisible) status = user->status;
        const bool online = status != ChatUserStatus::Offline || rooms[i].online;
        out.push_back(Value(List{Value(ids[i]), Value(static_cast<std::int32_t>(status)), Value(online),
                                 Value(rooms[i].room)}));
    }
    Send(peer, MakeChatMessage(ChatOp::FriendRooms, {Value(std::move(out))}));
}

void ChatServer::Send(Peer& peer, const Message& m) {
    Send(peer, EncodeMessage(m));
}

void ChatServer::Send(Peer& peer, const std::vector<std::uint8_t>& encoded) {
    if (peer.out.empty() || peer.out.back().bytes.size() + encoded.size() > kOutPacketBytes) {
        peer.out.emplace_back();
    }
    Pending& p = peer.out.back();
    p.bytes.insert(p.bytes.end(), encoded.begin(), encoded.end());
    ++p.count;
}

void ChatServer::NotifyShutdown(const std::string& text) {
    for (auto& [id, p] : peers_) {
        if (!p.welcomed || p.closing) continue;
        Send(p,
             MakeChatMessage(ChatOp::Closing,
                             {Value(static_cast<std::uint8_t>(ChatDisconnectCause::DisconnectByServerLogic)),
                              Value(text)}));
    }
}

void ChatServer::Update() {
    for (auto it = channels_.begin(); it != channels_.end();) {
        const ChannelState& c = it->second;
        if (c.subscribers.empty() && now_ - c.emptySince >= settings_.emptyChannelTtl) {
            it = channels_.erase(it);
        } else {
            ++it;
        }
    }
}

void ChatServer::Flush(PacketSink& out) {
    std::vector<PeerId> closing;
    for (auto& [id, p] : peers_) {
        for (const Pending& pending : p.out) {
            out.SendPacket(id, Channel::Reliable, FinishPacket(pending.bytes, pending.count));
        }
        p.out.clear();
        if (p.closing) closing.push_back(id);
    }
    for (PeerId id : closing) {
        out.ClosePeer(id);
        OnPeerDisconnected(id);
    }
}

}  // namespace net
