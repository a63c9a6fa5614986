// Wire codec: writers and bounded readers of values, messages and packets.
#include "net/Codec.h"

#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace net {

using engine::Str;

// Emits seven bits per byte, lowest group first, with the high bit set while more follow. For
// example 300 goes out as AC 02: the low seven bits 0x2C with the high bit set, then 300 >> 7 = 2.
// Zero still takes one byte and the largest value takes five.
void Writer::VarUint(std::uint32_t v) {
    while (v >= 0x80) {
        // Setting bit 7 loses nothing, because the shift by seven keeps that bit of v as the
        // lowest bit of the next byte.
        out_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(v));
}

void Writer::I16(std::int16_t v) {
    // The unsigned copy gives two's complement bytes: -2 becomes 0xFFFE and is written as FE FF.
    auto u = static_cast<std::uint16_t>(v);
    out_.push_back(static_cast<std::uint8_t>(u));
    out_.push_back(static_cast<std::uint8_t>(u >> 8));
}

void Writer::I32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void Writer::I64(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void Writer::F32(float v) {
    std::uint32_t u;
    // memcpy carries over the exact bit pattern without breaking the aliasing rules. NaN and
    // infinity are written like any other value, but Reader::F32 refuses them, so callers must
    // pass finite numbers.
    std::memcpy(&u, &v, 4);
    I32(static_cast<std::int32_t>(u));
}

void Writer::F64(double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    I64(static_cast<std::int64_t>(u));
}

void Writer::String(std::string_view s) {
    // The prefix counts bytes, not characters. No limit is applied when writing: a string above
    // the receiver's maxStringBytes encodes here and makes the whole packet fail there.
    VarUint(static_cast<std::uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
}

// Writes the payload only. The tag comes from Write(const Value&), so a table written directly
// through this overload cannot be read back with ReadValue.
void Writer::Write(const Table& t) {
    VarUint(static_cast<std::uint32_t>(t.size()));
    for (const auto& [k, v] : t) {
        String(k);
        Write(v);
    }
}

void Writer::Write(const Value& v) {
    // ReadValue picks the payload format from this tag alone, so Type() and the alternative
    // visited below must agree, and each branch must mirror the reader's case.
    U8(static_cast<std::uint8_t>(v.Type()));
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            // A null value is its tag and nothing more.
            if constexpr (std::is_same_v<A, std::monostate>) {
            } else if constexpr (std::is_same_v<A, bool>) {
                U8(a ? 1 : 0);
            } else if constexpr (std::is_same_v<A, std::uint8_t>) {
                U8(a);
            } else if constexpr (std::is_same_v<A, std::int16_t>) {
                I16(a);
            } else if constexpr (std::is_same_v<A, std::int32_t>) {
                I32(a);
            } else if constexpr (std::is_same_v<A, std::int64_t>) {
                I64(a);
            } else if constexpr (std::is_same_v<A, float>) {
                F32(a);
            } else if constexpr (std::is_same_v<A, double>) {
                F64(a);
            } else if constexpr (std::is_same_v<A, std::string>) {
                String(a);
            } else if constexpr (std::is_same_v<A, engine::Vec2>) {
                // The comma operator runs left to right, which fixes the component order on the
                // wire.
                F32(a.x), F32(a.y);
            } else if constexpr (std::is_same_v<A, engine::Vec3>) {
                F32(a.x), F32(a.y), F32(a.z);
            } else if constexpr (std::is_same_v<A, engine::Quat>) {
                F32(a.x), F32(a.y), F32(a.z), F32(a.w);
            } else if constexpr (std::is_same_v<A, ByteArray>) {
                VarUint(static_cast<std::uint32_t>(a.size()));
                Raw(a);
            } else if constexpr (std::is_same_v<A, IntArray>) {
                VarUint(static_cast<std::uint32_t>(a.size()));
                for (auto i : a) I32(i);
            } else if constexpr (std::is_same_v<A, StringArray>) {
                VarUint(static_cast<std::uint32_t>(a.size()));
                for (const auto& s : a) String(s);
            } else if constexpr (std::is_same_v<A, detail::Box<List>>) {
                VarUint(static_cast<std::uint32_t>(a->size()));
                // Each list element carries its own tag, unlike the items of an IntArray or
                // StringArray, whose type is already known.
                for (const auto& e : *a) Write(e);
            } else if constexpr (std::is_same_v<A, detail::Box<Table>>) {
                Write(*a);
            }
        },
        v.Raw());
}

