// UI inspection and content: snapshots, content bindings, the immediate-mode GUI record, layouts, worlds
// apart.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Bindings.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using UiInspectTest = zarn::test::UiTest;

// Searches the snapshot in order and gives back the first entry whose path matches, or null when
// there is none. The pointer refers into snap, so it is valid only while that snapshot lives
// unchanged. The const lookup of "path" needs the key to be there, so this relies on every entry
// carrying one.
const nlohmann::json* Entry(const nlohmann::json& snap, const std::string& path) {
    for (const auto& e : snap) {
        if (e["path"] == path) return &e;
    }
    return nullptr;
}

// Builds one of each kind of control, takes a single snapshot of the whole canvas and checks the
// fields each kind adds: text and colour, fill and sprite, value, options. The last checks cover
// an inactive branch and a path that leads nowhere.
TEST_F(UiInspectTest, SnapshotShowsWhatAPlayerSees) {
    GameObject* top = UiFactory::CreateObject(hudT(), "Top", {400, 100});
    // The half alpha is set on the parent group and not on the text, so the 0.5 expected for
    // TimeText below can only come from the groups above it.
    top->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* time = UiFactory::CreateText(top->transform(), "TimeText", "<b>03:00</b>")->GetComponent<Text>();
    time->SetColor(Color::Red());
    auto* ping = UiFactory::CreateImage(top->transform(), "Ping")->GetComponent<Image>();
    ping->SetFillAmount(0.8f);
    // No sprite object is passed, only a name, and that name is what the snapshot must report.
    ping->SetSprite(nullptr, "ping_bar");
    UiFactory::CreateSlider(hudT(), "Volume", 0, 1, 0.3f);
    UiFactory::CreateToggle(hudT(), "Mute", "MUTE", true);
    UiFactory::CreateDropdown(hudT(), "Region", {"eu", "us"});
    UiFactory::CreateInputField(hudT(), "Nick")->GetComponent<InputField>()->SetText("zed");
    GameObject* hidden = UiFactory::CreateButton(hudT(), "Leave", "LEAVE");
    // The button is switched off before the snapshot, which must still list it and its label.
    hidden->SetActive(false);

    const nlohmann::json snap = ui().Snapshot("HUD");
    ASSERT_TRUE(snap.is_array());
    EXPECT_EQ(snap[0]["path"], "HUD");
    EXPECT_EQ(snap[0]["type"], "Canvas");
    const auto* t = Entry(snap, "HUD/Top/TimeText");
    ASSERT_TRUE(t);
    EXPECT_EQ((*t)["type"], "Text");
    // The markup is gone from the reported text: "<b>03:00</b>" reads as "03:00".
    EXPECT_EQ((*t)["text"], "03:00");
    EXPECT_EQ((*t)["visible"], true);
    // 0.5 is exact in binary and can be compared directly. 0.8f and 0.3f are not, so those checks
    // read the number back as a float first.
    EXPECT_EQ((*t)["alpha"], 0.5);
    // The colour is the one set on the text, with its own full alpha. The group's 0.5 shows only
    // in the separate alpha field.
    EXPECT_EQ((*t)["color"], "#FF0000FF");
    const auto* p = Entry(snap, "HUD/Top/Ping");
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ((*p)["fill"].get<float>(), 0.8f);
    EXPECT_EQ((*p)["sprite"], "ping_bar");
    EXPECT_FLOAT_EQ((*Entry(snap, "HUD/Volume"))["value"].get<float>(), 0.3f);
    EXPECT_EQ((*Entry(snap, "HUD/Volume"))["type"], "Slider");
    EXPECT_EQ((*Entry(snap, "HUD/Mute"))["value"], true);
    const auto* r = Entry(snap, "HUD/Region");
    // For a dropdown the value is the index of the chosen option and the text is that option's
    // label, here 0 and "eu".
    EXPECT_EQ((*r)["value"], 0);
    EXPECT_EQ((*r)["text"], "eu");
    EXPECT_EQ((*r)["options"], nlohmann::json::array({"eu", "us"}));
    EXPECT_EQ((*Entry(snap, "HUD/Nick"))["value"], "zed");
    const auto* l = Entry(snap, "HUD/Leave");
    EXPECT_EQ((*l)["active"], false);
    EXPECT_EQ((*l)["visible"], false);
    // The button's own interactable flag stays true although the object is inactive, so a reader
    // must look at visible or active as well.
    EXPECT_EQ((*l)["interactable"], true);
    EXPECT_TRUE(Entry(snap, "HUD/Leave/Text"));
    // An unknown root gives a JSON null and a warning, which sets it apart from an empty array.
    EXPECT_TRUE(ui().Snapshot("HUD/Nope").is_null());
    EXPECT_TRUE(log().ContainsWarning("no object at 'HUD/Nope'"));
}

