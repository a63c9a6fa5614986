// zarn-load: opens N clients over UDP on loopback, 16 to a room, sending small state records through the
// server's per-tick relay; reports relay latency, delivery and the server's CPU per relayed record.
#include <pthread.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "net/EnetServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Filled once by main from the command line and then only read: RunOne takes it by const reference
// and each ClientThread keeps a reference to it, so it has to outlive them.
struct Config {
    std::vector<int> clients{64, 256, 1024, 2048};
    int roomSize = 16;
    double rate = 20;       // records per client per second
    double warmup = 3;      // seconds of sending before the measured window
    double duration = 10;   // the measured window
    double tickRate = 60;   // server ticks per second
    int clientThreads = 0;  // 0: from the core count
    int ioThreads = 0;      // the server's socket threads (0: on its tick thread)
};

// Seconds on one clock shared by every thread of this process (senders stamp it, receivers subtract).
double Seconds(Clock::time_point origin) {
    return std::chrono::duration<double>(Clock::now() - origin).count();
}

// Reads a thread's CPU clock, which advances only while that thread is running. Time the server
// thread spends asleep or waiting therefore doesn't count as cost.
double ThreadCpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Latency histogram in 20-microsecond buckets up to two seconds; the maximum is kept exactly.
struct Histogram {
    static constexpr double kBucket = 20e-6;
    static constexpr std::size_t kBuckets = 100000;
    std::vector<std::uint64_t> counts = std::vector<std::uint64_t>(kBuckets, 0);
    std::uint64_t total = 0;
    double max = 0;
    void Add(double seconds) {
        // Negative times are raised to zero first, because converting a negative double to an
        // unsigned type is undefined. A latency of 3.13 ms divided by 20 microseconds is about
        // 156.5 and lands in bucket 156.
        const auto b = static_cast<std::size_t>(std::max(0.0, seconds) / kBucket);
        // The last bucket also takes everything of two seconds and more, so a very late record
        // still counts in the total.
        ++counts[std::min(b, kBuckets - 1)];
        ++total;
        max = std::max(max, seconds);
    }
    void Merge(const Histogram& o) {
        for (std::size_t i = 0; i < kBuckets; ++i) counts[i] += o.counts[i];
        total += o.total;
        max = std::max(max, o.max);
    }
    // Walks the buckets until the running count reaches the wanted rank, then answers with the
    // middle of that bucket. With 5 samples and q = 0.5 the rank is ceil(2.5) = 3; if the third
    // smallest lies in bucket 156, the result is 156.5 * 20 microseconds = 3.13 ms. Below the last
    // bucket the answer is off by at most half a bucket.
    double Quantile(double q) const {
        if (total == 0) return 0;
        const auto want = static_cast<std::uint64_t>(std::ceil(q * static_cast<double>(total)));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < kBuckets; ++i) {
            seen += counts[i];
            if (seen >= want) return (static_cast<double>(i) + 0.5) * kBucket;
        }
        return max;
    }
};

// A client that speaks just enough of the protocol: hello, join its room, send and read state.
struct LoadClient {
    std::unique_ptr<net::EnetClientTransport> link;
    std::string room;
    std::string name;  // nicknames are unique within a room
    int index = 0;
    // Moves forward as replies arrive: Hello once the link is up, Joining after Welcome, Joined
    // after JoinedRoom. A failed connect, a refusal or a lost link leads to Failed. Records are
    // sent only in Joined.
    enum class State { Connecting, Hello, Joining, Joined, Failed } state = State::Connecting;
    // Taken from the JoinedRoom reply; StateRecord builds the view id from it, so it must be set
    // before the first send.
    int actor = 0;
    int seq = 0;
    // When the next record is due, in seconds on the shared clock. Spread sets the first value and
    // Run moves it on.
    double nextSend = 0;
    int fd = -1;
};

// Half open: a time equal to start is inside, one equal to end is not. Sender and receivers both
// test the send time against it, so the sent and received counts cover the same records.
struct Window {
    double start = 0, end = 0;
};

// Each ClientThread has its own, so the counters need neither locks nor atomics; RunOne merges
// them after the threads have been joined.
struct ThreadResult {
    Histogram latency;
    std::uint64_t sentInWindow = 0;
    std::uint64_t receivedInWindow = 0;
    std::uint64_t failed = 0;
};

