// kx_SniperScopeBase: the contract of a scoped weapon's sight, with the image the scope overlay shows.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "game/core/kx_Behaviour.h"

class kx_SniperScopeBase : public Zarn::Internal::kx_Behaviour {
public:
    std::shared_ptr<engine::Sprite> scopeTexture;

    const std::shared_ptr<engine::Sprite>& ScopeTexture() const { return scopeTexture; }
    void SetScopeTexture(std::shared_ptr<engine::Sprite> sprite) { scopeTexture = std::move(sprite); }
};
