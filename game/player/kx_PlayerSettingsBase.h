// kx_PlayerSettingsBase: the character settings that the references hub and the match manager read.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/kx_NetHelper.h"

// The settings component itself (local/remote split, tag and layer, spawn flash) derives from this
// and fills PlayerTeam from the instantiation data when the character wakes.
class kx_PlayerSettingsBase : public kx_NetHelper {
public:
    Team PlayerTeam = Team::None;
    // Editor data: the first-person objects and the third-person objects of the character.
    engine::Ref<engine::GameObject> LocalObjects;
    engine::Ref<engine::GameObject> RemoteObjects;
    // Editor data: the object whose transform others aim at.
    engine::Ref<engine::GameObject> AimPositionReference;
};
