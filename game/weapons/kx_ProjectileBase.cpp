// kx_ProjectileBase: the replica shot record that peers build for a throw announced by its owner.
#include "game/weapons/kx_ProjectileBase.h"

#include "game/core/ZarnPlayer.h"
#include "net/NetworkView.h"

void kx_ProjectileBase::MakeReplicaOf(ShotParams& shot, net::NetworkView* senderView, bool isRealPlayer) {
    shot.IsReplica = true;
    shot.Damage = 0;
    if (!senderView) {
        shot.Shooter.reset();
        return;
    }
    shot.Shooter = std::make_shared<ZarnPlayer>(senderView, isRealPlayer, true);
    shot.ActorViewID = senderView->ViewID();
}
