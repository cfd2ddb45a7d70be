// Offline video downloads from a loopback server: a 200-segment HLS video (its playlist and
// 50 MiB of segments, at most four segments at once) and a 50 MiB file through the download
// queue, against bare libcurl transfers of the same addresses at the same parallelism. The two
// sides take turns, round by round, after a round each to warm up, so that a busy spell of the
// machine falls on both; which side goes first alternates, and what the round before wrote is
// flushed to the disk before each round, outside both clocks. Each case reports "vs_curl", the median of our rounds against the
// median of the bare ones (goal <= 1.2), "best_vs_curl", the best round against the best, and
// the process's CPU seconds per round of ours.
#include "app/NetworkState.h"
#include "platform/foundation/RunLoop.h"
#include "video/DownItemInfo.h"
#include "video/DownLoadDelegate.h"
#include "video/DownManager.h"

#include "bench/BenchServer.h"
#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kSegments = 200;
constexpr std::size_t kSegmentBytes = 256 * 1024;
constexpr std::size_t kFileBytes = 50 * 1024 * 1024;
constexpr long kParallelSegments = 4;

// Serves the segments, their playlist and the file.
class MediaServer {
public:
    MediaServer() : segment_(kSegmentBytes, 's'), file_(kFileBytes, 'f') {
        server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
        // As servers of media usually do: a response's head and body are not held back for
        // the peer's delayed acknowledgement.
        server_.set_tcp_nodelay(true);
        server_.Get(R"(/seg/(\d+)\.ts)", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(segment_, "video/mp2t");
        });
        server_.Get("/file.mp4", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(file_, "video/mp4");
        });
        server_.Get("/index.m3u8", [this](const httplib::Request&, httplib::Response& response) {
            std::string text = "#EXTM3U\n#EXT-X-TARGETDURATION:10\n";
            for (int i = 0; i < kSegments; ++i) text += "#EXTINF:9.5,\n" + segmentURL(i) + "\n";
            response.set_content(text + "#EXT-X-ENDLIST\n", "application/vnd.apple.mpegurl");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~MediaServer() {
        server_.stop();
        thread_.join();
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string segmentURL(int i) const { return origin() + "/seg/" + std::to_string(i) + ".ts"; }

private:
    std::string segment_;
    std::string file_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

MediaServer& server() {
    static const bool ready = [] {
        bench::useTemporaryAppFolder("quorvex-bench-downloads");
        setOnWiFi(true);
        return true;
    }();
    (void)ready;
    static MediaServer instance;
    return instance;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes what the round before left in the page cache to the disk, so that neither side's clock
// pays for the other's writes.
void flushWrites() { ::sync(); }

// ---- Bare libcurl ----

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file) std::fclose(file);
    }
};

size_t writeToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

// Fetches every address into its own file in `folder`, at most `parallel` at once; the time.
// The folder is emptied and the writes flushed before the clock starts.
double bareCurl(const std::vector<std::string>& urls, long parallel, const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    flushWrites();
    const auto start = std::chrono::steady_clock::now();
    CURLM* multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, parallel);
    std::vector<CURL*> handles;
    std::vector<std::unique_ptr<std::FILE, FileCloser>> files;
    std::size_t next = 0;
    int running = 0;
    const auto addNext = [&] {
        const auto index = next++;
        files.emplace_back(std::fopen((folder / ("id" + std::to_string(index))).c_str(), "wb"));
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, urls[index].c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, files.back().get());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_multi_add_handle(multi, easy);
        handles.push_back(easy);
    };
    while (next < urls.size() && next < static_cast<std::size_t>(parallel)) addNext();
    do {
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            curl_multi_remove_handle(multi, message->easy_handle);
            if (next < urls.size()) addNext();
        }
        if (running > 0 || next < urls.size()) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        curl_multi_perform(multi, &running);
    } while (running > 0 || next < urls.size());
    for (CURL* easy : handles) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    files.clear();
    return secondsSince(start);
}

// ---- The download queue ----

