// kx_ConfirmationWindow: showing the question and running the stored answers.
#include "game/hud/kx_ConfirmationWindow.h"

#include "engine/ui/Text.h"

namespace Zarn::Runtime::UI {

// Puts a question on screen and keeps the two answers as callbacks until a button handler runs
// one. Asking stores both actions before the content is shown, so an answer always finds the pair
// that belongs to the visible question. Either action may be empty.
void kx_ConfirmationWindow::AskConfirmation(const std::string& description, Action confirm, Action cancel) {
    confirm_ = std::move(confirm);
    cancel_ = std::move(cancel);
    SetDescription(description);
    SetContentActive(true);
}

void kx_ConfirmationWindow::ShowMessage(const std::string& description) {
    SetDescription(description);
    SetContentActive(true);
}

void kx_ConfirmationWindow::SetConfirmationText(const std::string& text) {
    if (confirmationTextTMP) confirmationTextTMP->SetText(text);
}

void kx_ConfirmationWindow::Confirm() {
    // A copy: the action may ask again and replace what is stored.
    if (Action confirm = confirm_) confirm();
    onConfirm.Invoke();
    SetContentActive(false);
}

void kx_ConfirmationWindow::Cancel() {
    // Both members are emptied before the cancel action runs, so a question asked from inside that
    // action keeps its new pair.
    confirm_ = nullptr;
    Action cancel = std::move(cancel_);
    // A moved-from std::function has an unspecified value, hence the explicit reset.
    cancel_ = nullptr;
    if (cancel) cancel();
    onCancel.Invoke();
    SetContentActive(false);
}

void kx_ConfirmationWindow::SetDescription(const std::string& description) {
    if (description.empty()) return;
    if (descriptionText) descriptionText->SetText(description);
    if (descriptionTextTMP) descriptionTextTMP->SetText(description);
}

void kx_ConfirmationWindow::SetContentActive(bool active) {
    if (content) content->SetActive(active);
}

}  // namespace Zarn::Runtime::UI
