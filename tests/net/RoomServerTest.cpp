// Room server logic driven by raw messages: trust, access rules, caches, master rules, limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

#include "net/RoomServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace net;

// Peers that speak raw protocol messages to a server, with the server's output decoded per peer.
class RoomServerTest : public zarn::test::EngineTest, public PacketSink {
protected:
    // The server sits in an optional so that Restart can destroy it and build another with
    // different settings inside the same fixture.
    RoomServerTest() { server_.emplace(Settings()); }
    // A fresh server with other settings (no peers yet).
    void Restart(const ServerSettings& s) { server_.emplace(s); }
    // Everything but the version keeps its default, and "1.0" matches the default in Connect.
    // Tests that expect fixed numbers, such as 600 pongs, lean on those defaults.
    static ServerSettings Settings() {
        ServerSettings s;
        s.appVersion = "1.0";
        return s;
    }

    // The server calls this from Flush. Each packet is decoded with the default limits, so every
    // test in the fixture also fails if the server sends something that a decoder with those
    // limits would refuse.
    void SendPacket(PeerId peer, Channel, std::vector<std::uint8_t> packet) override {
        // The bytes are stored before decoding, so a packet that fails to decode is still on
        // record.
        raw_[peer].push_back(packet);
        std::string why;
        auto messages = DecodePacket(packet, DecodeLimits{}, why);
        ASSERT_TRUE(messages) << why;
        for (auto& m : *messages) inbox_[peer].push_back(std::move(m));
    }
    // Only notes the request. No disconnect is reported back to the server; a test that wants one
    // calls OnPeerDisconnected itself.
    void ClosePeer(PeerId peer) override { closed_.push_back(peer); }

    // Sends one message and flushes at once, so the replies are in the inboxes when this returns.
    // Parameters are not checked against the op, which lets tests send wrong layouts.
    void Raw(PeerId peer, Op op, std::vector<Value> params, Channel ch = Channel::Reliable) {
        auto packet = EncodePacket({EncodeMessage(MakeMessage(op, std::move(params)))});
        server_->OnPacket(peer, ch, packet);
        server_->Flush(*this);
    }
    // Connects and says hello; returns the peer id.
    PeerId Connect(const std::string& nick, const std::string& version = "1.0") {
        // Ids count up and are not reused, so a second Connect with the same name is a new
        // connection.
        const PeerId id = nextPeer_++;
        server_->OnPeerConnected(id);
        // The user id is derived from the nickname: connecting "b" twice gives "uid-b" both times,
        // which is how a returning player is played.
        Raw(id, Op::Hello, {Value(version), Value(nick), Value("uid-" + nick)});
        return id;
    }
    // Reports nothing about success. A refusal arrives as OperationFailed and is read with
    // FailCode.
    void Create(PeerId p, const std::string& room, const RoomOptions& o = {},
                const std::string& password = "") {
        Raw(p, Op::CreateRoom, {Value(room), Value(o.ToTable()), Value(password)});
    }
    void Join(PeerId p, const std::string& room, const std::string& password = "") {
        Raw(p, Op::JoinRoom, {Value(room), Value(password)});
    }
    // Takes the messages of that op the peer has received; the others stay.
    std::vector<Message> Take(PeerId p, Op op) {
        // Splits the inbox in two and keeps the order in both halves. Taken messages are gone, so
        // a second Take of the same op returns only what arrived since.
        std::vector<Message> out, rest;
        for (auto& m : inbox_[p]) (m.op == static_cast<std::uint8_t>(op) ? out : rest).push_back(m);
        inbox_[p] = std::move(rest);
        return out;
    }
    // Like Take but leaves the inbox as it was. It uses find because operator[] would insert an
    // entry and cannot be called on a const map.
    std::vector<Message> Peek(PeerId p, Op op) const {
        std::vector<Message> out;
        auto it = inbox_.find(p);
        if (it == inbox_.end()) return out;
        for (auto& m : it->second) {
            if (m.op == static_cast<std::uint8_t>(op)) out.push_back(m);
        }
        return out;
    }
    // Empties the decoded messages only; raw_ and closed_ keep the whole history of the test.
    void ClearInboxes() { inbox_.clear(); }
    // Returns the code of the latest failure, or 0 if there was none, and removes all waiting
    // failures. A following call therefore speaks only of later requests.
    int FailCode(PeerId p) {
        auto f = Take(p, Op::OperationFailed);
        return f.empty() ? 0 : f.back().params[1].Get<std::int32_t>();
    }

    std::optional<RoomServer> server_;
    std::map<PeerId, std::vector<Message>> inbox_;
    std::map<PeerId, std::vector<std::vector<std::uint8_t>>> raw_;
    std::vector<PeerId> closed_;
    PeerId nextPeer_ = 1;
};

TEST_F(RoomServerTest, VersionMismatchIsRefusedAndClosed) {
    PeerId p = Connect("a", "0.9");
    auto refused = Take(p, Op::Refused);
    ASSERT_EQ(refused.size(), 1u);
    // The first parameter is the cause as a byte; the type asked of Get has to match the one that
    // was sent.
    EXPECT_EQ(refused[0].params[0].Get<std::uint8_t>(),
              static_cast<std::uint8_t>(DisconnectCause::InvalidVersion));
    EXPECT_EQ(closed_, std::vector<PeerId>{p});
    // The server forgets the peer by itself, without the test reporting a disconnect.
    EXPECT_EQ(server_->PeerCount(), 0u);
    // Before a hello nothing but the hello is served.
    server_->OnPeerConnected(50);
    // Peer 50 is connected by hand instead of through Connect, because Connect would send the
    // hello that this check needs to be absent.
    Raw(50, Op::CreateRoom, {Value("x"), Value(Table{}), Value("")});
    EXPECT_FALSE(server_->HasRoom("x"));
    EXPECT_TRUE(log().ContainsWarning("before its hello"));
}

