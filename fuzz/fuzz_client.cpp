// Fuzz target: a player in a running match (the game's content, the lobby's road into a room, the match
// scene, its character) taking whatever a server or another player could send: the client library and
// the game's remote-call and event handlers must not fail.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "fuzz/FuzzRecords.h"
#include "game/content/ZarnContent.h"
#include "game/core/kx_GameData.h"
#include "game/core/kx_GameManager.h"
#include "game/core/kx_NetSession.h"
#include "game/core/kx_UpdateManager.h"
#include "game/lobby/kx_Lobby.h"
#include "game/lobby/kx_ServerSettings.h"
#include "net/InProcessTransport.h"
#include "net/Net.h"

namespace {

using namespace net;

// The in-process link to a real room server, with the fuzzer's packets slipped in among what the server
// sends, as a server or a relayed player could send them.
class InjectingTransport final : public ClientTransport {
public:
    explicit InjectingTransport(std::unique_ptr<ClientTransport> inner) : inner_(std::move(inner)) {}
    bool Connect() override { return inner_->Connect(); }
    void Disconnect() override { inner_->Disconnect(); }
    void Send(Channel channel, std::vector<std::uint8_t> packet) override {
        inner_->Send(channel, std::move(packet));
    }
    void Flush() override { inner_->Flush(); }
    bool Poll(TransportEvent& out) override {
        if (!injected_.empty()) {
            out = std::move(injected_.front());
            injected_.pop_front();
            return true;
        }
        return inner_->Poll(out);
    }
    double Now() const override { return inner_->Now(); }
    void Inject(Channel channel, std::span<const std::uint8_t> packet) {
        TransportEvent e;
        e.type = TransportEvent::Type::Received;
        e.channel = channel;
        e.data.assign(packet.begin(), packet.end());
        injected_.push_back(std::move(e));
    }

private:
    std::unique_ptr<ClientTransport> inner_;
    std::deque<TransportEvent> injected_;
};

constexpr float kFrame = 1.0f / 30.0f;

// One player hosting a room on the in-process server, its match scene loaded and its character
// spawned.
struct Match {
    InProcessNetwork network;
    engine::World world{7};
    InjectingTransport* link = nullptr;

    bool Ready() {
        engine::World::Scope scope(world);
        const kx_GameManager* manager = kx_GameManager::Instance();
        return kx_NetSession::InRoom() && manager && manager->LocalPlayer() != nullptr;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            world.Step(kFrame);
            network.Advance(kFrame);
        }
    }
    bool Start() {
        engine::World::Scope scope(world);
        world.SetPreferences(engine::Preferences::OpenMemory());
        Zarn::Content::RegisterAll(world);
        engine::GameObject* dispatcher = world.CreateGameObject("Update Manager");
        dispatcher->AddComponent<Zarn::Internal::kx_UpdateManager>();
        world.MarkSurvivor(dispatcher);
        kx_NetSession::EnsureSession();
        kx_ServerSettings::SetGameVersion("zarn-fuzz");
        kx_ServerSettings::SetTransportFactory([this](const ServerAddress&) {
            auto t = std::make_unique<InjectingTransport>(network.CreateClientTransport());
            link = t.get();
            return std::unique_ptr<ClientTransport>(std::move(t));
        });
        kx_GameData* data = kx_GameData::Instance();
        if (!data) return false;
        data->lobbyJoinMethod = LobbyJoinMethod::DirectToMap;
        kx_Lobby* lobby = world.CreateGameObject("Lobby")->AddComponent<kx_Lobby>();
        engine::Ref<kx_Lobby> ref(lobby);
        for (int i = 0; i < 600 && ref && ref->connectionState() != LobbyConnectionState::Connected; ++i) {
            if (ref->connectionState() == LobbyConnectionState::WaitingForUserName)
                ref->SetPlayerName("Fuzz");
            Step(1);
        }
        if (!ref) return false;
        std::optional<RoomSetup> setup = ref->MakeRoomSetup("fuzz", "Factory", GameMode::TDM);
        if (!setup) return false;
        setup->autoTeamSelection = true;
        ref->CreateRoom(*setup);
        for (int i = 0; i < 600 && !Ready(); ++i) Step(1);
        return Ready();
    }
};

// Runs one match serves before it is built again. One: every input meets a fresh match, so a failing
// input reproduces on its own (a build costs about 70 ms). Raising it trades that for speed and for
// state that builds up over many inputs (characters that came and went, a broadphase that was rebuilt).
constexpr int kRunsPerMatch = 1;

Match* TheMatch() {
    static Match* match = nullptr;  // the fuzzing process's one match; rebuilt when a run ends it or
                                    // after kRunsPerMatch runs
    static int runs = 0;
    if (match && match->Ready() && ++runs < kRunsPerMatch) return match;
    delete match;
    runs = 0;
    match = new Match();
    if (!match->Start()) __builtin_trap();  // the road into a match itself is broken
    return match;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(3));  // quiet: warnings are expected here
    return 0;
}

// Input: records of [control:u8][length:varint][bytes]. Control bit 0: the unreliable channel; bits
// 1-3: frames to step after it (0-7); bit 6: the bytes are one message body (op, parameter count,
// values), framed as a packet of its own; else they are a whole packet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Match* match = TheMatch();
    engine::World::Scope scope(match->world);
    zarn::fuzz::RecordReader reader(data, size);
    std::uint8_t control = 0;
    std::span<const std::uint8_t> packet;
    while (match->link && reader.Next(control, packet)) {
        match->link->Inject((control & 1) ? Channel::Unreliable : Channel::Reliable, packet);
        match->Step(1 + ((control >> 1) & 7));
        if (!match->Ready()) break;
    }
    return 0;
}
