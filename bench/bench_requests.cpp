// 100 concurrent GETs through the block request layer (common parameters, worker queue,
// fnd URL loading, one parsed result per callback on the main loop) while a 10 ms main-loop
// timer keeps firing, against 100 concurrent bare libcurl GETs (one multi handle) in the same
// run. The bare client sends the request the layer sends (the URL with the common parameters, the
// same user agent) and parses each body with the same JSON parser, as the layer does: the two
// sides do the same work, the server's included, and the ratio is what the layer adds to it.
// The server sends its small JSON body as it is: compressing it would cost the server many
// times what either client spends, and hide the clients' difference.
// BM_RequsetManagerToBareCurlRatio runs the two in turn, after a warm-up batch each, the order
// alternating from pair to pair, and reports both medians and their ratio, and the process's CPU
// time of a batch on each side (less shaken by a loaded machine than the elapsed time).
#include "net/RequsetManager.h"
#include "net/URLRequest.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/json/JsonText.h"

#include "bench/BenchServer.h"
#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kBatch = 100;

bench::BenchServer& server() {
    static const bool ready = [] {
        bench::useTemporaryAppFolder("quorvex-bench-requests");
        return true;
    }();
    (void)ready;
    static bench::BenchServer instance(R"({"status":1,"data":{"list":[1,2,3],"title":"x"}})", "application/json",
                                       bench::BenchServer::Encoding::Plain);
    return instance;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Context switches of the whole process so far, voluntary and not.
double processSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_nvcsw + usage.ru_nivcsw);
}

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// A body counts as received when it parses as a JSON object, as the layer's results do.
bool parsesAsObject(const std::string& body) {
    const auto value = fnd::parseJson(body);
    return value && value->is_object();
}

// What the layer puts on the wire for a GET of this URL: its address with the common parameters,
// and its user agent.
struct WireRequest {
    std::string url;
    std::string userAgentLine;
};

WireRequest layerWireRequest(const std::string& url) {
    return {URLRequest::escapeWholeURL(URLRequest::commonParameterURL(url)),
            "User-Agent: " + URLRequest::defaultUserAgent()};
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// 100 easy handles on one multi handle, kept across batches so that connections are reused as
// the layer's are.
class BareCurlClient {
public:
    explicit BareCurlClient(const WireRequest& request)
        : multi_(curl_multi_init()), headers_(curl_slist_append(nullptr, request.userAgentLine.c_str())) {
        // The transfer engine's connection limits (16 to one host, 32 kept idle), so that both
        // sides meet the server with the same connections. Without them the 100 handles connect
        // at once against the server's short listen backlog, and dropped connects wait a second
        // or more for their retries.
        curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 16L);
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 32L);
        bodies_.resize(kBatch);
        for (int i = 0; i < kBatch; ++i) {
            handles_.emplace_back(curl_easy_init());
            CURL* easy = handles_.back().get();
            curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bodies_[static_cast<std::size_t>(i)]);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, &bodies_[static_cast<std::size_t>(i)]);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        }
    }
    ~BareCurlClient() {
        handles_.clear();
        curl_multi_cleanup(multi_);
        curl_slist_free_all(headers_);
    }
    BareCurlClient(const BareCurlClient&) = delete;
    BareCurlClient& operator=(const BareCurlClient&) = delete;

    // Runs the batch with all handles at once; the number that failed or did not parse.
    int runBatch() {
        for (auto& body : bodies_) body.clear();
        for (const auto& easy : handles_) curl_multi_add_handle(multi_, easy.get());
        int running = static_cast<int>(handles_.size());
        int failed = 0;
        while (running > 0) {
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                std::string* body = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &body);
                if (message->data.result != CURLE_OK || !body || !parsesAsObject(*body)) ++failed;
            }
            if (running > 0) curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
        }
        for (const auto& easy : handles_) curl_multi_remove_handle(multi_, easy.get());
        return failed;
    }

private:
    CURLM* multi_;
    curl_slist* headers_;
    // One body per handle, each handle writing into its own.
    std::vector<std::string> bodies_;
    std::vector<std::unique_ptr<CURL, EasyDeleter>> handles_;
};

