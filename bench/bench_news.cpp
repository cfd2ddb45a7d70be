// The news tab's day path: a day file of 2,000 items parsed, mapped to news items and sorted
// into the six lists (with the label filter), against a bare JSON parse of the same text.
#include "news/NewslistViewController.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string& dayText() {
    static const std::string text = [] {
        fnd::Json items = fnd::Json::array();
        const char* const types[] = {"nba", "zuqiu", "", "other"};
        const char* const labels[] = {"篮球,星河联赛,海城飞鲨,云岭雪豹", "足球,银河超级联赛,江东流星,松原铁卫",
                                      "篮球,足球", "篮球赛,校园"};
        for (int i = 0; i < 2000; ++i) {
            fnd::Json item = {{"title", "第" + std::to_string(i) + "条新闻：冬季联赛前瞻与赛后评述"},
                              {"url", "/news/2026-12-13/" + std::to_string(i) + ".htm"},
                              {"type", types[i % 4]},
                              {i % 5 == 0 ? "lable" : "label", labels[i % 4]},
                              {"model", i % 7 == 0 ? "video" : "news"},
                              {"tag", i % 3 == 0 ? "独家" : ""},
                              {"thumbnail", "http://img.qvcdn.quorvex.test/news/nba-1.png"},
                              {"createtime", "2026-12-13 08:00:00"},
                              {"pinglun", "news-2026-12-13-" + std::to_string(i)}};
            if (i % 50 == 0) item["lvl"] = "2";
            items.push_back(std::move(item));
        }
        return items.dump();
    }();
    return text;
}

void BM_NewsDayBareParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(fnd::Json::parse(dayText()));
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_NewsDayBareParse)->Unit(benchmark::kMillisecond);

void BM_NewsDayParseMapAndSort(benchmark::State& state) {
    auto screen = ui::ViewController::create<NewslistViewController>();
    for (auto _ : state) {
        for (auto* list : {&screen->allNews, &screen->focusNews, &screen->basketballNews, &screen->footballNews,
                           &screen->basketballAlreadNews, &screen->footballAlreadNews}) {
            list->clear();
        }
        // No automatic step: the answer ends in the page settle, which has no page here.
        NewslistViewController::autoLoadMoreCount = NewslistViewController::kAutoLoadMoreSteps;
        screen->succeedWithData(fnd::Json::parse(dayText()));
        benchmark::DoNotOptimize(screen->basketballAlreadNews.size());
    }
    fnd::RunLoop::main().runUntilIdle();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_NewsDayParseMapAndSort)->Unit(benchmark::kMillisecond);

}  // namespace
