// kx_SniperScope: a scoped weapon's sight: the overlay fade, the hidden weapon parts, breathing, range.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "game/weapons/kx_SniperScopeBase.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine
class kx_Gun;
class kx_PlayerReferences;

// Scoping in runs while the weapon aims and does not reload. Leaving the sight (or the weapon being
// put away, for whatever reason) fades the overlay out, stops the breathing and shows the weapon
// parts again. Without an overlay in the scene the parts are hidden and shown at once.
class kx_SniperScope : public kx_SniperScopeBase {
public:
    // How far the weapon must have come into its aiming pose to be put there at once when scoping out.
    static constexpr float kFullAimShare = 0.78f;
    static constexpr float kRangeDistance = 1000.0f;
    static constexpr std::string_view kDistanceUnit = "<size=10>m</size>";

    float transitionDuration = 0.2f;
    float fadeInDelay = 0.2f;
    float breathingAmplitude = 0.14f;
    bool ShowDistance = true;
    std::vector<engine::Ref<engine::GameObject>> OnScopeDisable;
    // Optional; set by the scene that shows the range.
    engine::Ref<engine::ui::Text> distanceText;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    bool isScoped() const { return scoped_; }
    // Metres from the rendered camera to what it points at (0 when nothing within range).
    float Distance() const { return distance_; }
    // The range as the label shows it.
    std::string DistanceText() const;

    // The range label's number: whole metres, at least two digits; "00" for anything not finite or
    // negative.
    static std::string FormatDistance(float metres);

private:
    kx_Gun* Weapon();
    kx_PlayerReferences* References();
    void ScopeIn();
    void ScopeOut();
    void Restore(bool fullAim);
    void SetPartsActive(bool active);
    void SetBreathing(bool active);
    void MeasureDistance();

    engine::Ref<kx_Gun> gun_;
    engine::Ref<kx_PlayerReferences> references_;
    bool scoped_ = false;
    bool poseRestored_ = true;
    float distance_ = 0.0f;
};