// Keeps the first reason, since later failures are mostly its consequences. The text must not be
// empty, because Ok() is judged by it. Jumping to the end also makes AtEnd() true, so callers have
// to test Ok() before they trust AtEnd().
void Reader::Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    pos_ = in_.size();
}

// Every read passes through here before it touches in_. Comparing with Remaining() cannot overflow
// the way pos_ + n could, since pos_ never goes past the end.
bool Reader::Need(std::size_t n) {
    if (!Ok()) return false;
    if (Remaining() < n) {
        Fail(Str("truncated at byte ", pos_, " (", n, " more needed)"));
        return false;
    }
    return true;
}

std::uint8_t Reader::U8() {
    if (!Need(1)) return 0;
    return in_[pos_++];
}

std::uint32_t Reader::VarUint() {
    std::uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        if (!Need(1)) return 0;
        std::uint8_t b = in_[pos_++];
        // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. The mask
        // also covers the continuation bit, which refuses a sixth byte.
        if (i == 4 && (b & 0xF0)) {
            Fail("varint longer than 32 bits");
            return 0;
        }
        // AC 02 gives 0x2C, then 2 << 7 = 256, together 300.
        v |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) return v;
    }
    Fail("varint longer than 5 bytes");
    return 0;
}

std::int16_t Reader::I16() {
    if (!Need(2)) return 0;
    std::uint16_t u = static_cast<std::uint16_t>(in_[pos_] | (in_[pos_ + 1] << 8));
    pos_ += 2;
    return static_cast<std::int16_t>(u);
}

std::int32_t Reader::I32() {
    if (!Need(4)) return 0;
    std::uint32_t u = 0;
    // The widening has to come before the shift: a plain byte is promoted to int, and shifting it
    // by 24 could reach the sign bit.
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return static_cast<std::int32_t>(u);
}

std::int64_t Reader::I64() {
    if (!Need(8)) return 0;
    std::uint64_t u = 0;
    // Without the cast to 64 bits, the shifts from 32 up would exceed the width of int.
    for (int i = 0; i < 8; ++i) u |= static_cast<std::uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return static_cast<std::int64_t>(u);
}

float Reader::F32() {
    auto u = static_cast<std::uint32_t>(I32());
    float f;
    std::memcpy(&f, &u, 4);
    // Vector and quaternion components are read through here too, so they are held to the same
    // finite-only rule.
    if (Ok() && !std::isfinite(f)) {
        Fail("non-finite float");
        return 0;
    }
    return f;
}

double Reader::F64() {
    auto u = static_cast<std::uint64_t>(I64());
    double d;
    std::memcpy(&d, &u, 8);
    if (Ok() && !std::isfinite(d)) {
        Fail("non-finite double");
        return 0;
    }
    return d;
}

// Returns a view into the input, not a copy, so it lives only as long as the packet's bytes. An
// empty span can mean a failure or n = 0; Ok() tells them apart.
std::span<const std::uint8_t> Reader::Take(std::size_t n) {
    if (!Need(n)) return {};
    auto s = in_.subspan(pos_, n);
    pos_ += n;
    return s;
}

std::string Reader::String() {
    std::uint32_t n = VarUint();
    if (!Ok()) return {};
    // Checked before any bytes are taken, so an oversized length costs no allocation.
    if (n > limits_.maxStringBytes) {
        Fail(Str("string of ", n, " bytes exceeds the limit of ", limits_.maxStringBytes));
        return {};
    }
    auto s = Take(n);
    return std::string(s.begin(), s.end());
}

bool Reader::CheckCount(std::uint32_t count, std::size_t minBytes, const char* what) {
    if (!Ok()) return false;
    if (count > limits_.maxElements) {
        Fail(Str(what, " of ", count, " elements exceeds the limit of ", limits_.maxElements));
        return false;
    }
    // minBytes is the smallest possible encoding of one item. An int array claiming 1000 elements
    // with 400 bytes left would need 4000 and is refused before the caller reserves anything. The
    // 64-bit product cannot wrap for the small sizes used here.
    if (static_cast<std::uint64_t>(count) * minBytes > Remaining()) {
        Fail(Str(what, " of ", count, " elements is longer than the data left"));
        return false;
    }
    return true;
}