TEST_F(RoomServerTest, SenderIsStampedFromTheConnection) {
    PeerId a = Connect("a"), b = Connect("b");
    Create(a, "r");
    Join(b, "r");
    // Drops the messages from creating and joining, so the counts below cover just the two relays.
    ClearInboxes();
    // Content that claims another sender changes nothing: the relay carries the connection's actor.
    Raw(b, Op::RaiseEvent,
        {Value(static_cast<std::uint8_t>(105)), Value(Table{{"sender", Value(1)}}),
         Value(static_cast<std::uint8_t>(0)), Value(IntArray{}), Value(static_cast<std::uint8_t>(0))});
    // No object 1001 was instantiated in this room and the call is relayed all the same: the
    // server stamps the sender and does not ask whether the view exists.
    Raw(b, Op::Rpc,
        {Value(1001), Value("SyncDamage"), Value(static_cast<std::uint8_t>(RpcTarget::Others)), Value(0),
         Value(List{Value(1)})});
    auto events = Take(a, Op::Event);
    auto calls = Take(a, Op::RpcCall);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(calls.size(), 1u);
    // b joined second, so its actor is 2. The 1 inside the event's content did not replace it.
    EXPECT_EQ(events[0].params[0].Get<std::int32_t>(), 2);
    EXPECT_EQ(calls[0].params[0].Get<std::int32_t>(), 2);

    // A sender field smuggled in as an extra parameter fails the layout check: one warning, no relay.
    log().Clear();
    // Counts packets of every kind, so any message to a, not just a relayed call, would show as a
    // difference.
    const auto before = raw_[a].size();
    // Six parameters where an Rpc has five. The layout is checked by count, so the extra leading
    // value cannot be taken for a sender.
    Raw(b, Op::Rpc,
        {Value(1), Value(1001), Value("SyncDamage"), Value(static_cast<std::uint8_t>(0)), Value(0),
         Value(List{})});
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(raw_[a].size(), before);
}

TEST_F(RoomServerTest, PasswordIsCheckedAndNeverSent) {
    const std::string secret = "s3cr3t-pw";
    // The third peer stays in the lobby and never joins, which brings the room list into the
    // search for the secret.
    PeerId a = Connect("a"), b = Connect("b"), lobby = Connect("l");
    Raw(lobby, Op::JoinLobby, {});
    RoomOptions o;
    o.customRoomPropertiesForLobby = {"rGm"};
    o.customRoomProperties.Set("rGm", Value("TDM"));
    Create(a, "locked", o, secret);
    Join(b, "locked", "wrong");
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::WrongPassword));
    Raw(b, Op::JoinRandom, {Value(Table{}), Value(0)});
    EXPECT_EQ(FailCode(b),
              static_cast<int>(ErrorCode::NoMatchFound));  // password rooms are not joined at random
    Join(b, "locked", secret);
    EXPECT_EQ(server_->ActivePlayerCount("locked"), 2);
    // The lobby joined before the room existed, so the last list it received is the one that
    // describes the room.
    auto list = Peek(lobby, Op::RoomList);
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(list.back().params[1].AsList()[0].AsTable().Get<bool>("p"));  // has-password flag only
    // Searches the raw bytes of every packet sent to every peer since the start, including those
    // whose messages were already taken. Refusals, joins and lists are all covered.
    for (auto& [peer, packets] : raw_) {
        for (auto& pkt : packets) {
            std::string text(pkt.begin(), pkt.end());
            EXPECT_EQ(text.find(secret), std::string::npos) << "peer " << peer;
        }
    }
}

TEST_F(RoomServerTest, PropertyAccessRulesAndCompareAndSet) {
    PeerId a = Connect("a"), b = Connect("b");
    RoomOptions o;
    o.masterOnlyKeys = {"rTs"};
    // With this off, a plain write is not echoed to its writer. The compare-and-set further down
    // shows the exception.
    o.broadcastPropsChangeToAll = false;
    Create(a, "r", o);
    Join(b, "r");
    ClearInboxes();

    // b may not write a's player properties, nor a master-only room key.
    Raw(b, Op::SetProperties, {Value(1), Value(Table{{"Kills", Value(99)}}), Value()});
    // Target 1 is a's actor number; target 0 means the room, and b itself is actor 2.
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::AccessDenied));
    // One forbidden key and one allowed key in a single write. If the allowed one were applied by
    // itself, a would hear of the change.
    Raw(b, Op::SetProperties, {Value(0), Value(Table{{"rTs", Value(1)}, {"free", Value(1)}}), Value()});
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::AccessDenied));
    EXPECT_TRUE(Take(a, Op::PropertiesChanged).empty());  // refused atomically: "free" did not go through

    // Plain write without echo: others hear it, the writer does not.
    Raw(b, Op::SetProperties, {Value(2), Value(Table{{"Team", Value("Team1")}}), Value()});
    EXPECT_EQ(Take(a, Op::PropertiesChanged).size(), 1u);
    EXPECT_TRUE(Take(b, Op::PropertiesChanged).empty());

    // Compare-and-set: the first write from Waiting wins; the second, still expecting Waiting, is refused.
    Raw(a, Op::SetProperties, {Value(0), Value(Table{{"WaitingState", Value(0)}}), Value()});
    // Removes the notice of the initial 0, so that a's inbox will hold only the result of the
    // race.
    ClearInboxes();
    // The third parameter holds the values expected before the write. The stored state is 0, so
    // this one succeeds and makes it 1.
    Raw(a, Op::SetProperties,
        {Value(0), Value(Table{{"WaitingState", Value(1)}}), Value(Table{{"WaitingState", Value(0)}})});
    // Still expects 0 while the state is now 1, so the server refuses it and the 2 is never
    // stored.
    Raw(b, Op::SetProperties,
        {Value(0), Value(Table{{"WaitingState", Value(2)}}), Value(Table{{"WaitingState", Value(0)}})});
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::PropertiesMismatch));
    auto seenByA = Take(a, Op::PropertiesChanged);  // a compare-and-set comes back to its writer
    // One change in total: the winner's own. The refused write was not announced to anyone.
    ASSERT_EQ(seenByA.size(), 1u);
    EXPECT_EQ(seenByA[0].params[1].AsTable().Get<std::int32_t>("WaitingState"), 1);
}