// Records each handler call as text, in order, so one comparison checks which handlers ran, with
// which argument and in what sequence. Its five handlers cover the five argument forms: none,
// string, float, int and bool.
class LobbyUI : public Behaviour {
public:
    std::vector<std::string> calls;
    void Home() { calls.push_back("Home"); }
    void ChangeWindow(const std::string& w) { calls.push_back("ChangeWindow " + w); }
    // Scales to whole hundredths and truncates, so 0.5 is logged as 50 and 1 as 100, without float
    // formatting in the expected strings.
    void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(static_cast<int>(v * 100))); }
    void SelectRegion(int i) { calls.push_back("SelectRegion " + std::to_string(i)); }
    void SetMuted(bool m) { calls.push_back(m ? "SetMuted on" : "SetMuted off"); }
};

// Handlers are registered first, then the content is applied, then the controls are driven. The
// warnings are checked before any event is raised, which shows that names and argument types are
// judged when the content is applied and not when a control fires.
TEST_F(UiInspectTest, ContentBindingsCallRegisteredHandlersAndWarnAboutUnknownNames) {
    // The registry knows the class by the name the content uses, and each method pointer carries
    // the parameter type that a call is checked against.
    world()
        .Service<HandlerRegistry>()
        .Register<LobbyUI>("kx_LobbyUI")
        .Add("Home", &LobbyUI::Home)
        .Add("ChangeWindow", &LobbyUI::ChangeWindow)
        .Add("SetVolume", &LobbyUI::SetVolume)
        .Add("SelectRegion", &LobbyUI::SelectRegion)
        .Add("SetMuted", &LobbyUI::SetMuted);
    auto* lobby = GameObject::Create("Lobby")->AddComponent<LobbyUI>();
    // Gives each control its own spot on the screen. Place subtracts the canvas centre, so (300,
    // 300) becomes an anchored position of (-660, -240).
    Place(UiFactory::CreateButton(hudT(), "Home", "HOME"), {300, 300});
    Place(UiFactory::CreateSlider(hudT(), "Volume"), {300, 600});
    Place(UiFactory::CreateDropdown(hudT(), "Region", {"eu", "us"}), {1200, 300});
    Place(UiFactory::CreateToggle(hudT(), "Mute", "MUTE"), {1200, 800});

    // The content mixes good and bad calls. Of the eight on HUD/Home three can be bound: Home,
    // ChangeWindow with its string, and SetVolume, whose int 1 is accepted for a float. The other
    // five each fail for a different reason, and the last two sources fail as a whole.
    const auto doc = nlohmann::json::parse(R"({"bindings": [
        {"source": "HUD/Home", "event": "onClick", "calls": [
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "Home"},
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "ChangeWindow", "string": "room list"},
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "SetVolume", "int": 1},
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "Teleport"},
            {"target": "Lobby", "component": "kx_Unknown", "method": "Home"},
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "ChangeWindow"},
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "Home", "bool": true},
            {"target": "Nowhere", "component": "kx_LobbyUI", "method": "Home"}]},
        {"source": "HUD/Volume", "event": "onValueChanged", "calls": [
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "SetVolume"}]},
        {"source": "HUD/Region", "event": "onValueChanged", "calls": [
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "SelectRegion"}]},
        {"source": "HUD/Mute", "event": "onValueChanged", "calls": [
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "SetMuted"},
            {"target": "Lobby", "component": "kx_LobbyUI", "method": "SelectRegion"}]},
        {"source": "HUD/Home", "event": "onSubmit", "calls": []},
        {"source": "HUD/Gone", "event": "onClick", "calls": []}
    ]})");
    // Counts bound calls and not sources: three on Home and one each on Volume, Region and Mute
    // make 6. A bad call is left out without stopping the ones after it.
    EXPECT_EQ(ApplyUiBindings(world(), doc), 6);
    EXPECT_TRUE(log().ContainsWarning("'kx_LobbyUI' has no UI handler 'Teleport'"));
    EXPECT_TRUE(log().ContainsWarning("class 'kx_Unknown' has no registered UI handlers"));
    EXPECT_TRUE(log().ContainsWarning("'kx_LobbyUI.ChangeWindow' needs a string argument"));
    EXPECT_TRUE(log().ContainsWarning("'kx_LobbyUI.Home' takes none, the content gives bool"));
    EXPECT_TRUE(log().ContainsWarning("target 'Nowhere' was not found"));
    // The toggle's event supplies a bool, which does not stand in for the int that SelectRegion
    // takes, and the content gives no fixed argument either.
    EXPECT_TRUE(log().ContainsWarning("'kx_LobbyUI.SelectRegion' needs a int argument"));
    EXPECT_TRUE(log().ContainsWarning("'HUD/Home' has no event 'onSubmit'"));
    EXPECT_TRUE(log().ContainsWarning("source 'HUD/Gone' was not found"));

    ui().Click("HUD/Home");
    ui().SetSlider("HUD/Volume", 0.5f);
    ui().SelectDropdown("HUD/Region", 1);
    ui().SetToggle("HUD/Mute", true);
    // The first three entries come from one click and follow the order of the content, with the
    // fixed arguments "room list" and 1. The other three carry the value of the event itself, so
    // the slider's 0.5 arrives as 50.
    EXPECT_EQ(lobby->calls, (std::vector<std::string>{"Home", "ChangeWindow room list", "SetVolume 100",
                                                      "SetVolume 50", "SelectRegion 1", "SetMuted on"}));
    // A destroyed target is skipped.
    world().DestroyImmediate(lobby->gameObject());
    // The click still counts as delivered, because the button took it. Only the calls to the
    // destroyed object fall away.
    EXPECT_TRUE(ui().Click("HUD/Home"));
    EXPECT_EQ(ApplyUiBindings(world(), nlohmann::json::array()), 0);
    EXPECT_TRUE(log().ContainsWarning("UI bindings need an object"));
}

