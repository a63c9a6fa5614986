// Timed sequences: nesting, the wait records and what ends a sequence.
#include "engine/Coroutine.h"

#include <cassert>
#include <exception>

#include "engine/CoroutineState.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// Runs timed sequences nested inside one another as a single task. Awaiting a sequence hands it
// the outer one's state, makes it the leaf and switches straight into it; when it ends, this final
// awaiter gives the leaf and control back to the awaiting sequence, while the outermost one sets
// done instead. A wait stores its record in that shared state.
std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->leaf = Handle::from_address(p.parent.address());
        return p.parent;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// Returning from here lets the sequence reach its final suspension, so when a nested one throws,
// only it ends and its parent goes on as after a normal finish.
void Coroutine::promise_type::unhandled_exception() {
    // Nothing may be thrown across the frame loop: log it and end the sequence.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(Str("A timed sequence threw: ", e.what()));
    } catch (...) {
        Log::Error("A timed sequence threw an unknown exception.");
    }
}

std::coroutine_handle<> Coroutine::NestedAwaiter::await_suspend(Handle outer) noexcept {
    promise_type& o = outer.promise();
    child.promise().state = o.state;
    child.promise().parent = outer;
    if (o.state) o.state->leaf = child;
    return child;
}

void WaitAwaiter::await_suspend(Coroutine::Handle h) {
    detail::TaskState* s = h.promise().state;
    assert(s && "a timed sequence must be started with StartCoroutine");
    if (!s) return;
    TimeState& t = s->world->time();
    s->wait = std::move(wait);
    // until arrives as a length and becomes a clock value: a 2 second wait begun at time 10 gets
    // 12.
    if (s->wait.kind == detail::WaitKind::Seconds) s->wait.until += t.time;
    if (s->wait.kind == detail::WaitKind::RealSeconds) s->wait.until += t.unscaledTime;
    // The stamp counts fixed steps for FixedUpdate and frames for the other kinds, so it means
    // nothing without kind.
    s->wait.frame = s->wait.kind == detail::WaitKind::FixedUpdate ? t.fixedStepCount : t.frameCount;
}

namespace {
WaitAwaiter Make(detail::WaitKind kind, double seconds = 0, std::function<bool()> cond = {}) {
    WaitAwaiter a;
    a.wait.kind = kind;
    a.wait.until = seconds;
    a.wait.condition = std::move(cond);
    return a;
}
}  // namespace

WaitAwaiter NextFrame() {
    return Make(detail::WaitKind::NextFrame);
}
WaitAwaiter WaitForSeconds(float seconds) {
    return Make(detail::WaitKind::Seconds, seconds);
}
WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return Make(detail::WaitKind::RealSeconds, seconds);
}
WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return Make(detail::WaitKind::Until, 0, std::move(condition));
}
WaitAwaiter WaitWhile(std::function<bool()> condition) {
    return Make(detail::WaitKind::While, 0, std::move(condition));
}
WaitAwaiter WaitForEndOfFrame() {
    return Make(detail::WaitKind::EndOfFrame);
}
WaitAwaiter WaitForFixedUpdate() {
    return Make(detail::WaitKind::FixedUpdate);
}

// A stop request counts at once, even while the record still exists; an expired record reads as
// ended.
bool CoroutineHandle::IsRunning() const {
    auto t = task_.lock();
    return t && !t->done && !t->stopRequested;
}

}  // namespace engine
