// kx_KickVotationUI: the kick vote's window: who asks, about whom, the counts, the answer and the result.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/RoomRecords.h"

namespace engine::ui {
class Text;
}
class kx_KickVotation;

inline constexpr std::string_view kKickVoteYes = "<color=green>YES</color>";
inline constexpr std::string_view kKickVoteNo = "<color=red>NO</color>";
inline constexpr float kKickVoteHideSeconds = 3.0f;

class kx_KickVotationUI : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Window;
    engine::Ref<engine::ui::Text> TitleText;
    engine::Ref<engine::ui::Text> VotingText;
    engine::Ref<engine::ui::Text> YesText;
    engine::Ref<engine::ui::Text> NoText;
    engine::Ref<engine::ui::Text> VoteConfirmation;
    engine::Ref<engine::GameObject> KeyInfoUI;

    void Awake() override;

    // Names come from other players and are shown escaped.
    void OpenVotatation(const net::Player& target, const net::Player& requester);
    void OnReceiveVote(int yes, int no);
    void OnSendLocalVote(bool yes);
    void OnFinish(bool kicked);
    void Hide();
    // The button of the scoreboard's player menu: a vote on that player.
    void RequestVotation(int targetActor);

    const std::string& targetName() const { return targetName_; }

private:
    engine::Ref<kx_KickVotation> votation_;
    std::string targetName_;
};
