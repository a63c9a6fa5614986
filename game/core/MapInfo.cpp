// MapInfo: reads the record from authored content; a bad field keeps its default.
#include "game/core/MapInfo.h"

#include "game/core/LenientJsonFields.h"

namespace Zarn::Internal::Structures {

std::shared_ptr<MapInfo> MapInfo::FromJson(const nlohmann::json& content) {
    auto map = std::make_shared<MapInfo>();
    LenientJsonFields f(content, "MapInfo");
    f.Read("ShowName", map->ShowName);
    f.Read("RealSceneName", map->RealSceneName);
    f.Read("Preview", map->Preview);
    f.Read("NoAllowedGameModes", map->NoAllowedGameModes);
    return map;
}

}  // namespace Zarn::Internal::Structures
