// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the world once a frame.
//
// Waiting rules: a sequence never resumes in the same frame pass in which it suspended, so
// WaitForSeconds(0) (and any wait already satisfied) resumes on the next frame. WaitForEndOfFrame
// resumes at the end of the current frame, WaitForFixedUpdate after the next fixed step.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Object.h"

namespace engine {

class Behaviour;

namespace detail {
enum class WaitKind { NextFrame, Seconds, RealSeconds, Until, While, EndOfFrame, FixedUpdate };

struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;  // target clock value for the timed waits
    std::function<bool()> condition;
    long long frame = 0;  // frame in which the sequence suspended
};

struct TaskState;
}  // namespace detail

class Coroutine {
public:
    struct promise_type {
        detail::TaskState* state = nullptr;
        std::coroutine_handle<> parent;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence from inside another runs it to its end as part of the outer one.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle outer) noexcept;
        void await_resume() noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a `co_await` inside a sequence can wait for.
struct WaitAwaiter {
    detail::Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitForSeconds(float seconds);          // scaled game time
WaitAwaiter WaitForSecondsRealtime(float seconds);  // unscaled time
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
WaitAwaiter WaitForEndOfFrame();
WaitAwaiter WaitForFixedUpdate();

// Names one running sequence so that it can be stopped. Reads as not running once it has ended.
class CoroutineHandle {
public:
    CoroutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Behaviour;
    friend class World;
    std::weak_ptr<detail::TaskState> task_;
};

}  // namespace engine