TEST_F(RoomServerTest, MasterPassesToLowestActorAndHandOverIsMasterOnly) {
    PeerId a = Connect("a"), b = Connect("b"), c = Connect("c"), d = Connect("d");
    Create(a, "r");
    // The comma operator runs these from left to right, so b, c and d become actors 2, 3 and 4.
    Join(b, "r"), Join(c, "r"), Join(d, "r");
    ClearInboxes();
    // c is actor 3 and not yet master. The same request is repeated after the hand-over, when it
    // is allowed.
    Raw(c, Op::SetMaster, {Value(4)});
    EXPECT_EQ(FailCode(c), static_cast<int>(ErrorCode::NotAllowed));
    // Actor 2 leaves before the master does, so the lowest actor left is 3. This shows that the
    // choice goes by who is present and not by the next number up.
    Raw(b, Op::LeaveRoom, {Value(false)});
    Raw(a, Op::LeaveRoom, {Value(false)});  // master leaves: lowest remaining (3) takes over
    auto m = Take(d, Op::MasterChanged);
    // Exactly one change: the departure of an ordinary player does not touch the master role.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].params[0].Get<std::int32_t>(), 3);
    Raw(c, Op::SetMaster, {Value(4)});
    EXPECT_EQ(Take(d, Op::MasterChanged).back().params[0].Get<std::int32_t>(), 4);
    // The former master is told as well, so it knows that it no longer holds the role.
    EXPECT_EQ(Take(c, Op::MasterChanged).back().params[0].Get<std::int32_t>(), 4);
}

TEST_F(RoomServerTest, BufferedCallsReplayInOrderAndGoWithTheirViewOrSender) {
    PeerId a = Connect("a"), b = Connect("b");
    Create(a, "r");
    Join(b, "r");
    // Instantiates one object with a view id chosen by the caller. The id has to lie in the
    // sender's own range, and the final false makes it a player's object, not a room object.
    auto inst = [&](PeerId p, int id) {
        Raw(p, Op::Instantiate,
            {Value("Player"), Value(engine::Vec3(1, 2, 3)), Value(engine::Quat()), Value(0),
             Value(List{Value("Team1")}), Value(IntArray{id}), Value(false)});
    };
    // Sends a call without arguments; the method name is enough to recognise it when it is
    // replayed.
    auto call = [&](PeerId p, int view, const char* method, RpcTarget t) {
        Raw(p, Op::Rpc,
            {Value(view), Value(method), Value(static_cast<std::uint8_t>(t)), Value(0), Value(List{})});
    };
    // 1001 lies in the range of actor 1 and 2001 in that of actor 2. Swapping the senders would
    // get both refused.
    inst(a, 1001);
    inst(b, 2001);
    call(a, 1001, "first", RpcTarget::AllBuffered);
    call(b, 2001, "second", RpcTarget::OthersBuffered);
    call(a, 1001, "notBuffered", RpcTarget::All);
    call(a, 1001, "third", RpcTarget::AllBuffered);
    // Ids outside the sender's range are refused.
    inst(b, 1002);
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::InvalidParameters));

    // Walks the inbox in order of arrival. Take would sort by op and lose the order between
    // objects and calls. An instantiation is noted as "+" and the template, a call by its method
    // name, and the whole inbox is emptied afterwards.
    auto replayed = [&](PeerId p) {
        std::vector<std::string> seen;
        for (auto& m : inbox_[p]) {
            if (m.op == static_cast<std::uint8_t>(Op::RpcCall))
                seen.push_back(m.params[3].Get<std::string>());
            if (m.op == static_cast<std::uint8_t>(Op::Instantiated))
                seen.push_back("+" + m.params[2].Get<std::string>());
        }
        inbox_[p].clear();
        return seen;
    };
    PeerId late = Connect("late");
    Join(late, "r");
    // Objects come before the calls made on them, or a call would find no view. The calls keep the
    // order in which they were sent, across both senders, and the unbuffered one is missing.
    EXPECT_EQ(replayed(late), (std::vector<std::string>{"+Player", "+Player", "first", "second", "third"}));

    // The caller removes its own buffered calls; a destroyed view loses its calls; a leaver loses all.
    Raw(late, Op::LeaveRoom, {Value(false)});
    // Takes away "first" and "third", the calls a buffered on this view. "second" was buffered by
    // b on its own view and stays.
    Raw(a, Op::RemoveRpcs, {Value(1001)});
    Raw(b, Op::Destroy, {Value(1001)});  // not b's object and b is not master
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::AccessDenied));
    // Buffered just before its view is destroyed, so if it turned up in the next replay, the
    // destroy would have left calls behind.
    call(a, 1001, "fourth", RpcTarget::AllBuffered);
    Raw(a, Op::Destroy, {Value(1001)});
    EXPECT_EQ(Take(b, Op::Destroyed).size(), 1u);
    Join(late, "r");
    // All that is left is b's object and the call on it.
    EXPECT_EQ(replayed(late), (std::vector<std::string>{"+Player", "second"}));
    Raw(late, Op::LeaveRoom, {Value(false)});
    Raw(b, Op::LeaveRoom, {Value(false)});
    // a is still in the room, so the room exists and its cache is empty because of the clean-up,
    // not because the room went away.
    EXPECT_EQ(server_->CachedEntryCount("r"), 0u);
}

