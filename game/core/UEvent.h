// UEvent: a payload-free event that components expose as an editor-bound callback list.
#pragma once

#include "game/core/Multicast.h"

// Used for a menu window's onOpen, a pause menu's onOpen/onClose, camera-ray detection and the
// mode objects' pick-up, capture, recover and rescue callbacks.
class UEvent : public Multicast<void()> {
public:
    void Invoke() { Raise(); }
};
