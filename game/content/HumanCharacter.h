// HumanCharacter: the recipe of the human player character template.
#pragma once

#include "game/player/CharacterParts.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Zarn::Content {

// The character root: a network view, the capsule mover, the references hub wired to what exists so
// far, the character settings, the first-person controller (owner only) with its footsteps, its
// network synchronisation and voice hook, the first-person cameras, the third-person body with its
// head target, the aim point and trigger hit boxes for head, body and legs on the "Player" layer.
engine::GameObject* BuildHumanCharacter(engine::World& world);

}  // namespace Zarn::Content
