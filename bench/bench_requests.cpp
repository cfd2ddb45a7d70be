// 100 concurrent GETs through the block request layer (common parameters, worker queue,
// fnd URL loading, one result per callback on the main loop) while a 10 ms main-loop timer
// keeps firing, against 100 concurrent bare libcurl GETs (one multi handle) in the same run.
#include "net/RequsetManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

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

// A small server on 127.0.0.1 that answers every GET with a short JSON body.
class BenchServer {
public:
    BenchServer() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(128); };
        server_.set_keep_alive_max_count(1000000);
        server_.set_tcp_nodelay(true);
        server_.Get("/json", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"status":1,"data":{"list":[1,2,3],"title":"x"}})", "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~BenchServer() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/json"; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

BenchServer& server() {
    // The app folder goes to a temporary place, so nothing is read or written in the user's.
    static const bool homeSet = [] {
        const auto home = std::filesystem::temp_directory_path() / "quorvex-bench-requests";
        std::filesystem::create_directories(home);
        setenv("QUORVEX_HOME", home.c_str(), 1);
        fnd::RunLoop::main();
        return true;
    }();
    (void)homeSet;
    static BenchServer instance;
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
    std::vector<std::unique_ptr<CURL, EasyDeleter>> handles;
    for (int i = 0; i < kBatch; ++i) {
        handles.emplace_back(curl_easy_init());
        CURL* easy = handles.back().get();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    }
    // The first batch opens the connections (the server's listen backlog is short, so a burst
    // of connects waits for SYN retries); measured batches reuse them.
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
