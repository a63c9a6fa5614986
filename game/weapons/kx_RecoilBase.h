// kx_RecoilBase: the contract of the weapon recoil that the references hub holds.
#pragma once

#include "game/core/kx_Behaviour.h"

// One shot's kick.
struct RecoilData {
    float Amount = 0;
    float Speed = 0;
};

class kx_RecoilBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void SetRecoil(const RecoilData& data) = 0;
};