std::vector<std::uint8_t> Packet(net::Op op, std::vector<net::Value> params) {
    return net::EncodePacket({net::EncodeMessage(net::MakeMessage(op, std::move(params)))});
}

// About 40 bytes: [viewId, [sendTime, position, yaw, flags]].
std::vector<std::uint8_t> StateRecord(int actor, int seq, double sendTime) {
    using net::Value;
    // The values are derived from the sequence number so that successive records differ, as those
    // of a moving player would.
    const float f = static_cast<float>(seq);
    // The send time has to stay first and stay a double: Read looks for exactly that in element 0
    // and ignores a record without it.
    net::List values{Value(sendTime), Value(engine::Vec3(f, 1.5f, -f)), Value(f * 0.1f),
                     Value(static_cast<std::uint8_t>(seq & 0xFF))};
    // The lists nest three deep: the list of records, one record as a pair of view id and values,
    // and the values themselves. Read relies on the pair having exactly two elements.
    return Packet(
        net::Op::Serialize,
        {Value(seq),
         Value(net::List{Value(net::List{Value(actor * net::kViewsPerActor + 1), Value(values)})})});
}

// Drives a share of the clients from one thread through one epoll descriptor. The order of calls
// is Connect, ServiceAll until AllSettled, Spread, Run, then Disconnect. Run is the one that gets
// a thread of its own; RunOne makes the other calls before that thread starts or after it has been
// joined, because nothing in here is locked.
class ClientThread {
public:
    ClientThread(std::vector<LoadClient*> clients, Clock::time_point origin, const Config& config)
        : clients_(std::move(clients)), origin_(origin), config_(config) {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
    }
    ~ClientThread() { close(epoll_); }

    // Runs until `stopAt` (seconds on the shared clock) or `stop` is set.
    void Run(const std::atomic<bool>& stop, const std::atomic<bool>& sending, const Window& window,
             double stopAt) {
        // Room for 256 ready sockets per wait. Registration is level-triggered, so sockets beyond
        // that stay ready and are reported by a later wait.
        std::vector<epoll_event> ready(256);
        double sweepAt = 0;
        while (!stop.load(std::memory_order_relaxed) && Seconds(origin_) < stopAt) {
            double now = Seconds(origin_);
            // Caps the wait at 5 ms, so the loop returns to check the stop conditions and the
            // sweep even when no client is due.
            double next = now + 0.005;
            const bool send = sending.load(std::memory_order_relaxed);
            for (LoadClient* c : clients_) {
                if (c->state != LoadClient::State::Joined || !send) continue;
                if (c->nextSend <= now) {
                    ++c->seq;
                    // Uses the same clock reading that is stamped into the record. A second
                    // reading could put a record inside the window here and outside it at the
                    // receivers.
                    if (now >= window.start && now < window.end) ++result_.sentInWindow;
                    c->link->Send(net::Channel::Unreliable, StateRecord(c->actor, c->seq, now));
                    c->link->Flush();
                    // Advances from the due time rather than from now, so small delays don't lower
                    // the rate. At 20 records per second, one due at 5.000 and sent at 5.003 is
                    // followed by one due at 5.050.
                    c->nextSend += 1.0 / config_.rate;
                    // A client more than one interval behind drops the missed records instead of
                    // sending a burst. Due at 5.000 but sent at 5.080, its next time of 5.050 is
                    // already past, so it becomes 5.130.
                    if (c->nextSend < now) c->nextSend = now + 1.0 / config_.rate;
                }
                next = std::min(next, c->nextSend);
            }
            // The cast rounds down, so the thread wakes early rather than late and covers the last
            // fraction of a millisecond with zero waits. The lower bound of 0 matters: epoll_wait
            // takes -1 as waiting without limit.
            const int waitMs = std::max(0, static_cast<int>((next - Seconds(origin_)) * 1000));
            const int n = epoll_wait(epoll_, ready.data(), static_cast<int>(ready.size()), waitMs);
            // The event carries the client's index in clients_, as stored by Connect. If the wait
            // fails, n is -1 and the loop body is skipped.
            for (int i = 0; i < n; ++i) Service(*clients_[ready[i].data.u32], window);
            now = Seconds(origin_);
            if (now >= sweepAt) {  // ENet's own upkeep (acknowledgements, pings) for quiet links
                sweepAt = now + 0.1;
                for (LoadClient* c : clients_) Service(*c, window);
            }
        }
    }

