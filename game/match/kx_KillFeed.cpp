// kx_KillFeed: event 106 out and in, the sender checks, and the join and leave notices.
#include "game/match/kx_KillFeed.h"

#include <cstdint>

#include "engine/Log.h"
#include "game/core/GameContext.h"
#include "game/core/NetEventCodes.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/hud/UiTextKeys.h"
#include "game/hud/kx_KillFeedUIBase.h"
#include "net/NetworkClient.h"

namespace {

using Keys = KillFeedKeys;

// On failure `out` keeps its old value, and `reason`, which may be null, receives the cause. The
// limit counts bytes, not characters: a text of 256 bytes passes and one of 257 is refused.
bool ReadText(const net::Table& data, std::string_view key, std::string& out, std::string* reason) {
    const net::Value* value = data.Find(key);
    const std::string* text = value ? value->TryGet<std::string>() : nullptr;
    if (!text) {
        if (reason) *reason = engine::Str("\"", key, "\" is missing or not a text");
        return false;
    }
    if (text->size() > kKillFeedMaxTextLength) {
        if (reason) *reason = engine::Str("\"", key, "\" is longer than ", kKillFeedMaxTextLength);
        return false;
    }
    out = *text;
    return true;
}

// A value of another type is refused just like an absent key; nothing is converted.
bool ReadInt(const net::Table& data, std::string_view key, int& out, std::string* reason) {
    const net::Value* value = data.Find(key);
    const std::int32_t* number = value ? value->TryGet<std::int32_t>() : nullptr;
    if (!number) {
        if (reason) *reason = engine::Str("\"", key, "\" is missing or not an int");
        return false;
    }
    out = *number;
    return true;
}

bool ReadTeam(const net::Table& data, Team& out, std::string* reason) {
    int team = 0;
    if (!ReadInt(data, Keys::Team, team, reason)) return false;
    // The range is tested on the plain int, before the cast, so that `out` never holds a number
    // outside the enum. This relies on None being the lowest and All the highest team value.
    if (team < static_cast<int>(Team::None) || team > static_cast<int>(Team::All)) {
        if (reason) *reason = engine::Str("\"team\" ", team, " names no team");
        return false;
    }
    out = static_cast<Team>(team);
    return true;
}

bool ReadBool(const net::Table& data, std::string_view key, bool& out, std::string* reason) {
    const net::Value* value = data.Find(key);
    const bool* flag = value ? value->TryGet<bool>() : nullptr;
    if (!flag) {
        if (reason) *reason = engine::Str("\"", key, "\" is missing or not a bool");
        return false;
    }
    out = *flag;
    return true;
}

// Starts every outgoing table with its type, which Decode reads first to learn which other keys it
// must require.
net::Table Header(KillFeedMessageType type) {
    net::Table table;
    table.Set(Keys::MessageType, net::Value(static_cast<std::int32_t>(type)));
    return table;
}

// Names are compared as shown, so a name sent escaped and one sent raw are the same player.
bool SameName(std::string_view a, std::string_view b) {
    return a == b ||
           PlayerPropertyExtensions::EscapeRichText(a) == PlayerPropertyExtensions::EscapeRichText(b);
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void kx_KillFeed::Start() {
    // Outside a ready room there is nobody to announce to. The notice is raised rather than shown
    // here, so this peer also sees its own arrival only when the event comes back.
    if (!isRoomReady()) return;
    SendMessageEvent(
        TextUtility::Format(kKillFeedNoticeFormat, PlayerPropertyExtensions::GetNickName(LocalPlayer()),
                            PlayerPropertyExtensions::Localize(UiTextKeys::JoinedInMatch)),
        false);
}

void kx_KillFeed::OnEnable() {
    // Zero stands for "not subscribed". The test keeps a repeated enable from adding a second
    // handler, which would show each departure twice.
    if (leftHandler_ == 0)
        leftHandler_ = kx_NetCallbacks::PlayerLeftRoom().Add(this, &kx_KillFeed::OnPlayerLeft);
}

void kx_KillFeed::OnDisable() {
    kx_NetCallbacks::PlayerLeftRoom().Remove(leftHandler_);
    // Back to zero, or the next OnEnable would take the old number for a live subscription and
    // hear of no departures.
    leftHandler_ = 0;
}

void kx_KillFeed::OnPlayerLeft(const net::Player& player) {
    // Local only, because each peer handles the departure itself. If it were raised, four
    // remaining peers would put the same notice on every screen four times.
    SendMessageEvent(
        TextUtility::Format(kKillFeedNoticeFormat, PlayerPropertyExtensions::GetNickName(&player),
                            PlayerPropertyExtensions::Localize(UiTextKeys::LeftOfMatch)),
        true);
}

// ---- sending ------------------------------------------------------------------------------------

void kx_KillFeed::SendKillMessageEvent(const FeedData& data) {
    // Decode refuses a kill without these two values, so a faulty one is stopped here with one
    // warning instead of being dropped with a warning on every receiving peer.
    const net::Value* gunId = data.Data.Find(Keys::GunId);
    const net::Value* headshot = data.Data.Find(Keys::HeadShot);
    if (!gunId || !gunId->Is<std::int32_t>() || !headshot || !headshot->Is<bool>()) {
        engine::Log::Warning(
            "Kill feed: a kill without an int \"gunid\" and a bool \"headshot\" was not sent.");
        return;
    }
    net::Table table = Header(KillFeedMessageType::WeaponKillEvent);
    table.Set(Keys::Killer, net::Value(data.LeftText));
    table.Set(Keys::Killed, net::Value(data.RightText));
    table.Set(Keys::GunId, *gunId);
    table.Set(Keys::Team, net::Value(static_cast<std::int32_t>(data.Team)));
    table.Set(Keys::HeadShot, *headshot);
    Raise(table);
}

void kx_KillFeed::SendTeamHighlightMessage(const std::string& name, const std::string& message, Team team) {
    // The "killer" key carries the name the highlight is about; no kill is involved. Decode reads
    // the same three keys back for this type.
    net::Table table = Header(KillFeedMessageType::TeamHighlightMessage);
    table.Set(Keys::Killer, net::Value(name));
    table.Set(Keys::Message, net::Value(message));
    table.Set(Keys::Team, net::Value(static_cast<std::int32_t>(team)));
    Raise(table);
}

void kx_KillFeed::SendMessageEvent(const std::string& message, bool localOnly) {
    net::Table table = Header(KillFeedMessageType::Message);
    table.Set(Keys::Message, net::Value(message));
    if (localOnly) {
        // The local path also goes through Decode and Show, so a local notice obeys the same
        // length limit and escaping as a received one. A message that is too long is dropped
        // without a log, as no reason is asked for.
        if (std::optional<KillFeedEntry> entry = Decode(table)) Show(std::move(*entry));
        return;
    }
    Raise(table);
}

void kx_KillFeed::Raise(const net::Table& data) const {
    GameContext::Network::SendEvent(NetEventCodes::KillFeed, data);
}

// ---- receiving ----------------------------------------------------------------------------------

std::optional<KillFeedEntry> kx_KillFeed::Decode(const net::Table& data, std::string* reason) {
    int type = -1;
    if (!ReadInt(data, Keys::MessageType, type, reason)) return std::nullopt;
    KillFeedEntry entry;
    bool ok = false;
    // The cast comes before any check of the number. That is well defined, since the enum is
    // stored as an int, and unknown numbers end in the default branch.
    switch (static_cast<KillFeedMessageType>(type)) {
        case KillFeedMessageType::WeaponKillEvent:
            // The chain stops at the first key that fails, so the reason names that key and no
            // later one overwrites it.
            ok = ReadText(data, Keys::Killer, entry.Killer, reason) &&
                 ReadText(data, Keys::Killed, entry.Killed, reason) &&
                 ReadInt(data, Keys::GunId, entry.GunId, reason) && ReadTeam(data, entry.Team, reason) &&
                 ReadBool(data, Keys::HeadShot, entry.HeadShot, reason);
            break;
        case KillFeedMessageType::TeamHighlightMessage:
            ok = ReadText(data, Keys::Killer, entry.Killer, reason) &&
                 ReadText(data, Keys::Message, entry.Message, reason) && ReadTeam(data, entry.Team, reason);
            break;
        case KillFeedMessageType::Message:
            ok = ReadText(data, Keys::Message, entry.Message, reason);
            break;
        default:
            if (reason) *reason = engine::Str("\"mt\" ", type, " is no message type");
            return std::nullopt;
    }
    // A failed chain may have filled some fields already; the half-read entry is discarded whole.
    if (!ok) return std::nullopt;
    entry.Type = static_cast<KillFeedMessageType>(type);
    return entry;
}

void kx_KillFeed::OnMessageReceive(const net::Table& data, int senderActor) {
    std::string reason;
    std::optional<KillFeedEntry> entry = Decode(data, &reason);
    if (!entry) {
        engine::Log::Warning(
            engine::Str(kKillFeedDroppedLog, senderActor, kKillFeedMalformedLog, reason, "."));
        return;
    }
    // Runs on the undecorated names, before Show escapes them. A refusal is logged inside
    // SenderMayReport, so nothing is added here.
    if (entry->Type == KillFeedMessageType::WeaponKillEvent && !SenderMayReport(*entry, senderActor)) return;
    Show(std::move(*entry));
}

bool kx_KillFeed::SenderMayReport(const KillFeedEntry& entry, int senderActor) const {
    const net::NetworkClient& client = Network();
    bool killerIsPlayer = false;
    for (const net::Player* player : client.PlayerList()) {
        // Nicknames may repeat, so a match with another actor number does not end the search. If
        // actors 3 and 7 are both called "Ann", a kill by "Ann" sent by 7 passes over 3 and is
        // accepted at 7.
        if (!SameName(player->nickName, entry.Killer)) continue;
        if (player->actorNumber == senderActor) return true;
        killerIsPlayer = true;
    }
    // Once a player bears the killer's name, the bot rules below no longer apply: even the master
    // client is refused here.
    if (killerIsPlayer) {
        engine::Log::Warning(engine::Str(kKillFeedDroppedLog, senderActor, kKillFeedNotTheKillerLog));
        return false;
    }
    const net::Player* master = client.MasterClient();
    if (master && master->actorNumber == senderActor) return true;
    // The sender may have no record in the room, in which case it cannot be matched with the
    // victim and the entry is refused.
    const net::Player* sender = client.GetPlayer(senderActor);
    if (sender && SameName(sender->nickName, entry.Killed)) return true;
    engine::Log::Warning(engine::Str(kKillFeedDroppedLog, senderActor, kKillFeedNotTheMasterLog));
    return false;
}

// Works on its own copy of the entry. Texts the type does not use are simply empty. Without a kill
// feed UI the entry is lost, as nothing is queued for later.
void kx_KillFeed::Show(KillFeedEntry entry) const {
    entry.Killer = PlayerPropertyExtensions::EscapeRichText(entry.Killer);
    entry.Killed = PlayerPropertyExtensions::EscapeRichText(entry.Killed);
    entry.Message = PlayerPropertyExtensions::EscapeRichText(entry.Message);
    if (kx_KillFeedUIBase* ui = kx_KillFeedUIBase::Instance()) ui->SetKillFeed(entry);
}
