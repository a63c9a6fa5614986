// TouchControlHandlers: the touch-control handlers that UI content may bind to button clicks.
#pragma once

namespace engine::ui {
class HandlerRegistry;
}

// Registers "ButtonClick" of AimButton, ReloadButton, JumpButton and CrouchButton1 under their class
// names. Called once per world before its UI content is applied.
void RegisterTouchControlHandlers(engine::ui::HandlerRegistry& registry);
