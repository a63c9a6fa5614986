// KickVotationContent: the recipe of the kick vote (its logic and its window) and the window's paths.
#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace Zarn::Content {

inline constexpr std::string_view kKickVotationObjectName = "Kick Votation";

namespace KickVotePaths {
inline constexpr std::string_view Root = "KickVote";
inline constexpr std::string_view Window = "KickVote/Window";
inline constexpr std::string_view Title = "KickVote/Window/Title";
inline constexpr std::string_view Question = "KickVote/Window/Question";
inline constexpr std::string_view Yes = "KickVote/Window/Yes";
inline constexpr std::string_view No = "KickVote/Window/No";
inline constexpr std::string_view Confirmation = "KickVote/Window/Confirmation";
inline constexpr std::string_view KeyInfo = "KickVote/Window/KeyInfo";
}  // namespace KickVotePaths

// Builds the vote's logic object and its window (hidden until a vote opens) in the current scene.
void BuildKickVotation(engine::World& world);

}  // namespace Zarn::Content
