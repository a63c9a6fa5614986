// The game's shared enumerations with their fixed values, and conversion to and from their names.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// Each enumeration with names specialises EnumNames<E> with a `kNames` table of (value, name) pairs.
// Team and GameMode travel over the network by name, so their names are wire format.
template <class E>
struct EnumNames;

// Satisfied only by enumerations that have a name table, so converting one without a table, such
// as RoomUILayers, is rejected at the call instead of failing inside the function body.
template <class E>
concept NamedEnum = requires {
    EnumNames<E>::kNames;
};

// The name of a value, or an empty view for a value outside the table.
template <NamedEnum E>
constexpr std::string_view EnumToString(E value) {
    // A linear scan from the front: if a value were listed twice, the first name would win. The
    // returned view points at the table's string literal, so it stays valid for the whole run.
    for (const auto& [v, n] : EnumNames<E>::kNames) {
        if (v == value) return n;
    }
    // Reached by numbers cast into the enumeration without a matching entry, for example
    // DamageCause 2.
    return {};
}

// Exact, case-sensitive match; leaves `out` unchanged and returns false for an unknown name.
template <NamedEnum E>
constexpr bool TryParseEnum(std::string_view name, E& out) {
    // The same table serves both directions, so a name produced by EnumToString parses back to its
    // value as long as names in the table are unique.
    for (const auto& [v, n] : EnumNames<E>::kNames) {
        if (n == name) {
            out = v;
            return true;
        }
    }
    return false;
}

// Use it at global scope, right after the enumeration, because it specialises the global
// EnumNames. The variadic parameter takes the whole list of braced pairs, whose commas would
// otherwise split it into separate arguments. The array size follows from the list, so an
// enumerator left out of it still compiles but converts to an empty name.
#define ZARN_ENUM_NAMES(E, ...)                                                                      \
    template <>                                                                                      \
    struct EnumNames<E> {                                                                            \
        static constexpr auto kNames = std::to_array<std::pair<E, std::string_view>>({__VA_ARGS__}); \
    }

// None is zero, so a value-initialised Team belongs to no side.
enum class Team { None = 0, Team1 = 1, Team2 = 2, All = 3 };
ZARN_ENUM_NAMES(Team, {Team::None, "None"}, {Team::Team1, "Team1"}, {Team::Team2, "Team2"},
                {Team::All, "All"});

// Only TDM, FFA, CTF and RH have mode logic; the others are known names that a room may carry.
enum class GameMode {
    TDM = 0,
    FFA = 1,
    CTF = 2,
    SND = 3,
    CP = 4,
    GR = 5,
    BR = 6,
    ELIM = 7,
    DM = 8,
    KC = 9,
    RH = 10
};
ZARN_ENUM_NAMES(GameMode, {GameMode::TDM, "TDM"}, {GameMode::FFA, "FFA"}, {GameMode::CTF, "CTF"},
                {GameMode::SND, "SND"}, {GameMode::CP, "CP"}, {GameMode::GR, "GR"}, {GameMode::BR, "BR"},
                {GameMode::ELIM, "ELIM"}, {GameMode::DM, "DM"}, {GameMode::KC, "KC"}, {GameMode::RH, "RH"});

enum class MatchState { Starting = 0, Playing = 1, Waiting = 2, Finishing = 3 };
ZARN_ENUM_NAMES(MatchState, {MatchState::Starting, "Starting"}, {MatchState::Playing, "Playing"},
                {MatchState::Waiting, "Waiting"}, {MatchState::Finishing, "Finishing"});

enum class RoomTimeState { None = 0, Started = 1, Countdown = 2, Waiting = 3, StartedAfterCountdown = 4 };
ZARN_ENUM_NAMES(RoomTimeState, {RoomTimeState::None, "None"}, {RoomTimeState::Started, "Started"},
                {RoomTimeState::Countdown, "Countdown"}, {RoomTimeState::Waiting, "Waiting"},
                {RoomTimeState::StartedAfterCountdown, "StartedAfterCountdown"});

// The spelling OneMacht is also the text in the name table, so parsing accepts that spelling and
// not "OneMatch".
enum class RoundStyle { Rounds = 0, OneMacht = 1, RoundsOneMatch = 2 };
ZARN_ENUM_NAMES(RoundStyle, {RoundStyle::Rounds, "Rounds"}, {RoundStyle::OneMacht, "OneMacht"},
                {RoundStyle::RoundsOneMatch, "RoundsOneMatch"});

