// kx_KillFeed: the match's kill feed: encodes kills and notices as event 106, and decodes, checks and
// hands what arrives to the kill feed UI.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "game/match/kx_KillFeedBase.h"
#include "net/RoomRecords.h"

// Longest text an entry may carry; longer ones come from no honest sender.
inline constexpr std::size_t kKillFeedMaxTextLength = 256;
inline constexpr std::string_view kKillFeedDroppedLog = "Kill feed: an entry from actor ";
inline constexpr std::string_view kKillFeedMalformedLog = " was dropped: ";
inline constexpr std::string_view kKillFeedNotTheKillerLog =
    " was dropped: only the killer's peer may report a player's kill.";
inline constexpr std::string_view kKillFeedNotTheMasterLog =
    " was dropped: a bot's kill comes from the master client or from its victim's peer.";

// Every entry is raised to all peers, the sender included, and shown when it comes back, so all
// peers show the same entries in the same order. A local-only notice never travels.
//
// Trust: a kill whose killer is a player in the room is shown only when that player's peer sent it;
// any other killer is a bot, whose kill is reported by the master client (bot on bot) or by the peer
// of the victim (a bot killed that player). Notices are not checked beyond their shape.
class kx_KillFeed : public kx_KillFeedBase {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SendKillMessageEvent(const FeedData& data) override;
    void SendMessageEvent(const std::string& message, bool localOnly) override;
    void SendTeamHighlightMessage(const std::string& name, const std::string& message, Team team) override;
    void OnMessageReceive(const net::Table& data, int senderActor) override;

    // The entry a table describes, texts as they arrived; none (with the reason) when a key is
    // missing, of the wrong type or out of range.
    static std::optional<KillFeedEntry> Decode(const net::Table& data, std::string* reason = nullptr);

private:
    void OnPlayerLeft(const net::Player& player);
    bool SenderMayReport(const KillFeedEntry& entry, int senderActor) const;
    void Show(KillFeedEntry entry) const;
    void Raise(const net::Table& data) const;

    std::uint64_t leftHandler_ = 0;
};
