// JsonAsset: a content file kept as its parsed JSON document, for code that reads the document itself.
#pragma once

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"

namespace engine {

// Loaded with Resources::Load<JsonAsset>(name); most content is instead decoded by the asset type's
// own FromJson, which keeps the JSON library out of the headers that use it.
class JsonAsset final : public Asset {
public:
    explicit JsonAsset(nlohmann::json d) : data(std::move(d)) {}
    nlohmann::json data;
};

}  // namespace engine
