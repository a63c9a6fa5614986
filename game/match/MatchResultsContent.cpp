// MatchResultsContent: the match scene's results screen and local kill notifier.
#include "game/match/MatchResultsContent.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/match/kx_GameFinish.h"
#include "game/match/kx_LocalKillNotifier.h"

namespace Zarn::Content {

namespace {
// Builds the results screen as an active object with a hidden child that holds its texts, plus a
// separate object for the kill notifier. Each text is made by one helper, which parents a new
// object and returns its text component for the screen to keep. The texts are created empty, with
// no position or style set here.
engine::ui::Text* AddText(engine::World& world, std::string_view name, engine::Transform* parent) {
    engine::GameObject* object = world.CreateGameObject(std::string(name));
    object->transform()->SetParent(parent, false);
    return object->AddComponent<engine::ui::Text>();
}
}  // namespace

void BuildMatchResults(engine::World& world) {
    engine::GameObject* object = world.CreateGameObject(std::string(kMatchResultsObjectName));
    engine::GameObject* content = world.CreateGameObject("Content");
    content->transform()->SetParent(object->transform(), false);
    // Hides the child alone. The object with kx_GameFinish stays active, so the component can
    // still be looked up in the scene while nothing is displayed.
    content->SetActive(false);
    auto* screen = object->AddComponent<kx_GameFinish>();
    screen->Content.Reset(content);
    engine::Transform* root = content->transform();
    screen->PlayerNameText.Reset(AddText(world, "Player Name", root));
    screen->KillsText.Reset(AddText(world, "Kills", root));
    screen->DeathsText.Reset(AddText(world, "Deaths", root));
    screen->ScoreText.Reset(AddText(world, "Score", root));
    screen->KDRText.Reset(AddText(world, "KDR", root));
    screen->TimePlayedText.Reset(AddText(world, "Time Played", root));
    screen->WinScoreText.Reset(AddText(world, "Win Score", root));
    screen->HeadshotsText.Reset(AddText(world, "Headshots", root));
    screen->TotalScoreText.Reset(AddText(world, "Total Score", root));
    screen->CoinsText.Reset(AddText(world, "Coins", root));
    engine::ui::Text* rescued = AddText(world, "Rescued Hostages", root);
    // This line has its own switch: activating Content does not reveal it, so it must also be
    // activated itself.
    rescued->gameObject()->SetActive(false);
    screen->RescuedHostagesText.Reset(rescued);

    world.CreateGameObject(std::string(kLocalKillNotifierObjectName))->AddComponent<kx_LocalKillNotifier>();
}

}  // namespace Zarn::Content
