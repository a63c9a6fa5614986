// kx_FlagPoint: the flag's home pose, its carrier following and its moves home, to a carrier or to a spot.
#include "game/match/kx_FlagPoint.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/player/kx_PlayerSettings.h"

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

engine::Vec3 kx_FlagPoint::LastPosition() const { return transform()->position(); }

void kx_FlagPoint::SetFlagToCarrier(int viewId) {
    state_ = FlagState::PickUp;
    carrierViewID_ = viewId;
    carrierPoint_.Reset();
    if (engine::GameObject* root = FindPlayerRoot(viewId)) {
        auto* settings = root->GetComponentInChildren<kx_PlayerSettings>(true);
        engine::Transform* point = settings ? settings->FlagPosition.Get() : nullptr;
        carrierPoint_.Reset(point ? point : root->transform());
    }
    FollowCarrier();
}

void kx_FlagPoint::SetFlagToOrigin() {
    state_ = FlagState::InHome;
    carrierViewID_ = 0;
    carrierPoint_.Reset();
    engine::Transform* t = transform();
    t->SetPositionAndRotation(homePosition_, homeRotation_);
    t->SetLocalScale(homeScale_);
}

void kx_FlagPoint::DropFlag(const engine::Vec3& position) {
    state_ = FlagState::Dropped;
    carrierViewID_ = 0;
    carrierPoint_.Reset();
    engine::Transform* t = transform();
    t->SetPositionAndRotation(position, homeRotation_);
    t->SetLocalScale(homeScale_);
}

void kx_FlagPoint::LateUpdate() { FollowCarrier(); }

// While the carrier's character lives the flag keeps to its flag point; once it is gone the flag
// stays where it was last seen until the master drops it there.
void kx_FlagPoint::FollowCarrier() {
    if (state_ != FlagState::PickUp) return;
    if (engine::Transform* point = carrierPoint_.Get()) transform()->SetPosition(point->position());
}
