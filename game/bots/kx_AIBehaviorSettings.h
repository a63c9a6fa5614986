// kx_AIBehaviorSettings: a bot template's temperament, aim and cover habits.
#pragma once

#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"
#include "game/core/GameEnums.h"

namespace Zarn::Runtime::AI {
enum class AIAgentBehave { Agressive = 0, Pasive = 1, Protective = 2 };
enum class AIWeaponAccuracy { Pro = 0, Casual = 1, Novice = 2 };
enum class AITargetOutRangeBehave { SearchNewNearestTarget = 0, KeepFollowingBasedOnState = 1 };
}  // namespace Zarn::Runtime::AI

// Names for the content form; specialisations live beside the primary template.
ZARN_ENUM_NAMES(Zarn::Runtime::AI::AIAgentBehave, {Zarn::Runtime::AI::AIAgentBehave::Agressive, "Agressive"},
                {Zarn::Runtime::AI::AIAgentBehave::Pasive, "Pasive"},
                {Zarn::Runtime::AI::AIAgentBehave::Protective, "Protective"});
ZARN_ENUM_NAMES(Zarn::Runtime::AI::AIWeaponAccuracy, {Zarn::Runtime::AI::AIWeaponAccuracy::Pro, "Pro"},
                {Zarn::Runtime::AI::AIWeaponAccuracy::Casual, "Casual"},
                {Zarn::Runtime::AI::AIWeaponAccuracy::Novice, "Novice"});
ZARN_ENUM_NAMES(Zarn::Runtime::AI::AITargetOutRangeBehave,
                {Zarn::Runtime::AI::AITargetOutRangeBehave::SearchNewNearestTarget, "SearchNewNearestTarget"},
                {Zarn::Runtime::AI::AITargetOutRangeBehave::KeepFollowingBasedOnState,
                 "KeepFollowingBasedOnState"});

namespace Zarn::Runtime::AI {

// A settings asset several bot templates may share.
class kx_AIBehaviorSettings : public engine::Asset {
public:
    AIAgentBehave agentBehave = AIAgentBehave::Agressive;
    AIWeaponAccuracy weaponAccuracy = AIWeaponAccuracy::Casual;
    bool GetRandomTargetOnStart = true;
    bool forceFollowAtHalfHealth = true;  // below 50 health, follow in the medium band
    bool checkEnemysWhenHaveATarget = true;
    AITargetOutRangeBehave targetOutRangeBehave = AITargetOutRangeBehave::KeepFollowingBasedOnState;
    float maxCoverTime = 10.0f;           // seconds in cover before switching cover
    float coverColdDown = 15.0f;          // minimum seconds between two cover takings
    float randomCoverProbability = 0.1f;  // chance in [0, 1] that a wander destination is a cover point

    static std::shared_ptr<kx_AIBehaviorSettings> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Runtime::AI
