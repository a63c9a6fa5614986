// Layout: child sizes, horizontal and vertical stacking, content size fitting and immediate rebuilds.
#include "engine/ui/Layout.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace LayoutUtility {

namespace {
// which: 0 min, 1 preferred, 2 flexible.
float Size(RectTransform* rect, Axis axis, int which) {
    if (!rect) return 0;
    GameObject* go = rect->gameObject();
    const bool h = axis == Axis::Horizontal;
    for (LayoutElement* e : go->GetComponents<LayoutElement>()) {
        if (!e->isActiveAndEnabled()) continue;
        const float v = which == 0   ? (h ? e->minWidth : e->minHeight)
                        : which == 1 ? (h ? e->preferredWidth : e->preferredHeight)
                                     : (h ? e->flexibleWidth : e->flexibleHeight);
        if (v >= 0) return which == 1 ? std::max(v, Size(rect, axis, 0)) : v;
    }
    if (auto* g = go->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) {
        return which == 0 ? g->MinSize(axis) : which == 1 ? g->PreferredSize(axis) : g->FlexibleSize(axis);
    }
    if (auto* t = go->GetComponent<Text>(); t && t->isActiveAndEnabled()) {
        return which == 1 ? (h ? t->preferredWidth() : t->preferredHeight()) : 0.0f;
    }
    return 0;
}
}  // namespace

float GetMinSize(RectTransform* rect, Axis axis) {
    return Size(rect, axis, 0);
}
float GetPreferredSize(RectTransform* rect, Axis axis) {
    return std::max(Size(rect, axis, 0), Size(rect, axis, 1));
}
float GetFlexibleSize(RectTransform* rect, Axis axis) {
    return Size(rect, axis, 2);
}

}  // namespace LayoutUtility

void LayoutGroup::OnEnable() {
    UiSystem::Of(world()).layouts().Add(this);
}
void LayoutGroup::OnDisable() {
    UiSystem::Of(world()).layouts().Remove(this);
}
RectTransform* LayoutGroup::rectTransform() const {
    return RequireRect(gameObject());
}

namespace {

struct ChildSizes {
    RectTransform* rect;
    float min;
    float pref;
    float flex;
};

std::vector<RectTransform*> LayoutChildren(const Transform* t) {
    std::vector<RectTransform*> out;
    for (Transform* c : t->Children()) {
        GameObject* go = c->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* r = go->GetComponent<RectTransform>();
        if (!r) continue;
        bool ignore = false;
        for (LayoutElement* e : go->GetComponents<LayoutElement>())
            ignore = ignore || (e->isActiveAndEnabled() && e->ignoreLayout);
        if (!ignore) out.push_back(r);
    }
    return out;
}

// Puts a child at `pos` from the group's upper-left corner along the axis, anchored to that corner.
void SetChildAlongAxis(RectTransform* child, Axis axis, float pos, float size, bool setSize) {
    const int a = static_cast<int>(axis);
    Vec2 amin = child->anchorMin();
    Vec2 amax = child->anchorMax();
    amin[a] = amax[a] = axis == Axis::Horizontal ? 0.0f : 1.0f;
    child->SetAnchors(amin, amax);
    if (setSize) {
        Vec2 sd = child->sizeDelta();
        sd[a] = size;
        child->SetSizeDelta(sd);
    }
    const float s = child->sizeDelta()[a];
    Vec2 ap = child->anchoredPosition();
    ap[a] = axis == Axis::Horizontal ? pos + s * child->pivot().x : -(pos + s * (1 - child->pivot().y));
    child->SetAnchoredPosition(ap);
}

}  // namespace

float HorizontalOrVerticalLayoutGroup::Compute(Axis axis, int which) {
    const bool along = (axis == Axis::Vertical) == vertical_;
    const bool h = axis == Axis::Horizontal;
    const bool control = h ? childControlWidth : childControlHeight;
    const bool force = h ? childForceExpandWidth : childForceExpandHeight;
    const float pad = static_cast<float>(h ? padding.horizontal() : padding.vertical());
    const auto children = LayoutChildren(transform());
    float mn = 0, pf = 0, fx = 0;
    for (RectTransform* c : children) {
        const float cs = c->size()[static_cast<int>(axis)];
        float cmin = control ? LayoutUtility::GetMinSize(c, axis) : cs;
        float cpref = control ? LayoutUtility::GetPreferredSize(c, axis) : cs;
        float cflex = control ? LayoutUtility::GetFlexibleSize(c, axis) : 0;
        if (force) cflex = std::max(cflex, 1.0f);
        if (along) {
            mn += cmin;
            pf += cpref;
            fx += cflex;
        } else {
            mn = std::max(mn, cmin);
            pf = std::max(pf, cpref);
            fx = std::max(fx, cflex);
        }
    }
    if (along && children.size() > 1) {
        const float gaps = spacing * static_cast<float>(children.size() - 1);
        mn += gaps;
        pf += gaps;
    }
    return which == 0 ? mn + pad : which == 1 ? std::max(mn, pf) + pad : fx;
}

