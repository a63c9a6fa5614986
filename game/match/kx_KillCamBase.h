// kx_KillCamBase: the contract of the kill cam that the match manager and the health manager call.
#pragma once

#include "engine/Object.h"
#include "engine/World.h"
#include "game/core/kx_Behaviour.h"
#include "game/match/kx_SpawnPointManager.h"

class kx_KillCamBase : public Zarn::Internal::kx_Behaviour {
public:
    // The spawn point manager's kill cam, else the first one in the scene; kept until destroyed.
    static kx_KillCamBase* Instance() {
        struct Slot {
            engine::Ref<kx_KillCamBase> instance;
        };
        auto& slot = engine::PerWorld<Slot>::Get();
        if (slot.instance) return slot.instance.Get();
        kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance();
        kx_KillCamBase* found = spawns ? spawns->killCameraInstance.Get() : nullptr;
        if (!found) found = engine::FindObjectOfType<kx_KillCamBase>(true);
        slot.instance.Reset(found);
        return found;
    }

    virtual void SetActive(bool active) = 0;
};