// Draws its GUI anew in every OnGUI call. The colour is a running state that applies to the draws
// after it, so the label comes out green and the texture white.
class PingDisplay : public Behaviour {
public:
    int clicks = 0;
    void OnGUI() override {
        GUI::SetColor(Color::Green());
        GUI::Label(Rect(10, 10, 100, 20), "PING: 80", GUIStyle{.name = "ping", .fontSize = 12});
        GUI::SetColor(Color::White());
        GUI::DrawTexture(Rect(0, 0, 16, 16), nullptr, "icon");
        // Button both draws and answers: it returns true in the frame that completes a click, so
        // the counter rises once per click.
        if (GUI::Button(Rect(100, 100, 80, 30), "Retry")) ++clicks;
    }
};

TEST_F(UiInspectTest, ImmediateGuiIsRecordedPerFrameAndButtonsTakeClicks) {
    auto* d = GameObject::Create("Stats")->AddComponent<PingDisplay>();
    Step(3);
    GuiSystem& gui = world().Service<GuiSystem>();
    EXPECT_EQ(gui.frame(), world().time().frameCount);
    // The three are the label, the texture and the button. SetColor adds no command of its own;
    // its effect is the colour stored with each draw.
    ASSERT_EQ(gui.commands().size(), 3u);  // one frame's worth, not three
    const GuiCommand* label = gui.FindText("PING: 80");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->kind, GuiCommandKind::Label);
    EXPECT_EQ(label->color, Color::Green());
    EXPECT_EQ(label->style.name, "ping");
    EXPECT_EQ(label->rect, Rect(10, 10, 100, 20));
    EXPECT_EQ(gui.Find(GuiCommandKind::Texture)[0].textureName, "icon");
    EXPECT_EQ(gui.Find(GuiCommandKind::Texture)[0].color, Color::White());

    // A mouse press and release inside the button (GUI y runs down from the top: 1080 - 115 = 965).
    auto& dev = Input::Device();
    // The point is the middle of the button: x 140 lies in 100 to 180, and screen y 965 is GUI y
    // 115, within 100 to 130.
    dev.SetMousePosition({140, 965});
    dev.PressMouseButton(0);
    Step();
    // A press alone does nothing yet; the release in the next frame makes the click.
    EXPECT_EQ(d->clicks, 0);
    dev.ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(d->clicks, 1);
    EXPECT_TRUE(gui.FindText("Retry")->clicked);
    Step();
    // The clicked mark belongs to one frame's record and is gone with the next. The command is
    // looked up again after each Step because the record is rebuilt.
    EXPECT_FALSE(gui.FindText("Retry")->clicked);
    // Pressed outside and released inside is no click; the driver's queued click is.
    dev.SetMousePosition({5, 5});
    dev.PressMouseButton(0);
    Step();
    dev.SetMousePosition({140, 965});
    dev.ReleaseMouseButton(0);
    Step();
    EXPECT_EQ(d->clicks, 1);
    // The driver only queues the click here. The count changes when OnGUI runs in the following
    // Step.
    ui().ClickGuiButton("Retry");
    Step();
    EXPECT_EQ(d->clicks, 2);
}

