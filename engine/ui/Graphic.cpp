// Graphic: colour and tint, cross-fade stepping, rectangle hits and the generated mesh with its effects.
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

// Keeps a graphic's authored colour, its separate tint and a cached triangle mesh. Colour changes,
// enabling and mesh effects only mark the mesh dirty, and the next mesh call rebuilds it. Tint
// changes leave the mesh alone, since the base mesh carries only the authored colour. Cross-fades
// register with the UI system and then move the tint through StepFade until it reports the end.
Graphic* BaseMeshEffect::graphic() const {
    return gameObject()->GetComponent<Graphic>();
}

// Switching an effect on or off changes the result without touching the graphic, so the cached
// mesh must be invalidated here.
void BaseMeshEffect::OnEnable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void Graphic::Awake() {
    RequireRect(gameObject());
}

void Graphic::OnEnable() {
    meshDirty_ = true;
}

// The tint keeps whatever value the fade had reached.
void Graphic::OnDisable() {
    if (fading_) {
        fading_ = false;
        UiSystem::Of(world()).RemoveFade(this);
    }
}

void Graphic::SetColor(const Color& c) {
    if (color_.ExactlyEquals(c)) return;
    color_ = c;
    meshDirty_ = true;
}

void Graphic::SetRendererColor(const Color& c) {
    tint_ = c;
    if (fading_) {
        fading_ = false;
        UiSystem::Of(world()).RemoveFade(this);
    }
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                             bool useRGB) {
    if (!useRGB && !useAlpha) return;
    Color to = target;
    // With RGB off, the current tint supplies red, green and blue: tint (1, 0, 0, 1) and target
    // alpha 0.5 give (1, 0, 0, 0.5).
    if (!useRGB) to = Color(tint_.r, tint_.g, tint_.b, target.a);
    if (!useAlpha) to.a = tint_.a;
    // Written as a negation so that a NaN duration also lands here, which keeps StepFade's divisor
    // positive.
    if (!(duration > 0) || !isActiveAndEnabled()) {
        // Nothing to animate (or no pass would step it): land on the target now.
        SetRendererColor(to);
        return;
    }
    // Starting from the current tint lets a new fade take over from a running one without a jump.
    fadeFrom_ = tint_;
    fadeTo_ = to;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = true;
    UiSystem::Of(world()).AddFade(this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    CrossFadeColor(Color(tint_.r, tint_.g, tint_.b, alpha), duration, ignoreTimeScale, true, false);
}

bool Graphic::StepFade(float unscaledDelta, float scaledDelta) {
    if (!fading_) return false;
    fadeElapsed_ += fadeUnscaled_ ? unscaledDelta : scaledDelta;
    // With a duration of 0.5, a first step of 0.1 gives t = 0.2; a step past the end is held at 1.
    const float t = Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
    tint_ = Color::Lerp(fadeFrom_, fadeTo_, t);
    if (t >= 1.0f) {
        // Assigns the exact target, so interpolation rounding can't leave the tint slightly off.
        tint_ = fadeTo_;
        fading_ = false;
    }
    return fading_;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>(true);
}

bool Graphic::Raycast(const Vec2& screenPoint) const {
    RectTransform* r = rectTransform();
    return r && r->ContainsScreenPoint(screenPoint);
}

const std::vector<UIVertex>& Graphic::mesh() {
    const Vec2 s = rectTransform() ? rectTransform()->size() : Vec2::Zero();
    // A resize sets no dirty flag, so the size is compared with the one used for the last build.
    if (meshDirty_ || !s.ExactlyEquals(meshSize_)) {
        mesh_.clear();
        PopulateMesh(mesh_);
        // Each effect receives the output of the one before it, so component order affects the
        // result.
        for (BaseMeshEffect* e : gameObject()->GetComponents<BaseMeshEffect>()) {
            if (e->isActiveAndEnabled()) e->ModifyMesh(mesh_);
        }
        meshSize_ = s;
        meshDirty_ = false;
    }
    return mesh_;
}

void Graphic::AddQuad(std::vector<UIVertex>& stream, const Vec2& min, const Vec2& max, const Color& c) {
    const UIVertex ll{{min.x, min.y, 0}, c, {0, 0}};
    const UIVertex ul{{min.x, max.y, 0}, c, {0, 1}};
    const UIVertex ur{{max.x, max.y, 0}, c, {1, 1}};
    const UIVertex lr{{max.x, min.y, 0}, c, {1, 0}};
    // Two triangles without an index buffer: ll and ur appear twice. Mesh effects rely on this
    // six-vertex order.
    stream.insert(stream.end(), {ll, ul, ur, ur, lr, ll});
}

void Graphic::PopulateMesh(std::vector<UIVertex>& stream) {
    // Without a rectangle the stream stays empty.
    if (RectTransform* r = rectTransform()) {
        const Rect rc = r->rect();
        AddQuad(stream, rc.min(), rc.max(), color_);
    }
}

}  // namespace engine::ui
