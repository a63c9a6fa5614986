// FuzzRecords: how the session fuzz targets cut their input into records of any length.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/Codec.h"

namespace zarn::fuzz {

// Input: records of [control:u8][length:varint][bytes], any length (a length past the end takes what is
// left). Control bit 6 marks the bytes as one message body (op, parameter count, values), which the
// reader frames as a packet of its own, so that messages of any size need no packet framing; the other
// bits are the target's.
class RecordReader {
public:
    RecordReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Next(std::uint8_t& control, std::span<const std::uint8_t>& packet) {
        if (pos_ >= size_) return false;
        control = data_[pos_++];
        std::uint64_t len = 0;
        for (int shift = 0; pos_ < size_ && shift < 35; shift += 7) {
            const std::uint8_t b = data_[pos_++];
            len |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        len = std::min<std::uint64_t>(len, size_ - pos_);
        packet = std::span<const std::uint8_t>(data_ + pos_, static_cast<std::size_t>(len));
        pos_ += static_cast<std::size_t>(len);
        if (control & kMessageBody) {
            net::Writer w;
            w.U8(net::kWireVersion);
            w.VarUint(1);
            w.VarUint(static_cast<std::uint32_t>(packet.size()));
            w.Raw(packet);
            framed_ = std::move(w.Bytes());
            packet = framed_;
        }
        return true;
    }

    static constexpr std::uint8_t kMessageBody = 0x40;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::vector<std::uint8_t> framed_;
};

}  // namespace zarn::fuzz
