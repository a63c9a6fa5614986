// RoomSetup: reading a room's setup back from its properties and writing the properties of a new room.
#include "game/core/RoomSetup.h"

#include <cstdint>

#include "engine/Log.h"
#include "game/core/PropertyKeys.h"
#include "game/core/kx_GameData.h"

using K = RoomPropertyKeys;

// The name and player limit come from the record itself, the rest from its property table.
// roomName is set before ReadProperties because the warning there quotes it.
RoomSetup::RoomSetup(const net::Room& source) {
    roomName = source.name;
    maxPlayers = source.maxPlayers;
    ReadProperties(source.customProperties);
    room = source;
}

RoomSetup::RoomSetup(const net::RoomInfo& listed) {
    roomName = listed.name;
    maxPlayers = listed.maxPlayers;
    ReadProperties(listed.customProperties);
    // ReadProperties has just overwritten hasPassword, with false when the key is absent, so the
    // listing's own flag is merged in afterwards; either one is enough.
    hasPassword = hasPassword || listed.hasPassword;
}

void RoomSetup::ReadProperties(const net::Table& p) {
    timeLimit = p.Get<std::int32_t>(K::RoundTime, 0);
    const std::string mode = p.Get<std::string>(K::GameMode, "");
    // A missing or empty mode name skips the parse, so gameMode keeps its TDM default and nothing
    // is logged.
    if (!mode.empty() && !TryParseEnum(mode, gameMode)) {
        engine::Log::Warning(engine::Str("RoomSetup: room '", roomName, "' names an unknown game mode '",
                                         mode, "'; reading it as TDM."));
        gameMode = GameMode::TDM;
    }
    sceneName = p.Get<std::string>(K::SceneName, "");
    // The stored number is range-checked before the cast, so a value such as -1 becomes Rounds and
    // not an invalid RoundStyle.
    const int style = p.Get<std::int32_t>(K::RoundStyle, static_cast<int>(RoundStyle::Rounds));
    roundStyle = (style >= 0 && style <= static_cast<int>(RoundStyle::RoundsOneMatch))
                     ? static_cast<RoundStyle>(style)
                     : RoundStyle::Rounds;
    autoTeamSelection = p.Get<bool>(K::AutoTeam, false);
    mapDisplayName = p.Get<std::string>(K::MapName, "");
    gameGoal = p.Get<std::int32_t>(K::GameGoal, 0);
    friendlyFire = p.Get<bool>(K::FriendlyFire, false);
    maxPing = p.Get<std::int32_t>(K::MaxPing, 0);
    hasPassword = p.Get<bool>(K::HasPassword, false);
    withBots = p.Get<bool>(K::WithBots, false);
}

const Zarn::Internal::Structures::MapInfo* RoomSetup::GetMapInfo() const {
    kx_GameData* data = kx_GameData::Instance();
    if (!data) return nullptr;
    // Iterates by reference because the result points into AllScenes; a copy would leave it
    // dangling. The first match wins when scene names repeat.
    for (const auto& map : data->AllScenes) {
        if (map.RealSceneName == sceneName) return &map;
    }
    return nullptr;
}

net::Table RoomSetup::ToRoomProperties() const {
    net::Table t;
    // Integers are cast to the 32-bit type that ReadProperties asks for; change a key or its type
    // in both places together.
    t.Set(K::RoundTime, net::Value(static_cast<std::int32_t>(timeLimit)));
    t.Set(K::GameMode, net::Value(EnumToString(gameMode)));
    t.Set(K::SceneName, net::Value(sceneName));
    t.Set(K::RoundStyle, net::Value(static_cast<std::int32_t>(roundStyle)));
    t.Set(K::AutoTeam, net::Value(autoTeamSelection));
    t.Set(K::MapName, net::Value(mapDisplayName));
    t.Set(K::GameGoal, net::Value(static_cast<std::int32_t>(gameGoal)));
    t.Set(K::FriendlyFire, net::Value(friendlyFire));
    t.Set(K::MaxPing, net::Value(static_cast<std::int32_t>(maxPing)));
    // Derived from password, not hasPassword, so a setup read back from a room, whose password is
    // empty, writes false here.
    t.Set(K::HasPassword, net::Value(!password.empty()));
    t.Set(K::WithBots, net::Value(withBots));
    return t;
}
