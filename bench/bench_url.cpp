// Loopback GETs: fnd URL loading (task, cookies, interception check, network thread,
// completion posted to the main loop) against a bare libcurl easy request in the same run,
// and 100 concurrent GETs while a 10 ms timer keeps firing on the main loop.
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/net/UrlSession.h"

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

namespace {

bench::BenchServer& server() {
    static const bool ready = [] {
        bench::useTemporaryAppFolder("quorvex-bench-url");
        return true;
    }();
    (void)ready;
    static bench::BenchServer instance(std::string(2048, 'x'), "application/octet-stream");
    return instance;
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

void BM_BareCurlEasyGet(benchmark::State& state) {
    const std::string url = server().url();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    for (auto _ : state) {
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
    }
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_BareCurlEasyGet)->UseRealTime();

void BM_FndUrlSessionGet(benchmark::State& state) {
    const fnd::UrlRequest request(*fnd::Url::parse(server().url()));
    auto& loop = fnd::RunLoop::main();
    for (auto _ : state) {
        bool done = false;
        bool failed = false;
        fnd::UrlSession::dataTask(request, [&](const fnd::UrlResponse&, const std::string& data,
                                               const std::optional<fnd::Error>& error) {
            failed = error.has_value() || data.size() != 2048;
            done = true;
        })->resume();
        loop.runUntil([&] { return done; }, 10);
        if (failed) state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_FndUrlSessionGet)->UseRealTime();

// Runs one batch of 100 GETs started at once; true when all succeeded in time.
bool runBatch(const fnd::UrlRequest& request) {
    int done = 0;
    int failed = 0;
    for (int i = 0; i < 100; ++i) {
        fnd::UrlSession::dataTask(request, [&](const fnd::UrlResponse&, const std::string&,
                                               const std::optional<fnd::Error>& error) {
            ++done;
            if (error) ++failed;
        })->resume();
    }
    const bool allDone = fnd::RunLoop::main().runUntil([&] { return done == 100; }, 30);
    return allDone && failed == 0;
}

// The timer runs through the whole measurement: ticks that fired against the ticks that
// the elapsed time allows show whether the main loop stayed free while the loads ran.
void BM_Fnd100ConcurrentGetsWithTimer(benchmark::State& state) {
    const fnd::UrlRequest request(*fnd::Url::parse(server().url()));
    // The first batch opens the connections (the server's listen backlog is short, so a
    // burst of connects waits for SYN retries); measured batches reuse them.
    runBatch(request);
    std::int64_t ticks = 0;
    auto timer = fnd::Timer::scheduled(0.010, true, [&](fnd::Timer&) { ++ticks; });
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!runBatch(request)) state.SkipWithError("a load failed or did not end");
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timer->invalidate();
    state.counters["timer_ticks"] = static_cast<double>(ticks);
    state.counters["ticks_possible"] = std::floor(elapsed / 0.010);
}
BENCHMARK(BM_Fnd100ConcurrentGetsWithTimer)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