// Checks the layout three ways: rebuilt on demand, updated by the regular pass after rows change,
// and left alone once its components are switched off.
TEST_F(UiInspectTest, VerticalLayoutStacksChildrenAndFitterSizesTheGroup) {
    GameObject* list = UiFactory::CreateObject(hudT(), "Feed", {300, 10});
    // Anchors and pivot both sit at the top left, so when the fitter changes the height the upper
    // edge stays put and the list grows downward.
    rt(list)->SetAnchors({0, 1}, {0, 1});
    rt(list)->SetPivot({0, 1});
    rt(list)->SetAnchoredPosition({20, -20});
    auto* v = list->AddComponent<VerticalLayoutGroup>();
    v->padding = {5, 5, 10, 10};
    v->spacing = 4;
    v->childForceExpandHeight = false;
    auto* fit = list->AddComponent<ContentSizeFitter>();
    // The starting height of 10 is replaced by what the rows need. Horizontal fit is not set, and
    // the width stays 300.
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (const char* name : {"Row0", "Row1", "Row2"}) {
        GameObject* row = UiFactory::CreateText(list->transform(), name, "kill");
        row->AddComponent<LayoutElement>()->preferredHeight = 30;
    }
    // Lays the list out at once, so the checks below need no Step.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rt(list));
    // Padding 10, three rows of 30, two gaps of 4 and padding 10 give a height of 118.
    EXPECT_EQ(rt(list)->size(), Vec2(300, 10 + 30 * 3 + 4 * 2 + 10));
    const Rect r1 = rt(ui().Find("HUD/Feed/Row1"))->ScreenRect();
    // Counted from the top of the screen: offset 20 and padding 10 lead to 1050, Row0 ends at
    // 1020, the gap at 1016, and Row1 reaches down to 986. Its width is 300 less 5 on either side.
    EXPECT_EQ(r1, Rect(25, 1080 - 20 - 10 - 30 - 4 - 30, 290, 30));
    // A fourth row is laid out by the next UI pass; an inactive or ignored row takes no place.
    GameObject* row3 = UiFactory::CreateText(list->transform(), "Row3", "new");
    row3->AddComponent<LayoutElement>()->preferredHeight = 30;
    ui().Find("HUD/Feed/Row0")->SetActive(false);
    Step();
    // Row1, Row2 and Row3 are the three that count now, so the height is again 118.
    EXPECT_EQ(rt(list)->size().y, 10 + 30 * 3 + 4 * 2 + 10);
    // With Row0 out of the way Row1 moves up to the first place, its top at 1050.
    EXPECT_EQ(rt(ui().Find("HUD/Feed/Row1"))->ScreenRect().yMax(), 1080.0f - 20 - 10);
    // Switched off, the group keeps the layout it made.
    v->SetEnabled(false);
    fit->SetEnabled(false);
    ui().Find("HUD/Feed/Row0")->SetActive(true);
    Step();
    // Row0 is active again, and a working group would push Row1 down to 1016. It stays at 1050
    // because both components are off.
    EXPECT_EQ(rt(ui().Find("HUD/Feed/Row1"))->ScreenRect().yMax(), 1080.0f - 20 - 10);
}

