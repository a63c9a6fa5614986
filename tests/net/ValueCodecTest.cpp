// Values, tables and the wire codec: strict access, deterministic order, round trips and bounded decoding.
#include <gtest/gtest.h>

#include "net/Codec.h"
#include "net/Protocol.h"
#include "net/Value.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

// Checks the value layer from the inside out: typed reads and tables first, then single values
// through EncodeValue and DecodeValue, then whole packets through DecodePacket, and last the
// parameter rules of CheckMessage. The ValueTest cases use the fixture's log to tell reported
// mismatches from quiet misses. The CodecTest cases need no log, because the decoder and the
// checker explain a refusal in the string passed to them.
class ValueTest : public zarn::test::EngineTest {};

TEST_F(ValueTest, AccessIsStrictAndReportsMismatches) {
    Value b(static_cast<std::uint8_t>(7));
    EXPECT_EQ(b.Get<std::uint8_t>(), 7);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 0);
    // A byte is not an int: the fallback comes back and the mismatch is reported once.
    EXPECT_EQ(b.Get<std::int32_t>(-1), -1);
    // These counts are running totals: 1 here, still 1 after the TryGet probe and the missing key,
    // 2 after the wrong-type read of Kills.
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log().ContainsWarning("wanted int but the value is byte"));
    std::int32_t out = 5;
    EXPECT_FALSE(b.TryGet(out));  // quiet probe
    EXPECT_EQ(out, 5);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);

    enum class Small : std::uint8_t { A = 3 };
    Value e(Small::A);
    // An enum is stored as its underlying type, here a byte, and Get with the enum type turns it
    // back.
    EXPECT_EQ(e.Type(), ValueType::Byte);
    EXPECT_EQ(e.Get<Small>(), Small::A);

    Table t{{"Kills", Value(3)}};
    EXPECT_EQ(t.Get<std::int32_t>("Missing", 9), 9);  // missing keys are quiet
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(t.Get<std::string>("Kills", "x"), "x");
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 2);
}

TEST_F(ValueTest, TablesKeepInsertionOrderAndMergeDeletes) {
    Table t;
    t.Set("rTr", Value(300));
    t.Set("rGm", Value("TDM"));
    t.Set("rLn", Value("Arena"));
    t.Set("rTr", Value(600));  // keeps its place
    EXPECT_EQ(t.Keys(), (std::vector<std::string>{"rTr", "rGm", "rLn"}));
    // The Null value removes rGm and the new key goes to the end, so rTr, rGm, rLn becomes rTr,
    // rLn, rG.
    t.Merge(Table{{"rGm", Value()}, {"rG", Value(50)}});
    EXPECT_EQ(t.Keys(), (std::vector<std::string>{"rTr", "rLn", "rG"}));
    EXPECT_EQ(t.Get<std::int32_t>("rTr"), 600);

    // Equality and containment ignore order; a Null expectation means "absent".
    Table a{{"x", Value(1)}, {"y", Value("b")}};
    Table b{{"y", Value("b")}, {"x", Value(1)}};
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.Contains(Table{{"x", Value(1)}, {"z", Value()}}));
    EXPECT_FALSE(a.Contains(Table{{"x", Value(2)}}));
    EXPECT_FALSE(a.Contains(Table{{"x", Value(static_cast<std::int16_t>(1))}}));  // another type differs
}

TEST_F(ValueTest, EveryTypeRoundTripsAndEncodingIsDeterministic) {
    Table inner{{"k", Value(1.5f)}, {"a", Value(IntArray{1, -2, 3})}};
    List all{Value(),
             Value(true),
             Value(static_cast<std::uint8_t>(250)),
             Value(static_cast<std::int16_t>(-12345)),
             Value(-7),
             Value(static_cast<std::int64_t>(1) << 40),
             Value(0.25f),
             Value(1234.5678),
             Value("héllo"),
             Value(Vec2(1, 2)),
             Value(Vec3(1, -2, 3)),
             Value(Quat(0, 0.7071f, 0, 0.7071f)),
             Value(ByteArray{0, 1, 255}),
             Value(IntArray{}),
             Value(StringArray{"a", "", "c"}),
             Value(List{Value(1), Value(List{})}),
             Value(inner)};
    for (const Value& v : all) {
        std::string why;
        auto bytes = EncodeValue(v);
        auto back = DecodeValue(bytes, DecodeLimits{}, why);
        ASSERT_TRUE(back) << v.ToString() << ": " << why;
        EXPECT_EQ(*back, v) << v.ToString();
        // Table equality ignores order, so the check above would pass with reordered keys;
        // comparing the bytes also proves that k still comes before a in the inner table.
        EXPECT_EQ(EncodeValue(*back), bytes) << v.ToString();
    }
}

// Builds a packet with one message whose single parameter is given as raw value bytes.
std::vector<std::uint8_t> PacketWithValueBytes(const std::vector<std::uint8_t>& valueBytes) {
    Writer body;
    body.U8(static_cast<std::uint8_t>(Op::Ping));
    body.VarUint(1);
    body.Raw(valueBytes);
    Writer msg;
    // The length goes before the body, so the body is built first. For the single value byte 200
    // it holds the op, the count 1 and the 200, which gives a length of 3.
    msg.VarUint(static_cast<std::uint32_t>(body.Size()));
    msg.Raw(body.Bytes());
    return FinishPacket(msg.Bytes(), 1);
}