    // Connects every client of this thread, then follows them until joined or failed.
    void Connect(std::uint16_t port) {
        for (std::uint32_t i = 0; i < clients_.size(); ++i) {
            LoadClient& c = *clients_[i];
            net::EnetClientSettings s;
            s.port = port;
            c.link = std::make_unique<net::EnetClientTransport>(s);
            // A client that can't even start connecting is marked Failed and left out of epoll;
            // the others carry on.
            if (!c.link->Connect()) {
                c.state = LoadClient::State::Failed;
                continue;
            }
            c.fd = c.link->SocketHandle();
            epoll_event ev{};
            ev.events = EPOLLIN;
            // An index into clients_, so that vector must not be reordered or shrunk once sockets
            // are registered.
            ev.data.u32 = i;
            epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev);
        }
    }
    // True for an empty list as well, which matters when there are more threads than clients. A
    // client that joined and then lost its link still counts as settled.
    bool AllSettled() const {
        return std::all_of(clients_.begin(), clients_.end(), [](const LoadClient* c) {
            return c->state == LoadClient::State::Joined || c->state == LoadClient::State::Failed;
        });
    }
    // Used while joining, before the worker threads run: RunOne polls the links itself and so
    // carries the handshake forward.
    void ServiceAll(const Window& window) {
        for (LoadClient* c : clients_) Service(*c, window);
    }
    // The members of a room send at phases spread evenly over the send interval, as independent
    // devices would; a bunched start would make the relay look cheaper (more records per datagram).
    void Spread(double start) {
        for (LoadClient* c : clients_) {
            // With rooms of 16 at 20 records per second the interval is 50 ms, and client 5 starts
            // 5/16 of it, about 15.6 ms, after the start. Client 21 has the same phase, in the
            // next room.
            const double phase = static_cast<double>(c->index % config_.roomSize) / config_.roomSize;
            c->nextSend = start + phase / config_.rate;
        }
    }
    void Disconnect() {
        for (LoadClient* c : clients_) {
            if (c->link) c->link->Disconnect();
        }
    }
    ThreadResult& Result() { return result_; }

private:
    // Empties the link's event queue, since one wakeup can stand for several packets. A connection
    // triggers the Hello, a disconnection ends the client, and anything else goes to Read, which
    // continues the handshake or counts records.
    void Service(LoadClient& c, const Window& window) {
        if (!c.link) return;
        net::TransportEvent e;
        while (c.link->Poll(e)) {
            if (e.type == net::TransportEvent::Type::Connected) {
                c.link->Send(
                    net::Channel::Reliable,
                    Packet(net::Op::Hello, {net::Value("zarn-load"), net::Value(c.name), net::Value("")}));
                c.link->Flush();
                c.state = LoadClient::State::Hello;
            } else if (e.type == net::TransportEvent::Type::Disconnected) {
                if (c.state != LoadClient::State::Failed) ++result_.failed;
                c.state = LoadClient::State::Failed;
                return;
            } else {
                Read(c, e.data, window);
            }
        }
    }
    // Decodes one packet and acts on each message in it. A packet that can't be decoded is dropped
    // whole, and its records then show up as undelivered.
    void Read(LoadClient& c, const std::vector<std::uint8_t>& data, const Window& window) {
        std::string why;
        auto messages = net::DecodePacket(data, limits_, why);
        if (!messages) return;
        // Read once for the whole packet, so its records share one arrival time. The latency
        // therefore includes the wait for the server's tick and for this thread to get to the
        // socket.
        const double now = Seconds(origin_);
        for (const net::Message& m : *messages) {
            switch (static_cast<net::Op>(m.op)) {
                case net::Op::Welcome: {
                    net::RoomOptions o;
                    // Clients of a room all send the same options, so it doesn't matter which of
                    // them arrives first and creates it.
                    o.maxPlayers = config_.roomSize;
                    c.link->Send(net::Channel::Reliable,
                                 Packet(net::Op::JoinOrCreate,
                                        {net::Value(c.room), net::Value(o.ToTable()), net::Value("")}));
                    c.link->Flush();
                    c.state = LoadClient::State::Joining;
                    break;
                }
                case net::Op::JoinedRoom:
                    c.actor = m.params[4].Get<std::int32_t>();
                    c.state = LoadClient::State::Joined;
                    break;
                case net::Op::OperationFailed:
                case net::Op::Refused:
                    c.state = LoadClient::State::Failed;
                    ++result_.failed;
                    break;
                case net::Op::Serialized:
                    for (const net::Value& rec : m.params[3].AsList()) {
                        const net::List* r = rec.TryGet<net::List>();
                        // Each step yields null when the shape is not as expected, so a malformed
                        // record falls through to the test below instead of being dereferenced.
                        const net::List* values = r && r->size() == 2 ? (*r)[1].TryGet<net::List>() : nullptr;
                        const double* sent =
                            values && !values->empty() ? (*values)[0].TryGet<double>() : nullptr;
                        // Judged by when the record was sent, not when it arrived. One sent just
                        // before the end still counts if it lands in the second that Run continues
                        // afterwards.
                        if (!sent || *sent < window.start || *sent >= window.end) continue;
                        ++result_.receivedInWindow;
                        result_.latency.Add(now - *sent);
                    }
                    break;
                default:
                    break;
            }
        }
    }

    // Not owned: the pointers lead into RunOne's vector of clients, which must not grow or be
    // destroyed while this object uses them.
    std::vector<LoadClient*> clients_;
    Clock::time_point origin_;
    const Config& config_;
    int epoll_ = -1;
    net::DecodeLimits limits_;
    ThreadResult result_;
};

