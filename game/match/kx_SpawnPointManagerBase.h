// kx_SpawnPointManagerBase: the companion base through which the game manager and the kill cam reach
// the scene's spawn points.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/SceneInstance.h"

class kx_KillCamBase;

class kx_SpawnPointManagerBase : public engine::Behaviour {
public:
    engine::Ref<kx_KillCamBase> killCameraInstance;  // the scene's kill cam

    // The spawn point manager of the current world's scene, found on first use; null without one.
    static kx_SpawnPointManagerBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_SpawnPointManagerBase>();
    }

    // False while the scene's spawn points are still being placed; a spawn waits for them.
    virtual bool SpawnPointsReady() = 0;
    // A place for a player of the team. False (with the origin and the identity) only when the scene
    // never had a spawn point to give.
    virtual bool GetPlayerSpawnPosition(Team team, engine::Vec3& position, engine::Quat& rotation) = 0;
};
