// kx_KillCamBase: the contract of the kill cam that the match manager and the health manager call.
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/core/kx_Behaviour.h"
#include "game/match/kx_SpawnPointManagerBase.h"

// Who killed the local player, as the death road knows it.
struct KillCamInfo {
    engine::Ref<engine::Transform> KillerTransform;  // the killer's character, when known
    std::string TargetName;                          // the killer's name
    int GunID = 0;                                   // weapon used (for the UI)
    engine::Ref<engine::Transform> FallbackTarget;   // the local player's own body
    // The killer's room actor number (-1: a bot or unknown): a number rather than the player record,
    // so a killer who leaves the room cannot leave the info pointing at a record that is gone.
    int KillerPlayer = -1;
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
        kx_SpawnPointManagerBase* spawns = kx_SpawnPointManagerBase::Instance();
        kx_KillCamBase* found = spawns ? spawns->killCameraInstance.Get() : nullptr;
        if (!found) found = engine::FindObjectOfType<kx_KillCamBase>(true);
        slot.instance.Reset(found);
        return found;
    }

    virtual void SetActive(bool active) = 0;
    // Follows the killer the info names (see kx_KillCam for how the name is resolved).
    virtual kx_KillCamBase* SetTarget(const KillCamInfo& info) = 0;
};
