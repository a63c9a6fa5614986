// kx_AIShooter: the bot base's naming, team-mate test and references look-up.
#include "game/bots/kx_AIShooter.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/kx_AIShooterReferences.h"

bool IsDeadName(std::string_view name) {
    return name.find(kDeadNameMark) != std::string_view::npos;
}

void kx_AIShooter::SetAIName(std::string name) {
    aiName_ = std::move(name);
    gameObject()->SetName(aiName_);
}

bool kx_AIShooter::isTeamMate() {
    // The mode check comes first, so in a one-team mode the answer is false even when both team
    // values are equal.
    return !isOneTeamMode() && AITeam == GetTeamEnum(LocalPlayer());
}

kx_AIShooterReferences* kx_AIShooter::References() {
    // A lookup that finds nothing leaves the reference empty, so the next call tries again, and
    // callers have to test the result for null.
    if (!references_) references_.Reset(GetComponent<kx_AIShooterReferences>());
    return references_.Get();
}

engine::Vec3 kx_AIShooter::TargetPosition() {
    // Zero stands for "no target" and looks the same as a target at the world origin, so test
    // Target where the difference matters.
    return Target ? Target->position() : engine::Vec3::Zero();
}

void kx_AIShooter::SetAgent(engine::NavMeshAgent* agent) {
    agent_.Reset(agent);
}

engine::NavMeshAgent* kx_AIShooter::Agent() const {
    return agent_.Get();
}

void kx_AIShooter::SetAimTarget(engine::Transform* target) {
    aimTarget_.Reset(target);
}

engine::Transform* kx_AIShooter::AimTarget() {
    return aimTarget_.Get();
}
