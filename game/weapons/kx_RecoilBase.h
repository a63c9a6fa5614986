// kx_RecoilBase: the contract of the weapon recoil that the references hub holds.
#pragma once

#include "game/core/kx_Behaviour.h"

// SetRecoil joins this contract with its recoil record.
class kx_RecoilBase : public Zarn::Internal::kx_Behaviour {};
