// Multicast: an ordered list of handlers called synchronously in the order they were added.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Object.h"

template <class Signature>
class Multicast;

// Handler identity: a method handler is (object, member function), so adding the same pair twice
// gives two entries and each Remove takes one away (the most recently added, as multicast lists do).
// A lambda is identified by the id that Add returned.
//
// Changes during a raise: a handler removed while the list is being raised is not called later in
// that raise; a handler added while it is being raised is first called by the next raise.
//
// A method handler on an engine object is dropped once that object is destroyed, so a listener that
// forgot to remove itself is never called on freed memory.
template <class R, class... A>
class Multicast<R(A...)> {
public:
    using Function = std::function<R(A...)>;
    using Id = std::uint64_t;

    Multicast() = default;
    Multicast(const Multicast&) = delete;
    Multicast& operator=(const Multicast&) = delete;

    Id Add(Function fn) {
        if (!fn) return 0;
        return Push(std::move(fn), nullptr, {}, nullptr);
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M> Id Add(C* object, M method) {
        if (!object || !method) return 0;
        std::shared_ptr<engine::detail::Handle> life;
        if constexpr (std::is_base_of_v<engine::Object, C>) life = object->HandleRef();
        Function fn = [object, method](A... args) -> R {
            return (object->*method)(std::forward<A>(args)...);
        };
        return Push(std::move(fn), object, std::any(method), std::move(life));
    }

    bool Remove(Id id) {
        if (id == 0) return false;
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if ((*it)->alive && (*it)->id == id) return Kill(**it);
        }
        return false;
    }
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    bool Remove(C* object, M method) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            Entry& e = **it;
            if (!e.alive || e.object != static_cast<const void*>(object)) continue;
            if (const M* m = std::any_cast<M>(&e.method); m && *m == method) return Kill(e);
        }
        return false;
    }

    int Count() const { return live_; }
    bool Empty() const { return live_ == 0; }

    // Calls every handler in order; a query list answers with the last handler's result, or a
    // value-initialised R (false for bool) when nobody listens.
    R Raise(A... args) {
        RaiseScope scope(*this);
        const std::size_t n = entries_.size();  // handlers added by a handler wait for the next raise
        if constexpr (std::is_void_v<R>) {
            for (std::size_t i = 0; i < n; ++i) {
                if (Entry* e = Callable(i)) e->fn(args...);
            }
        } else {
            R answer{};
            for (std::size_t i = 0; i < n; ++i) {
                if (Entry* e = Callable(i)) answer = e->fn(args...);
            }
            return answer;
        }
    }

private:
    struct Entry {
        Id id = 0;
        Function fn;
        const void* object = nullptr;
        std::any method;
        std::shared_ptr<engine::detail::Handle> life;  // set for handlers on engine objects
        bool alive = true;
    };
    struct RaiseScope {
        explicit RaiseScope(Multicast& m) : list(m) { ++list.raising_; }
        ~RaiseScope() {
            if (--list.raising_ == 0) list.Compact();
        }
        Multicast& list;
    };

    Id Push(Function fn, const void* object, std::any method, std::shared_ptr<engine::detail::Handle> life) {
        auto e = std::make_unique<Entry>();
        e->id = ++lastId_;
        e->fn = std::move(fn);
        e->object = object;
        e->method = std::move(method);
        e->life = std::move(life);
        entries_.push_back(std::move(e));
        ++live_;
        return lastId_;
    }
    bool Kill(Entry& e) {
        e.alive = false;
        --live_;
        if (raising_ == 0) Compact();
        return true;
    }
    Entry* Callable(std::size_t i) {
        Entry* e = entries_[i].get();
        if (!e->alive) return nullptr;
        if (e->life && !e->life->alive) {
            Kill(*e);
            return nullptr;
        }
        return e;
    }
    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
    }

    // Entries are heap records so that a handler running during a raise stays put while others
    // are added behind it.
    std::vector<std::unique_ptr<Entry>> entries_;
    int live_ = 0;
    int raising_ = 0;
    Id lastId_ = 0;
};
