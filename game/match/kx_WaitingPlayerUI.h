// kx_WaitingPlayerUI: one row of the waiting room's player list: name, team colour, ready and kick.
#pragma once

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/match/kx_WaitingPlayerUIBase.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class kx_WaitingPlayerUI : public kx_WaitingPlayerUIBase {
public:
    engine::Ref<engine::ui::Text> NameText;
    engine::Ref<engine::GameObject> LevelImg;
    engine::Ref<engine::ui::Image> TeamColorImg;
    engine::Ref<engine::GameObject> ReadyUI;
    engine::Ref<engine::GameObject> KickButton;
    engine::Ref<engine::GameObject> MasterClientUI;

    const net::Player* GetPlayer() const override;
    // Names and role tags come from other players: the name is escaped and a role tag is shown
    // only in the shape the game itself writes.
    void SetInfo(const net::Player& player) override;
    void UpdateState() override;
    // On the master: closes that player's connection to the room.
    void KickThis();

    int actorNumber() const { return actor_; }

private:
    int actor_ = 0;  // kept by number: a player's record goes away when it leaves
};