// The same batch with libcurl alone, each body parsed.
void BM_BareCurl100ConcurrentGets(benchmark::State& state) {
    BareCurlClient client(layerWireRequest(server().url()));
    // The first batch opens the connections; measured batches reuse them.
    if (client.runBatch() != 0) state.SkipWithError("the warm-up batch failed");
    for (auto _ : state) {
        if (client.runBatch() != 0) state.SkipWithError("a curl GET failed");
    }
}
BENCHMARK(BM_BareCurl100ConcurrentGets)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Runs one batch of GETs started at once through the block layer; true when every callback
// came with a parsed dictionary in time.
bool runBatch(const std::string& url) {
    int done = 0;
    int failed = 0;
    for (int i = 0; i < kBatch; ++i) {
        RequsetManager::requestFeedBackBlock(
            [&](const RequestResultPtr& result) {
                ++done;
                if (result->flag != 1) ++failed;
            },
            url);
    }
    const bool allDone = fnd::RunLoop::main().runUntil([&] { return done == kBatch; }, 30);
    return allDone && failed == 0;
}

// The timer runs through the whole measurement: ticks that fired against the ticks that the
// elapsed time allows show whether the main loop stayed free while the requests ran.
void BM_RequsetManager100ConcurrentGetsWithTimer(benchmark::State& state) {
    const std::string url = server().url();
    // The first batch fetches the user agent once and opens the connections.
    if (!runBatch(url)) state.SkipWithError("the warm-up batch failed");
    std::int64_t ticks = 0;
    auto timer = fnd::Timer::scheduled(0.010, true, [&](fnd::Timer&) { ++ticks; });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runBatch(url)) state.SkipWithError("a request failed or did not end");
    }
    const double elapsed = secondsSince(start);
    timer->invalidate();
    state.counters["timer_ticks"] = static_cast<double>(ticks);
    state.counters["ticks_possible"] = std::floor(elapsed / 0.010);
}
BENCHMARK(BM_RequsetManager100ConcurrentGetsWithTimer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Both in turn, the timer firing throughout, so that they meet the same machine load.
void BM_RequsetManagerToBareCurlRatio(benchmark::State& state) {
    const std::string url = server().url();
    BareCurlClient client(layerWireRequest(url));
    if (!runBatch(url) || client.runBatch() != 0) return state.SkipWithError("the warm-up batches failed");
    auto timer = fnd::Timer::scheduled(0.010, true, [](fnd::Timer&) {});
    std::vector<double> ours, bare, oursCpu, bareCpu, oursSwitches, bareSwitches;
    const auto timeOurs = [&] {
        const double switchesStart = processSwitches();
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (!runBatch(url)) state.SkipWithError("a request failed or did not end");
        ours.push_back(secondsSince(start));
        oursCpu.push_back(processCpuSeconds() - cpuStart);
        oursSwitches.push_back(processSwitches() - switchesStart);
    };
    const auto timeBare = [&] {
        const double switchesStart = processSwitches();
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        if (client.runBatch() != 0) state.SkipWithError("a curl GET failed");
        bare.push_back(secondsSince(start));
        bareCpu.push_back(processCpuSeconds() - cpuStart);
        bareSwitches.push_back(processSwitches() - switchesStart);
    };
    for (auto _ : state) {
        if (ours.size() % 2 == 0) {
            timeOurs();
            timeBare();
        } else {
            timeBare();
            timeOurs();
        }
    }
    timer->invalidate();
    state.counters["layer_ms"] = bench::median(ours) * 1000;
    state.counters["bare_curl_ms"] = bench::median(bare) * 1000;
    state.counters["ratio"] = bench::median(ours) / bench::median(bare);
    // The process's CPU (the server's threads included, the same work on both sides).
    state.counters["layer_cpu_ms"] = bench::median(oursCpu) * 1000;
    state.counters["bare_curl_cpu_ms"] = bench::median(bareCpu) * 1000;
    // Context switches of a batch, the server's threads included.
    state.counters["layer_switches"] = bench::median(oursSwitches);
    state.counters["bare_curl_switches"] = bench::median(bareSwitches);
}
BENCHMARK(BM_RequsetManagerToBareCurlRatio)->Iterations(41)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
