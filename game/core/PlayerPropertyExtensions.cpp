// PlayerPropertyExtensions: counters, teams, team scores, display names, modes, class and small helpers.
#include "game/core/PlayerPropertyExtensions.h"

#include <cstdint>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "game/core/GameModeSettings.h"
#include "game/core/GameTeamInfo.h"
#include "game/core/PropertyKeys.h"
#include "game/core/TextUtility.h"
#include "game/core/kx_GameData.h"
#include "net/NetworkClient.h"

namespace {
// Reads and writes the game's values in the property tables of players and rooms, and turns them
// into names, colours and modes for display. Reads take a typed value from the table and fall back
// to 0, None, FFA or empty text when the player, room or key is missing. Writes build a table
// holding just the changed key and send it through the current world's NetworkClient, so other
// properties are not part of the change. Team names, team colours and mode settings come from the
// kx_GameData configuration instead.
constexpr std::string_view kSoloTeamName = "Solo";
constexpr std::string_view kPlayerTag = "Player";
// What EscapeRichText puts in place of '<' and '>' (U+2039 and U+203A).
constexpr std::string_view kEscapedOpen = "\u2039";
constexpr std::string_view kEscapedClose = "\u203A";

// Looked up on each call, not cached, so the client is the current world's.
net::NetworkClient& Client() {
    return engine::World::Require().Service<net::NetworkClient>();
}

// The configuration of the current world, or a fresh one's defaults when none could be loaded.
const kx_GameData& Config() {
    // Static, so that the returned reference stays valid after the call.
    static const kx_GameData kDefaults;
    const kx_GameData* data = kx_GameData::Instance();
    return data ? *data : kDefaults;
}

int ReadInt(const net::Player* player, std::string_view key) {
    return player ? player->customProperties.Get<std::int32_t>(key, 0) : 0;
}

// The cast fixes the stored type to the 32-bit integer that ReadInt asks for. A null player is
// ignored, so the Add methods need no check of their own.
void WriteInt(const net::Player* player, std::string_view key, int value) {
    if (!player) return;
    net::Table change;
    change.Set(key, net::Value(static_cast<std::int32_t>(value)));
    Client().SetPlayerCustomProperties(player->actorNumber, change);
}

// An empty key means the team has no score; callers must test for it before they touch the table.
std::string_view TeamScoreKey(Team team) {
    if (team == Team::Team1) return RoomPropertyKeys::Team1Score;
    if (team == Team::Team2) return RoomPropertyKeys::Team2Score;
    return {};
}

// The room stores the mode by name. A missing key or a value that is not text leaves the mode at
// FFA.
GameMode ModeOf(const net::Table& properties) {
    const net::Value* value = properties.Find(RoomPropertyKeys::GameMode);
    const std::string* name = value ? value->TryGet<std::string>() : nullptr;
    GameMode mode = GameMode::FFA;
    if (name) TryParseEnum(*name, mode);
    return mode;
}

// Plain comparisons do not depend on the locale and take bytes above 127, which std::isxdigit
// cannot be given as negative chars.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The action is taken by value so that the coroutine owns it during the wait; a reference could
// dangle by the time it resumes.
engine::Coroutine WaitThenCall(float seconds, std::function<void()> action) {
    co_await engine::WaitForSeconds(seconds);
    if (action) action();
}
}  // namespace

// ---- teams and counters -------------------------------------------------------------------------

Team PlayerPropertyExtensions::GetPlayerTeam(const net::Player* player) {
    if (!player) return Team::None;
    const net::Value* value = player->customProperties.Find(PlayerPropertyKeys::Team);
    const std::string* name = value ? value->TryGet<std::string>() : nullptr;
    if (!name) return Team::None;
    // The stored text must equal one of these names exactly; other text counts as no team.
    for (Team team : {Team::Team2, Team::Team1, Team::All}) {
        if (*name == EnumToString(team)) return team;
    }
    return Team::None;
}

// Stores the same EnumToString text that GetPlayerTeam compares with, so the two must change
// together.
void PlayerPropertyExtensions::SetTeam(const net::Player* player, Team team) {
    if (!player) return;
    net::Table change;
    change.Set(PlayerPropertyKeys::Team, net::Value(EnumToString(team)));
    Client().SetPlayerCustomProperties(player->actorNumber, change);
}

