// UI model: rect transforms against the Transform, the visibility rule, cross-fades, and text with its mesh
// hook.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Mask.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

using UiModelTest = zarn::test::UiTest;

// Walks the rect rules from the root down: the root canvas takes its size from the screen, a child
// is placed by anchor, pivot and offset, and a change of screen or scale factor runs through to
// the children.
TEST_F(UiModelTest, RootCanvasFollowsTheScreenAndChildrenSitAtTheirAnchors) {
    EXPECT_EQ(rt(hud())->size(), Vec2(1920, 1080));
    EXPECT_EQ(hudT()->position(), Vec3(960, 540, 0));

    GameObject* top = UiFactory::CreateObject(hudT(), "Top", {400, 100});
    rt(top)->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt(top)->SetPivot({0.5f, 1});
    rt(top)->SetAnchoredPosition({0, -10});
    // The anchor point is the middle of the top edge, (960, 1080). The pivot sits 10 below it, so
    // the rect spans 1070 down to 970 and starts at 960 - 200 = 760.
    EXPECT_EQ(rt(top)->ScreenRect(), Rect(760, 970, 400, 100));
    // Stretching anchors take the parent's size plus sizeDelta.
    GameObject* bar = UiFactory::CreateObject(top->transform(), "Bar");
    rt(bar)->SetAnchors({0, 0}, {1, 0});
    rt(bar)->SetSizeDelta({-20, 10});
    // Stretched across x, the width is 400 - 20 = 380. In y both anchors are equal, so sizeDelta
    // is the height itself.
    EXPECT_EQ(rt(bar)->size(), Vec2(380, 10));
    // The bar is centred on the lower edge of its parent at 970, hence y 965, and is inset by 10
    // at either end.
    EXPECT_EQ(rt(bar)->ScreenRect(), Rect(770, 965, 380, 10));

    // The screen changing size moves the anchored children with the next UI pass.
    world().application().screenWidth = 1280;
    world().application().screenHeight = 720;
    Step();
    // The same offsets on the smaller screen: 640 - 200 = 440 and 720 - 10 - 100 = 610.
    EXPECT_EQ(rt(top)->ScreenRect(), Rect(440, 610, 400, 100));
    // The transform's position is the pivot, here the middle of the top edge, and not the centre
    // of the rect.
    EXPECT_EQ(top->transform()->position(), Vec3(640, 710, 0));

    rt(hud())->gameObject()->GetComponent<Canvas>()->SetScaleFactor(2);
    // The canvas measures itself in scaled units, so 1280 x 720 at factor 2 is 640 x 360. No Step
    // is needed after a change of scale factor, unlike the change of screen size above.
    EXPECT_EQ(rt(hud())->size(), Vec2(640, 360));
    // On screen the size and the offset both double: the top edge is at 720 - 20 = 700, and the
    // rect reaches 200 down and 800 across.
    EXPECT_EQ(rt(top)->ScreenRect(), Rect(240, 500, 800, 200));
}

// The position can be set from either side. The rect writes the transform's local position, and a
// later move of the transform is read back as a new anchored position instead of being
// overwritten.
TEST_F(UiModelTest, MovingTheTransformIsAdoptedAsTheAnchoredPosition) {
    GameObject* icon = UiFactory::CreateImage(hudT(), "Icon", {50, 50});
    rt(icon)->SetAnchors({0, 0}, {0, 0});
    rt(icon)->SetAnchoredPosition({100, 100});
    // The local position is measured from the parent's centre while the anchor is its lower left
    // corner: 100 - 960 = -860 and 100 - 540 = -440.
    EXPECT_EQ(icon->transform()->localPosition(), Vec3(-860, -440, 0));
    icon->transform()->SetLocalPosition({-800, -440, 0});  // a tween moving the local position
    // The move of 60 to the right in local space is the same 60 in the anchored position.
    EXPECT_EQ(rt(icon)->anchoredPosition(), Vec2(160, 100));
    icon->transform()->SetPosition({300, 200, 0});  // a world-position set
    // With the anchor at the lower left corner of the screen, world position and anchored position
    // are the same numbers.
    EXPECT_EQ(rt(icon)->anchoredPosition(), Vec2(300, 200));
    EXPECT_EQ(rt(icon)->ScreenCenter(), Vec2(300, 200));

    rt(icon)->SetSizeWithCurrentAnchors(Axis::Horizontal, 80);
    // Only the horizontal axis was set, so the height keeps its 50.
    EXPECT_EQ(rt(icon)->size(), Vec2(80, 50));
    rt(icon)->SetInsetAndSizeFromParentEdge(Edge::Right, 10, 40);
    // The inset is measured inward from the right edge: 1920 - 10.
    EXPECT_EQ(rt(icon)->ScreenRect().xMax(), 1910.0f);
    EXPECT_EQ(rt(icon)->ScreenRect().width, 40.0f);
}

