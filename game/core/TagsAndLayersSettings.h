// TagsAndLayersSettings: the layer masks that hit tests and the player's own objects use.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>

#include "engine/Resources.h"
#include "game/core/LenientJsonFields.h"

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

    static std::shared_ptr<TagsAndLayersSettings> FromJson(const nlohmann::json& content) {
        auto s = std::make_shared<TagsAndLayersSettings>();
        LenientJsonFields f(content, "TagsAndLayersSettings");
        f.Read("LocalPlayerHitableLayers", s->LocalPlayerHitableLayers);
        f.Read("RemotePlayerRootLayer", s->RemotePlayerRootLayer);
        f.Read("LocalPlayerRootLayer", s->LocalPlayerRootLayer);
        f.Read("EnvironmentOnly", s->EnvironmentOnly);
        return s;
    }
};

}  // namespace Zarn::Internal::Scriptables
