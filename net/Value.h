// Value and Table: the typed data that travels as properties, event contents, call arguments and creation
// data.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace net {

enum class ValueType : std::uint8_t {
    Null = 0,
    Bool,
    Byte,
    Short,
    Int,
    Long,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Quat,
    ByteArray,
    IntArray,
    StringArray,
    List,
    Table,
};
inline constexpr int kValueTypeCount = 17;
const char* ValueTypeName(ValueType t);

class Value;
class Table;
using List = std::vector<Value>;
using ByteArray = std::vector<std::uint8_t>;
using IntArray = std::vector<std::int32_t>;
using StringArray = std::vector<std::string>;

namespace detail {
// Value semantics for a recursive member: a deep copy on copy, never null.
template <class T>
class Box {
public:
    Box() : p_(std::make_unique<T>()) {}
    explicit Box(T v) : p_(std::make_unique<T>(std::move(v))) {}
    Box(const Box& o) : p_(std::make_unique<T>(*o.p_)) {}
    Box(Box&& o) noexcept : p_(std::move(o.p_)) {}
    Box& operator=(const Box& o) {
        if (this != &o) p_ = std::make_unique<T>(*o.p_);
        return *this;
    }
    Box& operator=(Box&& o) noexcept {
        p_ = std::move(o.p_);
        return *this;
    }
    T& operator*() { return *p_; }
    const T& operator*() const { return *p_; }
    T* operator->() { return p_.get(); }
    const T* operator->() const { return p_.get(); }

private:
    std::unique_ptr<T> p_;  // a moved-from Box is only ever destroyed or assigned
};
}  // namespace detail

// Which C++ type stands for which value type. Enumerations travel as their underlying integer type,
// so an enum with a byte base is a Byte and one with an int base is an Int.
template <class T, class = void>
struct ValueTraits {
    static constexpr bool kKnown = false;
};

// A dynamically typed value. Access is strict: Get<int>() of a Byte is a type mismatch (reported with
// a warning and answered with the fallback), never a silent conversion.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(std::uint8_t v) : v_(v) {}
    Value(std::int16_t v) : v_(v) {}
    Value(std::int32_t v) : v_(v) {}
    Value(std::int64_t v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(std::string_view v) : v_(std::string(v)) {}
    Value(const char* v) : v_(std::string(v ? v : "")) {}
    Value(const engine::Vec2& v) : v_(v) {}
    Value(const engine::Vec3& v) : v_(v) {}
    Value(const engine::Quat& v) : v_(v) {}
    Value(ByteArray v) : v_(std::move(v)) {}
    Value(IntArray v) : v_(std::move(v)) {}
    Value(StringArray v) : v_(std::move(v)) {}
    Value(List v);
    Value(Table v);
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    Value(E e) : Value(static_cast<std::underlying_type_t<E>>(e)) {}

    ValueType Type() const { return static_cast<ValueType>(v_.index()); }
    const char* TypeName() const { return ValueTypeName(Type()); }
    bool IsNull() const { return Type() == ValueType::Null; }
    template <class T>
    bool Is() const;

    // The stored T, or null when the value holds another type. No warning: for code that branches on type.
    template <class T>
    const T* TryGet() const;
    template <class T>
    bool TryGet(T& out) const;
    // The stored T; a value of another type (Null included) logs one warning and gives `fallback`.
    template <class T>
    T Get(T fallback = T{}) const;

    // Direct references for the container types (empty static containers on a mismatch, with a warning).
    const List& AsList() const;
    const Table& AsTable() const;
    List* MutableList();
    Table* MutableTable();

    // Structural equality; tables compare as sets of key/value pairs. Floats compare by value.
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    // Readable form for logs and test messages: 5, 5b, "text", (1, 2, 3), [1, 2], {a=1}...
    std::string ToString() const;

    using Storage = std::variant<std::monostate, bool, std::uint8_t, std::int16_t, std::int32_t, std::int64_t,
                                 float, double, std::string, engine::Vec2, engine::Vec3, engine::Quat,
                                 ByteArray, IntArray, StringArray, detail::Box<List>, detail::Box<Table>>;
    const Storage& Raw() const { return v_; }

private:
    void ReportMismatch(ValueType wanted) const;
    Storage v_;
};

// String keys to values in insertion order (iteration, encoding and change sets all follow it, so
// the same writes give the same bytes on every peer). Look-up is linear: tables here are small.
class Table {
public:
    using Entry = std::pair<std::string, Value>;

