// GameUtility: the animation test, scene loading and the per-world helper values.
#include "game/core/GameUtility.h"

#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "game/core/PropertyKeys.h"
#include "game/core/ZarnPlayer.h"

namespace {
// Small static helpers for the rest of the game, nearly all of them one step over an engine call.
// Only the flag and the direction have state: it sits in one record that PerWorld hands out
// through Statics(), so setters and getters meet there.
struct UtilityStatics {
    bool flag = false;
    engine::Vec3 direction = engine::Vec3::Forward();
};
UtilityStatics& Statics() {
    return engine::PerWorld<UtilityStatics>::Get();
}
}  // namespace

float GameUtility::Distance(const engine::Vec3& a, const engine::Vec3& b) {
    return (a - b).Magnitude();
}

// A negative result puts a first: 5 kills against 2 gives 2 - 5 = -3. A player without the
// property counts as 0 kills.
int GameUtility::CompareByKills(const std::shared_ptr<ZarnPlayer>& a, const std::shared_ptr<ZarnPlayer>& b) {
    if (!a || !b) return 0;
    const auto kills = [](const ZarnPlayer& p) {
        return p.GetProperty(PlayerPropertyKeys::Kills, net::Value(0)).Get<std::int32_t>(0);
    };
    return kills(*b) - kills(*a);
}

bool GameUtility::IsPlayingAnimation(const engine::Animator* animator) {
    if (!animator) return false;
    // At time 1.2 the answer is false, but true again while a transition runs; exactly 1.0 still
    // counts as playing.
    return !(animator->GetCurrentAnimatorStateInfo(0).normalizedTime > 1.0f && !animator->IsInTransition(0));
}

void GameUtility::LoadScene(std::string_view name) {
    engine::World::Require().scenes().LoadScene(name);
}

bool GameUtility::Flag() {
    return Statics().flag;
}

void GameUtility::SetFlag(bool value) {
    Statics().flag = value;
}

engine::Vec3 GameUtility::Direction() {
    return Statics().direction;
}

void GameUtility::SetDirection(const engine::Vec3& value) {
    Statics().direction = value;
}
