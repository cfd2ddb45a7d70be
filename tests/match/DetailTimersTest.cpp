#include "match/QVHeadNBALiveView.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/date/DateFormat.h"
#include "tests/match/DetailPageFixture.h"

namespace {

using detailtest::DetailPageTest;

TEST_F(DetailPageTest, TheUpdateTimerTicksByPageKind) {
    struct Case {
        bool textLive;
        long long version;
        double interval;
    } cases[] = {{false, 2, 30}, {true, 2, 1}, {true, 1, 10}, {false, 1, 30}};
    for (const auto& c : cases) {
        AppConfig::sharedManager().textLiveVersion = c.version;
        auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
        page->isTextLive = c.textLive;
        EXPECT_EQ(page->updateTimerInterval(), c.interval);
    }
}

TEST_F(DetailPageTest, TheFirstTickComesAtOnceAndTheHeadStartsWithTheMatch) {
    AppConfig::sharedManager().textLiveVersion = 1;
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->headNBALiveView = detailtest::builtHead(375);
    page->headNBALiveView->updateMidMatchStatusWithStr("未开始");
    page->neiyeLivingBeginTime = fnd::Date(fnd::Date::now().secondsSince1970() + 45);
    page->startUpdateTimer();
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "未开始");
    qvtest::advance(30);
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "未开始");  // 15 s to go
    qvtest::advance(30);
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "开始比赛");

    page->headNBALiveView->updateMidMatchStatusWithStr("未开始");
    page->startUpdateTimer();  // restarting ticks at once
    EXPECT_EQ(page->headNBALiveView->midSubOfContent(), "开始比赛");
    page->stopUpdateTimer();
    EXPECT_FALSE(page->updateTimer);
    page->stopUpdateTimer();  // safe when stopped
}

TEST_F(DetailPageTest, AReleasedPageLeavesNoTimerRunning) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->startUpdateTimer();
    const std::weak_ptr<fnd::Timer> timer = page->updateTimer;
    const std::weak_ptr<QVDetailViewController> weakPage = page;
    page.reset();
    EXPECT_TRUE(weakPage.expired());
    qvtest::advance(31);
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
}

TEST_F(DetailPageTest, TheBeginDateFallsBackOnTheMatchFile) {
    struct Case {
        const char* text;
        const char* matchTime;
        std::optional<std::string> begin;
    } cases[] = {
        {"2026-12-13 19:30:00", "2026-12-13 20:00", "2026-12-13 19:30"},
        {"2026-12-13 :00", "2026-12-13 20:00", "2026-12-13 20:00"},
        {"x", "y", std::nullopt},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
        page->neiyeContentAddResult = {{"match_time", c.matchTime}};
        page->neiyeLivingDateFormate(c.text);
        ASSERT_EQ(page->neiyeLivingBeginTime.has_value(), c.begin.has_value()) << c.text;
        if (c.begin) {
            EXPECT_EQ(fnd::formatDate(*page->neiyeLivingBeginTime, "yyyy-MM-dd HH:mm"), *c.begin);
        }
    }
}

}  // namespace
