// Base of every engine object and the generation-checked reference that reads null once its target is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class World;

namespace detail {
// Shared between an object and every Ref to it; the object clears `alive` when it is destroyed.
struct Handle {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique within the process; never reused.
    std::uint64_t InstanceId() const { return id_; }
    virtual const std::string& Name() const = 0;

    const std::shared_ptr<detail::Handle>& HandleRef() const { return handle_; }
    bool IsAlive() const { return handle_->alive; }

protected:
    void Kill() { handle_->alive = false; }

private:
    std::uint64_t id_;
    std::shared_ptr<detail::Handle> handle_;
};

// A reference to an object (or to an interface an object implements) that reads as null once the
// object has been destroyed. Copy freely; holding one keeps nothing alive.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : handle_(other.handle_), ptr_(other.ptr_) {}

    T* Get() const { return (handle_ && handle_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        handle_.reset();
        if (!target) return;
        const Object* obj = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            obj = target;
        } else {
            obj = dynamic_cast<const Object*>(target);
        }
        if (obj) {
            handle_ = obj->HandleRef();
        } else {
            ptr_ = nullptr;  // not an engine object: nothing to track its lifetime by
        }
    }

    // True when both refer to the same live object, or both read null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    // An exact match for a plain pointer, so that `ref == ptr` does not tie with the built-in comparison
    // through the conversion to T* (clang rejects that tie under C++20's rewritten comparisons).
    bool operator==(T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Handle> handle_;
    T* ptr_ = nullptr;
};

// The "null or destroyed" test for raw pointers and refs alike.
template <class T>
bool IsNull(const Ref<T>& r) {
    return r.Get() == nullptr;
}

}  // namespace engine
