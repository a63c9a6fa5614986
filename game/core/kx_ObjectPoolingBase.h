// kx_ObjectPoolingBase: the contract of the scene's object pool that effects and bullets are taken from.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Math.h"
#include "game/core/SceneInstance.h"

namespace engine {
class GameObject;
}

class kx_ObjectPoolingBase : public engine::Behaviour {
public:
    // The pool of the current world's scene (inactive included), kept until it is destroyed.
    static kx_ObjectPoolingBase* Instance() { return Zarn::Internal::SceneInstance<kx_ObjectPoolingBase>(); }

    // The next object of the named pool, placed and activated; null when it cannot hand one out.
    virtual engine::GameObject* Instantiate(std::string_view name, const engine::Vec3& position,
                                            const engine::Quat& rotation) = 0;
};
