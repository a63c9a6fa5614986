// kx_ConfirmationWindow: a reusable yes/no dialog that runs the caller's action for the answer.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "game/core/UEvent.h"

namespace engine::ui {
class Text;
}

namespace Zarn::Runtime::UI {

class kx_ConfirmationWindow : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    // Scene data; every text is optional.
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Text> descriptionTextTMP;
    engine::Ref<engine::ui::Text> confirmationTextTMP;
    engine::Ref<engine::GameObject> content;
    UEvent onConfirm;
    UEvent onCancel;

    // An empty description keeps the text already on screen.
    void AskConfirmation(const std::string& description, Action confirm, Action cancel);
    // The same without actions: the stored ones stay.
    void ShowMessage(const std::string& description);
    void SetConfirmationText(const std::string& text);
    // The confirm action stays stored, so a second confirm runs it again.
    void Confirm();
    // Forgets both actions: a confirm after a cancel runs only onConfirm.
    void Cancel();

private:
    void SetDescription(const std::string& description);
    void SetContentActive(bool active);

    Action confirm_;
    Action cancel_;
};

}  // namespace Zarn::Runtime::UI
