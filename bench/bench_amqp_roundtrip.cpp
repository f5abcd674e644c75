// Round trip of a 1 KB compressed-looking body through a real RabbitMQ node on loopback: published by
// the client and delivered back to it, one message in flight (latency, p50 and p99) and a burst of
// messages (throughput), beside the same loops done with python3-pika in the same run.
//
// Uses the node named by LUDO_BROKER_DIR when it is set, otherwise starts and stops its own.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/engine/PostQueue.h"
#include "platform/net/AmqpClient.h"
#include "tests/support/BrokerNode.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5000;
constexpr int kBurst = 20000;

// The result of one run. `ok` turns true only after the last figure is in, so an early `return {}`
// marks the run as failed and main leaves out its row.
struct Figures {
    bool ok = false;
    double p50us = 0;
    double p99us = 0;
    double sequentialPerSecond = 0;
    double burstPerSecond = 0;
};

std::vector<std::uint8_t> GzipLikeBody() {
    std::vector<std::uint8_t> body(1024);
    // The fixed seed gives the same bytes in every run, so runs stay comparable.
    std::mt19937 random(42);
    for (auto& byte : body) {
        byte = static_cast<std::uint8_t>(random());
    }
    // The start of a gzip header: the two magic bytes and the deflate method. The rest stays
    // random, so the body cannot actually be unpacked.
    body[0] = 0x1f;
    body[1] = 0x8b;
    body[2] = 0x08;
    return body;
}

// Waits on the main thread for the completion of one operation; fine for a benchmark's set-up.
ludo::AmqpResult Await(ludo::PostQueue& loop, const std::function<void(ludo::AmqpClient::Done)>& start) {
    std::optional<ludo::AmqpResult> result;
    start([&](const ludo::AmqpResult& r) { result = r; });
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (!result && Clock::now() < deadline) {
        // Completions posted to the queue run inside Drain on this thread, so `result` needs no
        // lock; without this call a posted completion would never be seen.
        loop.Drain();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return result.value_or(ludo::AmqpResult::Failure("no completion"));
}

Figures RunClient(const ludo::BrokerNode& node, bool tls) {
    ludo::PostQueue loop;
    auto owner = std::make_shared<int>(0);
    ludo::AmqpClient client(loop, owner);
    std::mutex lock;
    std::condition_variable arrived;
    long delivered = 0;
    // waitFor blocks the main thread without draining `loop`, so the count can only grow if this
    // handler is called on another thread; hence the lock and the condition variable.
    client.SetDeliveryHandler([&](const ludo::AmqpDelivery&) {
        std::lock_guard guard(lock);
        ++delivered;
        arrived.notify_one();
    });
    // Waits for a running total that is never reset, so each caller adds up everything published
    // before. It returns at once when the total is already reached, and false after 30 seconds.
    auto waitFor = [&](long count) {
        std::unique_lock guard(lock);
        return arrived.wait_for(guard, std::chrono::seconds(30), [&] { return delivered >= count; });
    };

    const std::string exchange = "ludo.bench.client";
    ludo::AmqpSettings settings = tls ? node.TlsSettings() : node.PlainSettings();
    std::string queue;
    // Each step starts only once the one before has succeeded. The order matters: the third step
    // fills `queue`, which the last two read by reference when they run, not when the list is
    // built.
    for (auto step : std::vector<std::function<void(ludo::AmqpClient::Done)>>{
             [&](auto done) { client.Connect(settings, done); },
             [&](auto done) { client.DeclareExchange(exchange, "direct", done); },
             [&](auto done) {
                 client.DeclareQueue([&, done](const ludo::AmqpResult& r) {
                     // The name has to be stored before `done` is called, because `done` lets the
                     // next step start.
                     queue = r.value;
                     done(r);
                 });
             },
             [&](auto done) { client.Bind(queue, exchange, "bench", done); },
             [&](auto done) { client.Consume(queue, done); },
         }) {
        ludo::AmqpResult result = Await(loop, step);
        if (!result.ok) {
            std::fprintf(stderr, "client set-up failed: %s\n", result.error.c_str());
            return {};
        }
    }

    const auto body = GzipLikeBody();
    // 200 untimed round trips to warm up the connection; they stay in the running total, which is
    // why 200 appears in the later targets.
    for (int i = 0; i < 200; ++i) {
        client.Publish(exchange, "bench", body);
        waitFor(i + 1);
    }
    std::vector<double> latencies;
    latencies.reserve(kRounds);
    auto startAll = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        auto start = Clock::now();
        // The first timed round waits for delivery 201, the last (i = 4999) for 5200.
        long target = 200 + i + 1;
        client.Publish(exchange, "bench", body);
        if (!waitFor(target)) {
            std::fprintf(stderr, "a round trip did not come back\n");
            return {};
        }
        // One sample spans the publish, the way through the broker and the waking of this thread.
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    Figures figures;
    figures.sequentialPerSecond = kRounds / std::chrono::duration<double>(Clock::now() - startAll).count();

    auto startBurst = Clock::now();
    for (int i = 0; i < kBurst; ++i) {
        client.Publish(exchange, "bench", body);
    }
    // 200 + 5000 + 20000 = 25200 deliveries in all. The burst's clock runs from the first publish
    // to the last delivery, not just until everything is handed over.
    if (!waitFor(200 + kRounds + kBurst)) {
        std::fprintf(stderr, "the burst did not all come back\n");
        return {};
    }
    figures.burstPerSecond = kBurst / std::chrono::duration<double>(Clock::now() - startBurst).count();

    // Sorted only after both timed stretches, so the sort costs neither of them. With 5000 samples
    // p50 is element 2500 and p99 element 5000 * 99 / 100 = 4950.
    std::sort(latencies.begin(), latencies.end());
    figures.p50us = latencies[latencies.size() / 2];
    figures.p99us = latencies[latencies.size() * 99 / 100];
    figures.ok = true;
    Await(loop, [&](auto done) { client.Close(done); });
    return figures;
}

Figures RunPika(const ludo::BrokerNode& node) {
    // pika is the Debian package, so the system interpreter runs it rather than whichever python3 is first.
    std::string python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    // The script gets the plain port, the same 5000 rounds and a quarter of the burst, 5000
    // messages; the burst figures are rates per second, so they can still be set side by side. The
    // quotes keep a source path with spaces in one piece.
    std::string command = python + " '" + LUDO_SOURCE_DIR + "/bench/amqp_roundtrip_pika.py' localhost " +
                          std::to_string(node.AmqpPort()) + " " + std::to_string(kRounds) + " " +
                          std::to_string(kBurst / 4);
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    char line[512] = {};
    bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    Figures figures;
    // Only the first line of output counts, and it must have these keys in this order: sscanf
    // stops at the first difference and then returns fewer than 4. With no output `line` is still
    // empty and the message ends after the colon.
    if (!got ||
        std::sscanf(
            line, "{\"p50_us\": %lf, \"p99_us\": %lf, \"sequential_per_s\": %lf, \"burst_per_s\": %lf}",
            &figures.p50us, &figures.p99us, &figures.sequentialPerSecond, &figures.burstPerSecond) != 4) {
        std::fprintf(stderr, "pika run failed: %s\n", line);
        return {};
    }
    figures.ok = true;
    return figures;
}

void Print(const char* name, const Figures& f) {
    std::printf("%-22s p50 %7.1f us   p99 %7.1f us   sequential %8.0f msg/s   burst %8.0f msg/s\n", name,
                f.p50us, f.p99us, f.sequentialPerSecond, f.burstPerSecond);
}

}  // namespace

