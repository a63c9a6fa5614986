// UI controls and events: click gating, input-module pointers, toggles, sliders, drop-downs, fields,
// scrolling, joystick.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/EventSystem.h"
#include "engine/ui/InputModule.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using UiControlsTest = zarn::test::UiTest;

// Runs one table of set-ups against the same small menu. Each case states whether a click on Play
// should land and, if not, which warning should explain why.
TEST_F(UiControlsTest, ClicksRespectInteractableGroupsAndWhatCoversTheControl) {
    struct Case {
        const char* name;
        std::function<void(GameObject* menu, GameObject* play)> setup;
        bool clicked;
        const char* warning;
    };
    // A null warning means the log is not checked. Each setup runs after the menu has been built,
    // so it can alter the finished hierarchy.
    const std::vector<Case> cases = {
        {"plain", [](auto*, auto*) {}, true, nullptr},
        {"not interactable", [](auto*, GameObject* p) { p->GetComponent<Button>()->SetInteractable(false); },
         false, "is not interactable"},
        {"group not interactable",
         [](GameObject* m, auto*) { m->AddComponent<CanvasGroup>()->SetInteractable(false); }, false,
         "is not interactable"},
        {"inner group ignores the parent's",
         [](GameObject* m, GameObject* p) {
             // The parent group would block the button; the button's own group cuts that
             // inheritance, so the click goes through.
             m->AddComponent<CanvasGroup>()->SetInteractable(false);
             p->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true, nullptr},
        {"group lets pointers through to the back",
         [](GameObject* m, auto*) { m->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }, false,
         "covered by 'HUD/Back'"},
        {"modal on top",
         [this](auto*, auto*) {
             // Created last under the canvas, so it lies over the menu. Being fully transparent
             // does not stop it from taking the pointer.
             UiFactory::CreateImage(hudT(), "Modal", {500, 500})
                 ->GetComponent<Image>()
                 ->SetColor(Color::Clear());
         },
         false, "covered by 'HUD/Modal'"},
        {"transparent group still blocks",
         [](GameObject* m, auto*) { m->AddComponent<CanvasGroup>()->SetAlpha(0); }, true, nullptr},
        {"inactive", [](GameObject* m, auto*) { m->SetActive(false); }, false, "the object is inactive"},
        {"canvas disabled", [this](auto*, auto*) { hud()->GetComponent<Canvas>()->SetEnabled(false); }, false,
         "nothing there takes pointers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a warning left by an earlier case could satisfy a later one.
        log().Clear();
        // Undoes the case that disables the canvas, so the order of the table does not matter.
        hud()->GetComponent<Canvas>()->SetEnabled(true);
        // Made before the menu, so it lies behind it. It is what the pointer hits when the menu's
        // group lets rays through.
        GameObject* back = UiFactory::CreatePanel(hudT(), "Back");
        GameObject* menu = UiFactory::CreateObject(hudT(), "Menu", {400, 400});
        GameObject* play = UiFactory::CreateButton(menu->transform(), "Play", "PLAY");
        int clicks = 0;
        play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
        c.setup(menu, play);
        EXPECT_EQ(ui().Click("HUD/Menu/Play"), c.clicked);
        // Checks the listener as well as the returned value, so a click that is reported but not
        // delivered would fail, and so would the reverse.
        EXPECT_EQ(clicks, c.clicked ? 1 : 0);
        if (c.warning) {
            EXPECT_TRUE(log().ContainsWarning(c.warning));
        }
        // Removal has to be immediate, because the next round builds objects with the same names
        // and finds them by path.
        world().DestroyImmediate(back);
        world().DestroyImmediate(menu);
        // The modal hangs from the canvas, not the menu, so destroying the menu does not remove
        // it.
        if (GameObject* m = ui().TryFind("HUD/Modal")) world().DestroyImmediate(m);
    }
}

TEST_F(UiControlsTest, ScriptedTouchesAndMouseGoThroughTheInputModule) {
    UiFactory::CreateEventSystem(world());
    GameObject* play = UiFactory::CreateButton(hudT(), "Play", "PLAY");
    Place(play, {300, 300});
    int clicks = 0;
    play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto& dev = Input::Device();

    // Device calls only queue input; the module turns it into events during the following Step.
    // That is why each change here is followed by one.
    dev.BeginTouch(0, {300, 300});
    Step();
    // Selection happens on the press, before any click.
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject(), play);
    EXPECT_EQ(play->GetComponent<Button>()->currentSelectionState(), SelectionState::Pressed);
    // The pointer id matches the id the touch was started with.
    EXPECT_TRUE(EventSystem::Current().IsPointerOverGameObject(0));
    dev.EndTouch(0);
    Step();
    EXPECT_EQ(clicks, 1);
    // The button keeps the selection it gained on the press, so it returns to Selected rather than
    // to its normal state.
    EXPECT_EQ(play->GetComponent<Button>()->currentSelectionState(), SelectionState::Selected);

    // Released away from the button: no click.
    dev.BeginTouch(1, {300, 300});
    Step();
    // A click needs press and release on the same control, so moving off before letting go cancels
    // it.
    dev.MoveTouch(1, {900, 900});
    Step();
    dev.EndTouch(1);
    Step();
    EXPECT_EQ(clicks, 1);

    // A mouse tap (down and up in one frame) clicks; a press on empty space clears the selection.
    dev.SetMousePosition({300, 300});
    dev.Tap(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(clicks, 2);
    dev.SetMousePosition({1500, 900});
    dev.Tap(KeyCode::Mouse0);
    Step();
    EXPECT_EQ(EventSystem::Current().currentSelectedGameObject(), nullptr);

    // Submit goes to the selected button.
    EventSystem::Current().SetSelectedGameObject(play);
    dev.Tap(KeyCode::Return);
    Step();
    // The count rises although the mouse still rests on empty space: Submit follows the selection,
    // not the pointer.
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiControlsTest, DisabledControlsGreyOutThroughTheirGroup) {
    GameObject* panel = UiFactory::CreateObject(hudT(), "Panel", {400, 400});
    auto* b = UiFactory::CreateButton(panel->transform(), "Ok", "OK")->GetComponent<Button>();
    auto* group = panel->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    // Ten frames give the colour fade time to finish before the alpha is read.
    Step(10);
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Disabled);
    // The group's own alpha was never touched, so the drop to one half comes from the button's
    // disabled look.
    EXPECT_NEAR(QueryVisibility(b->gameObject()).alpha, 0.5f, 1e-5f);
    group->SetInteractable(true);
    Step(10);
    EXPECT_EQ(QueryVisibility(b->gameObject()).alpha, 1.0f);
}

TEST_F(UiControlsTest, ToggleGroupKeepsOneOn) {
    GameObject* row = UiFactory::CreateObject(hudT(), "Teams", {400, 100});
    auto* group = row->AddComponent<ToggleGroup>();
    GameObject* a = UiFactory::CreateToggle(row->transform(), "A", "Team 1", true);
    GameObject* b = UiFactory::CreateToggle(row->transform(), "B", "Team 2");
    Place(a, {700, 540});
    Place(b, {1200, 540});
    // The toggles join the group before the listeners are added, so nothing from the set-up ends
    // up in the event list.
    a->GetComponent<Toggle>()->SetGroup(group);
    b->GetComponent<Toggle>()->SetGroup(group);
    std::vector<std::string> events;
    a->GetComponent<Toggle>()->onValueChanged.AddListener(
        [&](bool on) { events.push_back(on ? "A on" : "A off"); });
    b->GetComponent<Toggle>()->onValueChanged.AddListener(
        [&](bool on) { events.push_back(on ? "B on" : "B off"); });

    EXPECT_TRUE(ui().Click("HUD/Teams/B"));
    // The toggle being replaced reports off before the new one reports on.
    EXPECT_EQ(events, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_FALSE(a->GetComponent<Toggle>()->isOn());
    // The group refuses to be left with nothing on, and the helper returns false because the state
    // did not change.
    EXPECT_FALSE(ui().SetToggle("HUD/Teams/B", false));  // the last one on stays on
    EXPECT_TRUE(b->GetComponent<Toggle>()->isOn());
    group->SetAllowSwitchOff(true);
    EXPECT_TRUE(ui().SetToggle("HUD/Teams/B", false));
    EXPECT_FALSE(group->AnyTogglesOn());
    // The check mark fades with the state.
    ui().SetToggle("HUD/Teams/A", true);
    // Lets the fades of both check marks finish, since visibility is judged by what is shown.
    Step(10);
    EXPECT_TRUE(ui().IsVisible("HUD/Teams/A/Background/Checkmark"));
    EXPECT_FALSE(ui().IsVisible("HUD/Teams/B/Background/Checkmark"));
}

TEST_F(UiControlsTest, SliderClampsRoundsAndFollowsThePointer) {
    GameObject* go = UiFactory::CreateSlider(hudT(), "Volume", 0, 10, 5);
    rt(go)->SetSizeDelta({200, 20});  // spans x 860..1060 on screen
    auto* s = go->GetComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // 12 is clamped to the maximum of 10. The second call changes nothing, so the listener has run
    // only once.
    s->SetValue(12);
    s->SetValue(12);
    EXPECT_EQ(s->value(), 10.0f);
    EXPECT_EQ(seen.size(), 1u);
    s->SetWholeNumbers(true);
    s->SetValue(3.6f);
    EXPECT_EQ(s->value(), 4.0f);
    // The fill's right anchor is the normalised value: 4 / 10 = 0.4.
    EXPECT_EQ(rt(ui().Find("HUD/Volume/Fill Area/Fill"))->anchorMax().x, 0.4f);
    // Pressing at a quarter of the slide area and dragging to three quarters.
    ASSERT_TRUE(ui().PointerDownAt({910, 540}));
    EXPECT_EQ(s->value(), 2.0f);  // 2.5 rounds to the even 2
    // 1010 is 150 of the 200 pixels along, so the raw value is 7.5, which rounds to the even 8.
    ui().PointerMove({1010, 540});
    ui().PointerUp();
    EXPECT_EQ(s->value(), 8.0f);
    EXPECT_TRUE(ui().SetSlider("HUD/Volume", 1));
    EXPECT_EQ(s->normalizedValue(), 0.1f);
    s->SetInteractable(false);
    // A control that is not interactable refuses the change, and the value stays at 1.
    EXPECT_FALSE(ui().SetSlider("HUD/Volume", 9));
    EXPECT_EQ(s->value(), 1.0f);
}

TEST_F(UiControlsTest, DropdownPicksFromItsListAndReportsChanges) {
    GameObject* go = UiFactory::CreateDropdown(hudT(), "Region", {"asia", "au", "eu", "us"});
    auto* d = go->GetComponent<Dropdown>();
    std::vector<int> changes;
    d->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(ui().TextOf("HUD/Region"), "asia");

    ASSERT_TRUE(ui().Click("HUD/Region"));
    ASSERT_TRUE(d->IsExpanded());
    // Opening the list creates one object per option, named by its index and text, so tests can
    // address entries by path.
    EXPECT_TRUE(ui().IsVisible("HUD/Region/Dropdown List/Item 2: eu"));
    // The check mark is on the option that was selected when the list opened.
    EXPECT_TRUE(ui().IsVisible("HUD/Region/Dropdown List/Item 0: asia/Item Checkmark"));
    EXPECT_TRUE(ui().Click("HUD/Region/Dropdown List/Item 2: eu"));
    EXPECT_FALSE(d->IsExpanded());
    // Closing removes the list object right away, with no frame in between.
    EXPECT_EQ(ui().TryFind("HUD/Region/Dropdown List"), nullptr);
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(ui().TextOf("HUD/Region"), "eu");
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // A click outside the list closes it without a change.
    ui().Click("HUD/Region");
    // The blocker is a child of the canvas, not of the drop-down. It catches clicks that miss the
    // list.
    EXPECT_TRUE(ui().Click("HUD/Blocker"));
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(changes.size(), 1u);

    d->SetValue(9);  // clamped to the last option
    EXPECT_EQ(d->value(), 3);
    d->SetValueWithoutNotify(0);
    // The clamped SetValue added the 3; the silent reset to 0 added nothing.
    EXPECT_EQ(changes, (std::vector<int>{2, 3}));
    // The helper takes an option's text or its index. "au" is option 1.
    EXPECT_TRUE(ui().SelectDropdown("HUD/Region", "au"));
    EXPECT_EQ(changes.back(), 1);
    EXPECT_FALSE(ui().SelectDropdown("HUD/Region", 7));
    EXPECT_TRUE(log().ContainsWarning("has no option 7"));

    d->ClearOptions();
    d->AddOptions(std::vector<std::string>{"only"});
    // The selected index was 1, beyond the single option left, and the caption falls back to that
    // option.
    EXPECT_EQ(ui().TextOf("HUD/Region"), "only");
}

TEST_F(UiControlsTest, InputFieldFiltersTypingAndReportsEdits) {
    GameObject* go = UiFactory::CreateInputField(hudT(), "Name");
    auto* f = go->GetComponent<InputField>();
    std::vector<std::string> events;
    f->onValueChanged.AddListener([&](const std::string& s) { events.push_back("change " + s); });
    f->onSubmit.AddListener([&](const std::string& s) { events.push_back("submit " + s); });
    f->onEndEdit.AddListener([&](const std::string& s) { events.push_back("end " + s); });
    f->SetContentType(ContentType::IntegerNumber);
    f->SetCharacterLimit(3);
    EXPECT_TRUE(ui().IsVisible("HUD/Name/Placeholder"));

    // The letter is dropped, and "-12" then fills the limit of 3, so the rest is ignored. The last
    // argument submits the text after typing.
    ASSERT_TRUE(ui().Type("HUD/Name", "-1a2-34", true));
    EXPECT_EQ(f->text(), "-12");
    // Only accepted characters raise a change. Submit comes before end, and both carry the final
    // text.
    EXPECT_EQ(events,
              (std::vector<std::string>{"change -", "change -1", "change -12", "submit -12", "end -12"}));
    EXPECT_FALSE(f->isFocused());
    EXPECT_FALSE(ui().IsVisible("HUD/Name/Placeholder"));
    EXPECT_EQ(ui().TextOf("HUD/Name/Text"), "-12");

    // Escape restores the text the edit started with; deleting works character by character.
    events.clear();
    f->SetContentType(ContentType::Password);
    f->SetCharacterLimit(0);
    // From "-12", two backspaces leave "-", and the 9 makes "-9". There is no submit this time, so
    // the edit stays open for Cancel.
    ASSERT_TRUE(ui().Type("HUD/Name", "\b\b9"));
    EXPECT_EQ(f->text(), "-9");
    // The label shows one mark per character, while text() still returns the real content.
    EXPECT_EQ(ui().TextOf("HUD/Name/Text"), "**");
    f->Cancel();
    EXPECT_EQ(f->text(), "-12");
    EXPECT_TRUE(f->wasCanceled());
    // Cancelling also ends the edit, and the listener receives the restored text, not the
    // abandoned one.
    EXPECT_EQ(events.back(), "end -12");

    // Read-only and not interactable each refuse typing, so they are tested one at a time.
    f->SetReadOnly(true);
    EXPECT_FALSE(ui().Type("HUD/Name", "x"));
    f->SetReadOnly(false);
    f->SetInteractable(false);
    EXPECT_FALSE(ui().Type("HUD/Name", "x"));
}

TEST_F(UiControlsTest, FocusedFieldTakesTheFramesTypedTextAndLosesFocusOnDeselect) {
    UiFactory::CreateEventSystem(world());
    GameObject* go = UiFactory::CreateInputField(hudT(), "Chat");
    auto* f = go->GetComponent<InputField>();
    std::string ended;
    f->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    auto& dev = Input::Device();
    // The field was not moved, so it sits at the middle of the canvas, where this press lands.
    dev.SetMousePosition({960, 540});
    dev.Tap(KeyCode::Mouse0);
    Step();
    // Must hold before going on, because typed text goes to the field that has focus.
    ASSERT_TRUE(f->isFocused());
    dev.Type("gg");
    Step();
    EXPECT_EQ(f->text(), "gg");
    dev.SetMousePosition({10, 10});  // a press on nothing deselects and ends the edit
    dev.Tap(KeyCode::Mouse0);
    Step();
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, "gg");
    // Return submits a focused single-line field.
    f->ActivateInputField();
    // Focusing again keeps the existing text, and typing adds to its end. The newline submits and
    // is not stored.
    dev.Type("!\n");
    Step();
    EXPECT_EQ(f->text(), "gg!");
    EXPECT_FALSE(f->isFocused());
}

TEST_F(UiControlsTest, ScrollRectNormalisedPositionsAndWheel) {
    GameObject* view = UiFactory::CreateScrollView(hudT(), "List", {200, 200});
    auto* s = view->GetComponent<ScrollRect>();
    // With horizontal movement off, only the vertical position can respond to the wheel and the
    // drag below.
    s->SetHorizontal(false);
    s->content()->SetSizeDelta({0, 600});
    std::vector<Vec2> changes;
    s->onValueChanged.AddListener([&](Vec2 v) { changes.push_back(v); });
    Step();
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1.0f);  // top of the content in view
    EXPECT_EQ(s->horizontalNormalizedPosition(), 0.0f);      // content not wider than the view
    s->SetVerticalNormalizedPosition(0);
    // The content is 600 high in a view of 200, so 400 is hidden. Position 0 is the bottom, which
    // is reached by moving the content up by all 400.
    EXPECT_EQ(s->content()->anchoredPosition(), Vec2(0, 400));
    Step();
    // One event in total, so the first Step raised none and setting the position raised exactly
    // one.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].y, 0.0f);
    // Wheel up shows what is above; clamped movement stops at the edge.
    PointerEventData e;
    e.scrollDelta = {0, 100};
    s->OnScroll(e);
    // 100 units out of the 400 hidden: 100 / 400 = 0.25.
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 0.25f);
    e.scrollDelta = {0, 1000};
    s->OnScroll(e);
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 1.0f);
    // Dragging the content moves it with the pointer.
    ASSERT_TRUE(ui().PointerDownAt({960, 540}));
    // This 20 pixel move only gets the drag past its threshold. The next one covers 80 pixels, and
    // 80 / 400 = 0.2 below the top gives 0.8.
    ui().PointerMove({960, 560});
    ui().PointerMove({960, 640});
    ui().PointerUp();
    EXPECT_FLOAT_EQ(s->verticalNormalizedPosition(), 0.8f);  // the drag starts past the threshold
}

