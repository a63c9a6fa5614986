// WaitingRoomContent: the waiting room's panel built element by element, and its row template.
#include "game/match/WaitingRoomContent.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/hud/kx_ConfirmationWindow.h"
#include "game/match/kx_WaitingPlayerUI.h"
#include "game/match/kx_WaitingRoom.h"
#include "game/match/kx_WaitingRoomUI.h"

namespace Zarn::Content {

// Builds the waiting room: a logic object, and a canvas whose UI component is given references to
// the screens, texts and buttons it controls. Clicks run through small listeners into that
// component, and player rows are made later by a builder stored on it. Row paths use the same
// names: the player list, then the row prefix with the actor number, then an optional element. An
// empty element gives the path of the row itself. The elements have to keep these names and
// parents for such paths to resolve.
std::string WaitingRoomPaths::Row(int actorNumber, std::string_view element) {
    std::string path = engine::Str(Players, "/", RowPrefix, actorNumber);
    if (!element.empty()) path += engine::Str("/", element);
    return path;
}

namespace {

namespace F = engine::ui::UiFactory;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace P = WaitingRoomPaths;

constexpr int kPanelSortingOrder = 20;
constexpr std::string_view kStartLabel = "START";
constexpr std::string_view kSpectateLabel = "SPECTATE";
constexpr std::string_view kLeaveLabel = "LEAVE";
constexpr std::string_view kKickLabel = "KICK";
constexpr std::string_view kReadyMark = "READY";
constexpr std::string_view kMasterMark = "HOST";
constexpr std::string_view kLoadingText = "LOADING MAP...";
constexpr std::string_view kRequiredText = "WAITING FOR MORE PLAYERS TO START";
constexpr std::string_view kYesLabel = "YES";
constexpr std::string_view kNoLabel = "NO";

// Takes the last part of a path as the object's name. Bare names such as "Text" come through
// unchanged, since a missing slash makes npos + 1 wrap to 0.
std::string Leaf(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

GameObject* At(GameObject* go, Vec2 position) {
    go->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return go;
}

// Labels never take a tap meant for a control below them.
engine::ui::Text* Label(Transform* parent, std::string_view name, std::string text, Vec2 position,
                        Vec2 size = {400, 30}) {
    GameObject* go = At(F::CreateText(parent, Leaf(name), std::move(text), size), position);
    // Takes full paths and bare names alike, because the name goes through Leaf.
    auto* label = go->GetComponent<engine::ui::Text>();
    label->SetRaycastTarget(false);
    return label;
}

// The action is moved into the button's listener and outlives this call, so it should capture
// checked references by value, never locals by reference.
template <class Action>
engine::ui::Button* Button(Transform* parent, std::string_view path, std::string_view label, Vec2 position,
                           Action action) {
    auto* button = At(F::CreateButton(parent, Leaf(path), std::string(label)), position)
                       ->GetComponent<engine::ui::Button>();
    button->onClick.AddListener(std::move(action));
    return button;
}

// One row: the player's name on a team-coloured strip, the ready and host marks, the kick button.
kx_WaitingPlayerUI* BuildRow(Transform* parent) {
    // The row's root is itself the coloured strip, so tinting this image colours the row behind
    // its texts and marks.
    GameObject* object = F::CreateImage(parent, std::string(P::RowPrefix), {700, 40});  // named on filling
    auto* row = object->AddComponent<kx_WaitingPlayerUI>();
    auto* strip = object->GetComponent<engine::ui::Image>();
    strip->SetRaycastTarget(false);
    row->TeamColorImg.Reset(strip);
    engine::ui::Text* name = Label(object->transform(), P::RowName, "", {-120, 0}, {400, 40});
    row->NameText.Reset(name);
    row->ReadyUI.Reset(
        Label(object->transform(), P::RowReady, std::string(kReadyMark), {140, 0}, {100, 40})->gameObject());
    row->MasterClientUI.Reset(
        Label(object->transform(), P::RowMaster, std::string(kMasterMark), {230, 0}, {80, 40})->gameObject());
    GameObject* level = F::CreateImage(object->transform(), "Level", {30, 30});
    level->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    row->LevelImg.Reset(level);
    // Rows come and go with the players, so the listener checks that its row still exists before
    // kicking.
    engine::Ref<kx_WaitingPlayerUI> self(row);
    // Made through the factory directly because it needs its own size. The host mark and this
    // button are both 80 wide and 80 apart, so they meet without overlapping.
    engine::ui::Button* kick =
        At(F::CreateButton(object->transform(), std::string(P::RowKick), std::string(kKickLabel), {80, 30}),
           {310, 0})
            ->GetComponent<engine::ui::Button>();
    kick->onClick.AddListener([self] {
        if (self) self->KickThis();
    });
    // The whole object is kept, as with the ready and host marks, so each can be shown or hidden
    // as one piece.
    row->KickButton.Reset(kick->gameObject());
    return row;
}

}  // namespace

GameObject* BuildWaitingRoom(engine::World& world) {
    // Ends when the function returns, after the last reference is set, so kx_WaitingRoomUI does
    // not wake half filled. Code added to this function must not count on its components being
    // awake.
    engine::World::BuildBatch batch(world);
    world.CreateGameObject(std::string(kWaitingRoomObjectName))->AddComponent<kx_WaitingRoom>();

    GameObject* root = F::CreateCanvas(world, std::string(P::Root));
    root->GetComponent<engine::ui::Canvas>()->SetSortingOrder(kPanelSortingOrder);
    auto* ui = root->AddComponent<kx_WaitingRoomUI>();
    // Shared by the listeners below; each tests it first, so a click after the panel is destroyed
    // has no effect.
    engine::Ref<kx_WaitingRoomUI> self(ui);
    Transform* r = root->transform();

    GameObject* startScreen = F::CreatePanel(r, Leaf(P::StartScreen));
    auto* backdrop = startScreen->GetComponent<engine::ui::Image>();
    backdrop->SetColor(engine::Color(0.05f, 0.05f, 0.08f, 1));
    backdrop->SetRaycastTarget(false);
    startScreen->SetActive(false);
    ui->StartScreen.Reset(startScreen);

    // Holds the room's normal view under one object, so it can be switched separately from the
    // start and loading screens beside it.
    GameObject* content = F::CreateObject(r, Leaf(P::Content), {1920, 1080});
    Transform* c = content->transform();
    ui->Content.Reset(content);

    GameObject* info = At(F::CreateObject(c, "Info", {500, 400}), {-650, 200});
    Transform* i = info->transform();
    ui->RoomNameText.Reset(Label(i, P::RoomName, "", {0, 150}, {500, 40}));
    // A room's name is whatever its creator typed: shown as typed, never as markup.
    ui->RoomNameText->SetSupportRichText(false);
    // From here to the player count the lines are 40 apart and 30 high, which leaves 10 between
    // them.
    ui->MapNameText.Reset(Label(i, P::MapName, "", {0, 100}));
    ui->GameModeText.Reset(Label(i, P::GameMode, "", {0, 60}));
    ui->TimeText.Reset(Label(i, P::Time, "", {0, 20}));
    ui->GoalText.Reset(Label(i, P::Goal, "", {0, -20}));
    ui->BotsText.Reset(Label(i, P::Bots, "", {0, -60}));
    ui->FriendlyFireText.Reset(Label(i, P::FriendlyFire, "", {0, -100}));
    ui->PlayerCountText.Reset(Label(i, P::PlayerCount, "", {0, -140}, {500, 30}));
    ui->MapPreview.Reset(F::CreateImage(i, "MapPreview", {300, 170})->GetComponent<engine::ui::Image>());
    ui->MapPreview->SetRaycastTarget(false);
    At(ui->MapPreview->gameObject(), {0, -260});

    engine::ui::Text* required =
        Label(c, P::RequiredPlayers, std::string(kRequiredText), {0, -380}, {800, 30});
    // Hidden at first; the UI component receives the object and not the text, since the wording is
    // fixed and only its visibility changes.
    required->gameObject()->SetActive(false);
    ui->waitingRequiredPlayersUI.Reset(required->gameObject());

    GameObject* players = At(F::CreateObject(c, Leaf(P::Players), {720, 700}), {250, 50});
    auto* layout = players->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->spacing = 6;
    // With height control and expansion both off, each child keeps its own height. Headers and
    // rows are 40 high with 6 between them, so two headers and 13 rows take 15 * 40 + 14 * 6 = 684
    // of the panel's 700.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    ui->PlayerListPanel.Reset(players);
    // The headers are children of the layout group, which places them, so the zero position given
    // here does not matter. Index 0 is team 1 and index 1 is team 2.
    ui->PlayerListHeaders[0].Reset(
        Label(players->transform(), P::Team1Header, "TEAM 1", {0, 0}, {700, 40})->gameObject());
    ui->PlayerListHeaders[1].Reset(
        Label(players->transform(), P::Team2Header, "TEAM 2", {0, 0}, {700, 40})->gameObject());
    // A function stands in for a prefab: each call builds a fresh, empty row under the parent it
    // is given. Its signature has to match the type of this field.
    ui->WaitingPlayerPrefab = BuildRow;

    ui->readyButtons[0].Reset(Button(c, P::Start, kStartLabel, {700, -440}, [self] {
        if (self) self->MasterStartTheGame();
    }));
    // Placed exactly where the start button is, so the two are alternatives and only one should be
    // visible at a time.
    engine::ui::Button* ready = Button(c, P::Ready, "", {700, -440}, [self] {
        if (self) self->SetLocalReady();
    });
    ui->readyButtons[1].Reset(ready);
    // The button is made with an empty label, so its text must be set through this reference. The
    // look-up depends on the factory naming the label's object "Text"; the chain has no null
    // check.
    ui->ReadyButtonText.Reset(
        ready->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<engine::ui::Text>());
    Button(c, P::Spectate, kSpectateLabel, {500, -440}, [self] {
        if (self) self->EnterAsSpectator();
    });
    Button(c, P::Leave, kLeaveLabel, {-800, -440}, [self] {
        if (self) self->LeaveRoom(false);
    });

    GameObject* loading = F::CreatePanel(r, Leaf(P::LoadingMap));
    loading->GetComponent<engine::ui::Image>()->SetColor(engine::Color(0, 0, 0, 1));
    Label(loading->transform(), "Text", std::string(kLoadingText), {0, 0}, {600, 40});
    // Switched off with its label already inside, so activating this one object shows the whole
    // loading screen.
    loading->SetActive(false);
    ui->LoadingMapUI.Reset(loading);

    GameObject* confirmObject = F::CreateObject(r, "Confirmation", {600, 300});
    // The window component sits on an outer object that stays active, while the visible box is its
    // child. Hiding the box therefore leaves the component reachable through ui->confirmation.
    auto* confirm = confirmObject->AddComponent<Zarn::Runtime::UI::kx_ConfirmationWindow>();
    GameObject* box = F::CreateImage(confirmObject->transform(), "Content", {600, 300});
    box->GetComponent<engine::ui::Image>()->SetColor(engine::Color(0, 0, 0, 0.9f));
    confirm->content.Reset(box);
    confirm->descriptionText.Reset(Label(box->transform(), "Description", "", {0, 60}, {560, 60}));
    engine::Ref<Zarn::Runtime::UI::kx_ConfirmationWindow> window(confirm);
    // Yes and No only report the choice to the window; no action on the room is tied to these
    // buttons here.
    Button(box->transform(), P::ConfirmYes, kYesLabel, {-120, -90}, [window] {
        if (window) window->Confirm();
    });
    Button(box->transform(), P::ConfirmNo, kNoLabel, {120, -90}, [window] {
        if (window) window->Cancel();
    });
    box->SetActive(false);
    ui->confirmation.Reset(confirm);
    return root;
}

}  // namespace Zarn::Content
