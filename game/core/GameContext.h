// GameContext: per-world short-cuts to the local team and name, music volume, coins and lobby flow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/GameEnums.h"
#include "net/Value.h"

class kx_PlayerReferencesCommon;
class ZarnPlayer;

namespace Zarn::Internal::Scriptables {
class ZarnCoin;
}

// Static state lives per world, like every game static.
class GameContext {
public:
    // The audio controller's maximum background volume; 1 at start.
    static float MusicVolume();
    static void SetMusicVolume(float volume);

    // The match manager's references of the local character; null when none.
    static kx_PlayerReferencesCommon* LocalPlayerReferences();

    struct LocalPlayer {
        // The match manager's record of the local actor; null outside a match.
        static ZarnPlayer* Actor();
        static bool IsAlive();
        static void SetAlive(bool alive);
        // Kills the local character through its health manager. Counted suicides beyond the
        // configuration's maxSuicideAttempts mark the player not alive and leave the room.
        static bool Suicide(bool count);
        // The team the local player last spawned or joined in (written by the match manager).
        static ::Team Team();
        static void SetTeam(::Team team);
        // The logged-in staff role prefix, a blank and the local nickname.
        static std::string DisplayName();
        // The lifetime score kept in the preferences under UserKey("score", nickname); 0 when absent.
        static int TotalScore();
    };

    struct Coins {
        // The configured coin at that index; null when the index is outside the list.
        static Zarn::Internal::Scriptables::ZarnCoin* GetCoin(int index);
        // The index of the first configured coin with the same CoinName; -1 when none.
        static int GetCoinIndex(const Zarn::Internal::Scriptables::ZarnCoin* coin);
    };

    struct Network {
        // Raises the event to every player, the sender included.
        static void SendEvent(std::uint8_t code, const net::Table& content);
    };

    struct Lobby {
        // The configuration's lobby join method is WaitingRoom.
        static bool UsesWaitingRoom();
    };
};

// Key (below the user) of the lifetime score in the preference store.
inline constexpr std::string_view kTotalScorePrefsKey = "score";