// Empties the queue and removes the videos of the round before, as the bare transfers clear
// their folder before their clock starts.
void clearQueue() {
    DownManager::sharedDownloadManager().cleanPlistFile();
    std::filesystem::remove_all(std::filesystem::path(std::getenv("QUORVEX_HOME")) / "Documents" / "videos");
}

// Runs the main loop until the record is finished; false after a minute.
bool downloadThroughQueue(const std::function<void(DownManager&)>& add, const std::string& identify) {
    auto& queue = DownManager::sharedDownloadManager();
    add(queue);
    return fnd::RunLoop::main().runUntil(
        [&] {
            for (const auto& item : queue.getCurrentDownList()) {
                if (item->itemVideoID == identify) return item->itemState == DownStateFinished;
            }
            return false;
        },
        60.0);
}

// One round of the queue on an emptied queue: the seconds until the record is finished, or
// nothing after a minute.
std::optional<double> queueRound(const std::function<void(DownManager&)>& add, const std::string& identify) {
    const auto start = std::chrono::steady_clock::now();
    if (!downloadThroughQueue(add, identify)) return std::nullopt;
    return secondsSince(start);
}

// Empties the queue and flushes the writes before a round of the queue.
void prepareQueueRound() {
    clearQueue();
    flushWrites();
}

// Times the queue's download of one record per iteration against a round of the bare transfers,
// the order alternating from pair to pair, and reports the two against each other.
void measureQueue(benchmark::State& state, const std::function<double()>& bareRound,
                  const std::function<void(DownManager&)>& add, const std::string& identify) {
    bareRound();
    prepareQueueRound();
    if (!queueRound(add, identify)) return state.SkipWithError("the download did not finish");
    std::vector<double> ours, bare;
    double cpu = 0;
    for (auto _ : state) {
        const bool bareFirst = ours.size() % 2 == 0;
        if (bareFirst) bare.push_back(bareRound());
        prepareQueueRound();
        const double cpuStart = processCpuSeconds();
        const auto seconds = queueRound(add, identify);
        cpu += processCpuSeconds() - cpuStart;
        if (!seconds) return state.SkipWithError("the download did not finish");
        ours.push_back(*seconds);
        if (!bareFirst) bare.push_back(bareRound());
        state.SetIterationTime(*seconds);
    }
    state.counters["vs_curl"] = bench::median(ours) / bench::median(bare);
    state.counters["best_vs_curl"] = *std::min_element(ours.begin(), ours.end()) / *std::min_element(bare.begin(), bare.end());
    state.counters["cpu_s"] = cpu / static_cast<double>(ours.size());
    state.counters["ours_s"] = bench::median(ours);
    state.counters["curl_s"] = bench::median(bare);
}

void BM_HlsVideo200Segments(benchmark::State& state) {
    std::vector<std::string> urls;
    for (int i = 0; i < kSegments; ++i) urls.push_back(server().segmentURL(i));
    // The bare side fetches the playlist too: the same bytes.
    const auto folder = std::filesystem::temp_directory_path() / "quorvex-bench-curl";
    const auto bareRound = [&] {
        return bareCurl({server().origin() + "/index.m3u8"}, 1, folder / "playlist") +
               bareCurl(urls, kParallelSegments, folder / "segments");
    };
    measureQueue(state, bareRound,
                 [](DownManager& queue) { queue.m3u8VideoDataDownLoadWithURL(server().origin() + "/index.m3u8", "hls", "hls"); },
                 "hls");
}
BENCHMARK(BM_HlsVideo200Segments)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

void BM_File50MiB(benchmark::State& state) {
    const auto bareRound = [] {
        return bareCurl({server().origin() + "/file.mp4"}, 1, std::filesystem::temp_directory_path() / "quorvex-bench-curl");
    };
    measureQueue(state, bareRound,
                 [](DownManager& queue) {
                     queue.downVideoWithPath("file", server().origin() + "/file.mp4", "file", queue.freshTimeIdentify(),
                                             "mp4");
                 },
                 "file");
}
BENCHMARK(BM_File50MiB)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

}  // namespace
