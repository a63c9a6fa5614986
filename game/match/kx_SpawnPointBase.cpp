// kx_SpawnPointBase: registration of a point with the scene's spawn point manager.
#include "game/match/kx_SpawnPointBase.h"

#include "game/match/kx_SpawnPointManager.h"

void kx_SpawnPointBase::OnEnable() {
    Initialize();
}

void kx_SpawnPointBase::Initialize() {
    kx_SpawnPointManager::AddSpawnPoint(this);
}
