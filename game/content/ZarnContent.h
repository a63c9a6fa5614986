// ZarnContent: registers the game's scene and template recipes with a world.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class World;
}

namespace Zarn::Content {

// Match scenes, each built from the layout "maps/<name>" (the configuration lists them by these names).
inline constexpr std::array<std::string_view, 1> kMapScenes = {"Factory"};

// Called once per world, by the program and by tests, before a match scene is loaded: registers the
// lobby scene, the match scenes, the character templates and the layer names they use. Calling it
// again re-registers the same recipes.
void RegisterAll(engine::World& world);

}  // namespace Zarn::Content