TEST_F(UiModelTest, VisibilityIsActiveTimesCanvasTimesGroupsTimesGraphic) {
    // One row of the table: a change made to a fresh Outer/Inner/Image chain and the expected
    // answer for the image. Visible and alpha are stated apart because they can differ: a disabled
    // canvas hides the image but leaves its alpha at 1.
    struct Case {
        const char* name;
        std::function<void(GameObject* outer, GameObject* inner, GameObject* image)> setup;
        bool visible;
        float alpha;
    };
    const std::vector<Case> cases = {
        {"plain", [](auto*, auto*, auto*) {}, true, 1.0f},
        {"inactive self", [](auto*, auto*, GameObject* i) { i->SetActive(false); }, false, 0.0f},
        {"inactive parent", [](GameObject* o, auto*, auto*) { o->SetActive(false); }, false, 0.0f},
        {"canvas disabled", [this](auto*, auto*, auto*) { hud()->GetComponent<Canvas>()->SetEnabled(false); },
         false, 1.0f},
        {"group x graphic alpha",
         [](GameObject* o, auto*, GameObject* i) {
             // Group and graphic multiply: 0.5 x 0.5 = 0.25.
             o->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
             i->GetComponent<Image>()->SetColor(Color(1, 1, 1, 0.5f));
         },
         true, 0.25f},
        {"nested groups multiply",
         [](GameObject* o, GameObject* n, auto*) {
             o->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
             n->AddComponent<CanvasGroup>()->SetAlpha(0.4f);
         },
         true, 0.2f},
        {"ignore parent groups",
         [](GameObject* o, GameObject* n, auto*) {
             o->AddComponent<CanvasGroup>()->SetAlpha(0);
             // The outer group alone would hide the image. Ignoring parent groups cuts the chain
             // at the inner one, so the alpha is back at 1.
             n->AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);
         },
         true, 1.0f},
        {"disabled group has no effect",
         [](GameObject* o, auto*, auto*) {
             auto* g = o->AddComponent<CanvasGroup>();
             g->SetAlpha(0);
             g->SetEnabled(false);
         },
         true, 1.0f},
        {"group alpha zero", [](GameObject* o, auto*, auto*) { o->AddComponent<CanvasGroup>()->SetAlpha(0); },
         false, 0.0f},
        {"faded tint",
         [](auto*, auto*, GameObject* i) { i->GetComponent<Image>()->CrossFadeAlpha(0, 0, true); }, false,
         0.0f},
        {"graphic disabled", [](auto*, auto*, GameObject* i) { i->GetComponent<Image>()->SetEnabled(false); },
         false, 1.0f},
        {"nested canvas disabled",
         [](auto*, GameObject* n, auto*) { n->AddComponent<Canvas>()->SetEnabled(false); }, false, 1.0f},
        {"root canvas disabled above a nested one",
         [this](auto*, GameObject* n, auto*) {
             // The nested canvas stays enabled itself; the disabled root above it is enough to
             // hide the image.
             n->AddComponent<Canvas>();
             hud()->GetComponent<Canvas>()->SetEnabled(false);
         },
         false, 1.0f},
        {"hidden mask graphic",
         [](auto*, auto*, GameObject* i) { i->AddComponent<Mask>()->SetShowMaskGraphic(false); }, false,
         1.0f},
        {"off any canvas", [](GameObject* o, auto*, auto*) { o->transform()->SetParent(nullptr); }, false,
         0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is shared by the whole table and some cases disable it, so it is switched on
        // again before each one. The other changes vanish with Outer.
        hud()->GetComponent<Canvas>()->SetEnabled(true);
        GameObject* outer = UiFactory::CreateObject(hudT(), "Outer");
        GameObject* inner = UiFactory::CreateObject(outer->transform(), "Inner");
        GameObject* image = UiFactory::CreateImage(inner->transform(), "Image");
        c.setup(outer, inner, image);
        // Asked straight after the setup with no Step between, so the answer must come from the
        // current state of the objects.
        const Visibility v = QueryVisibility(image);
        EXPECT_EQ(v.visible, c.visible);
        // A tolerance is needed because products such as 0.5 x 0.4 are not exact in floats.
        EXPECT_NEAR(v.alpha, c.alpha, 1e-6f);
        // Destroys by pointer, which also reaches the case that took Outer off the canvas.
        world().DestroyImmediate(outer);
    }
}

