// TouchControlHandlers: registration of the touch buttons' bindable handlers.
#include "game/settings/TouchControlHandlers.h"

#include "engine/ui/Bindings.h"
#include "game/settings/AimButton.h"
#include "game/settings/CrouchButton1.h"
#include "game/settings/JumpButton.h"
#include "game/settings/ReloadButton.h"

namespace {
// Connects the class and method names that UI content holds as text to member functions, so a
// click binding can reach its control. ShootButton has no entry because it acts on pointer down
// and up, not on a click.
constexpr const char* kButtonClick = "ButtonClick";
}

void RegisterTouchControlHandlers(engine::ui::HandlerRegistry& registry) {
    registry.Register<AimButton>("AimButton").Add(kButtonClick, &AimButton::ButtonClick);
    registry.Register<ReloadButton>("ReloadButton").Add(kButtonClick, &ReloadButton::ButtonClick);
    registry.Register<JumpButton>("JumpButton").Add(kButtonClick, &JumpButton::ButtonClick);
    registry.Register<CrouchButton1>("CrouchButton1").Add(kButtonClick, &CrouchButton1::ButtonClick);
}
