// ZarnContent: the list of the game's recipes and where each is registered.
#include "game/content/ZarnContent.h"

#include <string>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "game/bots/BotCharacter.h"
#include "game/content/HumanCharacter.h"
#include "game/content/LobbyScene.h"
#include "game/content/MatchScene.h"
#include "game/match/HostageRescueContent.h"
#include "game/weapons/ProjectileTemplates.h"
#include "game/weapons/WeaponTemplates.h"
#include "net/NetworkClient.h"

namespace Zarn::Content {

void RegisterAll(engine::World& world) {
    if (world.LayerToName(kPlayerLayer).empty())
        world.SetLayerName(kPlayerLayer, std::string(kPlayerLayerName));
    // The characters and the bots are the only objects peers create on each other's worlds; nothing
    // else may be spawned here from the network.
    auto& client = world.Service<net::NetworkClient>();
    for (std::string_view name : kHumanCharacterTemplates) {
        world.resources().RegisterTemplate(std::string(name), BuildHumanCharacter);
        client.AllowNetworkTemplate(name);
    }
    for (std::string_view name : kBotCharacterTemplates) {
        world.resources().RegisterTemplate(std::string(name), BuildBotCharacter);
        client.AllowNetworkTemplate(name);
    }
    RegisterWeaponTemplates(world);
    // Bots throw the players' hand grenade.
    world.resources().RegisterTemplate(std::string(kBotGrenadeTemplate), BuildHandGrenade);
    RegisterHostageTemplate(world);
    world.scenes().RegisterScene(std::string(kLobbySceneName), BuildLobbyScene);
    for (std::string_view map : kMapScenes) {
        world.scenes().RegisterScene(std::string(map), [map](engine::World& w) { BuildMatchScene(w, map); });
    }
}

}  // namespace Zarn::Content
