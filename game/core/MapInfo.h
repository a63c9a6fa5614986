// MapInfo: one playable map of the game configuration's map list.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/core/GameEnums.h"
#include "game/core/GameModeSettings.h"

namespace Zarn::Internal::Structures {

class MapInfo {
public:
    std::string ShowName;       // display name
    std::string RealSceneName;  // scene name used to load the map
    std::string Preview;        // name of the preview sprite
    std::vector<GameMode> NoAllowedGameModes;

    // The modes of `modes` that this map allows, in their order.
    std::vector<const GameModeSettings*> GetAllowedGameModes(
        const std::vector<GameModeSettings>& modes) const {
        std::vector<const GameModeSettings*> allowed;
        for (const GameModeSettings& m : modes) {
            const bool barred = std::find(NoAllowedGameModes.begin(), NoAllowedGameModes.end(), m.gameMode) !=
                                NoAllowedGameModes.end();
            if (!barred) allowed.push_back(&m);
        }
        return allowed;
    }

    static std::shared_ptr<MapInfo> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Internal::Structures