TEST_F(UiInspectTest, HorizontalLayoutSharesExtraSpaceByFlexibleSize) {
    GameObject* bar = UiFactory::CreateObject(hudT(), "Bar", {400, 40});
    auto* h = bar->AddComponent<HorizontalLayoutGroup>();
    // Without forced expansion, spare width goes only to children that ask for it through
    // flexibleWidth.
    h->childForceExpandWidth = false;
    GameObject* a = UiFactory::CreateImage(bar->transform(), "A");
    GameObject* b = UiFactory::CreateImage(bar->transform(), "B");
    auto* la = a->AddComponent<LayoutElement>();
    la->preferredWidth = 100;
    auto* lb = b->AddComponent<LayoutElement>();
    lb->preferredWidth = 100;
    lb->flexibleWidth = 1;
    Step();
    EXPECT_EQ(rt(a)->size(), Vec2(100, 40));
    // The preferred widths use 200 of the 400, and B, the only flexible child, takes the other 200
    // on top of its 100.
    EXPECT_EQ(rt(b)->size(), Vec2(300, 40));
    // The bar is centred at 960 and starts at 760; A's 100 comes first, so B begins at 860.
    EXPECT_EQ(rt(b)->ScreenRect().x, 860.0f);
}

// Two worlds hold the same canvas and button at the same place, so a touch, a listener or a
// selection that leaked from one to the other would show up as a click or selection in the wrong
// world.
TEST(UiWorlds, UiStateStaysInItsWorld) {
    World a(1), b(2);
    for (World* w : {&a, &b}) {
        // The scope makes this world the current one until the block ends, which calls without a
        // world argument depend on, such as Input::Device() below.
        World::Scope s(*w);
        GameObject* c = UiFactory::CreateCanvas(*w, "HUD");
        UiFactory::CreateButton(c->transform(), "Play", "PLAY");
        UiFactory::CreateEventSystem(*w);
    }
    int clicksA = 0, clicksB = 0;
    UiDriver da(a), db(b);
    da.Get<Button>("HUD/Play")->onClick.AddListener([&] { ++clicksA; });
    db.Get<Button>("HUD/Play")->onClick.AddListener([&] { ++clicksB; });
    {
        World::Scope s(a);
        // The touch goes to the input device of world a alone, although both worlds have a button
        // under that point.
        Input::Device().BeginTouch(0, {960, 540});
    }
    // Both worlds are stepped between touch and release, so each phase gets its own pass and world
    // b has every chance to react.
    a.Step(0.016f);
    b.Step(0.016f);
    {
        World::Scope s(a);
        Input::Device().EndTouch(0);
    }
    a.Step(0.016f);
    b.Step(0.016f);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(a.Service<EventSystem>().currentSelectedGameObject(), da.Find("HUD/Play"));
    // World b was stepped just as often, yet nothing is selected there, since selection is held
    // per world by its event system.
    EXPECT_EQ(b.Service<EventSystem>().currentSelectedGameObject(), nullptr);
    EXPECT_TRUE(db.Click("HUD/Play"));
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 1);
}

}  // namespace
