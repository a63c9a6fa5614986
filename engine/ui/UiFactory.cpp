// UI factory: the usual element trees with their references wired.
#include "engine/ui/UiFactory.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/InputModule.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchJoystick.h"

namespace engine::ui::UiFactory {

namespace {
// A null parent makes the element a root of the world that World::Require returns. Otherwise the
// parent's own world is used, so a child is created in the same world as its parent.
World& WorldOf(Transform* parent) {
    return parent ? parent->gameObject()->world() : World::Require();
}

// The callers use the result without a null check, so the object must already have a
// RectTransform; CreateObject guarantees this through RequireRect.
RectTransform* Rt(GameObject* go) {
    return go->GetComponent<RectTransform>();
}

// With the anchors on the parent's corners, the size delta is the difference from the parent's
// size, so an inset is taken off twice per axis. An inset of {5, 3} gives {-10, -6}, which leaves
// 5 units free left and right and 3 above and below when the pivot is centred. The default inset
// fills the parent and follows its size.
void Stretch(GameObject* go, const Vec2& inset = {0, 0}) {
    RectTransform* r = Rt(go);
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({-2 * inset.x, -2 * inset.y});
    r->SetAnchoredPosition({0, 0});
}
}  // namespace

GameObject* CreateObject(Transform* parent, std::string name, const Vec2& size) {
    World& w = WorldOf(parent);
    // The scope lasts until the return, so creation, parenting and rect set-up all run under it.
    World::Scope scope(w);
    GameObject* go = w.CreateGameObject(std::move(name));
    if (parent) go->transform()->SetParent(parent, false);
    // This equals the real size only while the anchors coincide. Callers that stretch the object
    // afterwards replace it, so the default size does not matter for them.
    RequireRect(go)->SetSizeDelta(size);
    return go;
}

GameObject* CreateCanvas(World& world, std::string name, RenderMode mode) {
    World::Scope scope(world);
    GameObject* go = world.CreateGameObject(std::move(name));
    go->SetLayer(5);
    RequireRect(go);
    go->AddComponent<Canvas>()->SetRenderMode(mode);
    go->AddComponent<GraphicRaycaster>();
    return go;
}

GameObject* CreateEventSystem(World& world, std::string name) {
    World::Scope scope(world);
    GameObject* go = world.CreateGameObject(std::move(name));
    go->AddComponent<StandaloneInputModule>();
    return go;
}

GameObject* CreatePanel(Transform* parent, std::string name) {
    GameObject* go = CreateObject(parent, std::move(name));
    Stretch(go);
    // An alpha of 0.392 is about 100/255, so what lies behind the panel shows through.
    go->AddComponent<Image>()->SetColor(Color(1, 1, 1, 0.392f));
    return go;
}

GameObject* CreateImage(Transform* parent, std::string name, const Vec2& size) {
    GameObject* go = CreateObject(parent, std::move(name), size);
    go->AddComponent<Image>();
    return go;
}

GameObject* CreateText(Transform* parent, std::string name, std::string text, const Vec2& size) {
    GameObject* go = CreateObject(parent, std::move(name), size);
    auto* t = go->AddComponent<Text>();
    t->SetText(std::move(text));
    // 0.196 is about 50/255, an opaque dark grey.
    t->SetColor(Color(0.196f, 0.196f, 0.196f, 1));
    return go;
}

GameObject* CreateButton(Transform* parent, std::string name, std::string label, const Vec2& size) {
    GameObject* go = CreateObject(parent, std::move(name), size);
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    GameObject* text = CreateText(go->transform(), "Text", std::move(label));
    Stretch(text);
    text->GetComponent<Text>()->SetAlignment(TextAnchor::MiddleCenter);
    // The label covers the whole button, so it must stay out of raycasts for pointer hits to land
    // on the root's image, next to the Button component.
    text->GetComponent<Text>()->SetRaycastTarget(false);
    return go;
}

GameObject* CreateToggle(Transform* parent, std::string name, std::string label, bool on) {
    GameObject* go = CreateObject(parent, std::move(name), {160, 20});
    GameObject* bg = CreateImage(go->transform(), "Background", {20, 20});
    Rt(bg)->SetAnchors({0, 1}, {0, 1});
    // Both anchors sit on the toggle's top left corner and y grows upwards, so {10, -10} puts the
    // centre of the 20 x 20 box half its size in from that corner. With a centred pivot the box
    // spans x 0 to 20 and y 0 to -20.
    Rt(bg)->SetAnchoredPosition({10, -10});
    GameObject* check = CreateImage(bg->transform(), "Checkmark", {20, 20});
    // The checkmark covers the box exactly; without raycasts it leaves the hit to the background,
    // which is the target graphic.
    check->GetComponent<Image>()->SetRaycastTarget(false);
    // The label takes pointers too, so a tap on the text toggles.
    GameObject* text = CreateText(go->transform(), "Label", std::move(label));
    Stretch(text);
    auto* t = go->AddComponent<Toggle>();
    t->SetTargetGraphic(bg->GetComponent<Image>());
    // Building the toggle must not raise a value change, so the initial state is set silently.
    t->SetIsOnWithoutNotify(on);
    t->SetGraphic(check->GetComponent<Image>());  // shows the initial state at once
    return go;
}

GameObject* CreateSlider(Transform* parent, std::string name, float min, float max, float value) {
    GameObject* go = CreateObject(parent, std::move(name), {160, 20});
    GameObject* bg = CreateImage(go->transform(), "Background");
    Stretch(bg);
    GameObject* fillArea = CreateObject(go->transform(), "Fill Area");
    Stretch(fillArea);
    GameObject* fill = CreateImage(fillArea->transform(), "Fill");
    // With no size delta the fill is exactly as large as the area between its anchors, so moving
    // an anchor is enough to resize it.
    Rt(fill)->SetSizeDelta({0, 0});
    fill->GetComponent<Image>()->SetRaycastTarget(false);
    GameObject* area = CreateObject(go->transform(), "Handle Slide Area");
    Stretch(area);
    GameObject* handle = CreateImage(area->transform(), "Handle", {20, 0});
    // The anchors span the area's full height and meet at x 0, so the size {20, 0} means 20 units
    // wide and as tall as the area.
    Rt(handle)->SetAnchors({0, 0}, {0, 1});
    auto* s = go->AddComponent<Slider>();
    s->SetTargetGraphic(handle->GetComponent<Image>());
    s->SetFillRect(Rt(fill));
    s->SetHandleRect(Rt(handle));
    // This replaces the fill's anchors after the rect was handed to the slider and leaves a strip
    // of no width at the left edge. The slider's visuals therefore have to be applied again once
    // the value is known.
    Rt(fill)->SetAnchors({0, 0}, {0, 1});
    // The range goes in before the value, so the value is set against the final minimum and
    // maximum.
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetValueWithoutNotify(value);
    s->SetMinValue(min);  // re-applies the visuals for the final value
    return go;
}

GameObject* CreateScrollbar(Transform* parent, std::string name, bool vertical) {
    GameObject* go = CreateObject(parent, std::move(name), vertical ? Vec2(20, 160) : Vec2(160, 20));
    go->AddComponent<Image>();
    GameObject* area = CreateObject(go->transform(), "Sliding Area");
    Stretch(area);
    GameObject* handle = CreateImage(area->transform(), "Handle", {0, 0});
    // Full anchors with a zero size delta make the handle start out covering the whole sliding
    // area.
    Rt(handle)->SetAnchors({0, 0}, {1, 1});
    auto* s = go->AddComponent<Scrollbar>();
    // The direction has to follow the long side chosen above: a 20 x 160 bar runs bottom to top, a
    // 160 x 20 bar left to right.
    s->SetDirection(vertical ? ScrollbarDirection::BottomToTop : ScrollbarDirection::LeftToRight);
    s->SetTargetGraphic(handle->GetComponent<Image>());
    s->SetHandleRect(Rt(handle));
    return go;
}

GameObject* CreateDropdown(Transform* parent, std::string name, const std::vector<std::string>& options) {
    GameObject* go = CreateObject(parent, std::move(name), {160, 30});
    go->AddComponent<Image>();
    GameObject* label = CreateText(go->transform(), "Label", "");
    Stretch(label);
    label->GetComponent<Text>()->SetRaycastTarget(false);
    auto* d = go->AddComponent<Dropdown>();
    // The label is created empty and wired before the options are added, so the drop-down already
    // has its caption text when they arrive.
    d->SetCaptionText(label->GetComponent<Text>());
    d->AddOptions(options);
    return go;
}

GameObject* CreateInputField(Transform* parent, std::string name, std::string placeholder) {
    GameObject* go = CreateObject(parent, std::move(name), {160, 30});
    go->AddComponent<Image>();
    GameObject* ph = CreateText(go->transform(), "Placeholder", std::move(placeholder));
    Stretch(ph);
    ph->GetComponent<Text>()->SetFontStyle(FontStyle::Italic);
    ph->GetComponent<Text>()->SetRaycastTarget(false);
    GameObject* text = CreateText(go->transform(), "Text", "");
    Stretch(text);
    // Placeholder and text fill the same rect over the root's image. Both are left out of raycasts
    // so that a tap reaches the object holding the InputField.
    text->GetComponent<Text>()->SetRaycastTarget(false);
    auto* f = go->AddComponent<InputField>();
    f->SetTextComponent(text->GetComponent<Text>());
    f->SetPlaceholder(ph->GetComponent<Text>());
    return go;
}

GameObject* CreateScrollView(Transform* parent, std::string name, const Vec2& size) {
    GameObject* go = CreateObject(parent, std::move(name), size);
    go->AddComponent<Image>();
    GameObject* viewport = CreateObject(go->transform(), "Viewport");
    Stretch(viewport);
    viewport->AddComponent<Image>();
    // The image is there for the mask and is not drawn itself, so QueryVisibility reports the
    // viewport as not visible even while its content is.
    viewport->AddComponent<Mask>()->SetShowMaskGraphic(false);
    GameObject* content = CreateObject(viewport->transform(), "Content", {0, size.y});
    RectTransform* cr = Rt(content);
    // The anchors span the top edge of the viewport, so the size {0, size.y} now reads as full
    // width and a fixed height. For the default 200 x 200 view the content starts 200 wide and 200
    // high.
    cr->SetAnchors({0, 1}, {1, 1});
    // A pivot in the top left corner keeps the top edge in place when the height changes, so added
    // content extends downwards. It also makes position {0, 0} mean flush with the viewport's top
    // left.
    cr->SetPivot({0, 1});
    cr->SetAnchoredPosition({0, 0});
    auto* s = go->AddComponent<ScrollRect>();
    s->SetViewport(Rt(viewport));
    s->SetContent(cr);
    return go;
}

GameObject* CreateJoystick(Transform* parent, std::string name, float diameter) {
    GameObject* go = CreateImage(parent, std::move(name), {diameter, diameter});
    // The handle is half the joystick's diameter, so 200 gives a 100 x 100 handle.
    GameObject* handle = CreateImage(go->transform(), "Handle", {diameter * 0.5f, diameter * 0.5f});
    handle->GetComponent<Image>()->SetRaycastTarget(false);
    auto* j = go->AddComponent<TouchJoystick>();
    j->SetHandle(Rt(handle));
    return go;
}

}  // namespace engine::ui::UiFactory
