// Graphic: the drawn base of UI elements (colour, raycast target, cross-fades, generated mesh and its
// effects).
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;
class RectTransform;
class Graphic;

// A component beside a graphic that rewrites the graphic's generated mesh (letter spacing, shadows,
// per-letter effects). Enabled effects run in component order each time the mesh is rebuilt.
class BaseMeshEffect : public Behaviour {
public:
    // The triangle stream: six vertices per quad (two triangles: lower-left, upper-left, upper-right,
    // upper-right, lower-right, lower-left), positions in the graphic's local rectangle space.
    virtual void ModifyMesh(std::vector<UIVertex>& stream) = 0;
    Graphic* graphic() const;
    // Overrides must call these so the graphic rebuilds its mesh.
    void OnEnable() override;
    void OnDisable() override;
};

// The colour a player sees is color() times rendererColor(): the renderer colour is the tint that
// cross-fades drive (selectable transitions, fades of HUD icons), so authored colours survive them.
//
// Cross-fades run in the UI pass of the frame (FramePhase::Render, after the late hooks): a fade
// asked for during a frame's hooks takes its first step in that same frame, one asked for between
// frames in the next. Each step adds the frame's unscaled time (ignoreTimeScale) or its scaled
// time; a duration of 0 or less applies the target at once. A new fade replaces the running one;
// disabling the graphic stops the fade where it stands.
//
// Subclasses that override OnEnable or OnDisable must call the base.
class Graphic : public Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    const Color& color() const { return color_; }
    virtual void SetColor(const Color& c);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    const Color& rendererColor() const { return tint_; }
    // Sets the tint at once and stops a running fade.
    void SetRendererColor(const Color& c);
    Color drawnColor() const { return color_ * tint_; }
    float drawnAlpha() const { return color_.a * tint_.a; }

    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha,
                        bool useRGB = true);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    bool isFading() const { return fading_; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Whether a pointer at this screen point hits the graphic's rectangle (before masks and groups).
    virtual bool Raycast(const Vec2& screenPoint) const;

    // The generated mesh after every enabled mesh effect; rebuilt when marked dirty or resized.
    const std::vector<UIVertex>& mesh();
    void SetVerticesDirty() { meshDirty_ = true; }

    // The type name used in snapshots.
    virtual const char* TypeName() const { return "Graphic"; }

    // Advances a running fade by one frame (called by the UI pass). False once it has ended.
    bool StepFade(float unscaledDelta, float scaledDelta);

protected:
    // Fills the triangle stream; the base draws the rectangle as one quad in the graphic's colour.
    virtual void PopulateMesh(std::vector<UIVertex>& stream);
    static void AddQuad(std::vector<UIVertex>& stream, const Vec2& min, const Vec2& max, const Color& c);

private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color tint_ = Color::White();
    bool fading_ = false;
    Color fadeFrom_;
    Color fadeTo_;
    float fadeDuration_ = 0;
    float fadeElapsed_ = 0;
    bool fadeUnscaled_ = true;
    std::vector<UIVertex> mesh_;
    bool meshDirty_ = true;
    Vec2 meshSize_;
};

}  // namespace engine::ui
