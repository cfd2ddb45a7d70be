// The viewing history: recording one viewing on histories of 100, 1,000 and 10,000 records (the
// whole file is read and written back each time), and the history page's first load of 10,000.
#include "core/Common.h"
#include "news/HistoryManager.h"
#include "news/HistoryVideoNewsVC.h"
#include "platform/foundation/Json.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A fresh app folder of this process, so that no user history is touched; removed at exit.
class OwnAppFolder {
public:
    OwnAppFolder()
        : home_(std::filesystem::temp_directory_path() / ("quorvex-bench-history-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(home_);
        setenv("QUORVEX_HOME", home_.c_str(), 1);
    }
    ~OwnAppFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    OwnAppFolder(const OwnAppFolder&) = delete;
    OwnAppFolder& operator=(const OwnAppFolder&) = delete;

private:
    std::filesystem::path home_;
};

void useOwnAppFolder() { static const OwnAppFolder folder; }

void writeHistory(int records) {
    fnd::Json list = fnd::Json::array();
    const char* const folders[] = {"/quorvex/20261213/", "/nba/list/", "/news/2026-12-13/"};
    for (int i = 0; i < records; ++i) {
        list.push_back({{"history_data", "2026-12-13 08:00:00"},
                        {"history_filename", std::string(folders[i % 3]) + std::to_string(i) + ".htm"},
                        {"history_stitle", "第" + std::to_string(i) + "条：冬季联赛前瞻与赛后评述"},
                        {"history_luxiang", ""},
                        {"history_match_id", std::to_string(i)},
                        {"history_labels", "篮球,星河联赛"}});
    }
    Common::plistWriteArrToFile(list, HistoryManager::kHistoryFileName);
}

void BM_HistoryAddRecord(benchmark::State& state) {
    useOwnAppFolder();
    auto& store = HistoryManager::sharedDownloadManager();
    const int records = static_cast<int>(state.range(0));
    writeHistory(records);
    int i = 0;
    for (auto _ : state) {
        // A news item viewed before moves to the top: the list keeps its length.
        const int viewed = 3 * (i++ % (records / 3)) + 2;
        store.hisAddNewRecordWithElement(HistoryInfo::initWithFilename(
            "/news/2026-12-13/" + std::to_string(viewed) + ".htm", std::string("标题"), std::nullopt,
            std::string("2026-12-13 09:00:00"), std::nullopt, std::nullopt));
    }
    state.counters["records"] = static_cast<double>(store.hisGetAllRecord().size());
}
BENCHMARK(BM_HistoryAddRecord)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_HistoryPageFirstLoad(benchmark::State& state) {
    useOwnAppFolder();
    HistoryManager::sharedDownloadManager();
    writeHistory(10000);
    for (auto _ : state) {
        auto page = ui::ViewController::create<HistoryVideoNewsVC>();
        page->initTableData();
        benchmark::DoNotOptimize(page->arrTabs[2].size());
    }
}
BENCHMARK(BM_HistoryPageFirstLoad)->Unit(benchmark::kMillisecond);

}  // namespace