TEST_F(RoomServerTest, CachedEventsReplayAndCleanUp) {
    PeerId a = Connect("a"), b = Connect("b");
    Create(a, "r");
    Join(b, "r");
    // Sends to the others with no target actors listed, so caching is the one thing that differs
    // between the calls below, apart from code and content.
    auto raise = [&](PeerId p, int code, Table content, EventCaching c) {
        Raw(p, Op::RaiseEvent,
            {Value(static_cast<std::uint8_t>(code)), Value(std::move(content)),
             Value(static_cast<std::uint8_t>(ReceiverGroup::Others)), Value(IntArray{}),
             Value(static_cast<std::uint8_t>(c))});
    };
    raise(a, 119, {{"id", Value(1)}}, EventCaching::AddToRoomCache);
    raise(a, 119, {{"id", Value(2)}}, EventCaching::AddToRoomCache);
    raise(b, 118, {{"kit", Value(1)}}, EventCaching::AddToRoomCache);
    raise(a, 120, {{"c", Value(3)}}, EventCaching::DoNotCache);
    raise(a, 119, {{"id", Value(1)}}, EventCaching::RemoveFromRoomCache);  // content filter picks one

    // Gives each event as code and sender: code 119 from actor 1 becomes "119/1". The content is
    // left out, so two events with the same code and sender look alike.
    auto codes = [&](PeerId p) {
        std::vector<std::string> seen;
        for (auto& m : Take(p, Op::Event)) {
            seen.push_back(std::to_string(m.params[1].Get<std::uint8_t>()) + "/" +
                           std::to_string(m.params[0].Get<std::int32_t>()));
        }
        return seen;
    };
    PeerId late = Connect("late");
    Join(late, "r");
    // Of a's two 119 events the one with id 1 was removed, so one remains beside b's 118. The 120
    // was not cached and does not appear.
    EXPECT_EQ(codes(late), (std::vector<std::string>{"119/1", "118/2"}));
    Raw(late, Op::LeaveRoom, {Value(false)});
    Raw(b, Op::LeaveRoom, {Value(false)});  // clean-up on: b's cached event goes with b
    // The late peer left first, so this is a new join and the cache is replayed to it again.
    Join(late, "r");
    EXPECT_EQ(codes(late), (std::vector<std::string>{"119/1"}));

    // Target actors replace the receiver group; the sender gets its own only when listed.
    ClearInboxes();
    // a names only itself, actor 1, as target. It receives the event it sent, while the other
    // player in the room receives nothing.
    Raw(a, Op::RaiseEvent,
        {Value(static_cast<std::uint8_t>(101)), Value(Table{}), Value(static_cast<std::uint8_t>(1)),
         Value(IntArray{1}), Value(static_cast<std::uint8_t>(0))});
    EXPECT_EQ(Take(a, Op::Event).size(), 1u);
    EXPECT_EQ(Take(late, Op::Event).size(), 0u);
}

TEST_F(RoomServerTest, JoinFailuresCarryCodes) {
    // The third peer takes the nickname of the first, and with it the same user id, to cause the
    // conflict checked below.
    PeerId a = Connect("a"), b = Connect("b"), c = Connect("a");
    RoomOptions full;
    full.maxPlayers = 2;
    Create(a, "r", full);
    Create(b, "r");
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::RoomNameTaken));
    Join(c, "r");
    EXPECT_EQ(FailCode(c), static_cast<int>(ErrorCode::NicknameInUse));
    Join(b, "nowhere");
    EXPECT_EQ(FailCode(b), static_cast<int>(ErrorCode::RoomNotFound));
    // This join succeeds and fills the second of two places, which sets up the refusal of d.
    Join(b, "r");
    PeerId d = Connect("d");
    Join(d, "r");
    EXPECT_EQ(FailCode(d), static_cast<int>(ErrorCode::RoomFull));
    // Raises the limit to 4 while closing the room. With a free place, being full can no longer be
    // the reason, so the next refusal has to come from the closed flag.
    Raw(a, Op::SetRoomFlags, {Value(Table{{"open", Value(false)}, {"maxPlayers", Value(4)}})});
    Join(d, "r");
    EXPECT_EQ(FailCode(d), static_cast<int>(ErrorCode::RoomClosed));
}

TEST_F(RoomServerTest, JoinRandomMatchesExpectedPropertiesOldestFirst) {
    PeerId a = Connect("a"), b = Connect("b"), c = Connect("c"), d = Connect("d");
    RoomOptions ffa, tdm;
    ffa.customRoomProperties.Set("rGm", Value("FFA"));
    tdm.customRoomProperties.Set("rGm", Value("TDM"));
    Create(a, "tdm-old", tdm);
    Create(b, "ffa", ffa);
    Create(c, "tdm-new", tdm);
    // Two rooms match the filter, and a room that does not match was created between them. The
    // older match has to win.
    Raw(d, Op::JoinRandom, {Value(Table{{"rGm", Value("TDM")}}), Value(0)});
    auto joined = Take(d, Op::JoinedRoom);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].params[1].Get<std::string>(), "tdm-old");
}

TEST_F(RoomServerTest, RoomListIsFullOnJoinThenChanges) {
    PeerId l = Connect("l"), a = Connect("a");
    RoomOptions o;
    o.customRoomProperties = Table{{"rGm", Value("CTF")}, {"hidden", Value(1)}};
    o.customRoomPropertiesForLobby = {"rGm"};
    // The room exists before the lobby is joined, so it must appear in the first, full list.
    Create(a, "one", o);
    Raw(l, Op::JoinLobby, {});
    auto lists = Take(l, Op::RoomList);
    ASSERT_EQ(lists.size(), 1u);
    // The flag is true for a full list and false for a list of changes, which a client must add to
    // what it already has.
    EXPECT_TRUE(lists[0].params[0].Get<bool>());
    // A reference into lists. The assignment further down replaces those messages, so the entry
    // must not be used after it.
    const Table& entry = lists[0].params[1].AsList()[0].AsTable();
    EXPECT_EQ(entry.Get<Table>("l"), (Table{{"rGm", Value("CTF")}}));  // lobby keys only
    EXPECT_EQ(lists[0].params[2].Get<IntArray>(), (IntArray{1, 2, 1, 1}));

    Raw(a, Op::LeaveRoom, {Value(false)});  // empty room with no time to live goes at once
    lists = Take(l, Op::RoomList);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_FALSE(lists[0].params[0].Get<bool>());
    // A room that is gone is still listed once in the changes, marked with "r", so clients know to
    // drop it.
    EXPECT_TRUE(lists[0].params[1].AsList()[0].AsTable().Get<bool>("r"));
    EXPECT_FALSE(server_->HasRoom("one"));
}

