// A forum topic page holding 2,000 replies in a phone-sized list (375 x 603): a full reload with
// every row's height measured through the markup label (the first one, "Cold", with the kept
// heights and the markup's kept word widths dropped before each reload, and one with the heights
// kept per message and width, as the page keeps them) and a scroll from the top to the bottom 40
// points per frame, each frame laying the list out (cells made or reused and filled). The
// counters give the first reload of the process, with every cache fresh ("firstOpenMs", goal
// < 100), the slowest frame ("worstFrameMs", goal <= 16) and the frames scrolled; the reload's
// time per iteration is the benchmark's own (goal < 100 ms).
#include "forum/ForumPostViews.h"
#include "forum/KRTBBSPostModel.h"
#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/markup/MarkupLayout.h"
#include "platform/ui/table/TableView.h"
#include "ui/QVTableView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kReplies = 2000;

std::shared_ptr<KRTBBSPostModel> replyNumber(int number) {
    static const char* const sayings[] = {
        "加时赛最后两分钟的防守太关键了，这一场看得心脏都要跳出来。",
        "<p>张远航那记三分出手果断，<b>稳得不像话</b>。</p>",
        "熊猫队的替补今天表现不错，可惜最后体能跟不上，第四节连续失误把领先优势送掉了，下一场必须调整。",
        "裁判尺度前后有点不统一，不过不影响结果。<a href=\"http://bbs.qv.quorvex.test/list.html?fid=12\">去看看</a>",
    };
    auto post = std::make_shared<KRTBBSPostModel>();
    post->pid = 500000 + number;
    post->tid = 5001;
    post->author = "球迷" + std::to_string(number % 97);
    post->dateline = "1765000000";
    post->position = std::to_string(number + 2);
    // Every reply's text differs, as in a real topic.
    post->message = "第" + std::to_string(number + 2) + "楼：" + sayings[number % 4];
    post->support = number % 23;
    if (number % 6 == 4) {
        auto quote = std::make_shared<KRTBBSPostModel>();
        quote->author = "北看台";
        quote->dateline = "1764990000";
        quote->message = sayings[(number + 1) % 4];
        post->upost = quote;
    }
    return post;
}

struct Page {
    Page() {
        page = ui::ViewController::create<KRTBBsTopicPostDetailViewController>();
        table = QVTableView::create({0, 0, 375, 603}, ui::TableViewStyle::Plain);
        page->tableView = table;
        for (int number = 0; number < kReplies; ++number) page->topicPosts.push_back(replyNumber(number));
        table->setDataSource(page);
        table->setDelegate(page);
    }
    std::shared_ptr<KRTBBsTopicPostDetailViewController> page;
    std::shared_ptr<QVTableView> table;
};

void BM_ForumTopicReloadCold(benchmark::State& state) {
    // The first reload of the process: nothing measured yet, in this program or in the font library.
    static double firstOpenMs = -1;
    Page f;
    for (auto _ : state) {
        forum_post_views::forgetMeasuredHeights();
        ui::MarkupLayout::forgetMeasuredWidths();
        const auto start = std::chrono::steady_clock::now();
        f.table->reloadData();
        f.table->layoutIfNeeded();
        benchmark::DoNotOptimize(f.table->contentSize());
        if (firstOpenMs < 0)
            firstOpenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    fnd::RunLoop::main().runUntilIdle();
    state.counters["rows"] = kReplies;
    state.counters["firstOpenMs"] = firstOpenMs;
}
BENCHMARK(BM_ForumTopicReloadCold)->Unit(benchmark::kMillisecond);

void BM_ForumTopicReload(benchmark::State& state) {
    Page f;
    f.table->reloadData();
    f.table->layoutIfNeeded();
    for (auto _ : state) {
        f.table->reloadData();
        f.table->layoutIfNeeded();
        benchmark::DoNotOptimize(f.table->contentSize());
    }
    fnd::RunLoop::main().runUntilIdle();
    state.counters["rows"] = kReplies;
}
BENCHMARK(BM_ForumTopicReload)->Unit(benchmark::kMillisecond);

void BM_ForumTopicScroll(benchmark::State& state) {
    Page f;
    f.table->reloadData();
    f.table->layoutIfNeeded();
    double worst = 0;
    long frames = 0;
    for (auto _ : state) {
        const double bottom = f.table->contentSize().height - f.table->bounds().size.height;
        for (double y = 0; y <= bottom; y += 40) {
            const auto start = std::chrono::steady_clock::now();
            f.table->setContentOffset({0, y});
            f.table->layoutIfNeeded();
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            ++frames;
        }
        f.table->setContentOffset({0, 0});
        f.table->layoutIfNeeded();
    }
    fnd::RunLoop::main().runUntilIdle();
    state.counters["worstFrameMs"] = worst;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ForumTopicScroll)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
