// DamageInfo: the damage record that weapons, explosions and falls hand to hit boxes and health owners.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "game/core/GameEnums.h"
#include "net/RoomRecords.h"

class ZarnPlayer;

// Plain data. The attacker's network player is a copy of its room record as it stood when the hit
// was made, not a pointer into the client: a damage record may outlive the frame, and the client
// frees a player's record when that player leaves.
struct DamageInfo {
    int Damage = 10;
    std::string SenderName;
    DamageCause Cause = DamageCause::Player;
    engine::Vec3 SourcePosition = engine::Vec3::Zero();
    bool IsHeadshot = false;
    int GunID = 0;
    std::optional<net::Player> SenderNetPlayer;  // the attacker's network player; empty for none
    std::shared_ptr<ZarnPlayer> Sender;          // the attacker's player record; may be null
    int ActorViewID = 0;                         // view identity of the attacker's network object
};
