// kx_SpawnPoint: sampling within the area, snapping to the ground and choosing the facing.
#include "game/match/kx_SpawnPoint.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "game/core/kx_GameData.h"

namespace {
// Picks a random position in the spawn area and a facing for it. The area is a box or a disc
// around the object; the chosen point is then dropped onto the ground by a sphere cast, and the
// rotation is random or the object's own.
constexpr float kGroundLift = 0.01f;  // keeps the spawn just above the surface
constexpr float kSnapRadius = 0.1f;
// Less than half, so points keep off the edges: an unrotated cube with a scale of 10 gives offsets
// from -4.5 to 4.5.
constexpr float kCubeExtentScale = 0.45f;
}  // namespace

void kx_SpawnPoint::GetSpawnPosition(engine::Vec3& position, engine::Quat& rotation) {
    GetSpawnPosition(position, rotation, SpawnSpace);
}

void kx_SpawnPoint::GetSpawnPosition(engine::Vec3& position, engine::Quat& rotation, float space) {
    engine::Random& random = world().random();
    engine::Transform* t = transform();
    const engine::Vec3 centre = t->position();
    if (shape == Shape::Cube) {
        const engine::Vec3 extents = t->TransformDirection(t->localScale() * kCubeExtentScale);
        position = engine::Vec3(centre.x + random.Range(-extents.x, extents.x), centre.y,
                                centre.z + random.Range(-extents.z, extents.z));
    } else {
        // Only x and z are used, which flattens the sphere to a disc with radius space.
        const engine::Vec3 inside = random.InsideUnitSphere();
        position =
            engine::Vec3(centre.x + inside.x * space, centre.y + kGroundLift, centre.z + inside.z * space);
    }
    position = SnapPositionToGround(position);
    // The random facing turns about the vertical axis only, so the character stays upright.
    rotation = randomRotation ? engine::Quat::Euler(0.0f, static_cast<float>(random.Range(0, 360)), 0.0f)
                              : t->rotation();
}

engine::Vec3 kx_SpawnPoint::SnapPositionToGround(engine::Vec3 position) {
    const auto* layers = kx_GameData::TagsAndLayerSettings();
    const std::uint32_t mask = layers ? layers->EnvironmentOnly : engine::Physics::DefaultRaycastLayers;
    engine::RaycastHit hit;
    // The cast starts groundSnapLimit above the point and travels twice that far. With a limit of
    // 2 and a point at height 10, it runs from 12 down to 8. If nothing is hit, the position is
    // returned unchanged.
    const engine::Vec3 from = position + engine::Vec3::Up() * groundSnapLimit;
    if (engine::Physics::SphereCast(from, kSnapRadius, engine::Vec3::Down(), hit, 2.0f * groundSnapLimit,
                                    mask)) {
        position.y = hit.point.y + kGroundLift;
    }
    return position;
}
