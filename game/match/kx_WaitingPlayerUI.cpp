// kx_WaitingPlayerUI: filling one row of the waiting room's player list and the master's kick.
#include "game/match/kx_WaitingPlayerUI.h"

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameData.h"
#include "game/match/kx_WaitingRoomBase.h"
#include "net/NetworkClient.h"

namespace {
net::NetworkClient& Client() {
    return engine::World::Require().Service<net::NetworkClient>();
}
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

// The row keeps only the actor number and looks the player up on each call, so it holds no pointer
// to a player who has left; callers must expect null.
const net::Player* kx_WaitingPlayerUI::GetPlayer() const {
    return Client().GetPlayer(actor_);
}

void kx_WaitingPlayerUI::SetInfo(const net::Player& player) {
    // Set before UpdateState runs below, since that finds the player through this number.
    actor_ = player.actorNumber;
    if (engine::ui::Text* name = NameText.Get())
        name->SetText(PlayerPropertyExtensions::GetNickNameWithRole(&player));
    if (engine::ui::Image* colour = TeamColorImg.Get())
        colour->SetColor(
            PlayerPropertyExtensions::GetTeamColor(PlayerPropertyExtensions::GetPlayerTeam(&player)));
    SetShown(MasterClientUI, player.isMasterClient);
    const kx_GameData* data = kx_GameData::Instance();
    // The local player is excluded so that masters get no kick button on their own row. Without
    // game data the button stays hidden.
    SetShown(KickButton, data && data->MasterCanKickPlayers && Client().IsMasterClient() && !player.isLocal);
    SetShown(LevelImg, false);
    UpdateState();
}

// Can be called on its own to refresh the ready mark without filling the row again; without a
// waiting room the mark is hidden.
void kx_WaitingPlayerUI::UpdateState() {
    const kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance();
    SetShown(ReadyUI, room && room->IsPlayerReady(GetPlayer()));
}

void kx_WaitingPlayerUI::KickThis() {
    net::NetworkClient& client = Client();
    const kx_GameData* data = kx_GameData::Instance();
    // The conditions are tested again at the click, because the master role may have moved or the
    // player left since SetInfo showed the button.
    if (!data || !data->MasterCanKickPlayers || !client.IsMasterClient() || !GetPlayer()) return;
    client.CloseConnection(actor_);
}
