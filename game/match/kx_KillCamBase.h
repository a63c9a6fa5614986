// kx_KillCamBase: the contract of the kill cam that the match manager and the health manager call.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/kx_Behaviour.h"
#include "game/match/kx_SpawnPointManager.h"

// Who killed the local player, as the death road knows it.
struct KillCamInfo {
    engine::Ref<engine::Transform> KillerTransform;  // the killer's character, when known
    std::string TargetName;                          // the killer's name
    int GunID = 0;                                   // weapon used (for the UI)
    engine::Ref<engine::Transform> FallbackTarget;   // the local player's own body
    int KillerPlayer = -1;  // the killer's room actor number (-1: a bot or unknown); a number, not a
                            // record pointer, so a player who leaves cannot leave it dangling
};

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
    // Follows the killer the info names; a stand-in without a camera ignores it.
    virtual kx_KillCamBase* SetTarget(const KillCamInfo&) { return this; }
};