TEST_F(UiControlsTest, TouchJoystickGivesADeadZonedDirection) {
    UiFactory::CreateEventSystem(world());
    GameObject* go = UiFactory::CreateJoystick(hudT(), "Joystick", 200);
    Place(go, {300, 300});
    auto* j = go->GetComponent<TouchJoystick>();
    auto& dev = Input::Device();
    // The stick is 200 wide, so its radius is 100 and an offset of 5 pixels reads as 0.05.
    dev.BeginTouch(2, {305, 300});
    Step();
    EXPECT_EQ(j->Direction(), Vec2(0, 0));  // 0.05 is inside the 0.1 dead zone
    // Pressed and direction are separate: the stick is held although it reports no movement.
    EXPECT_TRUE(j->isPressed());
    dev.MoveTouch(2, {300, 380});
    Step();
    // 80 / 100 = 0.8. Beyond the dead zone the value is not rescaled, and the handle moves by the
    // same 80 pixels.
    EXPECT_FLOAT_EQ(j->Vertical(), 0.8f);
    EXPECT_EQ(j->Horizontal(), 0.0f);
    EXPECT_EQ(rt(ui().Find("HUD/Joystick/Handle"))->anchoredPosition(), Vec2(0, 80));
    // 300 pixels is three times the radius, so the direction keeps its heading and is cut to
    // length 1.
    dev.MoveTouch(2, {600, 300});
    Step();
    EXPECT_EQ(j->Direction(), Vec2(1, 0));  // limited to length 1
    dev.EndTouch(2);
    Step();
    EXPECT_EQ(j->Direction(), Vec2(0, 0));
    EXPECT_FALSE(j->isPressed());

    j->SetAxes(JoystickAxes::HorizontalOnly);
    j->SetInput({0.3f, 0.9f});
    // The vertical part is discarded and x passes through unchanged.
    EXPECT_EQ(j->Direction(), Vec2(0.3f, 0));
    j->Release();
    EXPECT_EQ(j->Direction(), Vec2(0, 0));
}

