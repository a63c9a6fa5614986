// Rect transform: rectangle maths against the parent rect, and keeping the Transform's local x/y in step.
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

RectTransform* RequireRect(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Apply();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

bool RectTransform::DrivenByScreen() const {
    if (parentRect()) return false;
    auto* c = gameObject()->GetComponent<Canvas>();
    return c && c->renderMode() != RenderMode::WorldSpace;
}

Vec2 RectTransform::EffectivePivot() const {
    return DrivenByScreen() ? Vec2(0.5f, 0.5f) : pivot_;
}

Vec2 RectTransform::size() const {
    if (RectTransform* p = parentRect()) {
        const Vec2 ps = p->size();
        return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    }
    if (DrivenByScreen()) {
        const auto& app = gameObject()->world().application();
        const float s = gameObject()->GetComponent<Canvas>()->scaleFactor();
        return {static_cast<float>(app.screenWidth) / s, static_cast<float>(app.screenHeight) / s};
    }
    return sizeDelta_;
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    const Vec2 p = EffectivePivot();
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return Vec2::Zero();
    const Rect pr = p->rect();
    const Vec2 amin{pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y};
    const Vec2 amax{pr.x + pr.width * anchorMax_.x, pr.y + pr.height * anchorMax_.y};
    return {Mathf::LerpUnclamped(amin.x, amax.x, pivot_.x), Mathf::LerpUnclamped(amin.y, amax.y, pivot_.y)};
}

void RectTransform::Apply() const {
    Transform* t = transform();
    const Vec3 lp = t->localPosition();
    if (DrivenByScreen()) {
        const auto& app = gameObject()->world().application();
        const float s = gameObject()->GetComponent<Canvas>()->scaleFactor();
        t->SetLocalPosition(
            {static_cast<float>(app.screenWidth) * 0.5f, static_cast<float>(app.screenHeight) * 0.5f, lp.z});
        t->SetLocalScale({s, s, 1.0f});
        written_ = {t->localPosition().x, t->localPosition().y};
        hasWritten_ = true;
        return;
    }
    const Vec2 want = AnchorReference() + anchoredPosition_;
    if (!want.ExactlyEquals(Vec2(lp.x, lp.y))) t->SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
    hasWritten_ = true;
}

void RectTransform::Reconcile() const {
    const Vec3 lp = transform()->localPosition();
    if (hasWritten_ && !DrivenByScreen() && !written_.ExactlyEquals(Vec2(lp.x, lp.y))) {
        anchoredPosition_ = Vec2(lp.x, lp.y) - AnchorReference();
    }
    Apply();
}

void RectTransform::SyncUp() const {
    std::vector<const RectTransform*> chain;
    for (const RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Reconcile();
}

void RectTransform::SyncTree() {
    Reconcile();
    for (Transform* c : transform()->Children()) {
        if (auto* r = c->gameObject()->GetComponent<RectTransform>()) r->SyncTree();
    }
}

void RectTransform::ChangeShape() {
    SyncTree();
}

Vec2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetAnchorMin(const Vec2& v) {
    if (anchorMin_.ExactlyEquals(v)) return;
    Reconcile();
    anchorMin_ = v;
    ChangeShape();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
    if (anchorMax_.ExactlyEquals(v)) return;
    Reconcile();
    anchorMax_ = v;
    ChangeShape();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    if (anchorMin_.ExactlyEquals(min) && anchorMax_.ExactlyEquals(max)) return;
    Reconcile();
    anchorMin_ = min;
    anchorMax_ = max;
    ChangeShape();
}

void RectTransform::SetPivot(const Vec2& v) {
    if (pivot_.ExactlyEquals(v)) return;
    Reconcile();
    pivot_ = v;
    ChangeShape();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
    if (sizeDelta_.ExactlyEquals(v)) return;
    Reconcile();
    sizeDelta_ = v;
    ChangeShape();
}

Vec2 RectTransform::offsetMin() const {
    const Vec2 ap = anchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vec2 RectTransform::offsetMax() const {
    const Vec2 ap = anchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(const Vec2& v) {
    const Vec2 off = v - offsetMin();
    Reconcile();
    sizeDelta_ -= off;
    anchoredPosition_ += Vec2(off.x * (1 - pivot_.x), off.y * (1 - pivot_.y));
    ChangeShape();
}

void RectTransform::SetOffsetMax(const Vec2& v) {
    const Vec2 off = v - offsetMax();
    Reconcile();
    sizeDelta_ += off;
    anchoredPosition_ += Vec2(off.x * pivot_.x, off.y * pivot_.y);
    ChangeShape();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
    const int i = static_cast<int>(axis);
    RectTransform* p = parentRect();
    const float parentSize = p ? p->size()[i] : 0.0f;
    Vec2 sd = sizeDelta_;
    sd[i] = s - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float s) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float a = end ? 1.0f : 0.0f;
    Reconcile();
    anchorMin_[axis] = a;
    anchorMax_[axis] = a;
    sizeDelta_[axis] = s;
    anchoredPosition_[axis] = end ? -inset - s * (1 - pivot_[axis]) : inset + s * pivot_[axis];
    ChangeShape();
}

Vec2 RectTransform::localScale() const {
    const Vec3 s = transform()->localScale();
    return {s.x, s.y};
}

void RectTransform::SetLocalScale(const Vec2& s) {
    const Vec3 cur = transform()->localScale();
    transform()->SetLocalScale({s.x, s.y, cur.z});
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    SyncUp();
    const Rect r = rect();
    const Transform* t = transform();
    return {t->TransformPoint({r.xMin(), r.yMin(), 0}), t->TransformPoint({r.xMin(), r.yMax(), 0}),
            t->TransformPoint({r.xMax(), r.yMax(), 0}), t->TransformPoint({r.xMax(), r.yMin(), 0})};
}

Rect RectTransform::ScreenRect() const {
    const auto corners = GetWorldCorners();
    const Canvas* c = canvas();
    Vec2 lo{Mathf::Infinity, Mathf::Infinity};
    Vec2 hi{Mathf::NegativeInfinity, Mathf::NegativeInfinity};
    for (const Vec3& w : corners) {
        const Vec2 s = c ? c->WorldToScreen(w) : Vec2(w.x, w.y);
        lo = Vec2::Min(lo, s);
        hi = Vec2::Max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screen) const {
    Vec2 local;
    if (!ScreenPointToLocal(screen, local)) return false;
    const Rect r = rect();
    // Both edges inclusive, so that a point on the shared edge of a zero-gap layout hits something.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

bool RectTransform::ScreenPointToLocal(const Vec2& screen, Vec2& local) const {
    const Canvas* c = canvas();
    if (c && c->rootCanvas()->projects()) {
        // Through a projector there is no inverse: interpolate across the projected rectangle.
        const Rect sr = ScreenRect();
        const Rect r = rect();
        if (sr.width <= 0 || sr.height <= 0) return false;
        local = {r.x + (screen.x - sr.x) / sr.width * r.width,
                 r.y + (screen.y - sr.y) / sr.height * r.height};
        return true;
    }
    SyncUp();
    const Vec3 l = transform()->InverseTransformPoint({screen.x, screen.y, transform()->position().z});
    if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
    local = {l.x, l.y};
    return true;
}

}  // namespace engine::ui