TEST_F(RoomServerTest, InactivePlayerKeepsActorUntilTtl) {
    PeerId a = Connect("a"), b = Connect("b");
    RoomOptions o;
    // A player who drops out keeps the place for ten seconds. Without this the leave below would
    // be final at once.
    o.playerTtl = 10;
    Create(a, "r", o);
    Join(b, "r");
    server_->OnPeerDisconnected(b);  // a lost connection leaves as inactive
    // The disconnect was passed to the server directly and not through Raw, so the test has to
    // flush before a can hear of it.
    server_->Flush(*this);
    auto left = Take(a, Op::PlayerLeft);
    ASSERT_EQ(left.size(), 1u);
    // True means the player is inactive and may come back; the final leave at the end carries
    // false.
    EXPECT_TRUE(left[0].params[1].Get<bool>());
    // Five seconds after the loss, within the ten allowed.
    server_->SetTime(5);
    PeerId back = Connect("b");  // same user id: the same actor comes back
    Join(back, "r");
    auto joined = Take(back, Op::JoinedRoom);
    ASSERT_EQ(joined.size(), 1u);
    // The old number 2 is given back. A newcomer would have been actor 3.
    EXPECT_EQ(joined[0].params[4].Get<std::int32_t>(), 2);
    // With true the player leaves by request but stays as inactive. The ten seconds start again at
    // 5 and end at 15, so the update at 16 is past them.
    Raw(back, Op::LeaveRoom, {Value(true)});
    server_->SetTime(16);
    server_->Update();
    server_->Flush(*this);
    left = Take(a, Op::PlayerLeft);
    // One message for going inactive at time 5 and one for the final leave; the message from the
    // first disconnect was taken earlier.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_FALSE(left[1].params[1].Get<bool>());  // the final leave after the time to live
}

TEST_F(RoomServerTest, KickIsMasterOnlyAndClosesTheConnection) {
    PeerId a = Connect("a"), b = Connect("b");
    Create(a, "r");
    Join(b, "r");
    // b is not the master, so the kick is refused and nobody's connection is closed, including b's
    // own.
    Raw(b, Op::Kick, {Value(1)});
    EXPECT_TRUE(closed_.empty());
    Raw(a, Op::Kick, {Value(2)});
    // The player is told before the connection is closed, so the client can learn why it ended.
    EXPECT_EQ(Take(b, Op::Closing).size(), 1u);
    EXPECT_EQ(closed_, std::vector<PeerId>{b});
    EXPECT_EQ(server_->ActivePlayerCount("r"), 1);
}

TEST_F(RoomServerTest, RateLimitDropsExcessWithOneWarning) {
    PeerId a = Connect("a");
    Create(a, "r");
    // The hello and the create were counted in an earlier window. Moving the clock gives the pings
    // a full budget, which the exact count of 600 depends on.
    server_->SetTime(10);  // a fresh one-second window
    log().Clear();
    std::vector<std::vector<std::uint8_t>> messages;
    for (int i = 0; i < 700; ++i) messages.push_back(EncodeMessage(MakeMessage(Op::Ping, {Value(1.0 * i)})));
    // Calls OnPacket directly because Raw packs one message per packet, and here 700 have to
    // arrive in one.
    server_->OnPacket(a, Channel::Unreliable, EncodePacket(messages));
    server_->Flush(*this);
    EXPECT_EQ(Take(a, Op::Pong).size(), 600u);
    // 700 sent less 600 answered. The excess is counted message by message, but it is logged only
    // once.
    EXPECT_EQ(server_->Stats(a).droppedByRateLimit, 100u);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    // More than a second after the window that began at 10, so the budget is full again.
    server_->SetTime(11.5);  // the next window
    Raw(a, Op::Ping, {Value(2.0)});
    EXPECT_EQ(Take(a, Op::Pong).size(), 1u);
}

TEST_F(RoomServerTest, BadPacketsAreRejectedWithOneWarningAndServiceGoesOn) {
    PeerId a = Connect("a");
    log().Clear();
    // Starts with the current wire version, so the packet is not turned away for its version but
    // because the rest cannot be decoded.
    std::vector<std::uint8_t> junk{kWireVersion, 1, 5, static_cast<std::uint8_t>(Op::Ping), 1, 99, 0, 0};
    server_->OnPacket(a, Channel::Reliable, junk);
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(server_->Stats(a).rejected, 1u);
    // The same connection is used again: one bad packet costs the packet and not the peer.
    Create(a, "still-works");
    EXPECT_TRUE(server_->HasRoom("still-works"));
}

// ---- bounds on what one client can make the server hold or send

std::string Blob(std::size_t n) {
    return std::string(n, 'x');
}
int Code(ErrorCode c) {
    return static_cast<int>(c);
}