// Running totals sampled at both ends of the window; RunOne subtracts them. The server thread
// alone writes these plain fields, and they are read after it has been joined.
struct ServerWindow {
    double cpuStart = 0, cpuEnd = 0;
    std::uint64_t relayedStart = 0, relayedEnd = 0, packetsStart = 0, packetsEnd = 0;
    std::uint64_t bytesStart = 0, bytesEnd = 0;
    std::uint64_t ticksStart = 0, ticksEnd = 0;
};

// One row of the table. Latencies are in milliseconds and delivered is a fraction, 1 meaning that
// each expected copy arrived. If the server doesn't start, everything but the client count stays
// zero.
struct Figures {
    int clients = 0;
    int joined = 0;
    double p50 = 0, p99 = 0, max = 0;
    double delivered = 0;
    double cpuPerRecordUs = 0;
    double serverCores = 0;
    double clientsPerCore = 0;
    double recordsPerDatagram = 0;
    double ticksPerSecond = 0;
};

// Runs one client count from start to finish on a fresh server: start the server thread, connect
// and join, set the window, let the workers send, then stop and work out the figures. The order of
// the steps at the end matters, because results are read without locks once their threads have
// been joined.
Figures RunOne(int n, const Config& config) {
    Figures f;
    f.clients = n;
    const auto origin = Clock::now();
    net::EnetServerOptions options;
    options.transport.maxPeers = n + 64;
    options.tickRate = config.tickRate;
    options.transport.ioThreads = config.ioThreads;
    // The same text the clients send in their Hello; change both together.
    options.rooms.appVersion = "zarn-load";
    // The relay path is what is measured: the per-peer budget must not be what limits it.
    options.rooms.maxMessagesPerSecond = 100000;
    options.rooms.maxBytesPerSecond = 64 * 1024 * 1024;
    net::EnetServer server(options);
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "zarn-load: %s\n", error.c_str());
        return f;
    }

    std::atomic<bool> stop{false}, sending{false}, measure{false};
    // Far beyond any real clock reading, so the server thread takes no sample until the window has
    // been set.
    std::atomic<double> windowStartAt{1e18}, windowEndAt{1e18};
    ServerWindow sw;
    std::thread serverThread([&] {
        pthread_setname_np(pthread_self(), "load-server");
        clockid_t cpu;
        // Obtained inside the thread so that the clock is the server thread's own, not that of the
        // thread running the clients.
        pthread_getcpuclockid(pthread_self(), &cpu);
        bool started = false, ended = false;
        while (!stop.load()) {
            server.RunOnce();
            const double now = Seconds(origin);
            const auto stats = server.Rooms().TotalStats();
            // Sampled at the end of the first pass at or after the start, so the real boundary can
            // trail the nominal one by up to one pass.
            if (!started && now >= windowStartAt.load()) {
                started = true;
                // The socket threads' time is added, so moving work to them with --io-threads
                // doesn't make the server look cheaper.
                sw.cpuStart = ThreadCpuSeconds(cpu) + server.Transport().IoThreadCpuSeconds();
                sw.relayedStart = stats.messagesOut;
                sw.packetsStart = stats.packetsOut;
                sw.bytesStart = stats.bytesOut;
                sw.ticksStart = server.Ticks();
            }
            if (started && !ended && now >= windowEndAt.load()) {
                ended = true;
                sw.cpuEnd = ThreadCpuSeconds(cpu) + server.Transport().IoThreadCpuSeconds();
                sw.relayedEnd = stats.messagesOut;
                sw.packetsEnd = stats.packetsOut;
                sw.bytesEnd = stats.bytesOut;
                sw.ticksEnd = server.Ticks();
            }
        }
        server.Shutdown("The load run is over.", 200);
    });

    // Sized once and never resized, because the workers keep pointers to its elements.
    std::vector<LoadClient> clients(n);
    for (int i = 0; i < n; ++i) {
        // Integer division fills the rooms in order: with 16 to a room, clients 0 to 15 go to
        // load-0 and client 16 opens load-1.
        clients[i].room = "load-" + std::to_string(i / config.roomSize);
        clients[i].name = "load" + std::to_string(i);
        clients[i].index = i;
    }
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const int threads =
        config.clientThreads > 0 ? config.clientThreads : std::clamp(static_cast<int>(cores) - 3, 1, 8);
    std::vector<std::unique_ptr<ClientThread>> workers;
    for (int t = 0; t < threads; ++t) {
        std::vector<LoadClient*> mine;
        // Deals the clients out in turn, so with several threads neighbours in a room sit on
        // different ones. With 3 threads the first gets clients 0, 3, 6 and so on.
        for (int i = t; i < n; i += threads) mine.push_back(&clients[i]);
        workers.push_back(std::make_unique<ClientThread>(std::move(mine), origin, config));
    }

    // Connect and join, bounded in time.
    Window window;  // not yet open: nothing counts
    window.start = window.end = 1e18;
    for (auto& w : workers) w->Connect(server.Port());
    // After 60 seconds the run goes on with whoever has joined; the joined column shows how many
    // that is.
    const double joinDeadline = Seconds(origin) + 60;
    while (Seconds(origin) < joinDeadline) {
        bool settled = true;
        for (auto& w : workers) {
            w->ServiceAll(window);
            settled = settled && w->AllSettled();
        }
        if (settled) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    f.joined = static_cast<int>(std::count_if(clients.begin(), clients.end(), [](const LoadClient& c) {
        return c.state == LoadClient::State::Joined;
    }));

    // The short lead lets the worker threads start before the first record is due, and keeps the
    // window in the future even with a warmup of 0.
    const double begin = Seconds(origin) + 0.2;
    window.start = begin + config.warmup;
    window.end = window.start + config.duration;
    windowStartAt = window.start;
    windowEndAt = window.end;
    for (auto& w : workers) w->Spread(begin);
    sending = true;
    // The extra second also gives the server thread time to pass the window's end and take its
    // closing sample before it is told to stop.
    const double stopAt = window.end + 1.0;  // a second for the last records to land
    std::vector<std::thread> running;
    for (auto& w : workers)
        running.emplace_back([&, wp = w.get()] { wp->Run(stop, sending, window, stopAt); });
    for (auto& t : running) t.join();
    // Done before stop is set, so the server is still running its loop while the clients leave.
    for (auto& w : workers) w->Disconnect();
    stop = true;
    // Must come before sw is read below: the join is what makes the server thread's writes visible
    // here.
    serverThread.join();

    Histogram latency;
    std::uint64_t sent = 0, received = 0;
    for (auto& w : workers) {
        latency.Merge(w->Result().latency);
        sent += w->Result().sentInWindow;
        received += w->Result().receivedInWindow;
    }
    // Each record should reach the other members of its room, with rooms taken as full: 1,000
    // records sent in rooms of 16 make 15,000 expected copies.
    const double expected = static_cast<double>(sent) * (config.roomSize - 1);
    f.p50 = latency.Quantile(0.50) * 1000;
    f.p99 = latency.Quantile(0.99) * 1000;
    f.max = latency.max * 1000;
    f.delivered = expected > 0 ? static_cast<double>(received) / expected : 0;
    const double cpu = sw.cpuEnd - sw.cpuStart;
    const auto relayed = sw.relayedEnd - sw.relayedStart;
    const auto packets = sw.packetsEnd - sw.packetsStart;
    // For example, 1.5 CPU seconds over 3,000,000 relayed messages is 0.5 microseconds each.
    f.cpuPerRecordUs = relayed > 0 ? cpu / static_cast<double>(relayed) * 1e6 : 0;
    f.serverCores = cpu / config.duration;
    // Scales this run linearly: 1024 clients using 0.25 of a core give 4096 clients per core.
    f.clientsPerCore = f.serverCores > 0 ? n / f.serverCores : 0;
    f.ticksPerSecond = static_cast<double>(sw.ticksEnd - sw.ticksStart) / config.duration;
    f.recordsPerDatagram = packets > 0 ? static_cast<double>(relayed) / static_cast<double>(packets) : 0;
    return f;
}

