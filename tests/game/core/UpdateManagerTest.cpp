// The update dispatcher: which lists a class lands in, pass order, cadence and registration across the
// lifecycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/kx_Behaviour.h"
#include "game/core/kx_UpdateManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using Zarn::Internal::kx_Behaviour;
using Zarn::Internal::kx_UpdateManager;

namespace {

// AddComponent creates the behaviours without constructor arguments, so they find the journal
// through this pointer.
std::vector<std::string>* g_journal = nullptr;  // set by the fixture for the length of one test
// Writes entries such as "a:Update". Hooks that run while no journal is set are silently dropped.
void Note(const kx_Behaviour* b, const char* hook) {
    if (g_journal) g_journal->push_back(b->gameObject()->name() + ":" + hook);
}

// Overrides no managed hook, so it should be marked as registered and yet appear in none of the
// lists.
class NoHooks : public kx_Behaviour {};
class OnlyUpdate : public kx_Behaviour {
public:
    void OnUpdate() override { Note(this, "Update"); }
};
class OnlyFixed : public kx_Behaviour {
public:
    void OnFixedUpdate() override { Note(this, "Fixed"); }
};
class OnlySlow : public kx_Behaviour {
public:
    // A running total that Take() does not reset, for checks that span several frames.
    int slowCalls = 0;
    void OnSlowUpdate() override {
        ++slowCalls;
        Note(this, "Slow");
    }
};
class OnlyLate : public kx_Behaviour {
public:
    void OnLateUpdate() override { Note(this, "Late"); }
};
class AllFour : public kx_Behaviour {
public:
    void OnUpdate() override { Note(this, "Update"); }
    void OnFixedUpdate() override { Note(this, "Fixed"); }
    void OnSlowUpdate() override { Note(this, "Slow"); }
    void OnLateUpdate() override { Note(this, "Late"); }
};
// Overrides come from anywhere below kx_Behaviour: OnUpdate from the base, OnLateUpdate from here.
class DerivedAddsLate : public OnlyUpdate {
public:
    void OnLateUpdate() override { Note(this, "Late"); }
};
// Overrides a lifecycle handler (calling the base) and no managed hook.
class OnlyLifecycle : public kx_Behaviour {
public:
    int enables = 0;
    void OnEnable() override {
        // The base handler takes part in registration, so an override has to call it.
        kx_Behaviour::OnEnable();
        ++enables;
    }
};
// Forgets to unregister: stays in the lists while disabled or after it is destroyed.
class KeepsRegistration : public OnlyUpdate {
public:
    // The empty bodies cut off the base handlers that would unregister, which leaves stale entries
    // for the dispatcher to cope with.
    void OnDisable() override {}
    void OnDestroy() override {}
};

// Gives each test its own journal and small factories for objects. The dispatcher is not created
// in SetUp, because the tests depend on when it appears: before the behaviours, after them, or a
// second time.
class UpdateManagerTest : public zarn::test::EngineTest {
protected:
    void SetUp() override { g_journal = &journal; }
    void TearDown() override {
        // Cleared before the base tears down, so a hook that still runs then finds no journal to
        // write to.
        g_journal = nullptr;
        EngineTest::TearDown();
    }