TEST_F(RoomServerTest, PropertyWritesOverTheBoundsAreRefusedWhole) {
    PeerId a = Connect("a"), b = Connect("b");
    RoomOptions o;
    o.customRoomPropertiesForLobby = {"map", "mode"};
    Create(a, "r", o);
    Join(b, "r");
    // One row is a series of writes by b, of which only the last is judged. Earlier writes in the
    // row bring the stored set close to its bound.
    struct Case {
        const char* name;
        int target;                 // 0: the room, else b's own actor (2)
        std::vector<Table> writes;  // the last one is the one judged
        bool accepted;
    };
    // Each row crosses one bound. Three values of 2000 add up to 6000 for a player; nine of 3900
    // make 35100 for the room, each small enough by itself; 700 twice makes 1400 for the lobby
    // keys. Order matters at the end: the removal needs the "k" stored by the row before it.
    const std::vector<Case> cases = {
        {"one value over its bound", 2, {Table{{"k", Value(Blob(5000))}}}, false},
        {"a player's set over its bound",
         2,
         {Table{{"a", Value(Blob(2000))}}, Table{{"b", Value(Blob(2000))}}, Table{{"c", Value(Blob(2000))}}},
         false},
        {"the room's set over its bound",
         0,
         {Table{{"r1", Value(Blob(3900))},
                {"r2", Value(Blob(3900))},
                {"r3", Value(Blob(3900))},
                {"r4", Value(Blob(3900))},
                {"r5", Value(Blob(3900))},
                {"r6", Value(Blob(3900))},
                {"r7", Value(Blob(3900))},
                {"r8", Value(Blob(3900))},
                {"r9", Value(Blob(3900))}}},
         false},
        {"lobby-listed keys over their bound",
         0,
         {Table{{"map", Value(Blob(700))}, {"mode", Value(Blob(700))}}},
         false},
        {"within every bound", 2, {Table{{"k", Value(Blob(1000))}}}, true},
        {"a removal always fits", 2, {Table{{"k", Value()}}}, true},
    };
    for (const Case& c : cases) {
        ClearInboxes();
        for (const Table& t : c.writes) Raw(b, Op::SetProperties, {Value(c.target), Value(t), Value()});
        // With no failure FailCode returns 0, which is what an accepted row expects.
        const int code = FailCode(b);
        EXPECT_EQ(code, c.accepted ? 0 : Code(ErrorCode::LimitExceeded)) << c.name;
        if (!c.accepted) {
            // Refused whole: the other player saw at most the writes before the judged one.
            EXPECT_EQ(Take(a, Op::PropertiesChanged).size(), c.writes.size() - 1) << c.name;
        }
        // The rows share one room. The second row leaves "a" and "b" stored, 4000 characters that
        // would count against the later rows if they were not removed here.
        Raw(b, Op::SetProperties,
            {Value(2), Value(Table{{"a", Value()}, {"b", Value()}, {"c", Value()}}), Value()});
    }
    // Four rows are refused, and each adds at least one to the counter.
    EXPECT_GE(server_->Stats(b).refusedByLimit, 4u);
}

// The attacks: a non-master fills the lobby-listed keys (every lobby client lost the room list), or
// fills properties until the join message of the next player no longer fits.
TEST_F(RoomServerTest, LobbyListAndJoinsSurviveOversizedProperties) {
    // The lobby peer connects now but joins the lobby only after the writes, so its list has to be
    // built from whatever the writes left behind.
    PeerId a = Connect("a"), b = Connect("b"), lobby = Connect("lobby");
    RoomOptions o;
    o.customRoomPropertiesForLobby = {"k1", "k2", "k3", "k4", "k5"};
    Create(a, "duo", o);
    Join(b, "duo");
    // One key per write, each within the decoder's message limit.
    for (int i = 1; i <= 5; ++i) {
        // 15000 characters in one value, three times the 5000 that the test above sees refused, so
        // not one of these writes may be stored.
        Raw(b, Op::SetProperties,
            {Value(0), Value(Table{{"k" + std::to_string(i), Value(Blob(15000))}}), Value()});
    }
    for (int i = 1; i <= 6; ++i) {
        // The same table is sent twice, once for b's own properties and once for the room's.
        const Table own{{"p" + std::to_string(i), Value(Blob(15000))}};
        Raw(b, Op::SetProperties, {Value(2), Value(own), Value()});
        Raw(b, Op::SetProperties, {Value(0), Value(own), Value()});
    }
    // Five writes to the lobby keys plus six rounds of two make 17, so every write was refused.
    EXPECT_EQ(Take(b, Op::OperationFailed).size(), 17u);
    EXPECT_TRUE(Take(a, Op::PropertiesChanged).empty());

    Raw(lobby, Op::JoinLobby, {});
    auto lists = Take(lobby, Op::RoomList);
    ASSERT_EQ(lists.size(), 1u);
    // The list arrives and still holds the room; an entry too large to send would have cost the
    // lobby client the whole list.
    ASSERT_EQ(lists[0].params[1].AsList().size(), 1u);
    EXPECT_EQ(RoomInfo::FromTable(lists[0].params[1].AsList()[0].AsTable()).name, "duo");
    Join(lobby, "duo");
    // The join message fits as well, which proves that the refused values did not swell the room's
    // state.
    EXPECT_EQ(Take(lobby, Op::JoinedRoom).size(), 1u);
}

TEST_F(RoomServerTest, RoomListGoesInPartsThatEachFit) {
    RoomOptions o;
    o.customRoomPropertiesForLobby = {"tag"};
    // 80 rooms with a tag of 900 characters make 72000 characters before any overhead, enough to
    // force the list into several parts.
    constexpr int kRooms = 80;
    for (int i = 0; i < kRooms; ++i) {
        o.customRoomProperties.Set("tag", Value(Blob(900)));
        // Each room gets its own connection. One connection creating them all would run into the
        // limit on creates per minute.
        Create(Connect("c" + std::to_string(i)), "room" + std::to_string(i), o);
    }
    PeerId lobby = Connect("lobby");
    Raw(lobby, Op::JoinLobby, {});
    const auto parts = Take(lobby, Op::RoomList);
    ASSERT_GT(parts.size(), 1u);
    std::size_t rooms = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].params[0].Get<bool>(), i == 0) << "only the first part replaces the list";
        rooms += parts[i].params[1].AsList().size();
        // Encodes the part again to measure it. The 64 bytes are an allowance for what the message
        // adds around the counted entries.
        EXPECT_LE(EncodeMessage(parts[i]).size(), server_->Settings().maxRoomListPartBytes + 64);
    }
    // The parts add up to the number of rooms, so no room is lost or sent twice where the list is
    // cut.
    EXPECT_EQ(rooms, static_cast<std::size_t>(kRooms));
}

