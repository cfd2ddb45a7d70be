// The home schedule's data path: (a) a day of 2,000 entries parsed, mapped and merged into the
// all, important and followed lists against a bare JSON parse of the same text, with the row
// heights measured by the program's Pango measurer reported apart; (b) one poll cycle of the
// live-score poller whose change code has not moved: CPU time and bytes requested.
#include "follow/TeamItem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/json/JsonText.h"
#include "schedule/KRTMatchViewCell.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"
#include "schedule/RootViewController.h"

#include "bench/BenchServer.h"
#include "bench/BenchStatistics.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---- (b) The unchanged-code poll cycle ----

// What the score server saw, in memory shared with the benchmark process.
struct PollCounters {
    std::atomic<int> port{0};
    std::atomic<long> codeRequests{0};
    std::atomic<long> listRequests{0};
    std::atomic<long> otherRequests{0};
    std::atomic<long> requestBytes{0};
    std::atomic<long> replyBodyBytes{0};
};

// The bytes of a request as it came over the wire: request line, headers, body.
long requestSize(const httplib::Request& request) {
    long size = static_cast<long>(request.method.size() + 1 + request.target.size() + 1 + request.version.size() + 2);
    for (const auto& [name, value] : request.headers) {
        // The server library adds the peer's address under these names; they are not sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
        size += static_cast<long>(name.size() + 2 + value.size() + 2);
    }
    return size + 2 + static_cast<long>(request.body.size());
}

