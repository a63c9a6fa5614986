// MatchHud: the match HUD canvas, built element by element and wired to the hub, bank and scoreboard.
#include "game/content/MatchHud.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/hud/kx_CanvasGroupFader.h"
#include "game/hud/kx_ConfirmationWindow.h"
#include "game/hud/kx_GraphicTeamColor.h"
#include "game/hud/kx_PlayerScoreboard.h"
#include "game/hud/kx_PlayerScoreboardTable.h"
#include "game/hud/kx_PlayerUIBank.h"
#include "game/hud/kx_UIReferences.h"
#include "game/match/kx_SpectatorModeBase.h"
#include "game/weapons/kx_CrosshairContent.h"

namespace Zarn::Content {

namespace {

namespace F = engine::ui::UiFactory;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// Assembles the match HUD as a tree of objects under one canvas and hands the elements to the
// components that drive them. BuildMatchHud creates the canvas and the hub, passes the hub through
// BuildPlayerUI and BuildMenus, then adds the room texts, the notices and the black screen itself.
// Object names are mostly the last segment of a HudPaths constant, so the parents chosen here must
// mirror those paths. Button handlers run long after the build, so they hold references by value
// and test them on each tap.
constexpr std::string_view kJoinLabel = "JOIN";
constexpr std::string_view kYesLabel = "YES";
constexpr std::string_view kNoLabel = "NO";
constexpr std::string_view kLeaveLabel = "LEAVE";
constexpr std::string_view kSuicideLabel = "SUICIDE";
constexpr std::string_view kSpectateLabel = "SPECTATE";
constexpr std::string_view kChangeTeamLabel = "CHANGE TEAM";
constexpr int kHudSortingOrder = 10;

// The name of the last element of a path.
std::string Leaf(std::string_view path) {
    // For "HUD/PlayerUI/Time" the last slash is at index 12, so the text from index 13, "Time", is
    // returned. Without a slash rfind gives npos, npos + 1 wraps to 0, and the whole string comes
    // back, as for "HUD".
    return std::string(path.substr(path.rfind('/') + 1));
}

// Returns the object it was given, so creating, placing and wiring can be chained in one
// expression. The object must already have a RectTransform, because the component is used without
// a test.
GameObject* At(GameObject* go, Vec2 position) {
    go->GetComponent<engine::ui::RectTransform>()->SetAnchoredPosition(position);
    return go;
}

// Decorations never take a tap meant for a control below them.
template <class G>
G* Decor(GameObject* go) {
    // G must be the graphic type that is already on the object. It is returned so that callers can
    // go on to style it or store it.
    auto* graphic = go->GetComponent<G>();
    graphic->SetRaycastTarget(false);
    return graphic;
}

// Only the last segment of the path is used. The parent argument decides where the text really
// sits, so the two must agree or a lookup by the full path will not find it.
engine::ui::Text* Label(Transform* parent, std::string_view path, std::string text, Vec2 position,
                        Vec2 size = {320, 30}) {
    return Decor<engine::ui::Text>(At(F::CreateText(parent, Leaf(path), std::move(text), size), position));
}

// Returns the component rather than the object, because callers attach an onClick handler next and
// reach the object through gameObject() when they must store or hide it. Decor is not applied
// here: a button has to stay a raycast target.
engine::ui::Button* Button(Transform* parent, std::string_view path, std::string_view label, Vec2 position) {
    return At(F::CreateButton(parent, Leaf(path), std::string(label)), position)
        ->GetComponent<engine::ui::Button>();
}

// Almost everything built here is stored in the bank on the PlayerUI object. The exception is the
// kill limit text, which goes to the hub while its container goes to the bank.
void BuildPlayerUI(Transform* root, kx_UIReferences& hub) {
    GameObject* ui = F::CreateObject(root, Leaf(HudPaths::PlayerUI), {1920, 1080});
    auto* canvas = ui->AddComponent<engine::ui::Canvas>();
    auto* bank = ui->AddComponent<kx_PlayerUIBank>();
    bank->PlayerUICanvas.Reset(canvas);

    GameObject* time = At(F::CreateObject(ui->transform(), Leaf(HudPaths::Time), {200, 40}), {0, 500});
    bank->TimeUIRoot.Reset(time);
    bank->TimeText.Reset(Label(time->transform(), HudPaths::TimeText, "00:00", {0, 0}, {200, 40}));

    // The container name has no constant of its own. It must stay equal to the middle segment of
    // HudPaths::MaxKillsText, "HUD/PlayerUI/MaxKills/MaxKillsText".
    GameObject* maxKills = At(F::CreateObject(ui->transform(), "MaxKills", {200, 30}), {0, 460});
    bank->MaxKillsUI.Reset(maxKills);
    hub.MaxKillsText.Reset(Label(maxKills->transform(), HudPaths::MaxKillsText, "", {0, 0}, {200, 30}));

    bank->WeaponStatsUI.Reset(
        At(F::CreateObject(ui->transform(), Leaf(HudPaths::Weapon), {300, 80}), {760, -480}));

    GameObject* stats =
        At(F::CreateObject(ui->transform(), Leaf(HudPaths::PlayerStats), {300, 80}), {-760, -480});
    bank->playerStatsUI.Reset(stats);
    GameObject* bar = At(F::CreateImage(stats->transform(), Leaf(HudPaths::HealthBar), {300, 20}), {0, -20});
    // A horizontally filled image shows a fraction by its fill amount, so the bar's 300-unit
    // rectangle does not have to be resized when health changes.
    auto* barImage = Decor<engine::ui::Image>(bar);
    barImage->SetType(engine::ui::ImageType::Filled);
    barImage->SetFillMethod(engine::ui::FillMethod::Horizontal);
    bank->HealthBar.Reset(barImage);
    bank->HealthText.Reset(Label(stats->transform(), HudPaths::HealthText, "100", {0, 15}, {120, 30}));

    GameObject* damage = F::CreatePanel(ui->transform(), Leaf(HudPaths::DamageAlpha));
    // The red is fully opaque, which leaves the strength of the effect to the group's alpha alone:
    // 0 hides the panel and 0.5 would show it at half strength.
    Decor<engine::ui::Image>(damage)->SetColor(engine::Color(1, 0, 0, 1));
    auto* damageGroup = damage->AddComponent<engine::ui::CanvasGroup>();
    damageGroup->SetAlpha(0);
    damageGroup->SetBlocksRaycasts(false);
    bank->DamageAlpha.Reset(damageGroup);

    // The bank keeps this object rather than its text, since the warning is switched on and off as
    // a whole. It starts switched off.
    GameObject* killZone =
        At(F::CreateText(ui->transform(), "KillZone", "LEAVE THE AREA", {320, 30}), {0, 200});
    Decor<engine::ui::Text>(killZone);
    killZone->SetActive(false);
    bank->KillZoneUI.Reset(killZone);
    bank->PlayerStateIcon.Reset(Decor<engine::ui::Image>(
        At(F::CreateImage(ui->transform(), "PlayerStateIcon", {40, 40}), {-560, -480})));
    GameObject* speaker = At(F::CreateImage(ui->transform(), "SpeakerIcon", {40, 40}), {-880, 300});
    Decor<engine::ui::Image>(speaker);
    bank->SpeakerIcon.Reset(speaker);
    BuildCrosshair(ui->transform());
}

// The one team value is used three times: it marks the table, selects the name shown in the header
// and is what the join button asks the hub for. Changing a table's team therefore means changing
// only this argument.
kx_PlayerScoreboardTable* BuildTable(Transform* parent, std::string_view path, Team team, Vec2 position,
                                     kx_UIReferences& hub) {
    GameObject* object = At(F::CreateObject(parent, Leaf(path), {400, 500}), position);
    auto* table = object->AddComponent<kx_PlayerScoreboardTable>();
    table->team = team;
    GameObject* header = At(F::CreateImage(object->transform(), "Header", {400, 40}), {0, 230});
    table->teamColorGraphics.emplace_back(Decor<engine::ui::Image>(header));
    // Same position and size as the header image, so the team name lies on the coloured strip.
    engine::ui::Text* name = Label(object->transform(), "Name", "", {0, 230}, {400, 40});
    auto* teamName = name->gameObject()->AddComponent<Zarn::Runtime::UI::kx_GraphicTeamColor>();
    teamName->team = team;
    // The header image carries the team colour through teamColorGraphics; this component is set to
    // supply only the team's name.
    teamName->applyColor = false;
    teamName->applyTeamName = true;

    engine::ui::Button* join = Button(object->transform(), "Join", kJoinLabel, {0, -220});
    table->joinButton.Reset(join->gameObject());
    // The lambda outlives this function, so it captures these references by value instead of the
    // local pointer or the hub parameter.
    engine::Ref<engine::ui::Button> button(join);
    engine::Ref<kx_UIReferences> self(&hub);
    // A join button answers one tap: the round reset makes it usable again.
    join->onClick.AddListener([button, self, team] {
        // Disabled before the hub is asked to join, so a second tap cannot start another request
        // while the first is being handled.
        if (button) button->SetInteractable(false);
        if (self) self->JoinTeam(static_cast<int>(team));
    });
    // The table starts hidden, and its header, name and join button are hidden with it until the
    // table is activated.
    object->SetActive(false);
    return table;
}

void BuildMenus(Transform* root, kx_UIReferences& hub) {
    GameObject* menus = F::CreateObject(root, "Menus", {1920, 1080});
    Transform* m = menus->transform();

    GameObject* boardObject = F::CreateObject(m, "Scoreboard", {1920, 700});
    auto* board = boardObject->AddComponent<kx_PlayerScoreboard>();
    // Slot 0 is Team1 and slot 1 is Team2. The table for modes without teams has its own field and
    // uses Team::All, so its join button sends that value to JoinTeam.
    board->TwoTeamScoreboards[0].Reset(
        BuildTable(boardObject->transform(), HudPaths::Team1Table, Team::Team1, {-450, 0}, hub));
    board->TwoTeamScoreboards[1].Reset(
        BuildTable(boardObject->transform(), HudPaths::Team2Table, Team::Team2, {450, 0}, hub));
    board->OneTeamScoreboard.Reset(
        BuildTable(boardObject->transform(), HudPaths::OneTeamTable, Team::All, {0, 0}, hub));
    hub.playerScoreboards.Reset(board);

    GameObject* autoTeam = At(F::CreateObject(m, Leaf(HudPaths::AutoTeam), {600, 60}), {0, -420});
    Label(autoTeam->transform(), HudPaths::AutoTeamText, "", {0, 0}, {600, 60});
    autoTeam->SetActive(false);
    hub.AutoTeamUI.Reset(autoTeam);

    engine::Ref<kx_UIReferences> self(&hub);
    engine::ui::Button* suicide = Button(m, HudPaths::SuicideButton, kSuicideLabel, {820, 480});
    suicide->onClick.AddListener([self] {
        if (self) self->Suicide();
    });
    // Suicide and change team start hidden, while spectate and leave stay active from the start.
    suicide->gameObject()->SetActive(false);
    hub.SuicideButton.Reset(suicide->gameObject());
    engine::ui::Button* spectate = Button(m, HudPaths::SpectatorButton, kSpectateLabel, {820, 430});
    spectate->onClick.AddListener([] {
        // Looked up at the moment of the tap, not captured here, because the match scene builds
        // its spectating objects after the HUD. Without an instance the tap does nothing.
        if (kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance())
            spectator->SetActiveSpectatorMode(true);
    });
    hub.SpectatorButton.Reset(spectate->gameObject());
    engine::ui::Button* change = Button(m, HudPaths::ChangeTeamButton, kChangeTeamLabel, {820, 380});
    change->onClick.AddListener([self] {
        if (self) self->ActiveChangeTeam();
    });
    change->gameObject()->SetActive(false);
    hub.ChangeTeamButton.Reset(change->gameObject());
    // The hub gets no reference to this button, unlike the other three in the column, so it is not
    // among the ones the hub can show or hide.
    Button(m, HudPaths::LeaveButton, kLeaveLabel, {820, 330})->onClick.AddListener([self] {
        if (self) self->LeftRoom(false);
    });

    GameObject* confirmObject = F::CreateObject(m, Leaf(HudPaths::LeaveConfirmation), {600, 300});
    // The window component sits on the outer object, which stays active; only the content child
    // below is switched off. Hiding the outer object instead would switch off the component too.
    auto* confirm = confirmObject->AddComponent<Zarn::Runtime::UI::kx_ConfirmationWindow>();
    GameObject* content = F::CreateImage(confirmObject->transform(), "Content", {600, 300});
    Decor<engine::ui::Image>(content)->SetColor(engine::Color(0, 0, 0, 0.8f));
    confirm->content.Reset(content);
    confirm->descriptionText.Reset(
        Label(content->transform(), HudPaths::LeaveDescription, "", {0, 60}, {560, 60}));
    engine::Ref<Zarn::Runtime::UI::kx_ConfirmationWindow> window(confirm);
    Button(content->transform(), HudPaths::LeaveYes, kYesLabel, {-120, -90})->onClick.AddListener([window] {
        if (window) window->Confirm();
    });
    Button(content->transform(), HudPaths::LeaveNo, kNoLabel, {120, -90})->onClick.AddListener([window] {
        if (window) window->Cancel();
    });
    content->SetActive(false);
    hub.leaveRoomConfirmation.Reset(confirm);
}

}  // namespace

// The batch is declared first, so it lasts until the function returns, when all the hub's
// references below have been set. Adding the hub outside it would let the hub wake with empty
// fields.
GameObject* BuildMatchHud(engine::World& world) {
    engine::World::BuildBatch batch(world);
    GameObject* root = F::CreateCanvas(world, std::string(HudPaths::Root));
    root->GetComponent<engine::ui::Canvas>()->SetSortingOrder(kHudSortingOrder);
    Transform* r = root->transform();
    // The hub goes on first so the elements can hold it; the batch wakes it after they are wired.
    auto* hub = root->AddComponent<kx_UIReferences>();

    BuildPlayerUI(r, *hub);
    BuildMenus(r, *hub);  // the hub's second child: the game pad pointer is placed under it

    GameObject* info = At(F::CreateObject(r, "RoomInfo", {600, 100}), {-660, 480});
    hub->RoomNameText.Reset(Label(info->transform(), HudPaths::RoomName, "", {0, 30}));
    // A room's name is whatever its creator typed: shown as typed, never as markup.
    hub->RoomNameText->SetSupportRichText(false);
    hub->GameModeText.Reset(Label(info->transform(), HudPaths::GameMode, "", {0, 0}));
    hub->MaxPlayerText.Reset(Label(info->transform(), HudPaths::MaxPlayers, "", {0, -30}));

    GameObject* waiting = At(F::CreateObject(r, Leaf(HudPaths::Waiting), {800, 40}), {0, 380});
    // The hub holds the text, but it is the parent that is switched off. Showing the message
    // therefore means activating the text's parent, not just the text.
    hub->WaitingPlayersText.Reset(Label(waiting->transform(), HudPaths::WaitingText, "", {0, 0}, {800, 40}));
    waiting->SetActive(false);

    engine::ui::Text* protection = Label(r, HudPaths::SpawnProtection, "", {0, 330}, {800, 40});
    protection->gameObject()->SetActive(false);
    hub->SpawnProtectionText.Reset(protection);

    GameObject* black = F::CreatePanel(r, Leaf(HudPaths::BlackScreen));
    Decor<engine::ui::Image>(black)->SetColor(engine::Color(0, 0, 0, 1));
    // Taps pass through the black screen even while it is opaque, so it never locks the controls
    // beneath it. The group is on the object before the fader is added.
    black->AddComponent<engine::ui::CanvasGroup>()->SetBlocksRaycasts(false);
    hub->blackScreen.Reset(black->AddComponent<Zarn::Tween::kx_CanvasGroupFader>());
    return root;
}

}  // namespace Zarn::Content