TEST(CodecTest, DecoderRejectsWhatDoesNotFit) {
    // Small limits let short inputs cross them: 17 characters against 16, 9 elements against 8, a
    // 2000-byte packet against 1024.
    DecodeLimits limits;
    limits.maxStringBytes = 16;
    limits.maxElements = 8;
    limits.maxDepth = 3;
    limits.maxMessageBytes = 256;
    limits.maxPacketBytes = 1024;

    auto valid = EncodePacket({EncodeMessage(MakeMessage(Op::Ping, {Value(1.0)}))});
    // Four lists inside one another, against a maxDepth of 3.
    auto deep = Value(List{Value(List{Value(List{Value(List{})})})});
    Writer hugeCount;  // claims four billion list items in a few bytes: must not allocate
    hugeCount.U8(static_cast<std::uint8_t>(ValueType::List));
    hugeCount.VarUint(0xFFFFFFF0u);
    Writer manyElements;
    manyElements.U8(static_cast<std::uint8_t>(ValueType::ByteArray));
    // All nine bytes really follow, so the refusal must come from the element limit and not from
    // missing data.
    manyElements.VarUint(9);
    for (int i = 0; i < 9; ++i) manyElements.U8(0);
    Writer nan;
    nan.U8(static_cast<std::uint8_t>(ValueType::Float));
    nan.F32(std::numeric_limits<float>::quiet_NaN());
    // Written by hand because Table::Set would replace the first "a" instead of storing it twice.
    Writer dupKey;
    dupKey.U8(static_cast<std::uint8_t>(ValueType::Table));
    dupKey.VarUint(2);
    dupKey.String("a"), dupKey.Write(Value(1)), dupKey.String("a"), dupKey.Write(Value(2));

    // The reason is a fragment the decoder's message must contain, so a packet refused for some
    // other cause still fails the test.
    struct Case {
        const char* name;
        std::vector<std::uint8_t> packet;
        const char* reason;
    };
    std::vector<Case> cases;
    auto badVersion = valid;
    badVersion[0] = 9;
    cases.push_back({"version", badVersion, "wire version"});
    // The message length still promises the full body, but three bytes of it are gone.
    cases.push_back({"truncated", std::vector<std::uint8_t>(valid.begin(), valid.end() - 3), "truncated"});
    auto trailing = valid;
    trailing.push_back(0);
    cases.push_back({"trailing", trailing, "left over"});
    cases.push_back({"unknown tag", PacketWithValueBytes({200}), "unknown value tag"});
    cases.push_back(
        {"bool byte", PacketWithValueBytes({static_cast<std::uint8_t>(ValueType::Bool), 2}), "bool"});
    cases.push_back(
        {"long string", PacketWithValueBytes(EncodeValue(Value(std::string(17, 'x')))), "string of 17"});
    cases.push_back({"deep", PacketWithValueBytes(EncodeValue(deep)), "nesting deeper"});
    cases.push_back({"huge count", PacketWithValueBytes(hugeCount.Bytes()), "exceeds the limit"});
    cases.push_back({"many elements", PacketWithValueBytes(manyElements.Bytes()), "9 elements"});
    cases.push_back({"nan", PacketWithValueBytes(nan.Bytes()), "non-finite"});
    cases.push_back({"duplicate key", PacketWithValueBytes(dupKey.Bytes()), "duplicate table key"});
    // The 300 elements break maxElements too; the expected reason needs the message length, over
    // 256, to be refused before the array is read.
    cases.push_back(
        {"big message", PacketWithValueBytes(EncodeValue(Value(ByteArray(300, 1)))), "bytes exceeds"});
    cases.push_back({"big packet", std::vector<std::uint8_t>(2000, 0), "packet of 2000 bytes"});
    // Four bytes with the continuation bit and a final 0x7F carry 5 x 7 = 35 one bits, more than
    // 32 bits can hold.
    cases.push_back({"long varint", {kWireVersion, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "varint"});

    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodePacket(c.packet, limits, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    std::string why;
    // The unaltered packet passes under the same limits, so the version, truncated and trailing
    // cases fail because of their edits alone.
    EXPECT_TRUE(DecodePacket(valid, limits, why)) << why;
}

TEST(CodecTest, MessageChecksEnforceParameterTypesAndDirection) {
    std::string why;
    // The true argument checks the message as one sent by a client, which is why Welcome is
    // refused below.
    EXPECT_TRUE(CheckMessage(MakeMessage(Op::JoinRoom, {Value("r"), Value("")}), true, why)) << why;
    EXPECT_FALSE(CheckMessage(MakeMessage(Op::JoinRoom, {Value("r"), Value(1)}), true, why));
    // An empty second string is accepted above, but leaving the parameter out is not.
    EXPECT_FALSE(CheckMessage(MakeMessage(Op::JoinRoom, {Value("r")}), true, why));
    EXPECT_FALSE(CheckMessage(MakeMessage(Op::Welcome, {Value(1.0)}), true, why));  // server-only op
    Message unknown;
    // The op is set as a raw number to get past MakeMessage, which is given an Op elsewhere here.
    unknown.op = 250;
    EXPECT_FALSE(CheckMessage(unknown, true, why));
    EXPECT_NE(why.find("unknown op"), std::string::npos);
}

}  // namespace
