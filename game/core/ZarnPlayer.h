// ZarnPlayer: the game's record of one participant of the match, human or bot.
#pragma once

#include <string>
#include <string_view>

#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "net/NetworkView.h"
#include "net/RoomRecords.h"
#include "net/Value.h"

namespace engine {
class Transform;
}

// Shared between the match manager's registry, damage records, kill cams and scoreboards (held by
// std::shared_ptr). Counters are not kept here: they are read on demand from the player's properties
// (humans) or the bot manager's statistics (bots).
class ZarnPlayer {
public:
    std::string Name;                      // nickname, or bot name; empty stands for "no name"
    engine::Ref<engine::Transform> Actor;  // the character's root, null while there is no character
    bool isRealPlayer = true;
    bool isAlive = true;
    ::Team Team = ::Team::None;
    engine::Ref<engine::Transform> AimPosition;  // what others aim at

    ZarnPlayer() = default;
    ZarnPlayer(net::NetworkView* view, bool isRealPlayer, bool isAlive);

    // Fills the record from the character's view. With creation data, a human takes the view owner's
    // nickname and the team of item 0; a bot takes its name from item 0 (when a string) and its team
    // from item 1. A team travels as its number or its name; anything else leaves None, with a warning.
    ZarnPlayer& Init(net::NetworkView* view, bool isRealPlayer, bool isAlive);

    net::NetworkView* ActorView() const { return m_actorView.Get(); }
    // A null view keeps the last view identity.
    void SetActorView(net::NetworkView* view);
    int ActorViewID() const { return m_viewID; }
    void SetActorViewID(int viewId) { m_viewID = viewId; }

    // The owner of the character's view; for a bot (a room object, owned by no player) or without a
    // view, the room player whose nickname equals Name; null when none.
    const net::Player* GetNetworkPlayer() const;

    // "Kills", "Deaths" and "Score" as Int values; any other key logs a warning and gives the default.
    net::Value GetProperty(std::string_view key, net::Value defaultValue) const;

private:
    int BotCounter(std::string_view key) const;

    engine::Ref<net::NetworkView> m_actorView;
    int m_viewID = 0;
};
