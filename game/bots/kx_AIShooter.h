// kx_AIShooter: the abstract bot through which every other subsystem reaches a bot, and the bot enums.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_Behaviour.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

class kx_AIShooterReferences;

namespace Zarn::Runtime::AI {
enum class AIAgentState {
    Idle = 0,
    Patroling = 1,
    Following = 2,
    Covering = 3,
    Looking = 4,
    Searching = 5,
    HoldingPosition = 6
};
enum class AILookAt { Target = 0, Path = 1, HitDirection = 2, PathToTarget = 3 };
enum class AIAgentCoverArea { ToPoint = 0, ToTarget = 1, ToRandomPoint = 2 };
// The kind of one "RPCShooterBot" message; travels as one byte under "type".
enum class AIRemoteCallType : std::uint8_t { DestroyBot = 0, SyncTarget = 1, CrouchState = 2, Respawn = 3 };
}  // namespace Zarn::Runtime::AI

ZARN_ENUM_NAMES(Zarn::Runtime::AI::AIAgentState, {Zarn::Runtime::AI::AIAgentState::Idle, "Idle"},
                {Zarn::Runtime::AI::AIAgentState::Patroling, "Patroling"},
                {Zarn::Runtime::AI::AIAgentState::Following, "Following"},
                {Zarn::Runtime::AI::AIAgentState::Covering, "Covering"},
                {Zarn::Runtime::AI::AIAgentState::Looking, "Looking"},
                {Zarn::Runtime::AI::AIAgentState::Searching, "Searching"},
                {Zarn::Runtime::AI::AIAgentState::HoldingPosition, "HoldingPosition"});

// A bot's object and aim-target names get this ending when it dies; target searches skip names that
// contain the bracketed part.
inline constexpr std::string_view kDeadNameSuffix = " (die)";
inline constexpr std::string_view kDeadNameMark = "(die)";
inline constexpr std::string_view kBotTag = "AI";

// True when the object name marks a dead character.
bool IsDeadName(std::string_view name);

class kx_AIShooter : public Zarn::Internal::kx_Behaviour {
public:
    bool isActive = true;
    Zarn::Runtime::AI::AIAgentState AgentState = Zarn::Runtime::AI::AIAgentState::Idle;
    engine::Ref<engine::Transform> Target;  // the enemy's aim target; null without one
    Zarn::Runtime::AI::AILookAt LookingAt = Zarn::Runtime::AI::AILookAt::Path;
    bool isDeath = false;
    Team AITeam = Team::None;
    bool FocusOnSingleTarget = false;

    const std::string& AIName() const { return aiName_; }
    // Also renames the bot's scene object.
    void SetAIName(std::string name);
    // The bot plays on the local player's team, in a mode with teams.
    bool isTeamMate();
    // Looked up on the same object on first use and kept.
    kx_AIShooterReferences* References();

    virtual void SetAimTarget(engine::Transform* target);
    virtual engine::Transform* AimTarget();
    virtual void Respawn() = 0;
    // Drops a target that has died since it was chosen.
    virtual void CheckTargets() {}
    // Starts the bot on this peer; called again when this peer becomes the master.
    virtual void Init() = 0;
    virtual void SetCachedTargetDistance(float distance) = 0;
    virtual float CachedTargetDistance() const = 0;
    virtual void SetLookAtPosition(const engine::Vec3& position) { lookAtPosition_ = position; }
    virtual engine::Vec3 LookAtPosition() const { return lookAtPosition_; }
    virtual void SetLookAtDirection(const engine::Vec3& direction) { lookAtDirection_ = direction; }
    virtual engine::Vec3 LookAtDirection() const { return lookAtDirection_; }
    // The bot was hit from `point` (the attacker's position).
    virtual void OnGetHit(const engine::Vec3& point) = 0;
    virtual void SetAgent(engine::NavMeshAgent* agent);
    virtual engine::NavMeshAgent* Agent() const;
    virtual void OnDeath() {}
    virtual engine::Vec3 TargetPosition();
    // Asks the bot manager for the enemies this bot may aim at.
    virtual void UpdateTargetList() = 0;

protected:
    engine::Ref<engine::NavMeshAgent> agent_;
    engine::Ref<engine::Transform> aimTarget_;
    engine::Vec3 lookAtPosition_{0.0f, 0.0f, 1.0f};
    engine::Vec3 lookAtDirection_{0.0f, 0.0f, 1.0f};

private:
    std::string aiName_;
    engine::Ref<kx_AIShooterReferences> references_;
};
