// kx_AICoverPointBase: what a bot reads of a cover point and asks of the scene's cover manager.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/SceneInstance.h"

namespace engine {
class Transform;
}

class kx_AICoverPointBase : public engine::Behaviour {
public:
    // A bot that reaches this cover crouches.
    bool Crouch = false;
    virtual engine::Vec3 Position() = 0;
};

// Distances are measured from the origin's position to each cover's position. Every query may answer
// null (no cover in the scene, or every near cover busy).
class kx_AICovertPointManagerBase : public engine::Behaviour {
public:
    // The scene's cover manager, found on first use; null when the scene has none.
    static kx_AICovertPointManagerBase* Instance() {
        return Zarn::Internal::SceneInstance<kx_AICovertPointManagerBase>();
    }

    // The nearest free cover within the manager's maximum distance.
    virtual kx_AICoverPointBase* GetCloseCover(engine::Transform* origin) = 0;
    // The same, never `excluded`.
    virtual kx_AICoverPointBase* GetCloseCover(engine::Transform* origin, kx_AICoverPointBase* excluded) = 0;
    // The nearest free cover at any distance.
    virtual kx_AICoverPointBase* GetCloseCoverForced(engine::Transform* origin) = 0;
    // A random cover within `radius`, else a random cover of all.
    virtual kx_AICoverPointBase* GetCoverOnRadius(engine::Transform* origin, float radius) = 0;
};
