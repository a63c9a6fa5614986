// kx_NetHelper: the network-aware base of the game's behaviours.
#pragma once

#include "engine/Component.h"

// The network helpers (own view, local player, team and game-mode queries) join this class together
// with the network session facade; until then it is the plain engine behaviour every managed
// behaviour derives from.
class kx_NetHelper : public engine::Behaviour {};
