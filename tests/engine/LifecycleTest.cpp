// Lifecycle order, activation, deferred destroys and references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records every hook it receives into a shared journal as "name:hook".
class Probe : public Behaviour {
public:
    // Null until a test sets it, and hooks that arrive before then are dropped. That matters for
    // Awake and OnEnable, which run inside AddComponent unless a build batch is open.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void Note(const char* hook) {
        if (journal) journal->push_back(label + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Counts calls in its own members, so unlike Probe it needs no wiring and records even the hooks
// that run inside AddComponent.
class Counter : public Behaviour {
public:
    int awake = 0, enable = 0, start = 0, update = 0, disable = 0, destroy = 0;
    void Awake() override { ++awake; }
    void OnEnable() override { ++enable; }
    void Start() override { ++start; }
    void Update() override { ++update; }
    void OnDisable() override { ++disable; }
    void OnDestroy() override { ++destroy; }
};

// Overrides a hook that is not called every frame, to show that such a hook leaves HookMask at 0.
class OnlyStart : public Behaviour {
public:
    void Start() override {}
};

class LifecycleTest : public zarn::test::EngineTest {
protected:
    std::vector<std::string> journal;
    // Builds an object with a journaling probe. The batch holds back Awake until it is destroyed
    // on return, when journal and label are already set; without it the first two hooks would go
    // unrecorded. A given parent is attached before the probe is added, so the probe wakes in its
    // final place.
    Probe* MakeProbe(const std::string& name, GameObject* parent = nullptr) {
        GameObject* go = world().CreateGameObject(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        World::BuildBatch batch(world());
        auto* p = go->AddComponent<Probe>();
        p->journal = &journal;
        p->label = name;
        return p;
    }
    // Hands over the entries so far and leaves the journal empty, so the next comparison sees only
    // what happened since. Calling it without using the result discards the noise of the setup.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenFrameHooksInOrder) {
    MakeProbe("a");
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    // A frame of 0.02 s contains one fixed step. Start comes before it, so no frame hook runs on a
    // behaviour that has not started.
    world().Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    world().Step(0.01f);  // not enough for a fixed step
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:Update", "a:LateUpdate"}));
}

// Each row: what is done to a counting behaviour between frames, and the counters after.
struct Sequence {
    // Also becomes part of the test's name, so the names must still differ after the characters
    // are replaced by the name generator below.
    const char* name;
    std::function<void(World&, GameObject*, Counter*)> act;
    // The order matters, because the rows fill these counters by position.
    int awake, enable, start, disable, destroy;
};

class LifecycleTable : public zarn::test::EngineTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(LifecycleTable, Counters) {
    const Sequence& s = GetParam();
    GameObject* go = world().CreateGameObject("obj");
    auto* c = go->AddComponent<Counter>();
    // No row destroys the object, so the pointer c is still valid for the checks that follow.
    s.act(world(), go, c);
    EXPECT_EQ(c->awake, s.awake) << s.name;
    EXPECT_EQ(c->enable, s.enable) << s.name;
    EXPECT_EQ(c->start, s.start) << s.name;
    EXPECT_EQ(c->disable, s.disable) << s.name;
    EXPECT_EQ(c->destroy, s.destroy) << s.name;
}

// The five numbers of a row are awake, enable, start, disable and destroy. The first row shows the
// baseline: Awake and OnEnable have already run when AddComponent returns, while Start waits for a
// frame.
INSTANTIATE_TEST_SUITE_P(
    Engine, LifecycleTable,
    ::testing::Values(Sequence{"created", [](World&, GameObject*, Counter*) {}, 1, 1, 0, 0, 0},
                      Sequence{"one frame", [](World& w, GameObject*, Counter*) { w.Step(0.016f); }, 1, 1, 1,
                               0, 0},
                      Sequence{"disabled before first frame never starts",
                               [](World& w, GameObject*, Counter* c) {
                                   // OnEnable has already been counted by now, so the row expects
                                   // one enable and one disable, but no start.
                                   c->SetEnabled(false);
                                   w.Step(0.016f);
                               },
                               1, 1, 0, 1, 0},
                      Sequence{"re-enabled later starts then",
                               [](World& w, GameObject*, Counter* c) {
                                   c->SetEnabled(false);
                                   w.Step(0.016f);
                                   // Start was only postponed by the disabled frame, so it runs in
                                   // the next frame. Enable reaches 2 while Awake stays at 1.
                                   c->SetEnabled(true);
                                   w.Step(0.016f);
                               },
                               1, 2, 1, 1, 0},
                      Sequence{"deactivate and reactivate",
                               [](World& w, GameObject* go, Counter*) {
                                   w.Step(0.016f);
                                   // Switching off and on between frames runs both hooks at once,
                                   // without waiting for a frame, and Start is not repeated.
                                   go->SetActive(false);
                                   go->SetActive(true);
                                   w.Step(0.016f);
                               },
                               1, 2, 1, 1, 0},
                      Sequence{"same state twice is no change",
                               [](World&, GameObject* go, Counter* c) {
                                   go->SetActive(true);
                                   c->SetEnabled(true);
                               },
                               1, 1, 0, 0, 0}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "one frame" becomes
        // "one_frame". The cast to unsigned char is needed because isalnum is undefined for
        // negative values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = world().CreateGameObject("sleeper");
    // Must come before AddComponent, or the counter would wake as soon as it is added.
    go->SetActive(false);
    auto* c = go->AddComponent<Counter>();
    Step(2);
    EXPECT_EQ(c->awake, 0);
    EXPECT_EQ(c->update, 0);
    go->SetActive(true);
    // Awake and OnEnable run within SetActive itself, before any frame; Start and the first Update
    // follow in the next Step.
    EXPECT_EQ(c->awake, 1);
    EXPECT_EQ(c->enable, 1);
    Step();
    EXPECT_EQ(c->start, 1);
    EXPECT_EQ(c->update, 1);
}

TEST_F(LifecycleTest, DeactivatingParentDisablesActiveDescendantsOnly) {
    Probe* parent = MakeProbe("p");
    Probe* child = MakeProbe("c", parent->gameObject());
    Probe* off = MakeProbe("off", parent->gameObject());
    // This object is switched off by itself, so the parent's later changes must not produce hooks
    // for it in either direction.
    off->gameObject()->SetActive(false);
    Step();
    Take();
    parent->gameObject()->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child keeps its own active flag; only the state combined with its ancestors changes.
    // That flag is what brings it back when the parent is reactivated.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    Step();
    EXPECT_TRUE(Take().empty());
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p:OnEnable", "c:OnEnable"}));
    EXPECT_FALSE(off->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    Probe* a = MakeProbe("a");
    GameObject* box = world().CreateGameObject("box");
    box->SetActive(false);
    Take();
    // The probe's own flags do not change here. Moving under an inactive parent is enough to
    // disable it, and moving back to the root enables it again.
    a->transform()->SetParent(box->transform());
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnDisable"}));
    a->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a:OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    struct Spawner : Behaviour {
        std::vector<std::string>* journal = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            // Set before the object is created, so that only one is spawned however many frames
            // follow.
            done = true;
            // No batch is open, so Awake and OnEnable have run by the time the journal is set on
            // the next line.
            auto* p = GameObject::Create("late")->AddComponent<Probe>();
            p->journal = journal;
            p->label = "late";
        }
    };
    auto* s = world().CreateGameObject("spawner")->AddComponent<Spawner>();
    s->journal = &journal;
    Step();
    EXPECT_TRUE(Take().empty());  // Awake/OnEnable had no journal yet; no Update before Start
    Step();
    auto j = Take();
    // Stops the test before j[0] is read from an empty journal.
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0], "late:Start");
    EXPECT_NE(std::find(j.begin(), j.end(), "late:Update"), j.end());
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndTakesChildren) {
    struct Killer : Behaviour {
        GameObject* target = nullptr;
        bool stillThere = false;
        void Update() override {
            if (!target) return;
            engine::Destroy(target);
            // Checked straight after the destroy call and in the same Update: the object is still
            // alive and still holds its child.
            stillThere = target->IsAlive() && target->transform()->childCount() == 1;
            // Cleared so that a later Update does not touch the object once it is gone.
            target = nullptr;
        }
    };
    Probe* parent = MakeProbe("p");
    Probe* child = MakeProbe("c", parent->gameObject());
    // References are needed because the raw pointers must not be used after the Step that destroys
    // the objects; a Ref turns false instead.
    Ref<GameObject> parentRef(parent->gameObject());
    Ref<Probe> childRef(child);
    auto* k = world().CreateGameObject("killer")->AddComponent<Killer>();
    k->target = parent->gameObject();
    Step();
    EXPECT_TRUE(k->stillThere);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    auto j = Take();
    // This frame's hooks, then disable for the whole tree before any destroy hook.
    std::vector<std::string> tail(j.end() - 4, j.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_EQ(world().FindByName("p", true), nullptr);
}

TEST_F(LifecycleTest, RefsReadNullAfterDestroyAndComponentDestroyKeepsObject) {
    GameObject* go = world().CreateGameObject("holder");
    auto* c = go->AddComponent<Counter>();
    Ref<Counter> cref(c);
    // A reference to a derived type converts to one of its base. Both name the same component,
    // compare equal and go empty together.
    Ref<Behaviour> asBase = cref;
    Ref<GameObject> goref(go);
    EXPECT_TRUE(asBase == cref);
    world().Destroy(c);
    EXPECT_TRUE(cref);  // until the frame ends
    // A component marked for destruction is no longer found by GetComponent, even though
    // references to it still hold until the frame ends.
    EXPECT_EQ(go->GetComponent<Counter>(), nullptr);
    Step();
    EXPECT_FALSE(cref);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(goref);
    EXPECT_EQ(goref->Components().size(), 1u);  // only its transform
    world().Destroy(go);
    Step();
    EXPECT_FALSE(goref);
    EXPECT_TRUE(goref == nullptr);
}

TEST_F(LifecycleTest, ADisableHookCannotReviveASiblingOfADyingObject) {
    struct Watched : Behaviour {
        int* enables = nullptr;
        void OnEnable() override {
            if (enables) ++*enables;
        }
    };
    struct Reviver : Behaviour {
        Watched* sibling = nullptr;
        // Tries to enable the sibling while their common object is being destroyed, which must
        // have no effect.
        void OnDisable() override { sibling->SetEnabled(true); }
    };
    int enables = 0;
    GameObject* go = world().CreateGameObject("dying");
    auto* reviver = go->AddComponent<Reviver>();
    auto* sibling = go->AddComponent<Watched>();
    // Set only after the sibling's first OnEnable has passed uncounted. The sibling is then
    // disabled, so any count above 0 can only come from the reviver.
    sibling->enables = &enables;
    sibling->SetEnabled(false);
    reviver->sibling = sibling;
    world().Destroy(go);
    Step();
    EXPECT_EQ(enables, 0);
}

TEST_F(LifecycleTest, DisableReenableMovesToEndOfFrameOrder) {
    std::vector<std::string> order;
    struct Tick : Behaviour {
        std::vector<std::string>* order = nullptr;
        // The pointer is not checked, which is fine here because Update runs only in Step, after
        // both pointers have been set.
        void Update() override { order->push_back(Name()); }
    };
    auto* a = world().CreateGameObject("a")->AddComponent<Tick>();
    auto* b = world().CreateGameObject("b")->AddComponent<Tick>();
    a->order = b->order = &order;
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    order.clear();
    // Off and on again with no frame in between is enough to lose the place: a is put behind b, so
    // the order turns from a, b to b, a.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
}

TEST_F(LifecycleTest, OnlyOverriddenFrameHooksAreListed) {
    auto* none = world().CreateGameObject("n")->AddComponent<OnlyStart>();
    auto* all = world().CreateGameObject("p")->AddComponent<Probe>();
    EXPECT_EQ(none->HookMask(), 0);
    // An exact match: Probe also overrides Awake, Start and other hooks, but only the three that
    // repeat with the frames have a bit.
    EXPECT_EQ(all->HookMask(), kHookUpdate | kHookFixedUpdate | kHookLateUpdate);
}

TEST_F(LifecycleTest, BuildBatchDefersWakeUntilTreeIsWired) {
    struct NeedsPeer : Behaviour {
        Counter* peerSeenAtAwake = nullptr;
        Counter* peer = nullptr;
        // Copies what peer holds at this moment, so the test can see whether the wiring was done
        // before the wake.
        void Awake() override { peerSeenAtAwake = peer; }
    };
    NeedsPeer* n = nullptr;
    Counter* c = nullptr;
    {
        // The inner block sets the moment of waking: leaving it destroys the batch and lets both
        // components wake. Without the batch, NeedsPeer would wake inside its own AddComponent,
        // before the counter even exists.
        World::BuildBatch batch(world());
        GameObject* go = world().CreateGameObject("x");
        n = go->AddComponent<NeedsPeer>();
        c = go->AddComponent<Counter>();
        n->peer = c;
        EXPECT_EQ(c->awake, 0);
    }
    EXPECT_EQ(n->peerSeenAtAwake, c);
    EXPECT_EQ(c->awake, 1);
}

TEST_F(LifecycleTest, LookupsSeeInactiveObjectsOnlyWhenAsked) {
    GameObject* go = world().CreateGameObject("hidden");
    go->SetTag("Player");
    go->AddComponent<Counter>();
    go->SetActive(false);
    EXPECT_NE(world().FindObjectOfType<Counter>(), nullptr);  // includes inactive by default
    EXPECT_EQ(world().FindObjectOfType<Counter>(false), nullptr);
    // Looking up by name or tag skips inactive objects, while FindObjectOfType includes them
    // unless told not to.
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    go->SetActive(true);
    EXPECT_EQ(GameObject::Find("hidden"), go);
    EXPECT_EQ(GameObject::FindWithTag("Player"), go);
    // Asking for a base type also finds derived components, so the one Counter is counted as a
    // Behaviour.
    EXPECT_EQ(world().FindObjectsOfType<Behaviour>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentSearchInChildrenAndParents) {
    GameObject* root = world().CreateGameObject("root");
    GameObject* mid = world().CreateGameObject("mid");
    GameObject* leaf = world().CreateGameObject("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* deep = leaf->AddComponent<Counter>();
    auto* top = root->AddComponent<Counter>();
    // The search starts with the object itself, so the root's own counter is found before the
    // deeper one. The upward search does the same from the leaf, and from mid, which has none, it
    // goes on to the root.
    EXPECT_EQ(root->GetComponentInChildren<Counter>(), top);
    EXPECT_EQ(leaf->GetComponentInParent<Counter>(), deep);
    EXPECT_EQ(mid->GetComponentInParent<Counter>(), top);
    // The leaf under mid becomes inactive with it, so the plain search finds only the root's
    // counter and the one that includes inactive objects finds both.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Counter>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Counter>(true).size(), 2u);
    // Find follows a path one child level per segment, so "leaf" alone fails from the root.
    // FindDeep searches at any depth.
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
    EXPECT_EQ(root->transform()->Find("leaf"), nullptr);
    EXPECT_EQ(root->transform()->FindDeep("leaf"), leaf->transform());
}

TEST_F(LifecycleTest, ApplicationQuitRunsQuitHooks) {
    struct Quitter : Behaviour {
        int quits = 0;
        void OnApplicationQuit() override { ++quits; }
    };
    auto* q = world().CreateGameObject("q")->AddComponent<Quitter>();
    Application::Quit();
    // The hook runs within the Quit call; no frame is needed.
    EXPECT_EQ(q->quits, 1);
    EXPECT_TRUE(world().QuitRequested());
    EXPECT_FALSE(Application::isPlaying());
}

TEST_F(LifecycleTest, OpenUrlOnlyAcceptsWebAddresses) {
    EXPECT_TRUE(Application::OpenURL("https://example.org/page"));
    EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(Application::OpenURL("javascript:alert(1)"));
    // Only the accepted address is recorded, so the two refused ones leave no trace other than the
    // warning.
    EXPECT_EQ(Application::State().openedUrls.size(), 1u);
    EXPECT_TRUE(log().ContainsWarning("only http and https"));
}

}  // namespace
