// ZarnPlayer: building the record from a view, finding its network player and reading its counters.
#include "game/core/ZarnPlayer.h"

#include <cstdint>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/bots/kx_AIManangerBase.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/PropertyKeys.h"
#include "net/NetworkClient.h"

namespace {
// Builds a participant's record from its network view and answers later questions about it. Init
// reads the name and team out of the view's creation data, whose layout differs between humans and
// bots. GetProperty then splits the same way: a human's counters come from the network player
// found by GetNetworkPlayer, a bot's from the bot manager's statistics under its Name.
constexpr std::string_view kBotNotFoundHead = "Bot ";
constexpr std::string_view kBotNotFoundTail = " not found in AI Manager, this could be a de-sync issue.";
constexpr std::string_view kPropertyNotSetHead = "Property ";
constexpr std::string_view kPropertyNotSetTail = " has not been setup yet.";

// A team in creation data: its number or its name.
bool DecodeTeam(const net::Value& value, Team& out) {
    if (const std::int32_t* number = value.TryGet<std::int32_t>()) {
        // The number is compared with the declared teams instead of being cast, so an unknown
        // number is refused and never ends up in a Team variable.
        for (const auto& [team, name] : EnumNames<Team>::kNames) {
            if (static_cast<std::int32_t>(team) == *number) {
                out = team;
                return true;
            }
        }
        return false;
    }
    if (const std::string* name = value.TryGet<std::string>()) return TryParseEnum(*name, out);
    return false;
}

void ReadTeam(const net::NetworkView& view, std::size_t index, Team& out) {
    const net::List& data = view.InstantiationData();
    // A list too short to hold the item leaves the team as it was, without a warning; only an item
    // that is present but unreadable is reported.
    if (index >= data.size()) return;
    if (!DecodeTeam(data[index], out)) {
        engine::Log::Warning(engine::Str("View ", view.ViewID(), ": creation data item ", index,
                                         " is not a team but ", data[index].ToString(), "."));
    }
}
}  // namespace

ZarnPlayer::ZarnPlayer(net::NetworkView* view, bool realPlayer, bool alive) {
    Init(view, realPlayer, alive);
}

ZarnPlayer& ZarnPlayer::Init(net::NetworkView* view, bool realPlayer, bool alive) {
    isRealPlayer = realPlayer;
    isAlive = alive;
    // Without a view only the two flags change; Name, Team, Actor and the view identity keep their
    // earlier values.
    if (!view) return *this;
    Actor = view->transform();
    SetActorView(view);
    // Aiming starts at the character's root.
    AimPosition = Actor;
    const net::List& data = view->InstantiationData();
    // Actor and view are already set here, so a view without creation data still gives a usable
    // record, with Name and Team untouched. The check also guards the data[0] access below.
    if (data.empty()) return *this;
    if (isRealPlayer) {
        const net::Player* owner = view->Owner();
        Name = owner ? owner->nickName : std::string();
        ReadTeam(*view, 0, Team);
    } else {
        const std::string* name = data[0].TryGet<std::string>();
        Name = name ? *name : std::string();
        ReadTeam(*view, 1, Team);
    }
    return *this;
}

void ZarnPlayer::SetActorView(net::NetworkView* view) {
    m_actorView = view;
    // The ID is stored as a number of its own, so ActorViewID still answers when ActorView gives
    // null.
    if (view) m_viewID = view->ViewID();
}

const net::Player* ZarnPlayer::GetNetworkPlayer() const {
    // Room objects (bots among them) follow the master client as owner, which would make every bot
    // the master's player.
    if (net::NetworkView* view = ActorView(); view && !view->IsRoomObject() && !view->IsSceneView()) {
        if (const net::Player* owner = view->Owner()) return owner;
    }
    // Fallback by nickname: with two players of the same nickname, the first in the list is taken.
    for (const net::Player* player : engine::World::Require().Service<net::NetworkClient>().PlayerList()) {
        if (player->nickName == Name) return player;
    }
    return nullptr;
}

net::Value ZarnPlayer::GetProperty(std::string_view key, net::Value defaultValue) const {
    const bool counter = key == PlayerPropertyKeys::Kills || key == PlayerPropertyKeys::Deaths ||
                         key == PlayerPropertyKeys::Score;
    if (!counter) {
        engine::Log::Warning(engine::Str(kPropertyNotSetHead, key, kPropertyNotSetTail));
        return defaultValue;
    }
    // Bots branch off before the player look-up, which could otherwise match a human whose
    // nickname equals the bot's name.
    if (!isRealPlayer) return net::Value(static_cast<std::int32_t>(BotCounter(key)));
    const net::Player* player = GetNetworkPlayer();
    int value = 0;
    if (key == PlayerPropertyKeys::Kills) value = PlayerPropertyExtensions::GetKills(player);
    if (key == PlayerPropertyKeys::Deaths) value = PlayerPropertyExtensions::GetDeaths(player);
    if (key == PlayerPropertyKeys::Score) value = PlayerPropertyExtensions::GetScore(player);
    return net::Value(static_cast<std::int32_t>(value));
}

// Bot counters live in the bot manager's statistics. When this peer has no record of the bot to
// read them from, which is the de-sync case, warn and count from a fresh record, that is 0.
int ZarnPlayer::BotCounter(std::string_view key) const {
    if (const kx_AIManangerBase* bots = kx_AIManangerBase::Instance()) {
        // The warning below is reached in two ways: there is no bot manager, or it has no record
        // under this Name.
        if (const auto record = bots->FindBotStatistics(Name)) {
            if (key == PlayerPropertyKeys::Kills) return record->Kills;
            if (key == PlayerPropertyKeys::Deaths) return record->Deaths;
            // No test is needed for Score, as GetProperty lets only the three counter keys
            // through.
            return record->Score;
        }
    }
    engine::Log::Warning(engine::Str(kBotNotFoundHead, Name, kBotNotFoundTail));
    return 0;
}