int main() {
    std::string script = std::string(LUDO_SOURCE_DIR) + "/tests/support/broker-node";
    std::string ownDir;
    // `ownDir` stays empty when the environment names a node, and that is what later decides
    // whether there is a node to stop.
    std::optional<ludo::BrokerNode> node = ludo::BrokerNode::FromEnvironment();
    if (!node) {
        // The process id in the name keeps two benchmarks running at once out of each other's
        // folder.
        ownDir = (std::filesystem::temp_directory_path() / ("ludo-bench-broker-" + std::to_string(getpid())))
                     .string();
        if (std::system(("'" + script + "' start '" + ownDir + "' >/dev/null").c_str()) != 0) {
            std::fprintf(stderr, "cannot start a broker node\n");
            return 1;
        }
        node = ludo::BrokerNode::FromDirectory(ownDir);
    }
    int status = 0;
    Figures plain, tls, pika;
    if (node) {
        plain = RunClient(*node, false);
        tls = RunClient(*node, true);
        pika = RunPika(*node);
    }
    std::printf("AMQP round trip, 1 KB body, loopback, %d sequential rounds, burst of %d\n", kRounds, kBurst);
    if (plain.ok) {
        Print("ludo::AmqpClient", plain);
    }
    if (tls.ok) {
        Print("ludo::AmqpClient TLS", tls);
    }
    if (pika.ok) {
        Print("pika (BlockingConn.)", pika);
    }
    // The exit status depends on the plain client and pika runs alone, as the ratios need both. A
    // failed TLS run only loses its row, and a missed goal is printed but still ends with 0.
    if (plain.ok && pika.ok) {
        std::printf("client / pika: sequential %.1fx, burst %.1fx; goal p99 < 2000 us: %s\n",
                    plain.sequentialPerSecond / pika.sequentialPerSecond,
                    plain.burstPerSecond / pika.burstPerSecond, plain.p99us < 2000 ? "met" : "missed");
    } else {
        status = 1;
    }
    // The node is stopped before its folder is deleted, as the stop command is given that folder.
    if (!ownDir.empty()) {
        std::system(("'" + script + "' stop '" + ownDir + "'").c_str());
        std::filesystem::remove_all(ownDir);
    }
    return status;
}