TEST_F(RoomServerTest, JoinOfABigRoomCarriesEveryPlayersProperties) {
    // 24 sets of 3900 characters come to 93600.
    constexpr int kPlayers = 24;  // 24 full sets do not fit one join message
    std::vector<PeerId> peers;
    for (int i = 0; i < kPlayers; ++i) {
        peers.push_back(Connect("p" + std::to_string(i)));
        if (i == 0) {
            Create(peers[0], "big");
        } else {
            Join(peers[i], "big");
        }
        // Each player acts in a second of its own, so none of these requests can be refused for
        // its rate.
        server_->SetTime(i + 1.0);  // within every rate
        // Peers join in order, so peer i is actor i + 1 and writes its own properties.
        Raw(peers[i], Op::SetProperties, {Value(i + 1), Value(Table{{"s", Value(Blob(3900))}}), Value()});
    }
    ASSERT_EQ(server_->ActivePlayerCount("big"), kPlayers);
    PeerId late = Connect("late");
    Join(late, "big");  // the fixture checks every packet decodes within a client's limits
    auto joined = Take(late, Op::JoinedRoom);
    ASSERT_EQ(joined.size(), 1u);
    // Maps each actor to whether its properties reached the late joiner, by either of two ways:
    // inside the join message or in a property message after it.
    std::map<int, bool> hasProps;
    for (const Value& p : joined[0].params[6].AsList()) {
        // In a player entry, position 0 is the actor and position 3 its properties. Sets that did
        // not fit are missing here and set the value to false for now.
        hasProps[p.AsList()[0].Get<std::int32_t>()] = p.AsList()[3].AsTable().Has("s");
    }
    for (const Message& m : Take(late, Op::PropertiesChanged)) {
        // Only ever turns a value to true, so a follow-up cannot undo what the join message
        // already delivered.
        if (m.params[1].AsTable().Has("s")) hasProps[m.params[0].Get<std::int32_t>()] = true;
    }
    // operator[] yields false for an actor that was never listed, so a missing player fails the
    // test too.
    for (int actor = 1; actor <= kPlayers; ++actor) EXPECT_TRUE(hasProps[actor]) << actor;
}

TEST_F(RoomServerTest, RoomLifetimesAndCountsAreBounded) {
    ServerSettings s = Settings();
    // Low enough to reach: ten rooms from one connection, then two more, and the thirteenth is
    // refused.
    s.maxRooms = 12;
    // Has to come before the first Connect, since the new server knows no earlier peers.
    Restart(s);
    PeerId a = Connect("a");
    RoomOptions forever;
    // Asks for far more than is allowed, and below for an endless player time with -1. The server
    // lowers both to its own maximum and accepts the room.
    forever.emptyRoomTtl = 1e9;
    forever.playerTtl = -1;
    Create(a, "long", forever);
    auto joined = Take(a, Op::JoinedRoom);
    ASSERT_EQ(joined.size(), 1u);
    // Reads the options back from the join message, so the client is shown the values in force and
    // not those it asked for.
    const RoomOptions shown = RoomOptions::FromTable(joined[0].params[3].AsTable());
    EXPECT_EQ(shown.emptyRoomTtl, s.maxEmptyRoomTtl);
    EXPECT_EQ(shown.playerTtl, s.maxPlayerTtl);
    // The room stays although it is empty, because of its time to live. That is how a single peer
    // can pile up rooms.
    Raw(a, Op::LeaveRoom, {Value(false)});
    // Ten creates a minute per connection: the eleventh is refused, a minute later it is not.
    for (int i = 1; i < 11; ++i) {
        // Steps of 0.2 seconds end at 2.0, so all creates fall into the same minute.
        server_->SetTime(i * 0.2);
        Create(a, "r" + std::to_string(i), forever);
        Raw(a, Op::LeaveRoom, {Value(false)});
    }
    const auto fails = Take(a, Op::OperationFailed);
    // Counts only failures of CreateRoom. After the refused create the peer is in no room, so a
    // failed LeaveRoom, if there is one, must not disturb the count.
    EXPECT_EQ(std::count_if(fails.begin(), fails.end(),
                            [](const Message& m) {
                                return m.params[0].Get<std::uint8_t>() ==
                                           static_cast<std::uint8_t>(Op::CreateRoom) &&
                                       m.params[1].Get<std::int32_t>() == Code(ErrorCode::LimitExceeded);
                            }),
              1);
    // "long" was the first create, so r1 to r9 bring the total to ten and r10 is the eleventh, the
    // one refused.
    EXPECT_EQ(server_->RoomCount(), 10u);
    server_->SetTime(61);
    for (int i = 0; i < 3; ++i) {
        server_->SetTime(61 + i);
        // Each create comes from a new connection with an unused budget, so only the limit on
        // rooms can stop the last one.
        Create(Connect("b" + std::to_string(i)), "b" + std::to_string(i));
    }
    EXPECT_EQ(server_->RoomCount(), 12u);  // the server's own bound
    EXPECT_FALSE(server_->HasRoom("b2"));
    server_->SetTime(61 + s.maxEmptyRoomTtl + 1);
    server_->Update();
    EXPECT_FALSE(server_->HasRoom("long"));
    // The ten abandoned rooms have passed their time to live. b0 and b1 still have their creators
    // inside.
    EXPECT_EQ(server_->RoomCount(), 2u);  // only the occupied ones
}

TEST_F(RoomServerTest, RoomCacheIsBoundedPerActorAndPerRoom) {
    ServerSettings s = Settings();
    // Small counts make both limits easy to reach, and the byte limit is raised to 1 MiB so that
    // the counts decide.
    s.maxCacheEntriesPerActor = 5;
    s.maxCacheEntriesPerRoom = 8;
    s.maxCacheBytesPerActor = 1 << 20;
    Restart(s);
    PeerId a = Connect("a"), b = Connect("b");
    Create(a, "r");
    Join(b, "r");
    auto buffered = [&](PeerId p, int view) {
        Raw(p, Op::Rpc,
            {Value(view), Value("M"), Value(static_cast<std::uint8_t>(RpcTarget::AllBuffered)), Value(0),
             Value(List{})});
    };
    for (int i = 0; i < 6; ++i) buffered(a, 1001);
    // Five calls fill a's share; the sixth is the one refused.
    EXPECT_EQ(FailCode(a), Code(ErrorCode::LimitExceeded));
    EXPECT_EQ(Take(b, Op::RpcCall).size(), 5u);  // the refused call is not relayed either
    // a already holds five of the room's eight entries, so three of these events fit and the
    // fourth is refused. b then has three of its own five, so it was the room's limit that
    // applied.
    for (int i = 0; i < 4; ++i) {
        Raw(b, Op::RaiseEvent,
            {Value(static_cast<std::uint8_t>(3)), Value(i), Value(static_cast<std::uint8_t>(0)),
             Value(IntArray{}), Value(static_cast<std::uint8_t>(1))});
    }
    EXPECT_EQ(FailCode(b), Code(ErrorCode::LimitExceeded));
    EXPECT_EQ(server_->CachedEntryCount("r"), 8u);
    // Room for more once the owner removes its entries.
    Raw(a, Op::RemoveRpcs, {Value(0)});
    // Eight less the five calls of a. The 0 given to RemoveRpcs stands for all views, and b's
    // events are not touched.
    EXPECT_EQ(server_->CachedEntryCount("r"), 3u);
    buffered(a, 1001);
    // The freed entries count again at once, both for the actor and for the room.
    EXPECT_EQ(FailCode(a), 0);
    EXPECT_GT(server_->CachedBytes("r"), 0u);
}

