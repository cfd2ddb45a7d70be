// Tabs whose content is not loaded by the page yet (the statistics and line-up panels, the match
// report, the guess list): the page's loading overlay must still go, or the tab would show a
// spinner for ever.
#include "core/Common.h"
#include "stats/FootballLiveUpView.h"
#include "stats/FootballTongjiView.h"
#include "tests/match/DetailPageFixture.h"

namespace {

using detailtest::DetailPageTest;

TEST_F(DetailPageTest, TheLoadingOverlayOfEveryTabGoes) {
    serveJson("/m/ios/json/quorvex/2026/qv-77.htm", detailtest::liveItem());
    serveJson("/json/match/77.htm", detailtest::liveMatchFile());
    server.route("GET", "/match/77.html", [](const auto&) { return qvtest::Reply::text("<p>技术统计</p>"); });
    auto page = makePage("/quorvex/2026/qv-77.htm");
    page->statsWebBase = server.origin();
    std::shared_ptr<ui::NavigationController> nav;
    ASSERT_TRUE(detailtest::pushServedPage(window, page, nav));
    const auto controller = page->sharedAs<ui::ViewController>();
    for (const char* title : {"数据", "首发", "战报", "竞猜"}) {
        SCOPED_TRACE(title);
        const long index = page->switchBtn->titleIndexInBtnV(title);
        ASSERT_GE(index, 0);
        page->switchBtn->btnSelectOrigionAtIndex(index + 1);
        page->setScrollViewContetnOffsetNoAnimationIndex(index);
        page->scrollEndUpdateTable();
        EXPECT_TRUE(Common::isWaitingAnimating(controller));
        EXPECT_TRUE(qvtest::runUntil([&] {
            qvtest::advance(0.3);
            return !Common::isWaitingAnimating(controller);
        }));
    }
}

}  // namespace