// Sends the new total, not the difference, and sets no lower limit, so a negative amount can take
// the count below 0.
void PlayerPropertyExtensions::AddKills(const net::Player* player, int amount) {
    WriteInt(player, PlayerPropertyKeys::Kills, GetKills(player) + amount);
}
void PlayerPropertyExtensions::AddDeaths(const net::Player* player, int amount) {
    WriteInt(player, PlayerPropertyKeys::Deaths, GetDeaths(player) + amount);
}
// The score stops at 0: 30 with an amount of -50 is stored as 0, not -20.
void PlayerPropertyExtensions::AddScore(const net::Player* player, int amount) {
    WriteInt(player, PlayerPropertyKeys::Score, std::max(0, GetScore(player) + amount));
}
int PlayerPropertyExtensions::GetKills(const net::Player* player) {
    return ReadInt(player, PlayerPropertyKeys::Kills);
}
int PlayerPropertyExtensions::GetDeaths(const net::Player* player) {
    return ReadInt(player, PlayerPropertyKeys::Deaths);
}
int PlayerPropertyExtensions::GetScore(const net::Player* player) {
    return ReadInt(player, PlayerPropertyKeys::Score);
}

void PlayerPropertyExtensions::AddTeamScore(const net::Room* room, Team team, int amount) {
    // Only the two teams have a score: anything else would land on a team's key.
    const std::string_view key = TeamScoreKey(team);
    if (!room || key.empty()) return;
    net::Table change;
    // The room receives the sum: a team at 7 with an amount of 2 is sent as 9. Unlike a player's
    // score, it may go below 0.
    change.Set(key, net::Value(static_cast<std::int32_t>(GetTeamScore(room, team) + amount)));
    Client().SetRoomCustomProperties(change);
}

int PlayerPropertyExtensions::GetTeamScore(const net::Room* room, Team team) {
    const std::string_view key = TeamScoreKey(team);
    if (!room || key.empty()) return 0;
    return room->customProperties.Get<std::int32_t>(key, 0);
}

// Team::All and Team::None both get the solo name.
std::string PlayerPropertyExtensions::GetTeamName(Team team) {
    if (team == Team::Team1) return Config().Team1Name;
    if (team == Team::Team2) return Config().Team2Name;
    return std::string(kSoloTeamName);
}

engine::Color PlayerPropertyExtensions::GetTeamColor(Team team, float alpha) {
    engine::Color color = engine::Color::White();
    if (team == Team::Team1) color = Config().Team1Color;
    if (team == Team::Team2) color = Config().Team2Color;
    // An alpha of 0 or less means "keep the colour's own", so 0.5 replaces it but full
    // transparency cannot be asked for.
    if (alpha > 0) color.a = alpha;
    return color;
}

// ---- display names ------------------------------------------------------------------------------

std::string PlayerPropertyExtensions::GetNickNameWithRole(const net::Player* player) {
    // Both parts are filtered before they are joined: the role has passed IsRoleTag and the
    // nickname has lost its angle brackets, so a nickname cannot bring tags of its own.
    const std::string role = GetUserRole(player);
    const std::string nick = GetNickName(player);
    return role.empty() ? nick : TextUtility::Format(kNickNameWithRoleFormat, nick, role);
}

std::string PlayerPropertyExtensions::GetNickName(const net::Player* player) {
    return player ? EscapeRichText(player->nickName) : std::string();
}

// The role is text with markup, so it is returned unchanged or not at all; a value that fails
// IsRoleTag reads as no role.
std::string PlayerPropertyExtensions::GetUserRole(const net::Player* player) {
    if (!player) return {};
    const net::Value* value = player->customProperties.Find(PlayerPropertyKeys::UserRole);
    const std::string* role = value ? value->TryGet<std::string>() : nullptr;
    return role && IsRoleTag(*role) ? *role : std::string();
}

std::string PlayerPropertyExtensions::EscapeRichText(std::string_view text) {
    std::string out;
    // Only a lower bound: each replacement takes three bytes in UTF-8, so "<b>" grows from 3 bytes
    // to 7. Going byte by byte is fine there, as '<' and '>' never occur inside a longer
    // character.
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') {
            out += kEscapedOpen;
        } else if (c == '>') {
            out += kEscapedClose;
        } else {
            out += c;
        }
    }
    return out;
}

// Cuts the tag from the front, piece by piece, and gives up at the first mismatch. Extra text
// before, between or after the expected parts makes it fail.
bool PlayerPropertyExtensions::IsRoleTag(std::string_view tag) {
    // The shape is read off the format that RolePrefix fills: colour ({1}) first, then the role ({0}).
    constexpr std::string_view format = kRolePrefixFormat;
    constexpr std::size_t colourAt = format.find("{1}");
    constexpr std::size_t roleAt = format.find("{0}");
    // A format that loses a placeholder or swaps their order stops the build, since the cuts below
    // would then be wrong.
    static_assert(colourAt != std::string_view::npos && roleAt != std::string_view::npos &&
                  colourAt < roleAt);
    // For a format shaped like A{1}B{0}C the head is A, the middle B and the tail C; the 3 is the
    // length of a placeholder.
    constexpr std::string_view head = format.substr(0, colourAt);
    constexpr std::string_view middle = format.substr(colourAt + 3, roleAt - colourAt - 3);
    constexpr std::string_view tail = format.substr(roleAt + 3);
    constexpr std::size_t kHexDigits = 8;  // RRGGBBAA

    if (!tag.starts_with(head)) return false;
    tag.remove_prefix(head.size());
    // Must come before the loop, which reads eight characters without checking the length again.
    if (tag.size() < kHexDigits) return false;
    for (std::size_t i = 0; i < kHexDigits; ++i) {
        if (!IsHexDigit(tag[i])) return false;
    }
    tag.remove_prefix(kHexDigits);
    if (!tag.starts_with(middle) || !tag.ends_with(tail)) return false;
    tag.remove_prefix(middle.size());
    tag.remove_suffix(tail.size());
    // Only whether the remaining text parses as a role matters; the parsed value is dropped.
    GameTeamRole role;
    return TryParseEnum(tag, role);
}

