// BotCharacter: the recipe of the bot character template.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Zarn::Content {

// The names the configuration gives the realistic bot pair: both teams play the same bot; the name
// and team travel as the bot's instantiation data.
inline constexpr std::array<std::string_view, 2> kBotCharacterTemplates = {"Realistic_BotTeam1",
                                                                           "Realistic_BotTeam2"};
inline constexpr std::string_view kBotAimTargetName = "AimTarget";
inline constexpr std::string_view kBotWeaponsName = "Weapons";
inline constexpr std::string_view kBotFirePointName = "FirePoint";
// The grenade a bot throws; the game's content registers it as the players' hand grenade.
inline constexpr std::string_view kBotGrenadeTemplate = "BotGrenade";

// The bot root (tag "AI"): a network view, the navigation agent, the references hub, the agent, the
// attack with one M4A1, the health, the network synchronisation, an aim target and trigger hit boxes
// for head, body and legs on the "Player" layer.
engine::GameObject* BuildBotCharacter(engine::World& world);

}  // namespace Zarn::Content
