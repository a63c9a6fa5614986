// The network session: start-up, the handler list and its dispatch rules, own events, and kicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/core/NetEventCodes.h"
#include "game/core/kx_NetCallbacks.h"
#include "game/core/kx_NetSession.h"
#include "game/match/kx_KillFeedBase.h"
#include "net/Net.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/NetHarness.h"

using namespace engine;
using net::Table;
using net::Value;
using zarn::test::NetHarness;

namespace {

// A handler component that writes "<name>:<code key>:<sender>" for every event it receives.
class Listener : public Behaviour {
public:
    // Must be set before the first event arrives, since the handlers write through it unchecked;
    // MakeListener points it at the fixture's journal.
    std::vector<std::string>* journal = nullptr;
    kx_NetSession* removeOnCall = nullptr;  // removes this handler from the session when called
    void OnData(const Table& data, int sender) {
        journal->push_back(Name() + ":" + data.Get<std::string>("k") + ":" + std::to_string(sender));
        // Runs after the journal entry is written, so the call is recorded even though the handler
        // takes itself off the list in the middle of a dispatch.
        if (removeOnCall) removeOnCall->RemoveCallback(this, &Listener::OnData);
    }
    // A second method on the same object, so that removing the OnData pair can be shown to leave
    // this one registered.
    void OnOther(const Table& data, int sender) {
        journal->push_back(Name() + "/other:" + data.Get<std::string>("k") + ":" + std::to_string(sender));
    }
};

class FeedProbe : public kx_KillFeedBase {
public:
    std::vector<std::string> received;
    void OnMessageReceive(const Table& data, int sender) override {
        received.push_back(data.ToString() + " from " + std::to_string(sender));
    }
};

// Runs one session in a single world without a room. Events are handed straight to the session's
// OnEventCustom, so these tests cover the dispatch alone, with no transport or stepping involved.
class NetSessionTest : public zarn::test::EngineTest {
protected:
    void SetUp() override { session_ = kx_NetSession::EnsureSession(); }
    Listener* MakeListener(const std::string& name) {
        auto* l = world().CreateGameObject(name)->AddComponent<Listener>();
        l->journal = &journal_;
        return l;
    }
    // The default sender 4 is where the ":4" at the end of the expected journal lines comes from.
    void Deliver(std::uint8_t code, Value content, int sender = 4) {
        session_->OnEventCustom(net::EventData{code, std::move(content), sender});
    }
    static Value Data(const std::string& k) { return Value(Table{{"k", Value(k)}}); }

