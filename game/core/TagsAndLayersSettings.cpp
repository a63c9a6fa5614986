// TagsAndLayersSettings: reads the record from authored content; a bad field keeps its default.
#include "game/core/TagsAndLayersSettings.h"

#include "game/core/LenientJsonFields.h"

namespace Zarn::Internal::Scriptables {

std::shared_ptr<TagsAndLayersSettings> TagsAndLayersSettings::FromJson(const nlohmann::json& content) {
    auto s = std::make_shared<TagsAndLayersSettings>();
    LenientJsonFields f(content, "TagsAndLayersSettings");
    f.Read("LocalPlayerHitableLayers", s->LocalPlayerHitableLayers);
    f.Read("RemotePlayerRootLayer", s->RemotePlayerRootLayer);
    f.Read("LocalPlayerRootLayer", s->LocalPlayerRootLayer);
    f.Read("EnvironmentOnly", s->EnvironmentOnly);
    return s;
}

}  // namespace Zarn::Internal::Scriptables
