// Object identity: process-unique ids and the liveness handle shared with references.
#include "engine/Object.h"

#include <atomic>

namespace engine {

namespace {
// Ids only need to be unique, never reproducible, so one counter serves every world.
std::atomic<std::uint64_t> g_nextId{1};
}  // namespace

Object::Object()
    : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)), handle_(std::make_shared<detail::Handle>()) {}

Object::~Object() {
    handle_->alive = false;
}

}  // namespace engine