const char* const kUsage =
    "usage: zarn-load [options]\n"
    "  --clients N[,N...]   client counts to run, one after another (default 64,256,1024,2048)\n"
    "  --room-size N        players per room (default 16)\n"
    "  --rate HZ            state records per client per second (default 20)\n"
    "  --warmup SECONDS     sending before the measured window (default 3)\n"
    "  --duration SECONDS   the measured window (default 10)\n"
    "  --tick-rate HZ       server ticks per second (default 60)\n"
    "  --client-threads N   threads that run the clients (default: from the core count)\n"
    "  --io-threads N       the server's socket threads; 0 runs them on its tick thread (default 0)\n";

// Reads numbers from 2 to 4000 separated by commas. A stray character, an empty first entry or a
// value out of range fails the whole list; a comma at the very end is accepted. On failure the
// output may hold the entries read so far, so the caller must not use it.
bool ParseList(const char* text, std::vector<int>& out) {
    out.clear();
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p || v < 2 || v > 4000) return false;
        out.push_back(static_cast<int>(v));
        p = *end == ',' ? end + 1 : end;
        if (*end && *end != ',') return false;
    }
    return !out.empty();
}

}  // namespace

int main(int argc, char** argv) {
    Config config;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Each option other than --help takes a value, so the loop consumes arguments in pairs.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "zarn-load: missing value after %s\n%s", arg.c_str(), kUsage);
            return 2;
        }
        const char* v = argv[++i];
        const double d = std::atof(v);
        if (arg == "--clients") {
            if (!ParseList(v, config.clients))
                return std::fprintf(stderr, "zarn-load: bad client counts\n"), 2;
        } else if (arg == "--room-size" && d >= 2 && d <= 255) {
            config.roomSize = static_cast<int>(d);
        } else if (arg == "--rate" && d > 0 && d <= 120) {
            config.rate = d;
        } else if (arg == "--warmup" && d >= 0 && d <= 60) {
            config.warmup = d;
        } else if (arg == "--duration" && d > 0 && d <= 300) {
            config.duration = d;
        } else if (arg == "--tick-rate" && d >= 1 && d <= 1000) {
            config.tickRate = d;
        } else if (arg == "--io-threads" && d >= 0 && d <= 16) {
            config.ioThreads = static_cast<int>(d);
        } else if (arg == "--client-threads" && d >= 1 && d <= 64) {
            config.clientThreads = static_cast<int>(d);
        } else {
            std::fprintf(stderr, "zarn-load: bad option %s %s\n%s", arg.c_str(), v, kUsage);
            return 2;
        }
    }
    // Keeps log lines below error level from being echoed in between the rows of the table.
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    std::printf(
        "zarn-load: rooms of %d, %.0f records/s per client, %.0f Hz server ticks, %.0f s measured after %.0f "
        "s\n",
        config.roomSize, config.rate, config.tickRate, config.duration, config.warmup);
    std::printf("%8s %7s %9s %9s %9s %10s %12s %11s %11s %10s %8s\n", "clients", "joined", "p50 ms", "p99 ms",
                "max ms", "delivered", "us/record", "srv cores", "cl/core", "rec/dgram", "ticks/s");
    std::vector<Figures> all;
    for (int n : config.clients) {
        const Figures f = RunOne(n, config);
        all.push_back(f);
        std::printf("%8d %7d %9.2f %9.2f %9.2f %10.5f %12.3f %11.3f %11.0f %10.1f %8.1f\n", f.clients,
                    f.joined, f.p50, f.p99, f.max, f.delivered, f.cpuPerRecordUs, f.serverCores,
                    f.clientsPerCore, f.recordsPerDatagram, f.ticksPerSecond);
        // Shows each row as soon as its run is over, even when the output goes to a pipe or a
        // file.
        std::fflush(stdout);
    }
    return 0;
}
