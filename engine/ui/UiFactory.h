// UI factory: builds the usual element trees (canvas, text, button, toggle, slider, drop-down, field,
// joystick...).
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"

namespace engine {
class World;
}

namespace engine::ui {

// Each call makes named objects with rect transforms, parented without keeping world positions,
// and returns the element's root object (its control is on that object). Sizes are UI units.
namespace UiFactory {
// A root canvas with a graphic raycaster.
GameObject* CreateCanvas(World& world, std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay);
// An object with a standalone input module (the event system's link to the input devices).
GameObject* CreateEventSystem(World& world, std::string name = "EventSystem");
// A bare UI object (rect transform only).
GameObject* CreateObject(Transform* parent, std::string name, const Vec2& size = {100, 100});
// An image stretched over its parent.
GameObject* CreatePanel(Transform* parent, std::string name);
GameObject* CreateImage(Transform* parent, std::string name, const Vec2& size = {100, 100});
GameObject* CreateText(Transform* parent, std::string name, std::string text, const Vec2& size = {160, 30});
// Image + Button, with a child "Text".
GameObject* CreateButton(Transform* parent, std::string name, std::string label,
                         const Vec2& size = {160, 30});
// Toggle with "Background" (its target graphic), "Background/Checkmark" (its graphic) and "Label".
GameObject* CreateToggle(Transform* parent, std::string name, std::string label, bool on = false);
// Slider with "Background", "Fill Area/Fill" and "Handle Slide Area/Handle".
GameObject* CreateSlider(Transform* parent, std::string name, float min = 0, float max = 1, float value = 0);
// Scrollbar with "Sliding Area/Handle".
GameObject* CreateScrollbar(Transform* parent, std::string name, bool vertical = true);
// Image + Dropdown with a caption text "Label".
GameObject* CreateDropdown(Transform* parent, std::string name, const std::vector<std::string>& options);
// Image + InputField with "Placeholder" and "Text".
GameObject* CreateInputField(Transform* parent, std::string name, std::string placeholder = "Enter text...");
// ScrollRect with "Viewport" (mask) and "Viewport/Content".
GameObject* CreateScrollView(Transform* parent, std::string name, const Vec2& size = {200, 200});
// Image + TouchJoystick with a child "Handle".
GameObject* CreateJoystick(Transform* parent, std::string name, float diameter = 200);
}  // namespace UiFactory

}  // namespace engine::ui
