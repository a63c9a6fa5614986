// Two processes over UDP on loopback: the zarn-server program and clients in this test exchange calls,
// events and properties; the server's shutdown reaches them, and a port in use is refused.
#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "engine/Engine.h"
#include "net/Net.h"

#ifndef ZARN_SERVER_PATH
#error "ZARN_SERVER_PATH names the zarn-server program"
#endif

namespace {

using namespace net;
using engine::Quat;
using engine::Vec3;

// The server program as a child process, its output (stdout and stderr) gathered from one pipe.
class ServerProcess {
public:
    // The pipe is made before the fork so both processes hold its ends. If pipe() fails, pid_ and
    // out_ keep their -1 and the destructor has nothing to kill or close.
    explicit ServerProcess(std::vector<std::string> args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            // The kernel delivers this signal even when the test crashes and the destructor never
            // runs; the setting survives the execv below.
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
            dup2(fds[1], STDOUT_FILENO);
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
            // argv holds bare pointers into `args`, which stays alive until execv replaces the
            // process image. By convention the first entry is the program path, and the list must
            // end in a null pointer.
            std::vector<char*> argv{const_cast<char*>(ZARN_SERVER_PATH)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(ZARN_SERVER_PATH, argv.data());
            // Reached only when execv fails. _exit skips exit handlers and the flushing of stdio
            // buffers inherited from the test; Wait then reports 127.
            _exit(127);
        }
        // While the parent held a write end, read() could never report end of file, even after the
        // server is gone.
        close(fds[1]);
        out_ = fds[0];
        // Drain runs inside stepping loops, so reading an empty pipe must return at once instead
        // of blocking.
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~ServerProcess() {
        // Once Wait has reaped the child, its pid may belong to another process, so it must be
        // neither signalled nor waited for again.
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }
    // Reads what the server wrote so far (keeps the pipe from filling up).
    void Drain() {
        char buf[4096];
        // Stops at end of file (0) as well as on an empty pipe or error (-1), and keeps everything
        // read before.
        for (ssize_t n; out_ >= 0 && (n = read(out_, buf, sizeof buf)) > 0;) output_.append(buf, n);
    }
    // Waits up to `seconds` for the output to match; returns the first group.
    std::string WaitFor(const std::string& pattern, double seconds) {
        const std::regex re(pattern);
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::smatch m;
        while (std::chrono::steady_clock::now() < until) {
            Drain();
            if (std::regex_search(output_, m, re)) return m.size() > 1 ? m[1].str() : m[0].str();
            pollfd p{out_, POLLIN, 0};
            // Sleeps until output arrives, but at most 20 ms, so the deadline is still checked
            // regularly.
            poll(&p, 1, 20);
        }
        return {};
    }
    void Signal(int sig) { kill(pid_, sig); }
    // The exit code, waiting up to `seconds`; -1 if it did not exit normally in time.
    int Wait(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            // A server blocked on a full pipe could not reach its exit, so the pipe is emptied on
            // every pass.
            Drain();
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // Text written between the last read and the exit is still in the pipe; this makes
                // Output() complete for the checks that follow.
                Drain();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
    std::string output_;
};

class Target : public engine::Behaviour {
public:
    std::vector<std::string> hits;
    // The NetworkView must already be on the object when this runs, which is why BuildTarget adds
    // it first.
    void Awake() override { GetComponent<NetworkView>()->RegisterRpc("Hit", this, &Target::Hit); }
    void Hit(std::int32_t damage, const MessageInfo& info) {
        hits.push_back(std::to_string(damage) + " from " + std::to_string(info.senderActor));
    }
};

engine::GameObject* BuildTarget(engine::World& w) {
    auto* go = w.CreateGameObject("Target");
    go->AddComponent<NetworkView>();
    go->AddComponent<Target>();
    return go;
}

// One client with a world of its own; both peers live in the test process and reach each other
// only through the server process.
struct Peer {
    std::unique_ptr<engine::World> world;
    std::vector<EventData> events;
    NetworkClient& Client() { return world->Service<NetworkClient>(); }
};

TEST(TwoProcessTest, CallsEventsAndPropertiesCrossProcessesOverUdp) {
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the real number is
    // read back from the log line. The app version matches the one the clients set below.
    ServerProcess server({"--port", "0", "--app-version", "two-proc", "--log-level", "info"});
    const std::string port = server.WaitFor(R"(listening on udp://127\.0\.0\.1:(\d+))", 10);
    ASSERT_FALSE(port.empty()) << server.Output();

    // Sized once and never grown: the event handlers below keep references to the `events`
    // members, which a reallocation would leave dangling.
    std::vector<Peer> peers(2);
    for (int i = 0; i < 2; ++i) {
        peers[i].world = std::make_unique<engine::World>(50 + i);
        engine::World::Scope scope(*peers[i].world);
        peers[i].world->resources().RegisterTemplate("Target", BuildTarget);
        NetworkClient& c = peers[i].Client();
        c.SetAppVersion("two-proc");
        c.SetNickName("P" + std::to_string(i));
        c.SetUserId("u" + std::to_string(i));
        EnetClientSettings s;
        s.port = static_cast<std::uint16_t>(std::stoi(port));
        c.SetTransport(std::make_unique<EnetClientTransport>(s));
        c.AddEventHandler([&events = peers[i].events](const EventData& e) { events.push_back(e); });
    }
    // The limit is wall-clock time because the server runs in its own process. Both worlds step on
    // every pass, whichever one is awaited, and draining keeps the server from stalling on a full
    // pipe.
    auto stepUntil = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            for (auto& p : peers) p.world->Step(1.0f / 60.0f);
            server.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    };
    NetworkClient& a = peers[0].Client();
    NetworkClient& b = peers[1].Client();
    ASSERT_TRUE(a.Connect() && b.Connect());
    ASSERT_TRUE(stepUntil([&] { return a.IsConnectedAndReady() && b.IsConnectedAndReady(); }))
        << server.Output();
    ASSERT_TRUE(a.CreateRoom("duo"));
    ASSERT_TRUE(stepUntil([&] { return a.InRoom(); }));
    ASSERT_TRUE(b.JoinRoom("duo"));
    // Waiting for the count on a's side as well ensures that a knows of b before objects and calls
    // are exchanged.
    ASSERT_TRUE(stepUntil([&] { return b.InRoom() && a.CurrentRoom()->playerCount == 2; }));

    engine::GameObject* target = nullptr;
    {
        engine::World::Scope scope(*peers[0].world);
        target = a.Instantiate("Target", Vec3(), Quat::Identity());
    }
    ASSERT_NE(target, nullptr);
    const int viewId = target->GetComponent<NetworkView>()->ViewID();
    ASSERT_TRUE(stepUntil([&] { return b.FindView(viewId) != nullptr; }));
    {
        engine::World::Scope scope(*peers[1].world);
        // Called on b's copy, while the check below reads the copy in a's world, so the hit must
        // have travelled through the server. b joined second and is actor 2, hence "7 from 2".
        b.FindView(viewId)->RPC("Hit", RpcTarget::All, 7);
    }
    a.RaiseEvent(12, Value(Table{{"msg", Value("hello")}}));
    b.SetLocalPlayerProperties(Table{{"ready", Value(true)}});
    a.SetRoomCustomProperties(Table{{"map", Value("dust")}});
    // The four messages may arrive in different passes, so the wait ends only when one effect of
    // each is visible. `pb` is tested before its properties are read.
    ASSERT_TRUE(stepUntil([&] {
        const Player* pb = a.GetPlayer(b.LocalActor());
        return !target->GetComponent<Target>()->hits.empty() && !peers[1].events.empty() && pb &&
               pb->customProperties.Has("ready") && b.CurrentRoom()->customProperties.Has("map");
    }));
    // Comparing the whole list also catches a call delivered twice.
    EXPECT_EQ(target->GetComponent<Target>()->hits, std::vector<std::string>{"7 from 2"});
    ASSERT_EQ(peers[1].events.size(), 1u);
    EXPECT_EQ(peers[1].events[0].code, 12);
    EXPECT_EQ(peers[1].events[0].sender, a.LocalActor());
    EXPECT_EQ(peers[1].events[0].CustomData().Get<std::string>("msg"), "hello");
    EXPECT_EQ(b.CurrentRoom()->customProperties.Get<std::string>("map"), "dust");
    EXPECT_TRUE(a.GetPlayer(b.LocalActor())->customProperties.Get<bool>("ready"));
    EXPECT_FALSE(server.WaitFor("room 'duo' opened", 3).empty()) << server.Output();

    server.Signal(SIGTERM);
    // The clients learn of the shutdown only while they are stepped, so this comes before waiting
    // for the exit code.
    ASSERT_TRUE(stepUntil([&] { return !a.IsConnected() && !b.IsConnected(); })) << server.Output();
    EXPECT_EQ(a.LastDisconnectCause(), DisconnectCause::DisconnectByServerLogic);
    EXPECT_EQ(b.LastDisconnectCause(), DisconnectCause::DisconnectByServerLogic);
    EXPECT_EQ(server.Wait(10), 0) << server.Output();
    EXPECT_NE(server.Output().find("zarn-server: stopped"), std::string::npos) << server.Output();
}

TEST(TwoProcessTest, APortInUseEndsTheServerWithAClearMessage) {
    ENetSocket holder = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    // The zeroed port makes the bind choose a free one, which is then read back and handed to the
    // server. `holder` stays open until the server has exited, or the port would be free again.
    ENetAddress local{};
    enet_address_set_host(&local, "127.0.0.1");
    ASSERT_EQ(enet_socket_bind(holder, &local), 0);
    ENetAddress bound{};
    enet_socket_get_address(holder, &bound);
    ServerProcess server({"--port", std::to_string(bound.port)});
    EXPECT_EQ(server.Wait(10), 1);
    EXPECT_NE(server.Output().find("cannot bind UDP 127.0.0.1:" + std::to_string(bound.port)),
              std::string::npos)
        << server.Output();
    enet_socket_destroy(holder);

    // A malformed argument ends with code 2, which tells it apart from the failed bind's 1.
    ServerProcess usage({"--port", "not-a-port"});
    EXPECT_EQ(usage.Wait(10), 2);
    EXPECT_NE(usage.Output().find("bad port"), std::string::npos) << usage.Output();
}

}  // namespace
