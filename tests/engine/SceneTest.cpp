// Scene loading: teardown, survivors, wake order, deferred loads and unknown names; templates and content.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <fstream>

#include "engine/JsonAsset.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Runs scene loads, templates and JSON content against the world held by the fixture. SetUp
// registers two builder functions by name; the scene tests then load them directly, from inside an
// Update or asynchronously, and search for objects by name to see what was built, kept or torn
// down. Marker is the probe placed in those builds: it records what existed when it woke and how
// often it started. The last two tests use the resources service, whose loads report failure by a
// null result, in several cases together with a logged warning.
class Marker : public Behaviour {
public:
    int starts = 0;
    int destroys = 0;
    // Starts false, so an Awake that never ran fails the check just like one that ran too early.
    bool sawPeerAtAwake = false;
    void Awake() override { sawPeerAtAwake = GameObject::Find("peer") != nullptr; }
    void Start() override { ++starts; }
};

class SceneTest : public zarn::test::EngineTest {
protected:
    void SetUp() override {
        // Marker is attached before "peer" exists on purpose. With the two lines swapped, Awake
        // would find the peer even if it ran immediately, and the wake order would go unchecked.
        world().scenes().RegisterScene("One", [](World& w) {
            w.CreateGameObject("first")->AddComponent<Marker>();
            w.CreateGameObject("peer");
        });
        world().scenes().RegisterScene("Two", [](World& w) { w.CreateGameObject("second"); });
    }
};

TEST_F(SceneTest, LoadTearsDownEverythingButSurvivorsAndWakesAfterBuild) {
    GameObject* keeper = world().CreateGameObject("keeper");
    GameObject* child = world().CreateGameObject("keeper-child");
    // DontDestroyOnLoad is called on the parent alone, so the child survives the load only through
    // this link.
    child->transform()->SetParent(keeper->transform());
    DontDestroyOnLoad(keeper);
    world().CreateGameObject("doomed");
    int loaded = 0;
    std::string loadedName;
    world().scenes().AddLoadedHandler([&](const std::string& n) {
        ++loaded;
        loadedName = n;
    });

    // Outside a frame the load runs within the call, so the lookups below need no Step first.
    ASSERT_TRUE(world().scenes().LoadScene("One"));
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
    EXPECT_NE(GameObject::Find("keeper-child"), nullptr);
    auto* m = world().FindObjectOfType<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->sawPeerAtAwake);  // the whole scene exists before anything wakes
    // Awake has already run here, but Start waits for the next step.
    EXPECT_EQ(m->starts, 0);
    Step();
    EXPECT_EQ(m->starts, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(loadedName, "One");
    EXPECT_EQ(world().scenes().ActiveSceneName(), "One");
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 1.0f / 60.0f);
}

TEST_F(SceneTest, LoadAskedDuringFrameHappensAtFrameEnd) {
    struct Loader : Behaviour {
        // The result lives outside the component because the load destroys the Loader before the
        // test can read it.
        bool* sawSecondInFrame = nullptr;
        void Update() override {
            world().scenes().LoadScene("Two");
            *sawSecondInFrame = GameObject::Find("second") != nullptr;
        }
    };
    world().scenes().LoadScene("One");
    // Starts true so that an Update that never ran is noticed.
    bool sawSecondInFrame = true;
    // A Ref tests false once its object is destroyed; a raw pointer could not be examined after
    // the Step.
    Ref<Loader> loader(world().CreateGameObject("loader")->AddComponent<Loader>());
    loader->sawSecondInFrame = &sawSecondInFrame;
    Step();
    EXPECT_FALSE(sawSecondInFrame);
    EXPECT_FALSE(loader);  // torn down by the load
    EXPECT_NE(GameObject::Find("second"), nullptr);
}

// Scene names are looked up among the registered ones. A failed load returns false and leaves the
// current scene's objects in place.
TEST_F(SceneTest, UnknownSceneLoadsNothing) {
    world().scenes().LoadScene("One");
    EXPECT_FALSE(world().scenes().LoadScene("../../etc/passwd"));
    EXPECT_NE(GameObject::Find("first"), nullptr);
    EXPECT_TRUE(log().ContainsWarning("has not been registered"));
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrame) {
    auto op = world().scenes().LoadSceneAsync("Two");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    // Pins completion to within three frames, not to a particular one.
    Step(3);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world().scenes().ActiveSceneName(), "Two");
    EXPECT_EQ(world().scenes().LoadSceneAsync("Nope"), nullptr);
}

TEST_F(SceneTest, TemplatesBuildPlacedTreesAndUnknownNamesWarn) {
    world().resources().RegisterTemplate("Crate", [](World& w) {
        GameObject* root = w.CreateGameObject("Crate");
        GameObject* lid = w.CreateGameObject("Lid");
        lid->transform()->SetParent(root->transform(), false);
        lid->AddComponent<Marker>();
        return root;
    });
    GameObject* parent = world().CreateGameObject("shelf");
    // The offset parent tells world from local placement: if {1, 2, 3} were taken as local, the
    // crate would read back as (11, 2, 3).
    parent->transform()->SetPosition({10, 0, 0});
    GameObject* c = Instantiate("Crate", {1, 2, 3}, Quat::Identity(), parent->transform());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "Crate");
    EXPECT_EQ(c->transform()->parent(), parent->transform());
    EXPECT_TRUE(c->transform()->position() == Vec3(1, 2, 3));
    EXPECT_NE(c->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(Instantiate("Missing"), nullptr);
    EXPECT_TRUE(log().ContainsWarning("Template 'Missing'"));
}

struct Settings : Asset {
    int lives = 0;
    static std::shared_ptr<Settings> FromJson(const nlohmann::json& j) {
        // The order matters: operator[] on a const object needs the key to exist, so contains
        // comes first. The integer test turns away "three" and would turn away 3.0 too.
        if (!j.is_object() || !j.contains("lives") || !j["lives"].is_number_integer()) return nullptr;
        auto s = std::make_shared<Settings>();
        s->lives = j["lives"].get<int>();
        return s;
    }
};
struct Other : Asset {};

TEST_F(SceneTest, ContentAssetsLoadByNameWithTypeChecks) {
    auto dir = std::filesystem::temp_directory_path() / ("zarn-content-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sub");
    // Each temporary stream closes at the end of its statement, so the content is on disk before
    // any Load.
    std::ofstream(dir / "Good.json") << R"({"lives": 3})";
    std::ofstream(dir / "sub" / "Bad.json") << R"({"lives": "three"})";
    std::ofstream(dir / "Broken.json") << "{nope";
    world().resources().SetContentDirectory(dir);

    auto good = world().resources().Load<Settings>("Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->lives, 3);
    // "Good" has just been loaded as Settings, so this asks for the same name under another type.
    EXPECT_EQ(world().resources().Load<Other>("Good"), nullptr);
    EXPECT_TRUE(log().ContainsWarning("not of the requested type"));
    EXPECT_EQ(world().resources().Load<Settings>("sub/Bad"), nullptr);
    EXPECT_EQ(world().resources().Load<Settings>("Broken"), nullptr);
    EXPECT_TRUE(log().ContainsWarning("not valid JSON"));
    EXPECT_EQ(world().resources().Load<Settings>("../Good"), nullptr);
    // The file that failed as Settings is still valid JSON, and the earlier failure does not block
    // loading it as another type.
    EXPECT_NE(world().resources().Load<JsonAsset>("sub/Bad"), nullptr);

    auto op = world().resources().LoadAsync<Settings>("Good");
    EXPECT_FALSE(op->isDone);
    Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(std::dynamic_pointer_cast<Settings>(op->asset), nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