// A null result can be a real null or a failure, so callers check Ok(). depth is the level a list
// or table at this position would have; other values ignore it.
Value Reader::ReadValue(int depth) {
    std::uint8_t tag = U8();
    if (!Ok()) return {};
    if (tag >= kValueTypeCount) {
        Fail(Str("unknown value tag ", static_cast<int>(tag)));
        return {};
    }
    switch (static_cast<ValueType>(tag)) {
        case ValueType::Null:
            return {};
        case ValueType::Bool: {
            std::uint8_t b = U8();
            // Execution goes on to return false, which no decoder passes on once Ok() is false.
            if (b > 1) Fail("bool byte other than 0 or 1");
            return Value(b == 1);
        }
        case ValueType::Byte:
            return Value(U8());
        case ValueType::Short:
            return Value(I16());
        case ValueType::Int:
            return Value(I32());
        case ValueType::Long:
            return Value(I64());
        case ValueType::Float:
            return Value(F32());
        case ValueType::Double:
            return Value(F64());
        case ValueType::String:
            return Value(String());
        case ValueType::Vec2: {
            // Separate declarators are evaluated in order. Passing the F32() calls straight to the
            // constructor would leave the order open and could swap the components.
            float x = F32(), y = F32();
            return Value(engine::Vec2(x, y));
        }
        case ValueType::Vec3: {
            float x = F32(), y = F32(), z = F32();
            return Value(engine::Vec3(x, y, z));
        }
        case ValueType::Quat: {
            engine::Quat q;
            q.x = F32(), q.y = F32(), q.z = F32(), q.w = F32();
            return Value(q);
        }
        case ValueType::ByteArray: {
            std::uint32_t n = VarUint();
            // The element limit counts bytes here, so a byte array is capped at maxElements bytes,
            // by default 4096, well below the default string limit.
            if (!CheckCount(n, 1, "byte array")) return {};
            auto s = Take(n);
            return Value(ByteArray(s.begin(), s.end()));
        }
        case ValueType::IntArray: {
            std::uint32_t n = VarUint();
            if (!CheckCount(n, 4, "int array")) return {};
            IntArray a;
            a.reserve(n);
            for (std::uint32_t i = 0; i < n && Ok(); ++i) a.push_back(I32());
            return Value(std::move(a));
        }
        case ValueType::StringArray: {
            std::uint32_t n = VarUint();
            if (!CheckCount(n, 1, "string array")) return {};
            StringArray a;
            a.reserve(n);
            for (std::uint32_t i = 0; i < n && Ok(); ++i) a.push_back(String());
            return Value(std::move(a));
        }
        case ValueType::List: {
            // Bounds the recursion. With the default of 8, a list inside eight others is refused,
            // while a plain value inside the eighth is still read.
            if (depth > limits_.maxDepth) {
                Fail(Str("nesting deeper than ", limits_.maxDepth));
                return {};
            }
            std::uint32_t n = VarUint();
            if (!CheckCount(n, 1, "list")) return {};
            List l;
            l.reserve(n);
            for (std::uint32_t i = 0; i < n && Ok(); ++i) l.push_back(ReadValue(depth + 1));
            return Value(std::move(l));
        }
        case ValueType::Table: {
            if (depth > limits_.maxDepth) {
                Fail(Str("nesting deeper than ", limits_.maxDepth));
                return {};
            }
            std::uint32_t n = VarUint();
            // The smallest entry is two bytes: the length of an empty key and the tag of a null
            // value.
            if (!CheckCount(n, 2, "table")) return {};
            Table t;
            for (std::uint32_t i = 0; i < n && Ok(); ++i) {
                std::string key = String();
                Value v = ReadValue(depth + 1);
                if (Ok() && t.Has(key)) Fail(Str("duplicate table key '", key, "'"));
                // This also runs after a failure, which does no harm because DecodePacket and
                // DecodeValue drop the result unless Ok() holds.
                t.Set(key, std::move(v));
            }
            return Value(std::move(t));
        }
    }
    return {};
}

std::vector<std::uint8_t> EncodeMessage(const Message& m) {
    // The body is built first because the size of its length prefix varies: 127 bytes need one
    // length byte, 128 need two.
    Writer body;
    body.U8(m.op);
    body.VarUint(static_cast<std::uint32_t>(m.params.size()));
    for (const auto& p : m.params) body.Write(p);
    Writer out;
    out.VarUint(static_cast<std::uint32_t>(body.Size()));
    out.Raw(body.Bytes());
    // Bytes() returns a reference, so without the move the buffer would be copied.
    return std::move(out.Bytes());
}

