// kx_CrosshairContent: the recipe of the match HUD's crosshair: the generic graphic, one graphic per
// weapon type that brings its own, and the hit marker.
#pragma once

#include <string_view>

namespace engine {
class Transform;
}

class kx_Crosshair;

namespace Zarn::Content {

namespace CrosshairPaths {
inline constexpr std::string_view Crosshair = "Crosshair";
inline constexpr std::string_view Content = "Crosshair/Content";
inline constexpr std::string_view Generic = "Crosshair/Content/Generic";
inline constexpr std::string_view Shotgun = "Crosshair/Content/Shotgun";
inline constexpr std::string_view Sniper = "Crosshair/Content/Sniper";
inline constexpr std::string_view HitMarker = "Crosshair/HitMarker";
}  // namespace CrosshairPaths

// Built under `parent` (the player UI); the crosshair wakes with its elements wired.
kx_Crosshair* BuildCrosshair(engine::Transform* parent);

}  // namespace Zarn::Content
