// CrouchButton: an empty component that older control layouts still carry; it does nothing.
#pragma once

#include "engine/Component.h"

class CrouchButton : public engine::Behaviour {};
