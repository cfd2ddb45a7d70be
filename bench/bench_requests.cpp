// 100 concurrent GETs through the block request layer (common parameters, worker queue,
// fnd URL loading, one result per callback on the main loop) while a 10 ms main-loop timer
// keeps firing, against 100 concurrent bare libcurl GETs (one multi handle) in the same run.
#include "net/RequsetManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include "bench/BenchServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cmath>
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
    static bench::BenchServer instance(R"({"status":1,"data":{"list":[1,2,3],"title":"x"}})", "application/json");
    return instance;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};

// Runs one batch of the handles at once on the multi handle; the number that failed.
int runCurlBatch(CURLM* multi, const std::vector<std::unique_ptr<CURL, EasyDeleter>>& handles) {
    for (const auto& easy : handles) curl_multi_add_handle(multi, easy.get());
    int running = static_cast<int>(handles.size());
    int failed = 0;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->data.result != CURLE_OK) ++failed;
        }
        if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    for (const auto& easy : handles) curl_multi_remove_handle(multi, easy.get());
    return failed;
}

// The same batch with libcurl alone: 100 easy handles on one multi handle, kept across batches
// so that connections are reused as the layer's are.
void BM_BareCurl100ConcurrentGets(benchmark::State& state) {
    const std::string url = server().url();
    CURLM* multi = curl_multi_init();
    // The transfer engine's connection limits (16 to one host, 32 kept idle), so that both
    // sides meet the server with the same connections. Without them the 100 handles connect
    // at once against the server's short listen backlog, and dropped connects wait a second
    // or more for their retries.
    curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 16L);
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 32L);
    std::vector<std::unique_ptr<CURL, EasyDeleter>> handles;
    for (int i = 0; i < kBatch; ++i) {
        handles.emplace_back(curl_easy_init());
        CURL* easy = handles.back().get();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    }
    // The first batch opens the connections; measured batches reuse them.
    if (runCurlBatch(multi, handles) != 0) state.SkipWithError("the warm-up batch failed");
    for (auto _ : state) {
        if (runCurlBatch(multi, handles) != 0) state.SkipWithError("a curl GET failed");
    }
    handles.clear();
    curl_multi_cleanup(multi);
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
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timer->invalidate();
    state.counters["timer_ticks"] = static_cast<double>(ticks);
    state.counters["ticks_possible"] = std::floor(elapsed / 0.010);
}
BENCHMARK(BM_RequsetManager100ConcurrentGetsWithTimer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