    Table() = default;
    Table(std::initializer_list<Entry> init);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& Entries() const { return entries_; }

    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    // A new key goes to the end; an existing key keeps its place.
    void Set(std::string_view key, Value v);
    bool Remove(std::string_view key);
    void Clear() { entries_.clear(); }
    // Writes every pair of `changes`; a Null value removes its key (how property deletes travel).
    void Merge(const Table& changes);
    std::vector<std::string> Keys() const;

    // A missing key gives `fallback` quietly; a key of another type warns (see Value::Get).
    template <class T>
    T Get(std::string_view key, T fallback = T{}) const {
        const Value* v = Find(key);
        return v ? v->Get<T>(std::move(fallback)) : fallback;
    }
    template <class T>
    bool TryGet(std::string_view key, T& out) const {
        const Value* v = Find(key);
        return v && v->TryGet(out);
    }
    // True when every pair of `subset` is in this table with an equal value (Null matches a missing key).
    bool Contains(const Table& subset) const;

    bool operator==(const Table& o) const;
    bool operator!=(const Table& o) const { return !(*this == o); }
    std::string ToString() const;

private:
    std::vector<Entry> entries_;
};

// ---- type mapping ----
#define NET_VALUE_TRAIT(CppType, Tag)                      \
    template <>                                            \
    struct ValueTraits<CppType> {                          \
        static constexpr bool kKnown = true;               \
        static constexpr ValueType kType = ValueType::Tag; \
        using Stored = CppType;                            \
    };
NET_VALUE_TRAIT(bool, Bool)
NET_VALUE_TRAIT(std::uint8_t, Byte)
NET_VALUE_TRAIT(std::int16_t, Short)
NET_VALUE_TRAIT(std::int32_t, Int)
NET_VALUE_TRAIT(std::int64_t, Long)
NET_VALUE_TRAIT(float, Float)
NET_VALUE_TRAIT(double, Double)
NET_VALUE_TRAIT(std::string, String)
NET_VALUE_TRAIT(engine::Vec2, Vec2)
NET_VALUE_TRAIT(engine::Vec3, Vec3)
NET_VALUE_TRAIT(engine::Quat, Quat)
NET_VALUE_TRAIT(ByteArray, ByteArray)
NET_VALUE_TRAIT(IntArray, IntArray)
NET_VALUE_TRAIT(StringArray, StringArray)
NET_VALUE_TRAIT(List, List)
NET_VALUE_TRAIT(Table, Table)
#undef NET_VALUE_TRAIT

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr bool kKnown = ValueTraits<std::underlying_type_t<E>>::kKnown;
    static constexpr ValueType kType = ValueTraits<std::underlying_type_t<E>>::kType;
    using Stored = std::underlying_type_t<E>;
};

namespace detail {
template <class S>
const S* Peek(const Value::Storage& v) {
    if constexpr (std::is_same_v<S, List>) {
        auto* b = std::get_if<Box<List>>(&v);
        return b ? &**b : nullptr;
    } else if constexpr (std::is_same_v<S, Table>) {
        auto* b = std::get_if<Box<Table>>(&v);
        return b ? &**b : nullptr;
    } else {
        return std::get_if<S>(&v);
    }
}
}  // namespace detail

template <class T>
bool Value::Is() const {
    static_assert(ValueTraits<T>::kKnown, "not a value type");
    return Type() == ValueTraits<T>::kType;
}

template <class T>
const T* Value::TryGet() const {
    static_assert(ValueTraits<T>::kKnown && !std::is_enum_v<T>, "not a stored value type");
    return detail::Peek<T>(v_);
}

template <class T>
bool Value::TryGet(T& out) const {
    static_assert(ValueTraits<T>::kKnown, "not a value type");
    using S = typename ValueTraits<T>::Stored;
    const S* p = detail::Peek<S>(v_);
    if (!p) return false;
    out = static_cast<T>(*p);
    return true;
}

template <class T>
T Value::Get(T fallback) const {
    static_assert(ValueTraits<T>::kKnown, "not a value type");
    using S = typename ValueTraits<T>::Stored;
    if (const S* p = detail::Peek<S>(v_)) return static_cast<T>(*p);
    ReportMismatch(ValueTraits<T>::kType);
    return fallback;
}

}  // namespace net
