// Fuzz target: the wire decoder (packets and single values) and the message checks of both services.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/Log.h"
#include "net/ChatProtocol.h"
#include "net/Codec.h"
#include "net/Protocol.h"

namespace {

// Whatever decodes must encode back to something that decodes to the same thing.
void CheckPacketRoundTrip(const std::vector<net::Message>& messages, const net::DecodeLimits& limits) {
    std::vector<std::vector<std::uint8_t>> encoded;
    std::string why;
    for (const net::Message& m : messages) {
        net::CheckMessage(m, true, why);
        net::CheckMessage(m, false, why);
        net::CheckChatMessage(m, true, why);
        net::CheckChatMessage(m, false, why);
        encoded.push_back(net::EncodeMessage(m));
    }
    auto again = net::DecodePacket(net::EncodePacket(encoded), limits, why);
    if (!again || again->size() != messages.size()) __builtin_trap();
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if ((*again)[i].op != messages[i].op || (*again)[i].params != messages[i].params) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(3));  // quiet: warnings are expected here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    const net::DecodeLimits limits;
    std::string why;
    if (auto messages = net::DecodePacket(in, limits, why)) CheckPacketRoundTrip(*messages, limits);
    if (auto value = net::DecodeValue(in, limits, why)) {
        auto again = net::DecodeValue(net::EncodeValue(*value), limits, why);
        if (!again || *again != *value) __builtin_trap();
    }
    return 0;
}