    kx_UpdateManager* MakeDispatcher() {
        return world().CreateGameObject("Dispatcher")->AddComponent<kx_UpdateManager>();
    }
    template <class T>
    T* Make(const std::string& name) {
        return world().CreateGameObject(name)->AddComponent<T>();
    }
    // Wants exactly one entry: a behaviour that was added twice fails the check just like one that
    // is absent.
    static bool Holds(const kx_UpdateManager::ItemList& list, const kx_Behaviour* b) {
        return std::count_if(list.begin(), list.end(), [&](auto& r) { return r.Get() == b; }) == 1;
    }
    // Hands over the entries and empties the journal, so each check sees only what happened since
    // the previous one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
};

// One behaviour type for the parameterised test: how to add it, and which of the four lists should
// hold it. The name also becomes the suffix of the test's name.
struct HookRow {
    const char* name;
    std::function<kx_Behaviour*(GameObject*)> add;
    bool update, fixed, slow, late;
};

class UpdateManagerLists : public UpdateManagerTest, public ::testing::WithParamInterface<HookRow> {};

TEST_P(UpdateManagerLists, OnlyTheOverriddenHooksGetAListEntryOnce) {
    const HookRow& row = GetParam();
    // Has to exist before the behaviour, which registers with whatever dispatcher is there when it
    // wakes.
    kx_UpdateManager* dispatcher = MakeDispatcher();
    kx_Behaviour* b = row.add(world().CreateGameObject("b"));  // wakes and enables: two registration calls
    // The flag says that registration took place, not that a list has an entry; it is true for the
    // rows without hooks as well.
    EXPECT_TRUE(b->isRegisteredForUpdates());
    EXPECT_EQ(Holds(dispatcher->updateItems(), b), row.update);
    EXPECT_EQ(Holds(dispatcher->fixedUpdateItems(), b), row.fixed);
    EXPECT_EQ(Holds(dispatcher->slowUpdateItems(), b), row.slow);
    EXPECT_EQ(Holds(dispatcher->lateUpdateItems(), b), row.late);
    // Comparing the total catches extra entries of any kind. For InheritedAndOwn it must be 1 + 0
    // + 0 + 1 = 2, although registration ran twice.
    EXPECT_EQ(dispatcher->updateCount() + dispatcher->fixedUpdateCount() + dispatcher->slowUpdateCount() +
                  dispatcher->lateUpdateCount(),
              int(row.update) + int(row.fixed) + int(row.slow) + int(row.late));
}

// Turns a component type into an ordinary function, so that rows for different types fit in one
// table.
template <class T>
kx_Behaviour* AddOf(GameObject* go) {
    return go->AddComponent<T>();
}

INSTANTIATE_TEST_SUITE_P(
    Overrides, UpdateManagerLists,
    ::testing::Values(HookRow{"None", AddOf<NoHooks>, false, false, false, false},
                      HookRow{"LifecycleOnly", AddOf<OnlyLifecycle>, false, false, false, false},
                      HookRow{"Update", AddOf<OnlyUpdate>, true, false, false, false},
                      HookRow{"Fixed", AddOf<OnlyFixed>, false, true, false, false},
                      HookRow{"Slow", AddOf<OnlySlow>, false, false, true, false},
                      HookRow{"Late", AddOf<OnlyLate>, false, false, false, true},
                      HookRow{"All", AddOf<AllFour>, true, true, true, true},
                      HookRow{"InheritedAndOwn", AddOf<DerivedAddsLate>, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixed runs first, then update, then late, and inside each pass the order is that of
// registration. Only "a" has all the hooks, so "b" shows up in the update pass alone and "c" in
// the late pass alone.
TEST_F(UpdateManagerTest, PassesRunInRegistrationOrderOncePerFrameAndPhase) {
    MakeDispatcher();
    Make<AllFour>("a");
    Make<OnlyUpdate>("b");
    Make<OnlyLate>("c");
    Step(1, 0.02f);  // exactly one fixed step; too early for a slow pass
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Fixed", "a:Update", "b:Update", "a:Late", "c:Late"}));
}

TEST_F(UpdateManagerTest, SlowUpdateRunsOnGameTimeCadenceBeforeTheUpdatePass) {
    MakeDispatcher();
    Make<OnlyUpdate>("u");
    auto* slow = Make<OnlySlow>("s");
    world().time().fixedDeltaTime = 10;  // keep fixed steps out of the journal

    // Quarter seconds add up exactly in floating point, so the half-second marks are met on the
    // expected frame and not one later.
    Step(1, 0.25f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"u:Update"}));
    Step(1, 0.25f);  // game time 0.5: the first slow pass, ahead of every OnUpdate
    EXPECT_EQ(Take(), (std::vector<std::string>{"s:Slow", "u:Update"}));
    // Six frames add 1.5 s to the 0.5 s already run. Three more passes and the first one make
    // four.
    Step(6, 0.25f);  // up to 2.0 s: passes at 1.0, 1.5 and 2.0
    EXPECT_EQ(slow->slowCalls, 4);

    // Game time, not real time: at half speed a second of frames is half a second of game time.
    Time::SetTimeScale(0.5f);
    // Four frames of 0.25 s at half speed add 0.5 s of game time, enough for exactly one more
    // pass.
    Step(4, 0.25f);
    EXPECT_EQ(slow->slowCalls, 5);
}

// Disabling takes the behaviour out of its lists and enabling appends it: the update list goes
// from a, b, c to b, c and then to b, c, a. Anything that relies on registration order therefore
// changes when a behaviour is switched off and on.
TEST_F(UpdateManagerTest, DisableThenEnableMovesABehaviourToTheEndOfEachList) {
    kx_UpdateManager* dispatcher = MakeDispatcher();
    auto* a = Make<AllFour>("a");
    auto* b = Make<AllFour>("b");
    auto* c = Make<OnlyUpdate>("c");
    a->SetEnabled(false);
    EXPECT_FALSE(a->isRegisteredForUpdates());
    EXPECT_EQ(dispatcher->updateCount(), 2);
    a->SetEnabled(true);
    // Stops here on a wrong size, because the lines below index the list.
    ASSERT_EQ(dispatcher->updateCount(), 3);
    EXPECT_EQ(dispatcher->updateItems()[0].Get(), b);
    EXPECT_EQ(dispatcher->updateItems()[1].Get(), c);
    EXPECT_EQ(dispatcher->updateItems()[2].Get(), a);
    EXPECT_EQ(dispatcher->lateUpdateItems().back().Get(), a);

    // Together with the short frame this keeps fixed and slow passes out of the journal.
    world().time().fixedDeltaTime = 10;
    Step(1, 0.01f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:Update", "c:Update", "a:Update", "b:Late", "a:Late"}));
}

TEST_F(UpdateManagerTest, EntriesThatAreDisabledOrDestroyedAreSkippedUntilUnregistered) {
    kx_UpdateManager* dispatcher = MakeDispatcher();
    auto* disabled = Make<KeepsRegistration>("disabled");
    auto* destroyed = Make<KeepsRegistration>("destroyed");
    Make<OnlyUpdate>("live");

    disabled->SetEnabled(false);  // its object stays active
    // The object is still active, so it must be the component's own enabled state that makes the
    // dispatcher skip it.
    EXPECT_TRUE(disabled->gameObject()->activeInHierarchy());
    world().Destroy(destroyed->gameObject());
    Step();  // the destroyed one still runs in the frame it was destroyed in
    // Throws away the frame in which the destroyed one still ran.
    Take();

    // All three entries are still listed: the dispatcher passes over unusable ones without
    // removing them.
    EXPECT_EQ(dispatcher->updateCount(), 3);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"live:Update"}));
}

