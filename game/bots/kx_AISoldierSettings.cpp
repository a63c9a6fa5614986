// kx_AISoldierSettings: reads the record from authored content; a bad field keeps its default.
#include "game/bots/kx_AISoldierSettings.h"

#include "game/core/LenientJsonFields.h"

namespace Zarn::Runtime::AI {

std::shared_ptr<kx_AISoldierSettings> kx_AISoldierSettings::FromJson(const nlohmann::json& content) {
    auto s = std::make_shared<kx_AISoldierSettings>();
    Zarn::Internal::LenientJsonFields f(content, "kx_AISoldierSettings");
    f.Read("walkSpeed", s->walkSpeed);
    f.Read("runSpeed", s->runSpeed);
    f.Read("crounchSpeed", s->crounchSpeed);
    f.Read("rotationSmoothing", s->rotationSmoothing);
    f.Read("closeRange", s->closeRange);
    f.Read("mediumRange", s->mediumRange);
    f.Read("farRange", s->farRange);
    f.Read("limitRange", s->limitRange);
    return s;
}

}  // namespace Zarn::Runtime::AI
