// PlayerPropertyExtensions: reading and writing the common property keys, and related look-ups.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "game/core/GameEnums.h"
#include "game/core/RoomSetup.h"
#include "net/RoomRecords.h"
#include "net/Types.h"

namespace engine {
class Behaviour;
class Component;
}  // namespace engine
class GameModeSettings;

// How a nickname and its role tag are shown: {0} the nickname, {1} the role tag.
inline constexpr std::string_view kNickNameWithRoleFormat = "<b>{1}</b> {0}";
// Shown as a mode's name when the configuration has no entry for it.
inline constexpr std::string_view kModeNotDefined = "Not define: ";
// The player class preference: {0} the product name.
inline constexpr std::string_view kPlayerClassPrefsKeyFormat = "{0}.playerclass";

// Counter updates are read-modify-write on the caller's copy of the table, so two peers adding to
// the same key at once can lose an update: each player writes only its own counters, and team scores
// are written by the scoring peer. Players and rooms are those of the current world's client.
class PlayerPropertyExtensions {
public:
    // None for a null player, a missing key or anything but "Team1", "Team2" and "All".
    static Team GetPlayerTeam(const net::Player* player);
    static void SetTeam(const net::Player* player, Team team);

    static void AddKills(const net::Player* player, int amount);
    static void AddDeaths(const net::Player* player, int amount);
    // Never stores a score below 0.
    static void AddScore(const net::Player* player, int amount);
    static int GetKills(const net::Player* player);
    static int GetDeaths(const net::Player* player);
    static int GetScore(const net::Player* player);

    // Adds to "rTs1" or "rTs2"; any other team has no score and nothing is written.
    static void AddTeamScore(const net::Room* room, Team team, int amount);
    // 0 unless the team is Team1 or Team2 and its key is set.
    static int GetTeamScore(const net::Room* room, Team team);

    // The configured name of Team1 or Team2; "Solo" for any other team.
    static std::string GetTeamName(Team team);
    // The configured colour of Team1 or Team2, else white; an alpha above 0 replaces the colour's
    // (white takes 1 otherwise).
    static engine::Color GetTeamColor(Team team, float alpha = 0);

    // Names come from other players and are shown as rich text: the nickname is escaped and the
    // "UserRole" tag is shown only when it has exactly the shape of the configuration's RolePrefix.
    static std::string GetNickNameWithRole(const net::Player* player);
    // The nickname, safe to put into rich text; empty for a null player.
    static std::string GetNickName(const net::Player* player);
    // The player's "UserRole" when it is a well-formed role tag, else "".
    static std::string GetUserRole(const net::Player* player);
    // The text with its angle brackets replaced by look-alike quotation marks (‹ ›): the UI's rich text
    // has no literal escape, and without '<' no tag can form.
    static std::string EscapeRichText(std::string_view text);
    // Exactly "<color=#RRGGBBAA>[Role]</color>" with a known role name and eight hex digits.
    static bool IsRoleTag(std::string_view tag);

    // The current room's players on that team, in actor order.
    static std::vector<const net::Player*> GetPlayersInTeam(Team team);

    // The room's setup read back from its properties; the default setup for a null room.
    static RoomSetup GetRoomSetup(const net::Room* room);
    // The room's "rGm" as a mode; FFA when it names none.
    static GameMode GetGameModeOfRoom(const net::Room* room);
    static GameMode GetGameModeOfRoom(const net::RoomInfo& room);
    // The configuration's first entry for the mode, null when none.
    static const GameModeSettings* GetGameModeSettings(GameMode mode);
    static std::string GetGameModeName(GameMode mode);

    static PlayerClass GetPlayerClass();  // Assault when nothing (or nothing valid) is stored
    static void SetPlayerClass(PlayerClass playerClass);

    static bool IsPlayerCollider(const engine::Component* collider);
    // Each value followed by the suffix.
    static std::vector<std::string> AppendToEach(const std::vector<int>& values, std::string_view suffix);
    // True when every bit of `flag` is set in `value`.
    template <class E>
    requires std::is_enum_v<E>
    static bool HasFlag(E value, E flag) {
        using U = std::underlying_type_t<E>;
        return (static_cast<U>(value) & static_cast<U>(flag)) == static_cast<U>(flag);
    }

    // Every text shown to the user passes through here. There is no translation table: the default
    // text comes back unchanged whatever the key.
    static std::string Localize(std::string_view text, std::string_view key = {}, bool parse = false);
    static std::string Localize(std::string_view text, int key, bool parse = false);

    // Calls `action` (when set) `seconds` of game time from now, as a sequence of `behaviour`, so it is
    // dropped when the behaviour is disabled or destroyed first.
    static void InvokeAfter(engine::Behaviour* behaviour, float seconds, std::function<void()> action);
};
