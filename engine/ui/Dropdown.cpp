// Drop-down: options, the clamped value with its caption, and the expanded list with its blocker.
#include "engine/ui/Dropdown.h"

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Keeps a chosen index within a list of options and builds the expanded list from plain UI objects
// each time it opens. Clicks and submits lead to Show, which creates the item buttons and a
// blocker; their listeners call back into OnSelectItem or Hide. Option edits and value changes
// both end in RefreshShownValue, which indexes the options by the current value, so that value
// must be brought into range first. Hide removes both created objects, and the reference to the
// list doubles as the expanded state.
GameObject* Child(World& w, Transform* parent, std::string name) {
    GameObject* go = w.CreateGameObject(std::move(name));
    go->transform()->SetParent(parent, false);
    RequireRect(go);
    return go;
}

void Stretch(RectTransform* r) {
    r->SetAnchors({0, 0}, {1, 1});
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
}
}  // namespace

// The blocker sits under the root canvas, not below this control, so disabling the control would
// leave it in place without this Hide.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    const int n = static_cast<int>(options_.size());
    // Shrinking from 5 options to 3 with value 4 gives value 2. The move is silent: onValueChanged
    // is not invoked here.
    value_ = n == 0 ? 0 : Mathf::Clamp(value_, 0, n - 1);
    RefreshShownValue();
}

// Appending never puts the value out of range, so no clamp is needed; adding to an empty list
// shows option 0.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.emplace_back(t);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    const int n = static_cast<int>(options_.size());
    const int c = n == 0 ? 0 : Mathf::Clamp(v, 0, n - 1);
    // The comparison follows the clamp: with 3 options and value 2, a request for 9 becomes 2 and
    // runs no callback.
    if (c == value_) return;
    value_ = c;
    RefreshShownValue();
    // Invoked last, so listeners already see the new value and caption.
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    const OptionData* o = options_.empty() ? nullptr : &options_[static_cast<std::size_t>(value_)];
    if (Text* t = caption_.Get()) t->SetText(o ? o->text : std::string());
    if (Image* i = captionImage_.Get()) {
        i->SetSprite(o ? o->image : nullptr, o ? o->imageName : std::string());
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    World& w = world();
    World::Scope scope(w);
    const int n = static_cast<int>(options_.size());

    GameObject* list = Child(w, transform(), "Dropdown List");
    RectTransform* lr = list->GetComponent<RectTransform>();
    // Anchored to the control's bottom edge at full width with a top pivot, the list hangs
    // downwards; 5 options of height 20 make it 100 high.
    lr->SetAnchors({0, 0}, {1, 0});
    lr->SetPivot({0.5f, 1.0f});
    lr->SetSizeDelta({0, itemHeight_ * static_cast<float>(n)});
    lr->SetAnchoredPosition({0, 0});
    auto* lc = list->AddComponent<Canvas>();
    lc->SetOverrideSorting(true);
    lc->SetSortingOrder(30000);
    list->AddComponent<GraphicRaycaster>();
    list->AddComponent<Image>();
    for (int i = 0; i < n; ++i) {
        const OptionData& o = options_[static_cast<std::size_t>(i)];
        GameObject* item = Child(w, list->transform(), Str("Item ", i, ": ", o.text));
        RectTransform* ir = item->GetComponent<RectTransform>();
        ir->SetAnchors({0, 1}, {1, 1});
        ir->SetPivot({0.5f, 1.0f});
        ir->SetSizeDelta({0, itemHeight_});
        // Offsets run down from the list's top edge: with height 20, item 2 sits at -40.
        ir->SetAnchoredPosition({0, -itemHeight_ * static_cast<float>(i)});
        item->AddComponent<Image>();
        auto* b = item->AddComponent<Button>();
        b->onClick.AddListener([this, i] { OnSelectItem(i); });
        GameObject* check = Child(w, item->transform(), "Item Checkmark");
        // Checkmark, label and picture are no raycast targets, which leaves the item's own Image
        // as the graphic a pointer hits.
        check->AddComponent<Image>()->SetRaycastTarget(false);
        check->SetActive(i == value_);
        GameObject* label = Child(w, item->transform(), "Item Label");
        Stretch(label->GetComponent<RectTransform>());
        auto* t = label->AddComponent<Text>();
        t->SetText(o.text);
        t->SetRaycastTarget(false);
        if (caption_) t->SetFontSize(caption_->fontSize());
        if (o.image) {
            GameObject* img = Child(w, item->transform(), "Item Image");
            auto* im = img->AddComponent<Image>();
            im->SetSprite(o.image, o.imageName);
            im->SetRaycastTarget(false);
        }
    }
    list_.Reset(list);

    // The search starts at the control itself, so it can't find the list's new canvas. Without a
    // canvas above, the list opens with no blocker.
    if (Canvas* c = gameObject()->GetComponentInParent<Canvas>(true)) {
        GameObject* blocker = Child(w, c->rootCanvas()->transform(), "Blocker");
        Stretch(blocker->GetComponent<RectTransform>());
        auto* bc = blocker->AddComponent<Canvas>();
        bc->SetOverrideSorting(true);
        // One below the list's 30000, so items win over the blocker while it covers canvases with
        // lower orders.
        bc->SetSortingOrder(29999);
        blocker->AddComponent<GraphicRaycaster>();
        blocker->AddComponent<Image>()->SetColor(Color::Clear());
        blocker->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });
        blocker_.Reset(blocker);
    }
}

// Does nothing when neither object exists, so repeated calls are harmless.
void Dropdown::Hide() {
    World& w = world();
    for (Ref<GameObject>* r : {&list_, &blocker_}) {
        if (GameObject* go = r->Get()) {
            go->SetActive(false);
            w.Destroy(go);
        }
        r->Reset();
    }
}

void Dropdown::OnSelectItem(int index) {
    SetValue(index);
    Hide();
    // A value listener may have disabled this control, in which case it must not take the
    // selection.
    if (isActiveAndEnabled()) Select();
}

// Show returns early while expanded, so a second click on the control does not close the list.
void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

void Dropdown::OnCancel(BaseEventData&) {
    Hide();
}

}  // namespace engine::ui
