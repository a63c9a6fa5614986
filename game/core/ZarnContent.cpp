// ZarnContent: the list of the game's recipes and where each is registered.
#include "game/core/ZarnContent.h"

#include <string>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "game/bots/BotCharacter.h"
#include "game/core/MatchScene.h"
#include "game/match/HostageRescueContent.h"
#include "game/player/HumanCharacter.h"
#include "game/weapons/WeaponTemplates.h"

namespace Zarn::Content {

// Fills a world with what a match is built from: the player layer's name, the character, weapon
// and hostage templates, and one scene per map. A layer name that is already set is kept. Scenes
// are registered as builders, so BuildMatchScene runs only when a builder is called.
void RegisterAll(engine::World& world) {
    if (world.LayerToName(kPlayerLayer).empty())
        world.SetLayerName(kPlayerLayer, std::string(kPlayerLayerName));
    for (std::string_view name : kHumanCharacterTemplates) {
        world.resources().RegisterTemplate(std::string(name), BuildHumanCharacter);
    }
    for (std::string_view name : kBotCharacterTemplates) {
        world.resources().RegisterTemplate(std::string(name), BuildBotCharacter);
    }
    RegisterWeaponTemplates(world);
    RegisterHostageTemplate(world);
    for (std::string_view map : kMapScenes) {
        // map is captured by value because the builder can run after the loop variable is gone.
        world.scenes().RegisterScene(std::string(map), [map](engine::World& w) { BuildMatchScene(w, map); });
    }
}

}  // namespace Zarn::Content