enum class PlayerState : std::uint8_t {
    Idle = 0,
    Walking = 1,
    Running = 2,
    Crouching = 3,
    Jumping = 4,
    Climbing = 5,
    Sliding = 6,
    Dropping = 7,
    Gliding = 8,
    InVehicle = 9,
    Stealth = 10,
};
ZARN_ENUM_NAMES(PlayerState, {PlayerState::Idle, "Idle"}, {PlayerState::Walking, "Walking"},
                {PlayerState::Running, "Running"}, {PlayerState::Crouching, "Crouching"},
                {PlayerState::Jumping, "Jumping"}, {PlayerState::Climbing, "Climbing"},
                {PlayerState::Sliding, "Sliding"}, {PlayerState::Dropping, "Dropping"},
                {PlayerState::Gliding, "Gliding"}, {PlayerState::InVehicle, "InVehicle"},
                {PlayerState::Stealth, "Stealth"});

// The values jump from 4 to 9, so a number from 5 to 8 cast to this type has no name.
enum class PlayerFPState : std::uint8_t {
    Idle = 0,
    Firing = 1,
    Reloading = 2,
    Aiming = 3,
    Running = 4,
    FireAiming = 9
};
ZARN_ENUM_NAMES(PlayerFPState, {PlayerFPState::Idle, "Idle"}, {PlayerFPState::Firing, "Firing"},
                {PlayerFPState::Reloading, "Reloading"}, {PlayerFPState::Aiming, "Aiming"},
                {PlayerFPState::Running, "Running"}, {PlayerFPState::FireAiming, "FireAiming"});

// None is 99 and zero is Shotgun, so a zero-initialised GunType means a shotgun, not the absence
// of a gun. Set None explicitly where no gun is meant.
enum class GunType : std::int32_t {
    Shotgun = 0,
    Machinegun = 1,
    Sniper = 2,
    Pistol = 3,
    Burst = 4,
    Grenade = 5,
    Knife = 6,
    Launcher = 7,
    None = 99,
};
ZARN_ENUM_NAMES(GunType, {GunType::Shotgun, "Shotgun"}, {GunType::Machinegun, "Machinegun"},
                {GunType::Sniper, "Sniper"}, {GunType::Pistol, "Pistol"}, {GunType::Burst, "Burst"},
                {GunType::Grenade, "Grenade"}, {GunType::Knife, "Knife"}, {GunType::Launcher, "Launcher"},
                {GunType::None, "None"});

// The value 2 is unassigned, so the numbers cannot be used as a dense array index without a gap.
enum class DamageCause {
    Player = 0,
    Bot = 1,
    Explosion = 3,
    FallDamage = 4,
    Self = 5,
    Map = 6,
    Fire = 7,
    Vehicle = 8
};
ZARN_ENUM_NAMES(DamageCause, {DamageCause::Player, "Player"}, {DamageCause::Bot, "Bot"},
                {DamageCause::Explosion, "Explosion"}, {DamageCause::FallDamage, "FallDamage"},
                {DamageCause::Self, "Self"}, {DamageCause::Map, "Map"}, {DamageCause::Fire, "Fire"},
                {DamageCause::Vehicle, "Vehicle"});

enum class PlayerClass { Assault = 0, Recon = 1, Support = 2, Engineer = 3 };
ZARN_ENUM_NAMES(PlayerClass, {PlayerClass::Assault, "Assault"}, {PlayerClass::Recon, "Recon"},
                {PlayerClass::Support, "Support"}, {PlayerClass::Engineer, "Engineer"});

enum class InputType { Keyboard = 0, Xbox = 1, Playstation = 2, Other = 3 };
ZARN_ENUM_NAMES(InputType, {InputType::Keyboard, "Keyboard"}, {InputType::Xbox, "Xbox"},
                {InputType::Playstation, "Playstation"}, {InputType::Other, "Other"});

// Which parts of the room HUD are shown; a bit set.
enum class RoomUILayers : std::uint32_t {
    // Each layer is a distinct power of two, so a sum of layers identifies exactly one set; a new
    // layer must take the next free bit, 256.
    TopScoreBoard = 1,
    WeaponData = 2,
    PlayerStats = 4,
    KillFeed = 8,
    Time = 16,
    Loadout = 32,
    Scoreboards = 64,
    Misc = 128,
};
// A scoped enumeration has no built-in bit operators, hence the casts. WeaponData | KillFeed is 2
// | 8 = 10, which matches no enumerator but is a valid value because the underlying type is fixed.
constexpr RoomUILayers operator|(RoomUILayers a, RoomUILayers b) {
    return static_cast<RoomUILayers>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
// Keeps the layers present in both masks: 10 & KillFeed leaves 8, while 10 & Time leaves 0.
constexpr RoomUILayers operator&(RoomUILayers a, RoomUILayers b) {
    return static_cast<RoomUILayers>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// True when at least one bit is shared, not when all are: for a mask of 10, asking for KillFeed |
// Time (24) gives true through bit 8 alone. An empty layer argument gives false.
constexpr bool HasLayer(RoomUILayers mask, RoomUILayers layer) {
    return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(layer)) != 0;
}
