// kx_DropCallerBase: the contract of a thrown supply-drop caller, and what the thrower hands it.
#pragma once

#include "game/core/kx_Behaviour.h"

struct DropCallInfo {
    int KitID = 0;       // index into the drop dispatcher's list
    float Delay = 0.0f;  // seconds from the throw until the drop is called
};

class kx_DropCallerBase : public Zarn::Internal::kx_Behaviour {
public:
    virtual void SetUp(const DropCallInfo& info) = 0;
};
