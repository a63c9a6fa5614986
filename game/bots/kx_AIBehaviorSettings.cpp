// kx_AIBehaviorSettings: reads the record from authored content; a bad field keeps its default.
#include "game/bots/kx_AIBehaviorSettings.h"

#include "game/core/LenientJsonFields.h"

namespace Zarn::Runtime::AI {

// Turns authored JSON into a new, separately owned settings record. The record is created with the
// class defaults first, because a field that cannot be read leaves its member untouched.
std::shared_ptr<kx_AIBehaviorSettings> kx_AIBehaviorSettings::FromJson(const nlohmann::json& content) {
    auto s = std::make_shared<kx_AIBehaviorSettings>();
    Zarn::Internal::LenientJsonFields f(content, "kx_AIBehaviorSettings");
    f.Read("agentBehave", s->agentBehave);
    f.Read("weaponAccuracy", s->weaponAccuracy);
    f.Read("GetRandomTargetOnStart", s->GetRandomTargetOnStart);
    f.Read("forceFollowAtHalfHealth", s->forceFollowAtHalfHealth);
    f.Read("checkEnemysWhenHaveATarget", s->checkEnemysWhenHaveATarget);
    f.Read("targetOutRangeBehave", s->targetOutRangeBehave);
    f.Read("maxCoverTime", s->maxCoverTime);
    // The key is part of the content format, so respelling it here would stop existing content
    // from setting this field.
    f.Read("coverColdDown", s->coverColdDown);
    f.Read("randomCoverProbability", s->randomCoverProbability);
    return s;
}

}  // namespace Zarn::Runtime::AI