void HorizontalOrVerticalLayoutGroup::SetAxis(Axis axis) {
    RectTransform* self = rectTransform();
    const bool along = (axis == Axis::Vertical) == vertical_;
    const bool h = axis == Axis::Horizontal;
    const bool control = h ? childControlWidth : childControlHeight;
    const bool force = h ? childForceExpandWidth : childForceExpandHeight;
    const float size = self->size()[static_cast<int>(axis)];
    const float padStart = static_cast<float>(h ? padding.left : padding.top);
    const float inner = size - static_cast<float>(h ? padding.horizontal() : padding.vertical());
    const Vec2 f = AnchorFactor(childAlignment);
    const float align = h ? f.x : 1 - f.y;

    auto children = LayoutChildren(transform());
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    std::vector<ChildSizes> sizes;
    for (RectTransform* c : children) {
        const float cs = c->size()[static_cast<int>(axis)];
        ChildSizes s{c, control ? LayoutUtility::GetMinSize(c, axis) : cs,
                     control ? LayoutUtility::GetPreferredSize(c, axis) : cs,
                     control ? LayoutUtility::GetFlexibleSize(c, axis) : 0};
        if (force) s.flex = std::max(s.flex, 1.0f);
        sizes.push_back(s);
    }

    if (!along) {
        for (const ChildSizes& s : sizes) {
            if (control) {
                const float need = Mathf::Clamp(inner, s.min, s.flex > 0 ? inner : s.pref);
                SetChildAlongAxis(s.rect, axis, padStart + (inner - need) * align, need, true);
            } else {
                SetChildAlongAxis(s.rect, axis, padStart + (inner - s.pref) * align, 0, false);
            }
        }
        return;
    }

    float totalMin = 0, totalPref = 0, totalFlex = 0;
    for (const ChildSizes& s : sizes) {
        totalMin += s.min;
        totalPref += s.pref;
        totalFlex += s.flex;
    }
    const float gaps = sizes.size() > 1 ? spacing * static_cast<float>(sizes.size() - 1) : 0.0f;
    const float available = inner - gaps;
    const float minToPref =
        totalPref > totalMin ? Mathf::Clamp01((available - totalMin) / (totalPref - totalMin)) : 1.0f;
    const float extraPerFlex =
        (available > totalPref && totalFlex > 0) ? (available - totalPref) / totalFlex : 0.0f;
    float used = 0;
    for (const ChildSizes& s : sizes) used += Mathf::Lerp(s.min, s.pref, minToPref) + s.flex * extraPerFlex;
    float pos = padStart + (used < available ? (available - used) * align : 0.0f);
    for (const ChildSizes& s : sizes) {
        const float slot = Mathf::Lerp(s.min, s.pref, minToPref) + s.flex * extraPerFlex;
        if (control) {
            SetChildAlongAxis(s.rect, axis, pos, slot, true);
        } else {
            const float own = s.rect->size()[static_cast<int>(axis)];
            SetChildAlongAxis(s.rect, axis, pos + (slot - own) * align, 0, false);
        }
        pos += slot + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    SetAxis(Axis::Horizontal);
    SetAxis(Axis::Vertical);
}

void ContentSizeFitter::OnEnable() {
    UiSystem::Of(world()).layouts().Add(this);
}
void ContentSizeFitter::OnDisable() {
    UiSystem::Of(world()).layouts().Remove(this);
}

void ContentSizeFitter::SetLayout() {
    RectTransform* r = RequireRect(gameObject());
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int a = 0; a < 2; ++a) {
        if (modes[a] == FitMode::Unconstrained) continue;
        const Axis axis = static_cast<Axis>(a);
        const float s = modes[a] == FitMode::MinSize ? LayoutUtility::GetMinSize(r, axis)
                                                     : LayoutUtility::GetPreferredSize(r, axis);
        r->SetSizeWithCurrentAnchors(axis, s);
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>()) {
        if (f->enabled()) f->SetLayout();
    }
    for (LayoutGroup* g : go->GetComponents<LayoutGroup>()) {
        if (g->enabled()) g->SetLayout();
    }
    for (Transform* c : go->transform()->Children()) {
        ForceRebuildLayoutImmediate(c->gameObject()->GetComponent<RectTransform>());
    }
}

}  // namespace engine::ui
