// GameUtility: the game's small shared helpers: platform switches, distance, animation and scene calls.
#pragma once

#include <memory>
#include <string_view>

#include "engine/Math.h"
#include "net/Value.h"

namespace engine {
class Animator;
}
class ZarnPlayer;

class GameUtility {
public:
    // The game always takes its phone paths: there is no cursor to free and every platform counts as
    // a touch device.
    static bool IsCursorLocked() { return true; }
    static bool IsMobile() { return true; }
    static void LockCursor(bool /*locked*/) {}

    static float Distance(const engine::Vec3& a, const engine::Vec3& b);
    // For sorting by kills, highest first: b's "Kills" minus a's; 0 when either record is missing.
    static int CompareByKills(const std::shared_ptr<ZarnPlayer>& a, const std::shared_ptr<ZarnPlayer>& b);
    // False only when layer 0's current state has run past its end (normalised time above 1) and no
    // transition is running; true otherwise. A missing animator plays nothing.
    static bool IsPlayingAnimation(const engine::Animator* animator);
    // Loads the named scene in single mode.
    static void LoadScene(std::string_view name);
    // A new, empty property table of the networking service.
    static net::Table CreatePropertyTable() { return net::Table(); }

    // Two per-world values kept for the match manager's reset; nothing reads them.
    static bool Flag();
    static void SetFlag(bool value);
    static engine::Vec3 Direction();
    static void SetDirection(const engine::Vec3& value);
};
