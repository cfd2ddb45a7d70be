/*
 * Drives the shared analytics and crash-report objects and reads back what they recorded. Events
 * keep their call order and their optional label, while pages are tracked both as a log of calls
 * and as the set still open.
 */
#include "platform/kits/Analytics.h"
#include "platform/kits/CrashReport.h"
#include "tests/support/TestEnvironment.h"

using kit::Analytics;

TEST(AnalyticsTest, RecordsEventsAndTimedPagesInOrder) {
    auto& analytics = Analytics::shared();
    analytics.setCrashReportEnabled(false);
    analytics.start("key", 0, "");
    analytics.event("bar_data");
    analytics.event("neiye", "内页新闻");
    analytics.beginLogPageView("数据");
    analytics.beginLogPageView("视频");
    analytics.endLogPageView("数据");
    EXPECT_FALSE(analytics.isCrashReportEnabled());
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.events(),
              (std::vector<Analytics::Event>{{"bar_data", std::nullopt}, {"neiye", std::string("内页新闻")}}));
    // Ending the page begun first leaves the later one open, so pages need not close in reverse
    // order.
    EXPECT_EQ(analytics.openPages(), std::vector<std::string>{"视频"});
    EXPECT_EQ(analytics.pageCalls().size(), 3u);
}

TEST(CrashReportTest, RecordsStartAndUser) {
    auto& crash = kit::CrashReport::shared();
    EXPECT_FALSE(crash.isStarted());
    crash.start("900012345");
    crash.setUserId("udid-1");
    EXPECT_EQ(crash.startCount(), 1);
    EXPECT_EQ(crash.appId(), "900012345");
    EXPECT_EQ(crash.userId(), "udid-1");
}
