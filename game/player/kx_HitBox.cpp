// kx_HitBox: the body part's scaling of a hit and its hand-over to the character's hit box manager.
#include "game/player/kx_HitBox.h"

#include "game/player/kx_HitBoxManager.h"

void kx_HitBox::ReceiveDamage(DamageInfo info) {
    info.Damage = ScaleHitBoxDamage(info.Damage, hitBoxInfo.DamageMultiplier);
    info.IsHeadshot = hitBoxInfo.Bone == engine::HumanBodyBones::Head;
    if (kx_HitBoxManager* manager = hitBoxManager.Get()) manager->OnHit(info, this);
}
