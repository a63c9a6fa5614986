// kx_CrosshairContent: the recipe of the match HUD's crosshair: the generic graphic, one graphic per
// weapon type that brings its own, and the hit marker.
#include "game/weapons/kx_CrosshairContent.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/weapons/kx_Crosshair.h"

namespace Zarn::Content {
namespace {

namespace F = engine::ui::UiFactory;
using Info = Zarn::Internal::Structures::kx_UCrosshairInfo;

// The content object gets this size too, so it becomes the resting size that Awake records.
constexpr float kRestSize = 50.0f;
// Awake records this as the size from which each hit animation starts.
constexpr float kHitMarkerSize = 12.0f;

// Without a slash, rfind gives npos and adding 1 wraps to 0, so "Crosshair" stays whole, while
// "Crosshair/Content/Sniper" gives "Sniper".
std::string Leaf(std::string_view path) {
    return std::string(path.substr(path.rfind('/') + 1));
}

engine::GameObject* Graphic(engine::Transform* parent, std::string_view path, float size) {
    engine::GameObject* go = F::CreateImage(parent, Leaf(path), {size, size});
    // A crosshair lies over the screen and must not catch pointer input meant for other elements.
    go->GetComponent<engine::ui::Image>()->SetRaycastTarget(false);
    return go;
}

// Sets only the kick and aim sizes; the normal size that Reset uses keeps the record's own
// default.
Info* Crosshair(engine::Transform* parent, std::string_view path, bool isStatic, float fire, float aim) {
    Info* info = Graphic(parent, path, kRestSize)->AddComponent<Info>();
    info->isStatic = isStatic;
    info->OnFireScaleAmount = fire;
    info->OnAimScaleAmount = aim;
    return info;
}

}  // namespace

kx_Crosshair* BuildCrosshair(engine::Transform* parent) {
    // Must stay alive until the return: Awake reads RootContent and HitMarkerRoot, which are
    // assigned only at the end.
    engine::World::BuildBatch batch(parent->gameObject()->world());
    engine::GameObject* root =
        F::CreateObject(parent, Leaf(CrosshairPaths::Crosshair), {kRestSize, kRestSize});
    engine::GameObject* content =
        F::CreateObject(root->transform(), Leaf(CrosshairPaths::Content), {kRestSize, kRestSize});
    // Awake looks for this group on the content object and fades it on aim.
    content->AddComponent<engine::ui::CanvasGroup>()->SetBlocksRaycasts(false);
    engine::Transform* c = content->transform();
    Info* generic = Crosshair(c, CrosshairPaths::Generic, false, 75.0f, 35.0f);
    // The shotgun's ring spreads wider; the sniper's dot never changes (its scope takes over).
    Info* shotgun = Crosshair(c, CrosshairPaths::Shotgun, false, 95.0f, 45.0f);
    // Typed graphics start hidden, leaving the generic one alone until a weapon is set up.
    shotgun->gameObject()->SetActive(false);
    Info* sniper = Crosshair(c, CrosshairPaths::Sniper, true, 75.0f, 35.0f);
    sniper->gameObject()->SetActive(false);

    // Placed beside the content, not under it, so hits still show when the content is faded for
    // aiming or switched off by Show.
    engine::GameObject* marker = Graphic(root->transform(), CrosshairPaths::HitMarker, kHitMarkerSize);
    marker->AddComponent<engine::ui::CanvasGroup>()->SetBlocksRaycasts(false);

    // Added to the root, which Show never deactivates, so the crosshair keeps updating while its
    // content is hidden.
    auto* crosshair = root->AddComponent<kx_Crosshair>();
    crosshair->RootContent.Reset(content->GetComponent<engine::ui::RectTransform>());
    crosshair->HitMarkerRoot.Reset(marker->GetComponent<engine::ui::RectTransform>());
    crosshair->genericCrosshair.Reset(generic);
    // A type with no entry here falls back to the generic graphic.
    crosshair->weaponCrosshairs.push_back({GunType::Shotgun, engine::Ref<Info>(shotgun)});
    crosshair->weaponCrosshairs.push_back({GunType::Sniper, engine::Ref<Info>(sniper)});
    return crosshair;
}

}  // namespace Zarn::Content
