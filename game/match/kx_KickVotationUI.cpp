// kx_KickVotationUI: filling and hiding the kick vote's window.
#include "game/match/kx_KickVotationUI.h"

#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/TextUtility.h"
#include "game/hud/UiTextKeys.h"
#include "game/match/kx_KickVotation.h"

namespace {
using L = PlayerPropertyExtensions;
// Shared by the cancel and the start of the hide timer; the names must match for the cancel to
// find it.
constexpr std::string_view kHideName = "HideKickVote";

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.Get()) t->SetText(value);
}
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
}  // namespace

void kx_KickVotationUI::Awake() {
    votation_.Reset(engine::World::Require().FindObjectOfType<kx_KickVotation>(true));
    SetShown(Window, false);
}

void kx_KickVotationUI::OpenVotatation(const net::Player& target, const net::Player& requester) {
    // A vote that opens within 3 seconds of the last result would otherwise be hidden by the old
    // timer.
    CancelInvoke(kHideName);
    // Kept as a copy because OnFinish still needs the name after the target has left the room.
    targetName_ = L::GetNickName(&target);
    SetText(TitleText, TextUtility::Format(L::Localize(UiTextKeys::VoteBy), L::GetNickName(&requester)));
    SetText(VotingText, TextUtility::Format(L::Localize(UiTextKeys::KickQuestion), targetName_));
    OnReceiveVote(0, 0);
    SetText(VoteConfirmation, "");
    // The target has no vote, so it is not shown the answer keys.
    SetShown(KeyInfoUI, !target.isLocal);
    SetShown(Window, true);
}

void kx_KickVotationUI::OnReceiveVote(int yes, int no) {
    SetText(YesText, std::to_string(yes));
    SetText(NoText, std::to_string(no));
}

void kx_KickVotationUI::OnSendLocalVote(bool yes) {
    // One answer is all a player has, so the key hint goes as soon as it is given.
    SetShown(KeyInfoUI, false);
    SetText(VoteConfirmation,
            TextUtility::Format(L::Localize(UiTextKeys::YouVote), yes ? kKickVoteYes : kKickVoteNo));
}

void kx_KickVotationUI::OnFinish(bool kicked) {
    SetText(VotingText,
            TextUtility::Format(L::Localize(kicked ? UiTextKeys::PlayerKicked : UiTextKeys::PlayerNotKicked),
                                targetName_));
    SetShown(KeyInfoUI, false);
    // OnFinish can run twice for one vote, first when the target leaves and again when the
    // master's result arrives. The cancel restarts the hide delay instead of stacking a second
    // timer.
    CancelInvoke(kHideName);
    Invoke(kHideName, kKickVoteHideSeconds, [this] { Hide(); });
}

void kx_KickVotationUI::Hide() {
    SetShown(Window, false);
}

void kx_KickVotationUI::RequestVotation(int targetActor) {
    // Looks again if Awake found no vote object. The request itself is checked in RequestKick, so
    // the button needs no checks of its own.
    if (!votation_) votation_.Reset(engine::World::Require().FindObjectOfType<kx_KickVotation>(true));
    if (kx_KickVotation* votation = votation_.Get()) votation->RequestKick(targetActor);
}
