// Internal: the record the world keeps for each running timed sequence.
#pragma once

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace engine::detail {

struct TaskState {
    World* world = nullptr;
    Behaviour* owner = nullptr;
    Ref<Behaviour> ownerRef;
    Coroutine::Handle root;
    Coroutine::Handle leaf;  // the innermost nested sequence, the one to resume
    Wait wait;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

}  // namespace engine::detail
