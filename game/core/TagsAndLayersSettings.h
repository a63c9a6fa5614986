// TagsAndLayersSettings: the layer masks that hit tests and the player's own objects use.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "engine/Resources.h"

namespace Zarn::Internal::Scriptables {

class TagsAndLayersSettings : public engine::Asset {
public:
    std::uint32_t LocalPlayerHitableLayers = 0;
    std::uint32_t RemotePlayerRootLayer = 0;
    std::uint32_t LocalPlayerRootLayer = 0;
    std::uint32_t EnvironmentOnly = 0;

    // The layer number of LocalPlayerRootLayer: log2 of the mask, truncated (its highest set bit).
    // An empty mask names no layer and gives -1.
    int LocalPlayerRootLayerIndex() const {
        return static_cast<int>(std::bit_width(LocalPlayerRootLayer)) - 1;
    }

    static std::shared_ptr<TagsAndLayersSettings> FromJson(const nlohmann::json& content);
};

}  // namespace Zarn::Internal::Scriptables
