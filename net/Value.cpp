// Value and Table: construction, strict access reports, equality and readable forms.
#include "net/Value.h"

#include <sstream>

#include "engine/Log.h"

namespace net {

// Gives dynamically typed values and string-keyed tables their checked access, comparison, merging
// and text forms. Typed access that meets the wrong type logs a warning and hands back an empty
// container, so a caller can go on without a null check. Equality and printing recurse: a value
// holding a list or table visits its elements, and a table calls back into its values. Table
// operations go through a linear search by key, and Set replaces an existing entry instead of
// adding a second one, which the equality check relies on.
const char* ValueTypeName(ValueType t) {
    switch (t) {
        case ValueType::Null:
            return "null";
        case ValueType::Bool:
            return "bool";
        case ValueType::Byte:
            return "byte";
        case ValueType::Short:
            return "short";
        case ValueType::Int:
            return "int";
        case ValueType::Long:
            return "long";
        case ValueType::Float:
            return "float";
        case ValueType::Double:
            return "double";
        case ValueType::String:
            return "string";
        case ValueType::Vec2:
            return "Vec2";
        case ValueType::Vec3:
            return "Vec3";
        case ValueType::Quat:
            return "Quat";
        case ValueType::ByteArray:
            return "byte array";
        case ValueType::IntArray:
            return "int array";
        case ValueType::StringArray:
            return "string array";
        case ValueType::List:
            return "list";
        case ValueType::Table:
            return "table";
    }
    // Reached only by a number that matches no enumerator, such as one cast from an integer. With
    // no default label above, a compiler can warn when a new type lacks its name.
    return "unknown";
}

Value::Value(List v) : v_(detail::Box<List>(std::move(v))) {}
Value::Value(Table v) : v_(detail::Box<Table>(std::move(v))) {}

// Prints the whole value into the warning, so a mismatch on a large nested table costs a full
// recursive ToString.
void Value::ReportMismatch(ValueType wanted) const {
    engine::Log::Warning(engine::Str("net::Value: wanted ", ValueTypeName(wanted), " but the value is ",
                                     TypeName(), " (", ToString(), ")."));
}

const List& Value::AsList() const {
    static const List kEmpty;  // immutable: safe to share between worlds
    if (auto* p = detail::Peek<List>(v_)) return *p;
    ReportMismatch(ValueType::List);
    return kEmpty;
}

// The result refers either into this value or to the shared empty table, so it must not outlive
// the value or be kept across a change to it.
const Table& Value::AsTable() const {
    static const Table kEmpty;  // immutable: safe to share between worlds
    if (auto* p = detail::Peek<Table>(v_)) return *p;
    ReportMismatch(ValueType::Table);
    return kEmpty;
}

// Unlike AsList, a wrong type gives null without a warning, since a shared empty list could not be
// handed out for writing.
List* Value::MutableList() {
    auto* b = std::get_if<detail::Box<List>>(&v_);
    return b ? &**b : nullptr;
}

Table* Value::MutableTable() {
    auto* b = std::get_if<detail::Box<Table>>(&v_);
    return b ? &**b : nullptr;
}

bool Value::operator==(const Value& o) const {
    // Types must match exactly, with no numeric conversion: Byte 5 and Int 5 are unequal. This
    // check also keeps the std::get below from throwing.
    if (v_.index() != o.v_.index()) return false;
    return std::visit(
        [&](const auto& a) -> bool {
            using A = std::decay_t<decltype(a)>;
            const A& b = std::get<A>(o.v_);
            if constexpr (std::is_same_v<A, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<A, engine::Vec2>) {
                return a.x == b.x && a.y == b.y;
            } else if constexpr (std::is_same_v<A, engine::Vec3>) {
                return a.x == b.x && a.y == b.y && a.z == b.z;
            } else if constexpr (std::is_same_v<A, engine::Quat>) {
                return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
            } else if constexpr (std::is_same_v<A, detail::Box<List>> ||
                                 std::is_same_v<A, detail::Box<Table>>) {
                // Compares the contents of the boxes, which recurses through the list or table
                // equality.
                return *a == *b;
            } else {
                return a == b;
            }
        },
        v_);
}

namespace {
template <class C>
void JoinInto(std::ostringstream& out, const C& c) {
    out << '[';
    bool first = true;
    for (const auto& e : c) {
        if (!first) out << ", ";
        first = false;
        // A uint8_t would go to the stream as a character, so bytes are widened to print as
        // numbers.
        if constexpr (std::is_same_v<std::decay_t<decltype(e)>, std::uint8_t>) {
            out << static_cast<int>(e);
        } else if constexpr (std::is_same_v<std::decay_t<decltype(e)>, std::string>) {
            out << '"' << e << '"';
        } else if constexpr (std::is_same_v<std::decay_t<decltype(e)>, Value>) {
            out << e.ToString();
        } else {
            out << e;
        }
    }
    out << ']';
}
}  // namespace

// Suffixes keep some numeric types apart: 5 prints as 5b for a Byte, 5s for a Short and 5L for a
// Long, while Int and Double have none. Floating-point numbers use the stream's default six
// significant digits and strings are not escaped, so the text is for reading and cannot be parsed
// back reliably.
std::string Value::ToString() const {
    std::ostringstream out;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
                out << "null";
            } else if constexpr (std::is_same_v<A, bool>) {
                out << (a ? "true" : "false");
            } else if constexpr (std::is_same_v<A, std::uint8_t>) {
                out << static_cast<int>(a) << 'b';
            } else if constexpr (std::is_same_v<A, std::int16_t>) {
                out << a << 's';
            } else if constexpr (std::is_same_v<A, std::int64_t>) {
                out << a << 'L';
            } else if constexpr (std::is_same_v<A, float>) {
                out << a << 'f';
            } else if constexpr (std::is_same_v<A, std::string>) {
                out << '"' << a << '"';
            } else if constexpr (std::is_same_v<A, engine::Vec2>) {
                out << '(' << a.x << ", " << a.y << ')';
            } else if constexpr (std::is_same_v<A, engine::Vec3>) {
                out << '(' << a.x << ", " << a.y << ", " << a.z << ')';
            } else if constexpr (std::is_same_v<A, engine::Quat>) {
                out << '(' << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ')';
            } else if constexpr (std::is_same_v<A, detail::Box<List>>) {
                JoinInto(out, *a);
            } else if constexpr (std::is_same_v<A, detail::Box<Table>>) {
                out << a->ToString();
            } else if constexpr (std::is_same_v<A, ByteArray> || std::is_same_v<A, IntArray> ||
                                 std::is_same_v<A, StringArray>) {
                JoinInto(out, a);
            } else {
                out << a;
            }
        },
        v_);
    return out.str();
}

