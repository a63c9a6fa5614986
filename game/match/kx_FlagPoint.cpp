// kx_FlagPoint: the flag's home pose, its carrier following, its moves home, to a carrier or to a
// spot, and its screen marker.
#include "game/match/kx_FlagPoint.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Gui.h"
#include "game/core/PlayerPropertyExtensions.h"
#include "game/core/kx_GameManager.h"
#include "game/player/kx_PlayerSettings.h"

std::string_view FlagStateText(FlagState state) {
    switch (state) {
        case FlagState::PickUp:
            return "Carried";
        case FlagState::Dropped:
            return "Dropped";
        case FlagState::InHome:
        case FlagState::Captured:
            break;
    }
    return "Home";
}

void kx_FlagPoint::Awake() {
    if (homeTaken_) return;
    engine::Transform* t = transform();
    homePosition_ = t->position();
    homeRotation_ = t->rotation();
    homeScale_ = t->localScale();
    homeTaken_ = true;
}

bool kx_FlagPoint::IsHome() const {
    return state_ == FlagState::InHome && transform()->position() == homePosition_;
}

bool kx_FlagPoint::CanBePickedUpBy(Team team) const {
    if (team != Team::Team1 && team != Team::Team2) return false;
    if (state_ == FlagState::InHome) return team != flagTeam;
    return state_ == FlagState::Dropped;
}

engine::Transform* kx_FlagPoint::Carrier() const {
    if (state_ != FlagState::PickUp || carrierViewID_ == 0) return nullptr;
    engine::GameObject* root = FindPlayerRoot(carrierViewID_);
    return root ? root->transform() : nullptr;
}

engine::Vec3 kx_FlagPoint::LastPosition() const {
    return transform()->position();
}

void kx_FlagPoint::SetFlagToCarrier(int viewId, bool withCarrierMotion) {
    state_ = FlagState::PickUp;
    carrierViewID_ = viewId;
    withCarrierMotion_ = withCarrierMotion;
    follow_.Reset();
    attached_ = false;
    AttachToCarrier();
}

// A carrier whose character this peer does not hold yet (a joiner's sync can come first) is looked
// for again each frame until it appears.
void kx_FlagPoint::AttachToCarrier() {
    engine::GameObject* root = FindPlayerRoot(carrierViewID_);
    if (!root) return;
    auto* settings = root->GetComponentInChildren<kx_PlayerSettings>(true);
    engine::Transform* flagPosition = settings ? settings->FlagPosition.Get() : nullptr;
    if (!flagPosition) flagPosition = root->transform();
    engine::Transform* t = transform();
    t->SetPositionAndRotation(flagPosition->position(), flagPosition->rotation());
    t->SetLocalScale(engine::Vec3::One());
    engine::Transform* carrierPoint = settings ? settings->carrierPoint.Get() : nullptr;
    engine::Transform* follow = withCarrierMotion_ && carrierPoint ? carrierPoint : flagPosition;
    follow_.Reset(follow);
    followOffset_ = follow->InverseTransformPoint(t->position());
    followRotation_ = engine::Quat::Inverse(follow->rotation()) * t->rotation();
    attached_ = true;
}

void kx_FlagPoint::SetFlagToOrigin() {
    state_ = FlagState::InHome;
    carrierViewID_ = 0;
    follow_.Reset();
    attached_ = false;
    engine::Transform* t = transform();
    t->SetPositionAndRotation(homePosition_, homeRotation_);
    t->SetLocalScale(homeScale_);
}

void kx_FlagPoint::DropFlag(const engine::Vec3& position) {
    state_ = FlagState::Dropped;
    carrierViewID_ = 0;
    follow_.Reset();
    attached_ = false;
    engine::Transform* t = transform();
    t->SetPositionAndRotation(position, homeRotation_);
    t->SetLocalScale(homeScale_);
}

void kx_FlagPoint::LateUpdate() {
    FollowCarrier();
}

// While the carrier's character lives the flag keeps its place on it; once it is gone the flag stays
// where it was last seen until the master drops it there.
void kx_FlagPoint::FollowCarrier() {
    if (state_ != FlagState::PickUp) return;
    if (!attached_) AttachToCarrier();
    if (engine::Transform* follow = follow_.Get()) {
        transform()->SetPositionAndRotation(follow->TransformPoint(followOffset_),
                                            follow->rotation() * followRotation_);
    }
}

// The marker is left out while the local player carries this flag: it would sit on the screen's middle.
void kx_FlagPoint::OnGUI() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    if (state_ == FlagState::PickUp && carrierViewID_ != 0 && manager->LocalActor() &&
        manager->LocalActor()->ActorViewID() == carrierViewID_)
        return;
    const engine::Camera* camera = manager->CameraRendered();
    if (!camera) return;
    const engine::Transform* target = IconTarget.Get() ? IconTarget.Get() : transform();
    const engine::Vec3 screen = camera->WorldToScreenPoint(target->position());
    if (screen.z <= 0) return;
    engine::ui::GUI::SetColor(PlayerPropertyExtensions::GetTeamColor(flagTeam));
    engine::ui::GUI::DrawTexture(
        engine::Rect(screen.x - 5, static_cast<float>(engine::Screen::height()) - screen.y - 7,
                     IconSize.x + 13, IconSize.y + 13),
        FlagIcon, gameObject()->name());
    engine::ui::GUI::SetColor(engine::Color::White());
}
