// DamageInfo: the damage record that weapons, explosions and falls hand to hit boxes and health owners.
#pragma once

#include <memory>
#include <string>

#include "engine/Math.h"
#include "game/core/GameEnums.h"

class ZarnPlayer;

// Plain data. The attacker's network player is kept as its actor number rather than as a room
// record: a damage record may outlive the frame, and the client frees a player's record when that
// player leaves. Look the player up with NetworkClient::GetPlayer when it is needed.
struct DamageInfo {
    // The actor number that means "no network player".
    static constexpr int kNoActor = 0;

    int Damage = 10;
    std::string SenderName;
    DamageCause Cause = DamageCause::Player;
    engine::Vec3 SourcePosition = engine::Vec3::Zero();
    bool IsHeadshot = false;
    int GunID = 0;
    int SenderNetPlayer = kNoActor;      // actor number of the attacker's network player
    std::shared_ptr<ZarnPlayer> Sender;  // the attacker's player record; may be null
    int ActorViewID = 0;                 // view identity of the attacker's network object
};