// The score host in a child process, so that the benchmark's process CPU time is the client's
// alone. Its change code never moves.
class ForkedScoreServer {
public:
    ForkedScoreServer() {
        void* shared = mmap(nullptr, sizeof(PollCounters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        counters_ = new (shared) PollCounters();
        child_ = fork();
        if (child_ == 0) serve(*counters_);
        while (counters_->port.load() == 0) usleep(1000);
    }
    ~ForkedScoreServer() {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    const PollCounters& counters() const { return *counters_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(counters_->port.load()); }

private:
    [[noreturn]] static void serve(PollCounters& counters) {
        static const std::string code = R"({"code":80100176})";
        static const std::string list =
            R"({"code":80100176,"list":[{"id":"2080106","home_score":"1","visit_score":"0","period_cn":"上半场 11'"}]})";
        httplib::Server server;
        // Headers and body go out in two writes; without this the body waits for a delayed ACK.
        server.set_tcp_nodelay(true);
        server.Get(".*", [&counters](const httplib::Request& request, httplib::Response& response) {
            counters.requestBytes += requestSize(request);
            const std::string* body = nullptr;
            if (request.path == "/json/list_code.htm") {
                ++counters.codeRequests;
                body = &code;
            } else if (request.path == "/json/list.htm") {
                ++counters.listRequests;
                body = &list;
            } else {
                ++counters.otherRequests;
                response.status = 404;
                return;
            }
            counters.replyBodyBytes += static_cast<long>(body->size());
            // A provider of known length is sent as it is: the server library would otherwise
            // spend most of a cycle compressing 17 bytes with brotli.
            response.set_content_provider(body->size(), "text/html; charset=utf-8",
                                          [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                              sink.write(body->data() + offset, length);
                                              return true;
                                          });
        });
        const int port = server.bind_to_any_port("127.0.0.1");
        counters.port = port;
        server.listen_after_bind();
        _exit(0);
    }

    PollCounters* counters_ = nullptr;
    pid_t child_ = 0;
};

// Each iteration is one tick of the poller (the change-code request and the handling of its
// unchanged reply). The process CPU time covers the main loop and the request layer's threads.
void BM_ScorePollUnchangedCode(benchmark::State& state) {
    static ForkedScoreServer server;
    bench::useTemporaryAppFolder("quorvex-bench-schedule");
    auto& poller = KRTScoreActivityHelper::sharedActivity();
    poller.scoreHostBase = server.origin();
    auto& loop = fnd::RunLoop::main();
    const auto& counters = server.counters();
    // The first tick finds a new code and fetches the list once; from then on the code stands.
    const long warmUpCodes = counters.codeRequests + 1;
    poller.fetchMatchScoreListCode();
    if (!loop.runUntil([&] { return poller.code() != 0 && counters.codeRequests >= warmUpCodes; }, 30)) {
        state.SkipWithError("the poller did not reach the score server");
        return;
    }
    loop.runUntil([] { return false; }, 0.05);
    const long listsBefore = counters.listRequests;
    const long codesBefore = counters.codeRequests;
    const long bytesBefore = counters.requestBytes;
    const long repliesBefore = counters.replyBodyBytes;
    long ticks = 0;
    for (auto _ : state) {
        poller.fetchMatchScoreListCode();
        ++ticks;
        // Returns once the server has answered and the main loop has run what was posted.
        loop.runUntil([&] { return counters.codeRequests - codesBefore >= ticks; }, 30);
    }
    // The last reply is handled before the counts are read.
    loop.runUntil([] { return false; }, 0.05);
    const double cycles = static_cast<double>(ticks);
    state.counters["requests_per_cycle"] =
        static_cast<double>(counters.codeRequests - codesBefore + counters.listRequests - listsBefore) / cycles;
    state.counters["list_fetches"] = static_cast<double>(counters.listRequests - listsBefore);
    state.counters["request_bytes_per_cycle"] = static_cast<double>(counters.requestBytes - bytesBefore) / cycles;
    state.counters["reply_body_bytes_per_cycle"] = static_cast<double>(counters.replyBodyBytes - repliesBefore) / cycles;
}
// First in the file: its server process is forked before the other benchmarks start threads.
BENCHMARK(BM_ScorePollUnchangedCode)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// ---- (a) Loading a day of 2,000 entries ----

std::string scheduleDayText() {
    fnd::Json list = fnd::Json::array();
    for (int i = 0; i < 2000; ++i) {
        list.push_back({{"id", std::to_string(100000 + i)},
                        {"sdate", "2026-12-13"},
                        {"time", "19:30"},
                        {"title", i % 3 ? "云海超级联赛 红星-蓝河" : "<b>东岭职业篮球联赛 金鹰-银狐</b>"},
                        {"url", "/quorvex/20261213/" + std::to_string(i) + ".htm"},
                        {"keywords", "直播 集锦"},
                        {"type", i % 2 ? "football" : "basketball"},
                        {"lable", i % 2 ? "足球,云海超级联赛,红星,蓝河" : "篮球,东岭职业篮球联赛,金鹰,银狐"},
                        {"home_team", "红星"},
                        {"visit_team", "蓝河"},
                        {"home_score", i % 5},
                        {"visit_score", "1"}});
    }
    return fnd::Json::array({{{"formatDate", "2026-12-13"}, {"date", "12月13日 星期日"}, {"list", list}}}).dump();
}

HomeListInputs benchInputs() {
    HomeListInputs inputs;
    auto team = std::make_shared<TeamItem>();
    team->infoName = "红星";
    team->infoBallType = 1;
    inputs.focusArr = {team};
    inputs.teamList = std::vector<std::shared_ptr<TeamItem>>{};
    // Heights are measured apart (BM_ScheduleRowHeights).
    inputs.measureRowHeights = false;
    return inputs;
}

void BM_ScheduleBareParse(benchmark::State& state) {
    const std::string text = scheduleDayText();
    for (auto _ : state) benchmark::DoNotOptimize(fnd::Json::parse(text));
}
BENCHMARK(BM_ScheduleBareParse)->Unit(benchmark::kMillisecond);

void BM_ScheduleParseMapMerge(benchmark::State& state) {
    const std::string text = scheduleDayText();
    const auto inputs = benchInputs();
    for (auto _ : state) {
        auto lists = RootViewController::filterAllData(fnd::Json::parse(text), {}, false, inputs);
        benchmark::DoNotOptimize(lists);
    }
}
BENCHMARK(BM_ScheduleParseMapMerge)->Unit(benchmark::kMillisecond);

// Both in turn, after a warm-up round each, the order alternating from pair to pair, so that
// they meet the same machine load; the medians and their ratio.
void BM_ScheduleParseMapMergeToBareParseRatio(benchmark::State& state) {
    const std::string text = scheduleDayText();
    const auto inputs = benchInputs();
    const auto timed = [](const auto& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto bare = [&] { benchmark::DoNotOptimize(fnd::Json::parse(text)); };
    const auto ours = [&] {
        auto lists = RootViewController::filterAllData(fnd::Json::parse(text), {}, false, inputs);
        benchmark::DoNotOptimize(lists);
    };
    bare();
    ours();
    std::vector<double> oursTimes;
    std::vector<double> bareTimes;
    for (auto _ : state) {
        if (oursTimes.size() % 2 == 0) {
            oursTimes.push_back(timed(ours));
            bareTimes.push_back(timed(bare));
        } else {
            bareTimes.push_back(timed(bare));
            oursTimes.push_back(timed(ours));
        }
    }
    state.counters["parse_map_merge_ms"] = bench::median(oursTimes) * 1000;
    state.counters["bare_parse_ms"] = bench::median(bareTimes) * 1000;
    state.counters["ratio"] = bench::median(oursTimes) / bench::median(bareTimes);
}
BENCHMARK(BM_ScheduleParseMapMergeToBareParseRatio)->Iterations(101)->Unit(benchmark::kMillisecond);

void BM_ScheduleRowHeights(benchmark::State& state) {
    auto lists = RootViewController::filterAllData(fnd::Json::parse(scheduleDayText()), {}, false, benchInputs());
    for (auto _ : state) {
        for (const auto& element : dayOfListElement(lists.listALl.front())->liveALlList) {
            const auto entry = matchOfElement(element);
            entry->portraitHeight = KRTMatchViewCell::configuretionGetHeightWithTableView(320, *entry);
            entry->landscapeHeight = KRTMatchViewCell::configuretionGetHeightWithTableView(568, *entry);
        }
    }
}
BENCHMARK(BM_ScheduleRowHeights)->Unit(benchmark::kMillisecond);

}  // namespace