TEST_F(UiControlsTest, VirtualPointerClicksAndDragsWhereCodeMovesIt) {
    // The module sits on an object of its own and acts as a pointer that code moves, with a
    // gamepad button for clicking.
    auto* pad = GameObject::Create("GamePadModule")->AddComponent<VirtualPointerModule>();
    GameObject* play = UiFactory::CreateButton(hudT(), "Play", "PLAY");
    Place(play, {400, 400});
    GameObject* vol = UiFactory::CreateSlider(hudT(), "Volume");
    rt(vol)->SetSizeDelta({200, 20});  // x 860..1060
    int clicks = 0;
    play->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto& dev = Input::Device();

    // Moving the pointer is enough to highlight the button; no press is needed.
    pad->SetPosition({400, 400});
    Step();
    EXPECT_EQ(play->GetComponent<Button>()->currentSelectionState(), SelectionState::Highlighted);
    dev.Press(KeyCode::JoystickButton0);
    Step();
    // Press and release fall in separate frames here, and the click counts on the release.
    dev.Release(KeyCode::JoystickButton0);
    Step();
    EXPECT_EQ(clicks, 1);

    // The left end of the slider, so the drag starts from value 0.
    pad->SetPosition({860, 540});
    Step();
    dev.Press(KeyCode::JoystickButton0);
    Step();
    // 860 + 150 = 1010, three quarters of the way along. The button is still held, so the slider
    // follows the pointer.
    pad->MoveBy({150, 0});
    Step();
    EXPECT_FLOAT_EQ(vol->GetComponent<Slider>()->value(), 0.75f);
    dev.Release(KeyCode::JoystickButton0);
    Step();
    // Releasing over the slider must not reach the Play button, so its count is unchanged.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
