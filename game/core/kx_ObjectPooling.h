// kx_ObjectPooling: the scene's pool manager, a fixed ring of inactive copies per registered template.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "game/core/kx_ObjectPoolingBase.h"

// Log lines of the pool manager.
inline constexpr std::string_view kPoolMissingTemplateLog =
    "Can't pooled the prefab for: {0} because the prefab has not been assigned.";
inline constexpr std::string_view kPoolNotRegisteredLog = "Object {0} has not been register for pooling.";
inline constexpr std::string_view kPoolDuplicateLog =
    "A pool named {0} has been registered already; the first one is kept.";
inline constexpr std::string_view kPoolEmptyLog = "The pool {0} has no copies to hand out.";

// Hands out copies in turn and never asks whether a copy is still in use: after as many requests as
// the ring is long, the oldest copy is taken back and moved, whatever it is doing. Users deactivate
// their copies themselves when done.
class kx_ObjectPooling : public kx_ObjectPoolingBase {
public:
    struct PreRegister {
        std::string Name;    // the pool name
        std::string Prefab;  // the template's name
        int Lenght = 0;      // number of copies
    };

    struct PooledObject {
        std::string name;
        std::string templateName;
        std::vector<engine::Ref<engine::GameObject>> objects;  // fixed length
        int currentIndex = 0;

        // The copy at the current slot; null when its user destroyed it.
        engine::GameObject* CurrentObject() const;
        void ReplaceCurrentObject(engine::GameObject* replacement);
        // Moves to the next slot of the ring.
        void Advance();
    };

    // Editor data: the pools created at wake, in order.
    std::vector<PreRegister> pooledPrefabs;

    void Awake() override;

    engine::GameObject* Instantiate(std::string_view name, const engine::Vec3& position,
                                    const engine::Quat& rotation) override;
    // Creates a pool of `count` inactive copies under this object. A missing template is refused, and
    // so is a name that already has a pool (the first pool is kept); both with a warning.
    void RegisterObject(const std::string& name, const std::string& templateName, int count);

    const PooledObject* FindPool(std::string_view name) const;

private:
    engine::GameObject* MakeCopy(const std::string& templateName);

    std::map<std::string, PooledObject, std::less<>> pools;
};