// Going through Set makes the last duplicate win in the first one's position: a=1, b=2, a=3 gives
// {a=3, b=2}.
Table::Table(std::initializer_list<Entry> init) {
    for (const auto& e : init) Set(e.first, e.second);
}

const Value* Table::Find(std::string_view key) const {
    for (const auto& e : entries_) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

// The pointer is valid only until entries are added or removed, so don't hold it across Set,
// Remove or Merge.
Value* Table::Find(std::string_view key) {
    for (auto& e : entries_) {
        if (e.first == key) return &e.second;
    }
    return nullptr;
}

// Stores a null like any other value; only Merge treats null as a removal.
void Table::Set(std::string_view key, Value v) {
    if (Value* old = Find(key)) {
        *old = std::move(v);
        return;
    }
    entries_.emplace_back(std::string(key), std::move(v));
}

bool Table::Remove(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->first == key) {
            entries_.erase(it);
            return true;
        }
    }
    return false;
}

// Null marks a deletion: merging {a=null, c=3} into {a=1, b=2} leaves {b=2, c=3}. Removing an
// absent key does nothing.
void Table::Merge(const Table& changes) {
    for (const auto& [k, v] : changes.entries_) {
        if (v.IsNull()) {
            Remove(k);
        } else {
            Set(k, v);
        }
    }
}

std::vector<std::string> Table::Keys() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.first);
    return out;
}

bool Table::Contains(const Table& subset) const {
    for (const auto& [k, v] : subset.entries_) {
        const Value* mine = Find(k);
        if (!mine) {
            // A null in the subset asks for the key to be absent or null here. So {a=1} contains
            // {b=null} but not {a=null}, and every table contains the empty one.
            if (!v.IsNull()) return false;
        } else if (*mine != v) {
            return false;
        }
    }
    return true;
}

// Entry order does not matter. Equal sizes and unique keys make the one-way lookup enough. A
// stored null counts as an entry, so {a=null} differs from {}.
bool Table::operator==(const Table& o) const {
    if (entries_.size() != o.entries_.size()) return false;
    for (const auto& [k, v] : entries_) {
        const Value* other = o.Find(k);
        if (!other || *other != v) return false;
    }
    return true;
}

// Entries appear in stored order, so two equal tables can print differently.
std::string Table::ToString() const {
    std::string out = "{";
    bool first = true;
    for (const auto& [k, v] : entries_) {
        if (!first) out += ", ";
        first = false;
        out += k;
        out += '=';
        out += v.ToString();
    }
    out += '}';
    return out;
}

}  // namespace net
