// KickVotationContent: the kick vote's window, built element by element, and its logic object.
#include "game/match/KickVotationContent.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/match/kx_KickVotation.h"
#include "game/match/kx_KickVotationUI.h"

namespace Zarn::Content {

namespace {
namespace F = engine::ui::UiFactory;
namespace P = KickVotePaths;
// Builds the kick vote as two separate objects: one with the vote's logic, and a canvas whose
// component holds references to each text it has to fill. Nothing here connects the two directly.
// Element names are cut from the published paths, so the tree built here has to keep matching
// those paths.
constexpr int kWindowSortingOrder = 15;  // above the match HUD
constexpr std::string_view kKeyInfoText = "F1: YES   F2: NO";

engine::ui::Text* Label(engine::Transform* parent, std::string_view path, std::string text, engine::Vec2 at,
                        engine::Vec2 size = {380, 30}) {
    // Keeps what follows the last slash: "KickVote/Window/Title" becomes "Title". A name without a
    // slash is kept whole, because npos + 1 wraps to 0. The rest of the path is not checked
    // against the parent.
    engine::GameObject* go =
        F::CreateText(parent, std::string(path.substr(path.rfind('/') + 1)), std::move(text), size);
    go->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(at);
    auto* label = go->GetComponent<engine::ui::Text>();
    label->SetRaycastTarget(false);
    return label;
}
}  // namespace

void BuildKickVotation(engine::World& world) {
    // Open until the function returns, so the components wake with their references already
    // filled.
    engine::World::BuildBatch batch(world);
    world.CreateGameObject(std::string(kKickVotationObjectName))->AddComponent<kx_KickVotation>();

    engine::GameObject* root = F::CreateCanvas(world, std::string(P::Root));
    root->GetComponent<engine::ui::Canvas>()->SetSortingOrder(kWindowSortingOrder);
    auto* ui = root->AddComponent<kx_KickVotationUI>();
    engine::GameObject* window = F::CreateImage(root->transform(), "Window", {400, 200});
    auto* box = window->GetComponent<engine::ui::Image>();
    box->SetColor(engine::Color(0, 0, 0, 0.7f));
    box->SetRaycastTarget(false);
    window->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition({-740, 120});
    engine::Transform* w = window->transform();
    // Refers to the child and not the canvas, so hiding the window leaves kx_KickVotationUI on the
    // root active.
    ui->Window.Reset(window);
    ui->TitleText.Reset(Label(w, P::Title, "", {0, 70}));
    ui->VotingText.Reset(Label(w, P::Question, "", {0, 30}));
    // Both counters start at "0"; at 160 apart and 100 wide they leave a gap of 60.
    ui->YesText.Reset(Label(w, P::Yes, "0", {-80, -10}, {100, 30}));
    ui->NoText.Reset(Label(w, P::No, "0", {80, -10}, {100, 30}));
    ui->VoteConfirmation.Reset(Label(w, P::Confirmation, "", {0, -50}));
    ui->KeyInfoUI.Reset(Label(w, P::KeyInfo, std::string(kKeyInfoText), {0, -80})->gameObject());
}

}  // namespace Zarn::Content