TEST_F(RoomServerTest, CostlyOpsAndInstantiationsHaveRatesOfTheirOwn) {
    PeerId a = Connect("a"), b = Connect("b");
    Create(a, "r");
    Join(b, "r");
    // A fresh window, so that creating and joining the room do not eat into the budgets counted
    // here.
    server_->SetTime(5);
    ClearInboxes();
    // The ids run from 2001 to 2040, all in b's own range, so the refusals can only come from the
    // rate: 30 pass and 10 fail.
    for (int i = 0; i < 40; ++i) {
        Raw(b, Op::Instantiate,
            {Value("P"), Value(engine::Vec3()), Value(engine::Quat::Identity()), Value(0), Value(List{}),
             Value(IntArray{2001 + i}), Value(false)});
    }
    EXPECT_EQ(Take(a, Op::Instantiated).size(), 30u);
    EXPECT_EQ(Take(b, Op::OperationFailed).size(), 10u);
    // A peer of its own, so the failures counted for it cannot come from b's instantiations. Of
    // its 12 requests ten get a list and two are refused.
    PeerId c = Connect("c");
    for (int i = 0; i < 12; ++i) Raw(c, Op::JoinLobby, {});
    EXPECT_EQ(Take(c, Op::RoomList).size(), 10u);
    EXPECT_EQ(FailCode(c), Code(ErrorCode::LimitExceeded));
    // 1.5 seconds later the window is over and the same request is served again.
    server_->SetTime(6.5);
    Raw(c, Op::JoinLobby, {});
    EXPECT_EQ(Take(c, Op::RoomList).size(), 1u);
}

TEST_F(RoomServerTest, JunkDisconnectsItsSenderAndWarningsStayFew) {
    PeerId a = Connect("a"), junk = Connect("junk");
    Create(a, "r");
    log().Clear();
    const std::vector<std::uint8_t> bad{0xFF, 1, 2, 3, 4, 5};
    // Stops as soon as the server closes the peer, so nothing more is sent for a connection that
    // is gone. The 200 only keeps the loop from running forever if that never happens.
    for (int i = 0; i < 200 && std::find(closed_.begin(), closed_.end(), junk) == closed_.end(); ++i) {
        server_->OnPacket(junk, Channel::Unreliable, bad);
        server_->Flush(*this);
    }
    EXPECT_EQ(closed_, std::vector<PeerId>{junk});
    // Asking for the statistics of a peer that was removed gives zeros, not the old count.
    EXPECT_EQ(server_->Stats(junk).rejected, 0u) << "the peer is gone";
    // The limit on warnings plus two lines of allowance, however many packets it took.
    EXPECT_LE(log().Count(engine::LogLevel::Warning), server_->Settings().warningBurst + 2);
    EXPECT_TRUE(log().ContainsWarning("malformed packets"));

    // Well-formed but refused messages: full lines up to the burst, then one summary per interval.
    log().Clear();
    // a is the master, but there is no actor 7, so each of the hundred kicks is well formed and
    // refused.
    for (int i = 0; i < 100; ++i) Raw(a, Op::Kick, {Value(7)});
    EXPECT_EQ(log().Count(engine::LogLevel::Warning), server_->Settings().warningBurst);
    // Moves past the interval; the update then writes one line for everything held back.
    server_->SetTime(server_->Time() + 1.5);
    server_->Update();
    // 100 refusals less 84 make 16 lines written in full, so this text depends on the default
    // burst and changes with it.
    EXPECT_TRUE(log().ContainsWarning("84 more warning(s) left out"));
    // junk is still the only peer closed. Refused requests cost a warning, while undecodable
    // packets cost the connection.
    EXPECT_TRUE(closed_.size() == 1u) << "refusals alone do not disconnect";
}

TEST_F(RoomServerTest, NicknamesMustBePrintableAndPresentToEnterARoom) {
    // Letters outside ASCII are accepted. Control characters such as the tab are not, and neither
    // are bytes that do not form valid UTF-8.
    const std::vector<std::pair<std::string, bool>> names = {
        {"Zoë", true},   {"玩家", true},      {"a\tb", false},         {"bell\x07", false},
        {"\xC3", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false}, {"x\xC2\x85y", false},
    };
    for (const auto& [nick, ok] : names) {
        // The function is tested directly first and then through a hello, so the server and the
        // function have to agree on every name.
        EXPECT_EQ(IsPrintableUtf8(nick), ok) << nick;
        const PeerId p = Connect(nick);
        EXPECT_EQ(Take(p, Op::Refused).size(), ok ? 0u : 1u) << nick;
    }
    // An empty name passes the hello, so such a peer is connected and served; it is stopped when
    // it tries to enter a room.
    PeerId a = Connect("a"), nobody = Connect("");
    Create(a, "r");
    Join(nobody, "r");
    EXPECT_EQ(FailCode(nobody), Code(ErrorCode::InvalidNickname));
    // Creating a room also enters it, so the same rule has to hold here.
    Create(nobody, "mine");
    EXPECT_EQ(FailCode(nobody), Code(ErrorCode::InvalidNickname));
    // Only a is inside: the failed join left no half-added player behind.
    EXPECT_EQ(server_->ActivePlayerCount("r"), 1);
}

}  // namespace
