// zarn: the headless game program. For now it runs a small scene for a few seconds of game time and
// prints what happened, frame loop and lifecycle included.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace {

class Spinner final : public engine::Behaviour {
public:
    float degreesPerSecond = 90;
    int updates = 0;
    int fixedUpdates = 0;

    void Start() override { engine::Log::Info(engine::Str("[", Name(), "] start")); }
    void Update() override {
        ++updates;
        transform()->Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0});
    }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDestroy() override {
        engine::Log::Info(engine::Str("[", Name(), "] destroyed after ", updates, " frames and ", fixedUpdates,
                                      " fixed steps, facing ", transform()->eulerAngles().y, " degrees"));
    }
};

class Announcer final : public engine::Behaviour {
public:
    void Start() override { StartCoroutine(Run()); }

    engine::Coroutine Run() {
        for (int i = 1; i <= 3; ++i) {
            co_await engine::WaitForSeconds(1.0f);
            engine::Log::Info(engine::Str("[announcer] ", i, " s of game time, frame ", engine::Time::frameCount()));
        }
        engine::Log::Info("[announcer] done; ending the run");
        engine::Application::Quit();
    }
};

void Usage() {
    std::puts("usage: zarn [--seconds N] [--quiet]\n"
              "  Runs the headless game loop and prints what happened.");
}

}  // namespace

int main(int argc, char** argv) {
    float seconds = 10;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a == "--seconds" && i + 1 < argc) {
            char* end = nullptr;
            seconds = std::strtof(argv[++i], &end);
            if (!end || *end != '\0' || !(seconds > 0)) {
                std::fprintf(stderr, "zarn: --seconds needs a positive number\n");
                return 2;
            }
        } else if (a == "--quiet") {
            engine::Log::SetEchoLevel(engine::LogLevel::Warning);
            continue;
        } else {
            std::fprintf(stderr, "zarn: unknown option '%s'\n", argv[i]);
            Usage();
            return 2;
        }
    }
    if (engine::Log::EchoLevel() > engine::LogLevel::Info && std::getenv("ZARN_LOG") == nullptr) {
        engine::Log::SetEchoLevel(engine::LogLevel::Info);
    }

    engine::World world(42);
    world.scenes().RegisterScene("Demo", [](engine::World& w) {
        auto* a = w.CreateGameObject("Spinner A")->AddComponent<Spinner>();
        a->degreesPerSecond = 45;
        w.CreateGameObject("Spinner B")->AddComponent<Spinner>();
        w.CreateGameObject("Announcer")->AddComponent<Announcer>();
    });
    world.scenes().LoadScene("Demo");
    engine::Log::Info(engine::Str("zarn: scene '", world.scenes().ActiveSceneName(), "' loaded with ",
                                  world.ObjectCount(), " objects"));

    const float dt = 1.0f / 60.0f;
    while (!world.QuitRequested() && engine::Time::unscaledTime() < seconds) world.Step(dt);
    engine::Log::Info(engine::Str("zarn: stopped after ", engine::Time::frameCount(), " frames, ",
                                  engine::Time::time(), " s of game time"));
    return 0;
}