// Asking for Team::None also collects players whose team is missing or unreadable. The pointers
// come from the client's list and are not owned by the caller.
std::vector<const net::Player*> PlayerPropertyExtensions::GetPlayersInTeam(Team team) {
    std::vector<const net::Player*> players;
    for (const net::Player* player : Client().PlayerList()) {
        if (GetPlayerTeam(player) == team) players.push_back(player);
    }
    return players;
}

// ---- modes --------------------------------------------------------------------------------------

RoomSetup PlayerPropertyExtensions::GetRoomSetup(const net::Room* room) {
    return room ? RoomSetup(*room) : RoomSetup();
}

GameMode PlayerPropertyExtensions::GetGameModeOfRoom(const net::Room* room) {
    return room ? ModeOf(room->customProperties) : GameMode::FFA;
}

GameMode PlayerPropertyExtensions::GetGameModeOfRoom(const net::RoomInfo& room) {
    return ModeOf(room.customProperties);
}

// The pointer leads into the configuration's own list, so it must not outlive that. If a mode is
// listed twice the first entry wins; null means no configuration or no such mode.
const GameModeSettings* PlayerPropertyExtensions::GetGameModeSettings(GameMode mode) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return nullptr;
    for (const GameModeSettings& settings : data->gameModes) {
        if (settings.gameMode == mode) return &settings;
    }
    return nullptr;
}

// A mode without settings still gets a visible text holding its enumeration name.
std::string PlayerPropertyExtensions::GetGameModeName(GameMode mode) {
    if (const GameModeSettings* settings = GetGameModeSettings(mode)) return settings->ModeName;
    return engine::Str(kModeNotDefined, EnumToString(mode));
}

// ---- player class -------------------------------------------------------------------------------

PlayerClass PlayerPropertyExtensions::GetPlayerClass() {
    // The product name is part of the key. SetPlayerClass must build the key in the same way, or
    // the saved choice is not found.
    const std::string key =
        TextUtility::Format(kPlayerClassPrefsKeyFormat, engine::Application::productName());
    const int stored = engine::World::Require().prefs().GetInt(key, static_cast<int>(PlayerClass::Assault));
    // The stored number is matched against the known classes, because a plain cast would let a
    // stale or foreign number through as a class without a name. No match gives Assault, as does a
    // missing entry.
    for (const auto& [value, name] : EnumNames<PlayerClass>::kNames) {
        if (static_cast<int>(value) == stored) return value;
    }
    return PlayerClass::Assault;
}

void PlayerPropertyExtensions::SetPlayerClass(PlayerClass playerClass) {
    const std::string key =
        TextUtility::Format(kPlayerClassPrefsKeyFormat, engine::Application::productName());
    // Saved as a number, so renumbering PlayerClass would change what existing saves mean.
    engine::World::Require().prefs().SetInt(key, static_cast<int>(playerClass));
}

// ---- small helpers ------------------------------------------------------------------------------

bool PlayerPropertyExtensions::IsPlayerCollider(const engine::Component* collider) {
    return collider && collider->CompareTag(kPlayerTag);
}

// Keeps the order of the values: {5, 10} with the suffix " min" gives "5 min" and "10 min".
std::vector<std::string> PlayerPropertyExtensions::AppendToEach(const std::vector<int>& values,
                                                                std::string_view suffix) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (int value : values) out.push_back(engine::Str(value, suffix));
    return out;
}

// Both overloads return the text unchanged; the key and the parse switch have no effect.
std::string PlayerPropertyExtensions::Localize(std::string_view text, std::string_view /*key*/,
                                               bool /*parse*/) {
    return std::string(text);
}

std::string PlayerPropertyExtensions::Localize(std::string_view text, int /*key*/, bool /*parse*/) {
    return std::string(text);
}

// The wait runs as a coroutine of the given behaviour. Without a behaviour the action is dropped
// and never called.
void PlayerPropertyExtensions::InvokeAfter(engine::Behaviour* behaviour, float seconds,
                                           std::function<void()> action) {
    if (!behaviour) return;
    behaviour->StartCoroutine(WaitThenCall(seconds, std::move(action)));
}