// Two fades run side by side, one on unscaled and one on scaled time, and are sampled after the
// same steps. Later parts check how a fade is replaced, stopped and kept apart from the authored
// colour.
TEST_F(UiModelTest, CrossFadesStepInTheUiPassWithOrWithoutTimeScale) {
    auto* img = UiFactory::CreateImage(hudT(), "Icon")->GetComponent<Image>();
    auto* scaled = UiFactory::CreateImage(hudT(), "Scaled")->GetComponent<Image>();
    img->CrossFadeAlpha(0, 1.0f, true);
    // The two flags turn off ignoring the time scale and fading the alpha, so this fade runs on
    // scaled time and touches only red, green and blue.
    scaled->CrossFadeColor(Color(1, 0, 0, 1), 1.0f, false, false);
    EXPECT_EQ(img->rendererColor().a, 1.0f);  // nothing moves before the pass
    Time::SetTimeScale(0.5f);
    Step(5, 0.1f);
    // Five steps of 0.1 s are half of the one second fade, so alpha is 0.5. The other fade has
    // seen 0.25 s, which takes green from 1 to 0.75.
    EXPECT_NEAR(img->rendererColor().a, 0.5f, 1e-5f);
    EXPECT_NEAR(scaled->rendererColor().g, 0.75f, 1e-5f);  // half as fast on scaled time
    EXPECT_EQ(scaled->rendererColor().a, 1.0f);            // useAlpha off keeps the alpha
    EXPECT_NEAR(QueryVisibility(img->gameObject()).alpha, 0.5f, 1e-5f);
    Step(5, 0.1f);
    EXPECT_EQ(img->rendererColor().a, 0.0f);
    EXPECT_FALSE(img->isFading());
    EXPECT_FALSE(QueryVisibility(img->gameObject()).visible);
    // After one second of real steps the scaled fade is only half way, while the unscaled one has
    // ended.
    EXPECT_TRUE(scaled->isFading());
    // A new fade replaces the running one; disabling stops it where it stands.
    scaled->CrossFadeColor(Color::White(), 1.0f, true, true);
    Step(2, 0.1f);
    const Color mid = scaled->rendererColor();
    scaled->SetEnabled(false);
    scaled->SetEnabled(true);
    Step(3, 0.1f);
    // Enabling the graphic again does not resume the fade: three more steps leave the tint where
    // it was.
    EXPECT_EQ(scaled->rendererColor(), mid);
    // The authored colour survives fades: drawn = colour x tint.
    img->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
    // A duration of zero applies at once, without a pass. It lifts the tint left at 0 by the first
    // fade back to 1, so only the authored grey is drawn.
    img->CrossFadeAlpha(1, 0, true);
    EXPECT_EQ(img->drawnColor(), Color(0.5f, 0.5f, 0.5f, 1));
}

// Keeps two ways of counting apart: displayed characters, used for width and characters(), and
// source positions including tags, used for lineStarts().
TEST_F(UiModelTest, TextShowsWhatAPlayerReadsAndMeasuresItself) {
    auto* t = UiFactory::CreateText(hudT(), "Name", "")->GetComponent<Text>();
    t->SetFontSize(20);
    t->SetText("<b>KILLS</b> <color=#FF0000>12</color>\nnext");
    EXPECT_EQ(t->displayedText(), "KILLS 12\nnext");
    EXPECT_EQ(t->preferredWidth(), 80.0f);  // 8 characters x 10
    EXPECT_EQ(t->preferredHeight(), 40.0f);
    // Line starts count the source with its tags: the newline is at index 38, so "next" begins at
    // 39.
    EXPECT_EQ(t->lineStarts(), (std::vector<int>{0, 39}));
    const auto chars = t->characters();
    // Eight characters, the newline and the four of "next" make 13; tags have no entries.
    ASSERT_EQ(chars.size(), 13u);
    EXPECT_EQ(chars[6].character, U'1');
    EXPECT_EQ(chars[6].colors[0], Color::Red());
    // Index 5 is the space, which keeps its entry but draws nothing.
    EXPECT_EQ(chars[5].visible, false);
    EXPECT_EQ(chars[9].line, 1);
    // Unknown tags and plain rich-text off stay text.
    t->SetText("a<x>b");
    EXPECT_EQ(t->displayedText(), "a<x>b");
    t->SetSupportRichText(false);
    t->SetText("<b>x</b>");
    EXPECT_EQ(t->displayedText(), "<b>x</b>");
}

