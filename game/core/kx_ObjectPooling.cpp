// kx_ObjectPooling: pool creation at wake, ring hand-out and re-creation of copies their users destroyed.
#include "game/core/kx_ObjectPooling.h"
#include "game/core/TextUtility.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

// Keeps one ring of copies per pool name and hands them out slot by slot. Awake registers the
// editor's list, RegisterObject fills each ring through MakeCopy, and Instantiate takes the copy
// at the current slot, replaces it if it was destroyed, places and activates it, then advances.
// The index stays within the ring because Advance wraps it and the ring's length does not change
// after registration.
engine::GameObject* kx_ObjectPooling::PooledObject::CurrentObject() const {
    if (objects.empty()) return nullptr;
    return objects[static_cast<std::size_t>(currentIndex)].Get();
}

void kx_ObjectPooling::PooledObject::ReplaceCurrentObject(engine::GameObject* replacement) {
    if (objects.empty()) return;
    // Must run before Advance, while the index still names the slot that was found empty.
    objects[static_cast<std::size_t>(currentIndex)].Reset(replacement);
}

void kx_ObjectPooling::PooledObject::Advance() {
    if (objects.empty()) return;
    // With three copies the index runs 0, 1, 2, 0.
    currentIndex = (currentIndex + 1) % static_cast<int>(objects.size());
}

void kx_ObjectPooling::Awake() {
    for (const PreRegister& entry : pooledPrefabs) RegisterObject(entry.Name, entry.Prefab, entry.Lenght);
}

void kx_ObjectPooling::RegisterObject(const std::string& name, const std::string& templateName, int count) {
    if (templateName.empty() || !world().resources().HasTemplate(templateName)) {
        engine::Log::Warning(TextUtility::Format(kPoolMissingTemplateLog, name));
        return;
    }
    if (pools.count(name) > 0) {
        engine::Log::Warning(TextUtility::Format(kPoolDuplicateLog, name));
        return;
    }
    PooledObject pool;
    pool.name = name;
    pool.templateName = templateName;
    // A count of zero or less still registers the name, with an empty ring; Instantiate then warns
    // and returns null.
    for (int i = 0; i < count; ++i) pool.objects.emplace_back(MakeCopy(templateName));
    pools.emplace(name, std::move(pool));
}

engine::GameObject* kx_ObjectPooling::Instantiate(std::string_view name, const engine::Vec3& position,
                                                  const engine::Quat& rotation) {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = pools.find(name);
    if (it == pools.end()) {
        engine::Log::Error(TextUtility::Format(kPoolNotRegisteredLog, name));
        return nullptr;
    }
    PooledObject& pool = it->second;
    if (pool.objects.empty()) {
        engine::Log::Warning(TextUtility::Format(kPoolEmptyLog, name));
        return nullptr;
    }
    engine::GameObject* object = pool.CurrentObject();
    // A copy whose destruction is under way can still be reached through its slot, so it is
    // replaced like a missing one.
    if (!object || object->IsBeingDestroyed()) {
        object = MakeCopy(pool.templateName);
        // The index has not moved, so the next request tries this same slot again.
        if (!object) return nullptr;  // the template is gone; the engine has said so
        pool.ReplaceCurrentObject(object);
    }
    // Placed before activation, so whatever reacts to the activation already sees the new
    // position.
    object->transform()->SetPositionAndRotation(position, rotation);
    object->SetActive(true);
    pool.Advance();
    return object;
}

const kx_ObjectPooling::PooledObject* kx_ObjectPooling::FindPool(std::string_view name) const {
    auto it = pools.find(name);
    // The pointer survives later registrations, as std::map does not move its elements.
    return it == pools.end() ? nullptr : &it->second;
}

engine::GameObject* kx_ObjectPooling::MakeCopy(const std::string& templateName) {
    engine::GameObject* copy = world().resources().Instantiate(templateName, transform()->position(),
                                                               engine::Quat::Identity(), transform());
    // Copies wait inactive under the pool's object until Instantiate switches them on.
    if (copy) copy->SetActive(false);
    return copy;
}