    kx_NetSession* session_ = nullptr;
    std::vector<std::string> journal_;
};

TEST_F(NetSessionTest, StartUpMakesOnePersistentSessionWithItsRelay) {
    ASSERT_NE(session_, nullptr);
    // Asking again must return the existing session; a second one would hold a separate handler
    // list.
    EXPECT_EQ(kx_NetSession::EnsureSession(), session_);
    EXPECT_EQ(kx_NetSession::Instance(), session_);
    EXPECT_EQ(session_->gameObject()->name(), kNetSessionObjectName);
    EXPECT_TRUE(session_->gameObject()->SurvivesSceneLoad());
    EXPECT_NE(session_->GetComponent<kx_NetCallbacks>(), nullptr);
    EXPECT_EQ(world().FindObjectsOfType<kx_NetSession>(true).size(), 1u);
    // Sending to All includes the sender, which is why a peer's own events come back to it.
    // DoNotCache means that players who join later do not receive them.
    EXPECT_EQ(kx_NetSession::defaultEventOptions().receivers, net::ReceiverGroup::All);
    EXPECT_TRUE(kx_NetSession::defaultEventOptions().targetActors.empty());
    EXPECT_EQ(kx_NetSession::defaultEventOptions().caching, net::EventCaching::DoNotCache);
}

TEST_F(NetSessionTest, HandlersRunInOrderAndRemoveTakesTheFirstEntryOfAPair) {
    Listener* a = MakeListener("a");
    Listener* b = MakeListener("b");
    session_->AddCallback(NetEventCodes::SupplyDrop, a, &Listener::OnData);
    session_->AddCallback(NetEventCodes::Doors, a, &Listener::OnData);
    session_->AddCallback(NetEventCodes::SupplyDrop, b, &Listener::OnData);
    session_->AddCallback(NetEventCodes::SupplyDrop, a, &Listener::OnOther);

    // Handlers for one code run in the order they were added, whatever other codes were registered
    // between them; the Doors entry is skipped for this event.
    Deliver(NetEventCodes::SupplyDrop, Data("x"));
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:x:4", "b:x:4", "a/other:x:4"}));

    // The pair registered under 118 and 119 loses its first entry (118) only; the other method stays.
    journal_.clear();
    EXPECT_TRUE(session_->RemoveCallback(a, &Listener::OnData));
    Deliver(NetEventCodes::SupplyDrop, Data("y"));
    Deliver(NetEventCodes::Doors, Data("z"));
    EXPECT_EQ(journal_, (std::vector<std::string>{"b:y:4", "a/other:y:4", "a:z:4"}));
    // The second removal takes the remaining OnData entry, the one under Doors. The third finds no
    // such pair and returns false, which leaves b's OnData and a's OnOther: two handlers.
    EXPECT_TRUE(session_->RemoveCallback(a, &Listener::OnData));
    EXPECT_FALSE(session_->RemoveCallback(a, &Listener::OnData));
    EXPECT_EQ(session_->HandlerCount(), 2);
}

TEST_F(NetSessionTest, ChangesDuringADispatchAndDestroyedListeners) {
    Listener* first = MakeListener("first");
    Listener* second = MakeListener("second");
    first->removeOnCall = session_;
    session_->AddCallback(NetEventCodes::SupplyDrop, first, &Listener::OnData);
    session_->AddCallback(NetEventCodes::SupplyDrop, second, &Listener::OnData);
    // A plain handler that removes the next one and adds a new one while the event is dispatched.
    kx_NetSession::HandlerId doomed = 0;
    // Captures doomed by reference because that id exists only once the next handler is
    // registered; the lambda reads it when the event arrives.
    session_->AddCallback(NetEventCodes::SupplyDrop, [&](const Table&, int) {
        journal_.push_back("lambda");
        session_->RemoveCallback(doomed);
        session_->AddCallback(NetEventCodes::SupplyDrop,
                              [&](const Table&, int) { journal_.push_back("late"); });
    });
    doomed = session_->AddCallback(NetEventCodes::SupplyDrop,
                                   [&](const Table&, int) { journal_.push_back("doomed"); });

    // Removing "first" during its own call must not make the loop skip "second". A handler removed
    // before its turn is not called, and one added during the dispatch waits for the next event,
    // so neither "doomed" nor "late" appears.
    Deliver(NetEventCodes::SupplyDrop, Data("1"));
    EXPECT_EQ(journal_, (std::vector<std::string>{"first:1:4", "second:1:4", "lambda"}));

    journal_.clear();
    // The listener is destroyed without being unregistered, so the session itself has to pass over
    // its entry.
    world().DestroyImmediate(second->gameObject());
    Deliver(NetEventCodes::SupplyDrop, Data("2"));
    // The lambda runs again here, removing an id that is already gone and adding another "late".
    // That new entry has to wait too, so "late" appears once, not twice.
    EXPECT_EQ(journal_, (std::vector<std::string>{"lambda", "late"}));
}

TEST_F(NetSessionTest, ContentCodesAndTheKillFeed) {
    Listener* l = MakeListener("l");
    // Handlers are registered under the kill feed and kick codes to show that the session deals
    // with these itself: the journal stays empty even after a feed exists.
    session_->AddCallback(NetEventCodes::KillFeed, l, &Listener::OnData);
    session_->AddCallback(NetEventCodes::Kick, l, &Listener::OnData);
    session_->AddCallback(NetEventCodes::Countdown, l, &Listener::OnData);

    Deliver(NetEventCodes::Countdown, Value());  // null content: dropped quietly
    // Content that is neither null nor a table cannot be passed to a handler, so it is dropped
    // with a warning naming the code and the sender.
    Deliver(NetEventCodes::Countdown, Value(5));
    EXPECT_TRUE(log().ContainsWarning("Event 120 from actor 4 was dropped"));
    Deliver(NetEventCodes::KillFeed, Data("k"));  // no kill feed in the scene: nothing
    Deliver(NetEventCodes::Kick, Data("k"));      // not in a room: nothing
    EXPECT_TRUE(journal_.empty());
    EXPECT_EQ(world().prefs().GetInt(kKickPrefsKey, 0), 0);

    auto* feed = world().CreateGameObject("KillFeed")->AddComponent<FeedProbe>();
    Deliver(NetEventCodes::KillFeed, Value(Table{{"mt", Value(2)}, {"message", Value("hi")}}), 3);
    EXPECT_EQ(feed->received, (std::vector<std::string>{"{mt=2, message=\"hi\"} from 3"}));
    EXPECT_TRUE(journal_.empty());
}

TEST(NetSessionStatics, WithoutASessionRegisteringDoesNothing) {
    World w;
    World::Scope scope(w);
    EXPECT_EQ(kx_NetSession::Instance(), nullptr);
    // The id 0 means that nothing was registered.
    EXPECT_EQ(kx_NetSession::AddNetworkCallback(NetEventCodes::Doors, [](const Table&, int) {}), 0u);
    EXPECT_FALSE(kx_NetSession::RemoveNetworkCallback(1));
    // Outside play mode EnsureSession must return null and create no object.
    w.application().isPlaying = false;
    EXPECT_EQ(kx_NetSession::EnsureSession(), nullptr);
    EXPECT_EQ(w.FindObjectOfType<kx_NetSession>(), nullptr);
}

// ---- two and three peers on the in-process transport --------------------------------------------

class SessionPeers : public ::testing::Test {
protected:
    explicit SessionPeers(int peers = 3) : h_(peers) {}
    void SetUp() override {
        for (int i = 0; i < h_.PeerCount(); ++i) {
            // Each peer has its own world, so EnsureSession is run inside each one, and before the
            // room starts. Index i here is the peer's index, while its actor number in the room is
            // i + 1.
            sessions_.push_back(h_.InWorld(i, [] { return kx_NetSession::EnsureSession(); }));
        }
        ASSERT_TRUE(h_.StartRoom());
    }
    NetHarness h_;
    std::vector<kx_NetSession*> sessions_;
};

TEST_F(SessionPeers, OwnEventsComeBackToTheSenderWithTheStampedSender) {
    std::vector<std::vector<std::string>> got(3);
    for (int i = 0; i < 3; ++i) {
        h_.InWorld(i, [&, i] {
            // The index is captured by value because the handler outlives this loop; got is
            // captured by reference and outlives the stepping below.
            return kx_NetSession::AddNetworkCallback(NetEventCodes::SupplyDrop, [&got, i](const Table& t,
                                                                                          int sender) {
                got[i].push_back(std::to_string(t.Get<std::int32_t>("kit")) + "@" + std::to_string(sender));
            });
        });
    }
    ASSERT_TRUE(sessions_[1]->SendDataOverNetwork(NetEventCodes::SupplyDrop, Table{{"kit", Value(3)}}));
    // To one player only: the others, the sender included, see nothing.
    ASSERT_TRUE(sessions_[0]->SendDataOverNetworkToPlayer(NetEventCodes::SupplyDrop, Table{{"kit", Value(9)}},
                                                          h_.Client(0).GetPlayer(3)));
    // Nothing is checked until the peers have been stepped, which gives the transport time to
    // deliver. Peer 1 is actor 2, hence "3@2" for everyone; peer 2 is actor 3 and also gets "9@1"
    // from peer 0.
    h_.Step(10);
    EXPECT_EQ(got[0], (std::vector<std::string>{"3@2"}));
    EXPECT_EQ(got[1], (std::vector<std::string>{"3@2"}));
    std::sort(got[2].begin(), got[2].end());  // two senders: no order between them
    EXPECT_EQ(got[2], (std::vector<std::string>{"3@2", "9@1"}));
}

TEST_F(SessionPeers, AKickIsObeyedOnlyFromTheMasterClient) {
    // Peer 1 is not the master: its kick of peer 2 is refused there, with a warning.
    {
        // Peer 2's world must be current before the capture is created, so that the warning is
        // looked for on the receiving side, where the kick is refused.
        World::Scope scope(h_.World(2));
        LogCapture peer2Log;
        sessions_[1]->KickPlayer(h_.Client(1).GetPlayer(3));
        h_.Step(10);
        EXPECT_TRUE(peer2Log.ContainsWarning("Kick from actor 2 was ignored"));
    }
    EXPECT_TRUE(h_.Client(2).InRoom());
    EXPECT_EQ(h_.World(2).prefs().GetInt(kKickPrefsKey, 0), 0);

    // The master's kick is obeyed: the preference records it and the player leaves for good.
    sessions_[0]->KickPlayer(h_.Client(0).GetPlayer(3));
    h_.Step(10);
    // Leaving is checked from both sides: the kicked client is out of the room, and the master's
    // own copy of the room has dropped to two players and no longer knows actor 3.
    EXPECT_FALSE(h_.Client(2).InRoom());
    EXPECT_EQ(h_.World(2).prefs().GetInt(kKickPrefsKey, 0), 1);
    EXPECT_EQ(h_.Client(0).CurrentRoom()->PlayerCount(), 2);
    EXPECT_EQ(h_.Client(0).GetPlayer(3), nullptr);
}

}  // namespace