// count must match the messages in the bytes, which is not checked here. DecodePacket fails on a
// mismatch: too high runs out of data, too low leaves bytes over.
std::vector<std::uint8_t> FinishPacket(std::span<const std::uint8_t> concatenatedMessages, int count) {
    Writer out;
    out.U8(kWireVersion);
    out.VarUint(static_cast<std::uint32_t>(count));
    out.Raw(concatenatedMessages);
    return std::move(out.Bytes());
}

std::vector<std::uint8_t> EncodePacket(const std::vector<std::vector<std::uint8_t>>& encodedMessages) {
    std::vector<std::uint8_t> all;
    for (const auto& m : encodedMessages) all.insert(all.end(), m.begin(), m.end());
    return FinishPacket(all, static_cast<int>(encodedMessages.size()));
}

std::optional<std::vector<Message>> DecodePacket(std::span<const std::uint8_t> bytes,
                                                 const DecodeLimits& limits, std::string& error) {
    if (bytes.size() > limits.maxPacketBytes) {
        error = Str("packet of ", bytes.size(), " bytes exceeds the limit of ", limits.maxPacketBytes);
        return std::nullopt;
    }
    Reader r(bytes, limits);
    std::uint8_t version = r.U8();
    // An empty packet skips this test and is reported as truncated by the final check, since the
    // reads in between return zero.
    if (r.Ok() && version != kWireVersion) {
        error = Str("wire version ", static_cast<int>(version), " (expected ", static_cast<int>(kWireVersion),
                    ")");
        return std::nullopt;
    }
    std::uint32_t count = r.VarUint();
    if (r.Ok() && count > static_cast<std::uint32_t>(limits.maxMessagesPerPacket)) {
        r.Fail(Str("packet of ", count, " messages exceeds the limit of ", limits.maxMessagesPerPacket));
    }
    // Each message takes at least two bytes (length and op).
    if (r.Ok() && static_cast<std::uint64_t>(count) * 2 > r.Remaining())
        r.Fail("message count longer than the data");
    std::vector<Message> out;
    if (r.Ok()) out.reserve(count);
    for (std::uint32_t i = 0; i < count && r.Ok(); ++i) {
        std::uint32_t len = r.VarUint();
        if (!r.Ok()) break;
        if (len > limits.maxMessageBytes) {
            r.Fail(Str("message of ", len, " bytes exceeds the limit of ", limits.maxMessageBytes));
            break;
        }
        auto body = r.Take(len);
        if (!r.Ok()) break;
        // A second reader confined to this body keeps bad parameters from running into the next
        // message.
        Reader m(body, limits);
        Message msg;
        msg.op = m.U8();
        std::uint32_t n = m.VarUint();
        if (m.Ok() && n > static_cast<std::uint32_t>(limits.maxParams)) {
            m.Fail(Str("message of ", n, " parameters exceeds the limit of ", limits.maxParams));
        }
        // Each parameter has at least a tag byte, so the reserve below never exceeds the body's
        // size.
        if (m.Ok() && n > m.Remaining()) m.Fail("parameter count longer than the message");
        if (m.Ok()) msg.params.reserve(n);
        for (std::uint32_t p = 0; p < n && m.Ok(); ++p) msg.params.push_back(m.ReadValue());
        if (m.Ok() && !m.AtEnd()) m.Fail("bytes left over after the parameters");
        if (!m.Ok()) {
            // The index counts from zero, and any byte position in the inner error counts from the
            // start of the body, not of the packet.
            r.Fail(Str("message ", i, ": ", m.Error()));
            break;
        }
        out.push_back(std::move(msg));
    }
    // A packet is taken whole or not at all: one failure also discards the messages already
    // decoded.
    if (r.Ok() && !r.AtEnd()) r.Fail("bytes left over after the last message");
    if (!r.Ok()) {
        error = r.Error();
        return std::nullopt;
    }
    return out;
}

std::vector<std::uint8_t> EncodeValue(const Value& v) {
    Writer w;
    w.Write(v);
    return std::move(w.Bytes());
}

std::optional<Value> DecodeValue(std::span<const std::uint8_t> bytes, const DecodeLimits& limits,
                                 std::string& error) {
    Reader r(bytes, limits);
    Value v = r.ReadValue();
    // The value must fill the span exactly.
    if (r.Ok() && !r.AtEnd()) r.Fail("bytes left over after the value");
    if (!r.Ok()) {
        error = r.Error();
        return std::nullopt;
    }
    return v;
}

}  // namespace net
