// Wire codec: the one versioned binary format of values, messages and packets, with bounded decoding.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/Value.h"

namespace net {

// Layout (little-endian throughout):
//   packet  = version:u8  count:varint  message*count
//   message = length:varint  op:u8  paramCount:varint  value*paramCount      (length covers op..end)
//   value   = tag:u8 (ValueType)  payload
// Payloads: Bool u8 (0/1 only); Byte u8; Short i16; Int i32; Long i64; Float f32; Double f64 (both
// finite only); String varint length + UTF-8 bytes; Vec2/Vec3/Quat 2/3/4 x f32; ByteArray varint n + n
// bytes; IntArray varint n + n x i32; StringArray varint n + n strings; List varint n + n values;
// Table varint n + n x (string key, value). Varints are unsigned LEB128 of at most 5 bytes (32 bits).
// Non-finite floats are refused: no peer has a reason to send them and game code should never see them.
inline constexpr std::uint8_t kWireVersion = 1;

// What a decoder accepts. Every count is checked against the bytes left before anything is reserved,
// so a hostile length can never make the decoder allocate more than the packet already holds.
struct DecodeLimits {
    std::size_t maxPacketBytes = 512 * 1024;
    std::size_t maxMessageBytes = 64 * 1024;
    int maxMessagesPerPacket = 4096;
    int maxDepth = 8;  // nesting of lists and tables (a top-level table is depth 1)
    std::size_t maxStringBytes = 16 * 1024;
    std::size_t maxElements = 4096;  // items of one array, list or table
    int maxParams = 32;              // parameters of one message
};

class Writer {
public:
    std::vector<std::uint8_t>& Bytes() { return out_; }
    const std::vector<std::uint8_t>& Bytes() const { return out_; }
    std::size_t Size() const { return out_.size(); }

    void U8(std::uint8_t v) { out_.push_back(v); }
    void VarUint(std::uint32_t v);
    void I16(std::int16_t v);
    void I32(std::int32_t v);
    void I64(std::int64_t v);
    void F32(float v);
    void F64(double v);
    void String(std::string_view s);
    void Write(const Value& v);
    void Write(const Table& t);
    void Raw(std::span<const std::uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

private:
    std::vector<std::uint8_t> out_;
};

// Reads from a byte span. The first failure sets Error() and makes every later read return a default,
// so a decoder can read a whole structure and check once at the end.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) : in_(bytes), limits_(limits) {}

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(std::string why);
    std::size_t Remaining() const { return in_.size() - pos_; }
    std::size_t Position() const { return pos_; }
    bool AtEnd() const { return pos_ == in_.size(); }

    std::uint8_t U8();
    std::uint32_t VarUint();
    std::int16_t I16();
    std::int32_t I32();
    std::int64_t I64();
    float F32();
    double F64();
    std::string String();
    Value ReadValue() { return ReadValue(1); }
    std::span<const std::uint8_t> Take(std::size_t n);

private:
    Value ReadValue(int depth);
    // Checks that `count` items of at least `minBytes` each can fit in what is left.
    bool CheckCount(std::uint32_t count, std::size_t minBytes, const char* what);
    bool Need(std::size_t n);

    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
    const DecodeLimits& limits_;
    std::string error_;
};

// One operation of the protocol: an op code and its positional parameters (see Protocol.h).
struct Message {
    std::uint8_t op = 0;
    std::vector<Value> params;
};

// A message with its length prefix, ready to be appended to any number of packets.
std::vector<std::uint8_t> EncodeMessage(const Message& m);
// Joins encoded messages into one packet.
std::vector<std::uint8_t> EncodePacket(const std::vector<std::vector<std::uint8_t>>& encodedMessages);
// Starts a packet body incrementally: version byte and count are written by FinishPacket.
std::vector<std::uint8_t> FinishPacket(std::span<const std::uint8_t> concatenatedMessages, int count);

// Decodes a whole packet. On any violation nothing is returned and `error` says why; the caller logs
// one warning for the packet.
std::optional<std::vector<Message>> DecodePacket(std::span<const std::uint8_t> bytes,
                                                 const DecodeLimits& limits, std::string& error);

// Single values (used by tests, fuzz targets and the stream format).
std::vector<std::uint8_t> EncodeValue(const Value& v);
std::optional<Value> DecodeValue(std::span<const std::uint8_t> bytes, const DecodeLimits& limits,
                                 std::string& error);

}  // namespace net
