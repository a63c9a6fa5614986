// The confirmation window and the team colour graphic on small hand-made objects.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/hud/kx_ConfirmationWindow.h"
#include "game/hud/kx_GraphicTeamColor.h"
#include "tests/support/EngineFixture.h"

namespace zarn::test {
namespace {

using Zarn::Runtime::UI::kx_ConfirmationWindow;
using Zarn::Runtime::UI::kx_GraphicTeamColor;

// The fixture wires one window by hand and counts on two channels: yes and no count the callbacks
// handed over with a question, while confirmedEvents and cancelledEvents count the listeners added
// once in the constructor. Comparing them shows what a button press still does after the stored
// callbacks are gone.
class ConfirmationWindowTest : public EngineTest {
protected:
    ConfirmationWindowTest() {
        engine::GameObject* root = world().CreateGameObject("Dialog");
        window = root->AddComponent<kx_ConfirmationWindow>();
        engine::GameObject* content = world().CreateGameObject("Content");
        content->transform()->SetParent(root->transform(), false);
        // Starting inactive makes Shown() false before a question, so a true result after Ask
        // comes from AskConfirmation.
        content->SetActive(false);
        window->content.Reset(content);
        text = content->AddComponent<engine::ui::Text>();
        window->descriptionText.Reset(text);
        window->onConfirm.Add([this] { ++confirmedEvents; });
        window->onCancel.Add([this] { ++cancelledEvents; });
    }
    bool Shown() { return window->content->activeSelf(); }
    void Ask(const std::string& question) {
        window->AskConfirmation(
            question, [this] { ++yes; }, [this] { ++no; });
    }

    kx_ConfirmationWindow* window = nullptr;
    engine::ui::Text* text = nullptr;
    int yes = 0, no = 0, confirmedEvents = 0, cancelledEvents = 0;
};

TEST_F(ConfirmationWindowTest, ConfirmRunsTheStoredActionEachTime) {
    Ask("Quit?");
    EXPECT_TRUE(Shown());
    EXPECT_EQ(text->text(), "Quit?");
    window->Confirm();
    EXPECT_FALSE(Shown());
    // Confirm hides the content but keeps the callback, so a second press runs it again: yes goes
    // to 1, then 2, and the event count follows.
    window->Confirm();
    EXPECT_EQ(yes, 2);
    EXPECT_EQ(no, 0);
    EXPECT_EQ(confirmedEvents, 2);
}

TEST_F(ConfirmationWindowTest, CancelForgetsBothActions) {
    Ask("Quit?");
    window->Cancel();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(no, 1);
    window->Confirm();  // a late second press
    window->Cancel();
    // After Cancel the callbacks are gone but the events still fire: the late Confirm raises
    // confirmedEvents to 1 with yes still at 0, and the second Cancel takes cancelledEvents to 2
    // while no stays at 1.
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(confirmedEvents, 1);
    EXPECT_EQ(cancelledEvents, 2);
}

TEST_F(ConfirmationWindowTest, AnEmptyQuestionKeepsTheTextAndMessagesKeepTheActions) {
    Ask("Quit?");
    window->ShowMessage("");
    EXPECT_EQ(text->text(), "Quit?");
    window->ShowMessage("Saved");
    EXPECT_EQ(text->text(), "Saved");
    window->Confirm();
    EXPECT_EQ(yes, 1);
}

struct ColorCase {
    Team team;
    const char* name;
};

class GraphicTeamColorTest : public EngineTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(GraphicTeamColorTest, PaintsTheTeamColourAndWritesItsName) {
    const ColorCase& c = GetParam();
    engine::GameObject* go = world().CreateGameObject("Badge");
    // The object stays inactive while its components are added and the fields set, so the badge
    // does its activation work with team and applyTeamName in place. The first checks rely on
    // that, since Apply is not called by hand before them.
    go->SetActive(false);
    auto* text = go->AddComponent<engine::ui::Text>();
    auto* badge = go->AddComponent<kx_GraphicTeamColor>();
    badge->team = c.team;
    badge->applyTeamName = true;
    go->SetActive(true);
    const engine::Color expected =
        c.team == Team::All ? engine::Color::White() : PlayerPropertyExtensions::GetTeamColor(c.team, 0);
    EXPECT_EQ(text->color(), expected);
    EXPECT_EQ(text->text(), c.name);

    // The expected names are in capitals, so applying again without toUpper must give a different
    // text. This needs configured team names that are not themselves written in capitals.
    badge->toUpper = false;
    badge->Apply();
    EXPECT_NE(text->text(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Teams, GraphicTeamColorTest,
                         ::testing::Values(ColorCase{Team::Team1, "ALPHA"}, ColorCase{Team::Team2, "BRAVO"},
                                           ColorCase{Team::All, "SOLO"}));

}  // namespace
}  // namespace zarn::test
