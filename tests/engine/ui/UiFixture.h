// UI test fixture: a world with a screen-space canvas "HUD" on a 1920 x 1080 screen.
#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/Visibility.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {

class UiTest : public EngineTest {
protected:
    UiTest() : driver_(world()) {
        world().application().screenWidth = 1920;
        world().application().screenHeight = 1080;
        hud_ = engine::ui::UiFactory::CreateCanvas(world(), "HUD");
    }

    engine::GameObject* hud() { return hud_; }
    engine::Transform* hudT() { return hud_->transform(); }
    engine::ui::UiDriver& ui() { return driver_; }
    engine::ui::RectTransform* rt(engine::GameObject* go) {
        return go->GetComponent<engine::ui::RectTransform>();
    }
    // Places an element's centre at a screen point (anchored to the canvas centre).
    void Place(engine::GameObject* go, engine::Vec2 screen) {
        rt(go)->SetAnchoredPosition(screen - engine::Vec2(960, 540));
    }

private:
    engine::ui::UiDriver driver_;
    engine::GameObject* hud_ = nullptr;
};

}  // namespace zarn::test