// The behaviour marks itself as registered on enabling even when there is no dispatcher, and a new
// dispatcher does not search for existing behaviours. Disabling clears the mark, so the enable
// that follows registers it properly.
TEST_F(UpdateManagerTest, ABehaviourCreatedBeforeTheDispatcherWaitsForItsNextEnable) {
    auto* early = Make<OnlyUpdate>("early");
    EXPECT_TRUE(early->isRegisteredForUpdates());  // flagged though nothing took it
    kx_UpdateManager* dispatcher = MakeDispatcher();
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(dispatcher->updateCount(), 0);

    early->SetEnabled(false);
    early->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"early:Update"}));
}

// Adds or disables other behaviours from inside the update pass.
class Meddler : public kx_Behaviour {
public:
    std::function<void()> action;
    void OnUpdate() override {
        Note(this, "Update");
        // The action is emptied before it is called, so it runs in one update only, and the
        // exchanged copy stays alive until the call returns.
        if (action) std::exchange(action, nullptr)();
    }
};

// The list starts as m, victim. While m runs, victim is taken out and newcomer is appended, and
// the same pass goes on to newcomer. A pass over a copy of the list would miss newcomer, so the
// dispatcher must work on the live list and stand changes to it.
TEST_F(UpdateManagerTest, ChangesMadeDuringAPassApplyToTheRestOfThatPass) {
    MakeDispatcher();
    auto* meddler = Make<Meddler>("m");
    auto* victim = Make<OnlyUpdate>("victim");
    meddler->action = [&] {
        victim->SetEnabled(false);
        Make<OnlyUpdate>("newcomer");
    };
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"m:Update", "newcomer:Update"}));
}

TEST_F(UpdateManagerTest, ADestroyedDispatcherEmptiesItsListsAndIsLookedUpAgain) {
    kx_UpdateManager* first = MakeDispatcher();
    auto* b = Make<OnlyUpdate>("b");
    world().Destroy(first->gameObject());
    // The destruction takes effect in the course of this frame; only afterwards does Instance()
    // return null.
    Step();
    Take();
    EXPECT_EQ(kx_UpdateManager::Instance(), nullptr);

    kx_UpdateManager* second = MakeDispatcher();
    EXPECT_EQ(kx_UpdateManager::Instance(), second);
    // The behaviour outlived the first dispatcher but is in no list of the second. Switching it
    // off and on is what registers it there.
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(second->updateCount(), 1);
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"b:Update"}));
}

TEST_F(UpdateManagerTest, RemoveSpecificItemAndDestroyItTakesTheObjectAway) {
    kx_UpdateManager* dispatcher = MakeDispatcher();
    auto* b = Make<AllFour>("b");
    // A raw pointer could not tell whether the object still exists; this reference turns false
    // once it is destroyed.
    Ref<GameObject> go(b->gameObject());
    kx_UpdateManager::RemoveSpecificItemAndDestroyIt(b);
    // The entries are gone at once, before any frame has run, while the object itself goes only
    // with the next Step.
    EXPECT_EQ(dispatcher->updateCount() + dispatcher->fixedUpdateCount() + dispatcher->slowUpdateCount() +
                  dispatcher->lateUpdateCount(),
              0);
    Step();
    EXPECT_FALSE(go);
}

}  // namespace