// Letter spacing as a text effect does it: each letter moves by its index times the spacing.
class Spacing : public BaseMeshEffect {
public:
    float letter = 1.4f;
    // Each character owns six vertices in a row, so i / 6 in whole numbers is its index and all
    // six move together. The stream keeps its length, which that mapping depends on.
    void ModifyMesh(std::vector<UIVertex>& stream) override {
        for (std::size_t i = 0; i < stream.size(); ++i)
            stream[i].position.x += letter * static_cast<float>(i / 6);
    }
};

TEST_F(UiModelTest, MeshHasSixVerticesPerSourceCharacterAndTakesEffectsAndLetterColours) {
    GameObject* go = UiFactory::CreateText(hudT(), "Label", "<b>ab</b>c", {100, 20});
    auto* t = go->GetComponent<Text>();
    t->SetFontSize(20);
    // The tags count here: 3 for the opening tag, 2 letters, 4 for the closing tag and 1 letter
    // give 10 source characters.
    ASSERT_EQ(t->mesh().size(), 6u * 10u);
    const float xa = t->mesh()[6 * 3].position.x;  // 'a' after the 3-character tag
    EXPECT_EQ(xa, -50.0f);                         // upper-left aligned in a 100-wide rect
    go->AddComponent<Spacing>();
    // Without the effect 'b' starts 10 to the right of 'a', at -40. It is source character 4, so
    // the effect adds 5.6. The next mesh() call already includes the new component.
    EXPECT_FLOAT_EQ(t->mesh()[6 * 4].position.x, -40.0f + 1.4f * 4);
    // Per-character colours through the hook, indexed in the displayed text ("abc").
    t->SetCharacterVertexColors(1, {Color::Red(), Color::Green(), Color::Blue(), Color::Black()});
    const auto& m = t->mesh();
    EXPECT_EQ(m[6 * 4 + 0].color, Color::Red());
    EXPECT_EQ(m[6 * 4 + 1].color, Color::Green());
    EXPECT_EQ(m[6 * 4 + 2].color, Color::Blue());
    // The character is drawn as two triangles that share corners, which is why the fourth corner
    // colour is looked for at vertex 4 and not 3.
    EXPECT_EQ(m[6 * 4 + 4].color, Color::Black());
    EXPECT_EQ(m[6 * 3].color, t->color());
    t->SetCharacterColor(7, Color::Red());
    // An index past the displayed text is refused with a warning that names the valid range, 0..2
    // for "abc".
    EXPECT_TRUE(log().ContainsWarning("character 7 is outside 0..2"));
    t->SetText("abd");  // a new text drops the letter colours
    EXPECT_EQ(t->characters()[1].colors[0], t->color());
}

TEST_F(UiModelTest, TextAlignmentPlacesLines) {
    struct Case {
        TextAnchor a;
        float firstX;
        float topY;
    };
    // A 100 x 100 rect centred on the pivot; "abcd" at size 10 is 20 wide and 10 high.
    for (const Case& c : {Case{TextAnchor::UpperLeft, -50, 50}, Case{TextAnchor::MiddleCenter, -10, 5},
                          Case{TextAnchor::LowerRight, 30, -40}}) {
        auto* t = UiFactory::CreateText(hudT(), "T", "abcd", {100, 100})->GetComponent<Text>();
        t->SetFontSize(10);
        t->SetAlignment(c.a);
        const auto ch = t->characters();
        EXPECT_EQ(ch[0].bottomLeft.x, c.firstX) << static_cast<int>(c.a);
        EXPECT_EQ(ch[0].topRight.y, c.topY) << static_cast<int>(c.a);
    }
}

TEST_F(UiModelTest, ImageFillIsClampedAndDrawsThePart) {
    auto* img = UiFactory::CreateImage(hudT(), "Bar", {200, 10})->GetComponent<Image>();
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(1.7f);
    // The amount is held within 0 to 1, so 1.7 is stored as 1.
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->SetFillAmount(0.25f);
    const auto& m = img->mesh();
    // The partly filled bar is still one quad of six vertices, cut at the fill: a quarter of 200
    // reaches from -100 to -50.
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].position.x, -100.0f);
    EXPECT_EQ(m[2].position.x, -50.0f);
    img->SetFillAmount(0);
    // An empty bar gives no vertices at all instead of a quad of zero width.
    EXPECT_TRUE(img->mesh().empty());
}

}  // namespace
