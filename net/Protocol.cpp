// Protocol: op names, parameter checks, and the table forms of room options and room list entries.
#include "net/Protocol.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/Log.h"

namespace net {

using engine::Str;

// Gives the protocol's enums their text, checks messages against a table of parameter types, and
// converts room data to and from keyed tables. Op names and the type table both expand from
// ZARN_ROOM_OPS, so an op added there reaches both. CheckMessage looks up the op and tests
// direction, parameter count and types in that order; MakeMessage checks nothing itself. Each
// ToTable and FromTable pair must agree on keys and value types, because a mismatch on reading
// falls back to a default. IsPrintableUtf8 stands apart and works on raw bytes.
const char* ToString(RpcTarget t) {
    switch (t) {
        case RpcTarget::All:
            return "All";
        case RpcTarget::Others:
            return "Others";
        case RpcTarget::MasterClient:
            return "MasterClient";
        case RpcTarget::AllBuffered:
            return "AllBuffered";
        case RpcTarget::OthersBuffered:
            return "OthersBuffered";
        case RpcTarget::Player:
            return "Player";
    }
    return "Unknown";
}

const char* ToString(DisconnectCause c) {
    switch (c) {
        case DisconnectCause::None:
            return "None";
        case DisconnectCause::DisconnectByClientLogic:
            return "DisconnectByClientLogic";
        case DisconnectCause::ExceptionOnConnect:
            return "ExceptionOnConnect";
        case DisconnectCause::ServerTimeout:
            return "ServerTimeout";
        case DisconnectCause::DisconnectByServerLogic:
            return "DisconnectByServerLogic";
        case DisconnectCause::InvalidVersion:
            return "InvalidVersion";
        case DisconnectCause::InvalidNickname:
            return "InvalidNickname";
        case DisconnectCause::MaxCcuReached:
            return "MaxCcuReached";
        case DisconnectCause::CustomAuthenticationFailed:
            return "CustomAuthenticationFailed";
    }
    return "Unknown";
}

const char* ErrorText(ErrorCode c) {
    switch (c) {
        case ErrorCode::Ok:
            return "Ok";
        case ErrorCode::InvalidOperation:
            return "Invalid operation.";
        case ErrorCode::NotAllowed:
            return "Operation not allowed in the current state.";
        case ErrorCode::InvalidParameters:
            return "Invalid parameters.";
        case ErrorCode::PropertiesMismatch:
            return "An expected property value differs.";
        case ErrorCode::AccessDenied:
            return "Not allowed to write these properties.";
        case ErrorCode::LimitExceeded:
            return "Over a limit of the server.";
        case ErrorCode::InvalidNickname:
            return "The nickname is empty or not valid text.";
        case ErrorCode::RoomNameTaken:
            return "A room with this name already exists.";
        case ErrorCode::RoomFull:
            return "The room is full.";
        case ErrorCode::RoomClosed:
            return "The room is closed.";
        case ErrorCode::RoomNotFound:
            return "The room does not exist.";
        case ErrorCode::NoMatchFound:
            return "No room matches.";
        case ErrorCode::WrongPassword:
            return "Wrong room password.";
        case ErrorCode::NicknameInUse:
            return "The nickname is already used in this room.";
    }
    // Reached by a number that has no case, such as a code cast from an integer, so the caller
    // still gets a printable string.
    return "Unknown error.";
}

const char* ToString(Op op) {
    switch (op) {
// Uses only the op's name; the variadic part swallows the code, the optional count and the types.
#define ZARN_ROOM_OP_NAME(name, ...) \
    case Op::name:                   \
        return #name;
        ZARN_ROOM_OPS(ZARN_ROOM_OP_NAME)
#undef ZARN_ROOM_OP_NAME
    }
    return "Unknown";
}

namespace {

// One bit per type, so a set of types fits in one mask: a type numbered 3 gives 1u << 3 = 8. The
// type's number must stay below 32.
constexpr std::uint32_t Bit(ValueType t) {
    return 1u << static_cast<int>(t);
}
constexpr std::uint32_t kAny = 0xFFFFFFFFu;
// The op list is expanded below these lines, so its type arguments can use these names. Masks
// combine with a bitwise or: S | N accepts a string or null.
constexpr std::uint32_t S = Bit(ValueType::String), T = Bit(ValueType::Table), I = Bit(ValueType::Int),
                        B = Bit(ValueType::Bool), Y = Bit(ValueType::Byte), L = Bit(ValueType::List),
                        D = Bit(ValueType::Double), N = Bit(ValueType::Null), V3 = Bit(ValueType::Vec3),
                        Q = Bit(ValueType::Quat), IA = Bit(ValueType::IntArray),
                        SA = Bit(ValueType::StringArray);

struct Schema {
    Op op;
    // One mask per position. Slots from `count` on stay 0, which matches no type.
    std::array<std::uint32_t, 10> params{};
    int count = 0;
    bool fromClient = false;
    int optional = 0;  // trailing parameters that may be left out
};

// Evaluated at compile time for kSchemas, so an op with more than ten parameters fails to build
// instead of writing past the array.
constexpr Schema MakeSchema(Op op, int optional, std::initializer_list<std::uint32_t> params) {
    Schema s{op};
    for (std::uint32_t p : params) s.params[static_cast<std::size_t>(s.count++)] = p;
    // Direction follows from the op's number alone: codes below kFirstServerOp come from clients,
    // the rest from the server. A new op must therefore be numbered on the right side of that
    // limit.
    s.fromClient = static_cast<std::uint8_t>(op) < kFirstServerOp;
    s.optional = optional;
    return s;
}

// Immutable table of every op's parameter types.
constexpr Schema kSchemas[] = {
#define ZARN_ROOM_OP_SCHEMA(name, code, optional, ...) MakeSchema(Op::name, optional, {__VA_ARGS__}),
    ZARN_ROOM_OPS(ZARN_ROOM_OP_SCHEMA)
#undef ZARN_ROOM_OP_SCHEMA
};

}  // namespace

// Fills `why` only on failure. The first schema with the op's code decides the result, so codes
// must be unique.
bool CheckMessage(const Message& m, bool fromClient, std::string& why) {
    for (const auto& s : kSchemas) {
        if (static_cast<std::uint8_t>(s.op) != m.op) continue;
        if (s.fromClient != fromClient) {
            why = Str("op ", ToString(s.op), " is not accepted in this direction");
            return false;
        }
        const int n = static_cast<int>(m.params.size());
        // Only trailing parameters may be missing: with count 4 and optional 1, three or four
        // pass, while two or five fail.
        if (n > s.count || n < s.count - s.optional) {
            why = Str("op ", ToString(s.op), " takes ", s.count, " parameters, got ", m.params.size());
            return false;
        }
        // Covers just the parameters that were sent. Code that reads an optional one must still
        // look at the size of the list.
        for (int i = 0; i < n; ++i) {
            if (!(s.params[i] & Bit(m.params[i].Type()))) {
                why = Str("op ", ToString(s.op), " parameter ", i, " has type ", m.params[i].TypeName());
                return false;
            }
        }
        return true;
    }
    why = Str("unknown op ", static_cast<int>(m.op));
    return false;
}

Message MakeMessage(Op op, std::vector<Value> params) {
    Message m;
    m.op = static_cast<std::uint8_t>(op);
    m.params = std::move(params);
    return m;
}

Value EncodePlayer(int actor, const std::string& nick, const std::string& userId, const Table& props,
                   bool inactive) {
    // The fields have no keys, so a reader depends on this order: actor, nickname, user id,
    // properties, inactive flag.
    return Value(List{Value(actor), Value(nick), Value(userId), Value(props), Value(inactive)});
}

namespace {
StringArray ToArray(const std::vector<std::string>& v) {
    return StringArray(v.begin(), v.end());
}
}  // namespace

Table RoomOptions::ToTable() const {
    Table t;
    // The explicit 32-bit type matches what FromTable asks for; the strict table access would
    // refuse another type and keep the default.
    t.Set("maxPlayers", Value(static_cast<std::int32_t>(maxPlayers)));
    t.Set("visible", Value(isVisible));
    t.Set("open", Value(isOpen));
    t.Set("props", Value(customRoomProperties));
    t.Set("lobbyKeys", Value(ToArray(customRoomPropertiesForLobby)));
    t.Set("masterKeys", Value(ToArray(masterOnlyKeys)));
    t.Set("cleanup", Value(cleanupCacheOnLeave));
    t.Set("emptyTtl", Value(emptyRoomTtl));
    t.Set("playerTtl", Value(playerTtl));
    t.Set("publishUserId", Value(publishUserId));
    t.Set("echo", Value(broadcastPropsChangeToAll));
    return t;
}

// Reads what a peer sent; unknown keys are ignored and a key of the wrong type keeps the default (one
// warning each, from the strict table access).
RoomOptions RoomOptions::FromTable(const Table& t) {
    RoomOptions o;
    // Brings a peer's number into 0..255: 300 becomes 255 and -5 becomes 0. A missing key also
    // gives 0.
    o.maxPlayers = std::clamp(t.Get<std::int32_t>("maxPlayers", 0), 0, 255);
    o.isVisible = t.Get<bool>("visible", true);
    o.isOpen = t.Get<bool>("open", true);
    o.customRoomProperties = t.Get<Table>("props");
    auto lobby = t.Get<StringArray>("lobbyKeys");
    o.customRoomPropertiesForLobby.assign(lobby.begin(), lobby.end());
    auto master = t.Get<StringArray>("masterKeys");
    o.masterOnlyKeys.assign(master.begin(), master.end());
    o.cleanupCacheOnLeave = t.Get<bool>("cleanup", true);
    // A negative time becomes 0. So does NaN, because std::max returns its first argument when the
    // comparison is false.
    o.emptyRoomTtl = std::max(0.0, t.Get<double>("emptyTtl", 0));
    // Not clamped, unlike the time above: a negative value reaches the caller as sent.
    o.playerTtl = t.Get<double>("playerTtl", 0);
    o.publishUserId = t.Get<bool>("publishUserId", false);
    o.broadcastPropsChangeToAll = t.Get<bool>("echo", true);
    return o;
}

// The one-letter keys are the format shared with FromTable; renaming one means changing both
// methods.
Table RoomInfo::ToTable() const {
    Table t;
    t.Set("n", Value(name));
    t.Set("c", Value(static_cast<std::int32_t>(playerCount)));
    t.Set("m", Value(static_cast<std::int32_t>(maxPlayers)));
    t.Set("o", Value(isOpen));
    t.Set("v", Value(isVisible));
    t.Set("p", Value(hasPassword));
    t.Set("l", Value(customProperties));
    t.Set("r", Value(removedFromList));
    return t;
}

RoomInfo RoomInfo::FromTable(const Table& t) {
    RoomInfo r;
    r.name = t.Get<std::string>("n");
    r.playerCount = t.Get<std::int32_t>("c");
    r.maxPlayers = t.Get<std::int32_t>("m");
    // A table without these two flags describes an open, visible room.
    r.isOpen = t.Get<bool>("o", true);
    r.isVisible = t.Get<bool>("v", true);
    r.hasPassword = t.Get<bool>("p");
    r.customProperties = t.Get<Table>("l");
    r.removedFromList = t.Get<bool>("r");
    return r;
}

// Decodes one code point per pass and stops at the first bad one. Empty text passes, so a caller
// that needs content must test for that itself.
bool IsPrintableUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = 0;
        std::size_t n = 0;
        // The lead byte's high bits give the sequence length n, and the mask keeps its payload
        // bits. For 0xC3, the test gives 0xC0, so n is 2 and cp starts as 3.
        if (b < 0x80) {
            cp = b, n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1F, n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0F, n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07, n = 4;
        } else {
            // A continuation byte in lead position (0x80 to 0xBF) or a byte from 0xF8 up.
            return false;
        }
        // Must precede the loop, which reads up to text[i + n - 1]; a sequence cut off at the end
        // is refused here.
        if (i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by length, hence the unused slot 0. C0 AF decodes to 0x2F with n = 2,
        // below 0x80, and is refused.
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        // Refuses control characters, tab and line breaks included, plus 0x7F to 0x9F. Space
        // (0x20) and 0xA0 are the first accepted values after each range.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;
        i += n;
    }
    return true;
}

}  // namespace net
