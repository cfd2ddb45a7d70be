// The home schedule's data path: (a) a day of 2,000 entries parsed, mapped and merged into the
// all, important and followed lists against a bare JSON parse of the same text, with the row
// heights measured by the program's Pango measurer reported apart.
#include "follow/TeamItem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonText.h"
#include "schedule/KRTMatchViewCell.h"
#include "schedule/MatchLinkInfo.h"
#include "schedule/RootViewController.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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
    // Heights are measured apart (BM_ScheduleRowHeights): a zero width keeps this one light.
    inputs.shortSide = 0;
    inputs.longSide = 0;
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

void BM_ScheduleRowHeights(benchmark::State& state) {
    auto lists = RootViewController::filterAllData(fnd::Json::parse(scheduleDayText()), {}, false, benchInputs());
    for (auto _ : state) {
        for (const auto& element : lists.listALl.front()->liveALlList) {
            const auto entry = matchOfElement(element);
            entry->portraitHeight = KRTMatchViewCell::configuretionGetHeightWithTableView(320, *entry);
            entry->landscapeHeight = KRTMatchViewCell::configuretionGetHeightWithTableView(568, *entry);
        }
    }
}
BENCHMARK(BM_ScheduleRowHeights)->Unit(benchmark::kMillisecond);

}  // namespace
