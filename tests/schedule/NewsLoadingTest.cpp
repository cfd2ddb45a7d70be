/*
 * Runs RootViewController's news page against a loopback server that serves one JSON file per
 * calendar day. A refresh asks for today's file, and while the list stays short the controller
 * goes on to earlier days in a chain of requests. The tests read two records of that chain: the
 * request log on the server, turned into "12-13" style days, and the titles held in listNews. Host
 * name, news sections and sport filter are set on shared singletons, so the fixture or the test
 * has to set them before the load that depends on them.
 */
#include "schedule/RootViewController.h"

#include "core/AppConfig.h"
#include "core/KRTOnlyCara.h"
#include "follow/KRTGather.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/date/DateFormat.h"
#include "tests/schedule/ScoreServer.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/net/LoopbackServer.h"
#include "ui/KRTSelectionLabelBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <ctime>

namespace {

using fnd::Json;
using qvtest::Reply;

// A news item whose title names its day ("12-13").
Json newsItem(const std::string& title, const std::string& label = "足球", const std::string& type = "zuqiu") {
    // The title is also used to build the url, so items with different titles get different links.
    // The label is one comma-separated text, such as "足球,云海超级联赛".
    return {{"title", title}, {"label", label}, {"type", type}, {"url", "/news/" + title + ".htm"}};
}

// "2026/12/13" -> "12-13".
std::string monthDayOf(const std::string& day) { return day.substr(5, 2) + "-" + day.substr(8, 2); }

// Holds the server and a controller that already stands on the news page. Tests add day routes
// first, then trigger a load, then wait with waitForQuietNews before they look at titles or
// requests.
class NewsLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The domain must point at the loopback server before the controller exists, because its
        // loads build their addresses from AppConfig.
        AppConfig::sharedManager().setUrlDomain(server.origin());
        // Only the "all" section offers a second label, "云海超级联赛"; the three sport sections have
        // just "全部". The label test looks up its taps in these lists.
        AppConfig::sharedManager().news = Json::parse(R"({"sections":{
            "all":{"show":["全部","云海超级联赛"],"hide":[]},
            "basketball":{"show":["全部"]}, "football":{"show":["全部"]}, "nba":{"show":["全部"]}}})");
        root = ui::ViewController::create<RootViewController>();
        root->view();
        root->switchBtn->btnSelectOrigionAtIndex(root->indexForBtnTitle("新闻"));
        // The page index is set by hand as well, so that refreshes and label taps in the tests act
        // on the news lists.
        root->currentShow = 1;
    }
    void TearDown() override {
        // The sport filter lives in a singleton and would otherwise carry over into the next test.
        KRTOnlyCara::sharedInstance().currentLiveNavType = 0;
        ASSERT_TRUE(scheduletest::settle(*root));
    }
    // Serves the day file of `day` ("yyyy/MM/dd") with one item titled by the day; the n-th
    // request of it (from 0) waits `delays[n]` seconds when given.
    void serveDay(const std::string& day, std::vector<double> delays = {}, const std::string& suffix = ".htm") {
        // The handler is called once per request, after serveDay has returned, so its counter has
        // to be shared and owned by the handler. It is atomic because replies may be made on
        // another thread than the test's.
        auto asked = std::make_shared<std::atomic<std::size_t>>(0);
        server.route("GET", "/json/news/gather/" + day + suffix, [day, delays, asked](const auto&) {
            const std::size_t n = (*asked)++;
            Reply reply = Reply::json(Json::array({newsItem(monthDayOf(day))}).dump());
            // Requests beyond the given delays are answered at once. With {0, 1.5} the first reply
            // is immediate, the second waits 1.5 seconds and a third would be immediate again.
            reply.delaySeconds = n < delays.size() ? delays[n] : 0;
            return reply;
        });
    }
    void serveDays(const std::vector<std::string>& days) {
        for (const auto& day : days) serveDay(day);
    }
    // The requests for news days, in order.
    std::vector<qvtest::ReceivedRequest> newsRequests() const {
        std::vector<qvtest::ReceivedRequest> asked;
        // Other loads of the controller reach the same server, so requests are picked by the path
        // prefix. Their order in the log is kept.
        for (auto& request : server.requests()) {
            if (request.path.rfind(kNewsPrefix, 0) == 0) asked.push_back(std::move(request));
        }
        return asked;
    }
    // The days asked for, in order ("12-13").
    std::vector<std::string> askedDays() const {
        std::vector<std::string> days;
        // Cuts the ten characters after the prefix: "/json/news/gather/2026/12/13.htm" gives
        // "2026/12/13", which becomes "12-13". A suffix such as "_news.htm" therefore makes no
        // difference.
        for (const auto& request : newsRequests()) days.push_back(monthDayOf(request.path.substr(kNewsPrefix.size(), 10)));
        return days;
    }
    static inline const std::string kNewsPrefix = "/json/news/gather/";
    std::vector<std::string> listedTitles() const {
        std::vector<std::string> titles;
        for (const auto& element : root->listNews) {
            // listNews holds a variant; elements that are no KRTGather are left out instead of
            // failing the test.
            if (const auto* item = std::get_if<std::shared_ptr<KRTGather>>(&element)) titles.push_back((*item)->title);
        }
        return titles;
    }
    bool waitForQuietNews() {
        // The two flags tell that the refresh and the chain of earlier days have ended; settle
        // then waits for the controller's remaining work. The result is false when the flags do
        // not clear in time, so callers assert it.
        return qvtest::runUntil([&] { return !root->isRefresh && !root->isLoadMore; }) && scheduletest::settle(*root);
    }

    qvtest::LoopbackServer server;
    std::shared_ptr<RootViewController> root;
};

// Ten days, newest first: one for the refresh, seven for the automatic loads and two spare. The
// spares show that the chain stops at its limit and not because the files run out.
const std::vector<std::string> kDecemberDays = {"2026/12/13", "2026/12/12", "2026/12/11", "2026/12/10",
                                                "2026/12/09", "2026/12/08", "2026/12/07", "2026/12/06",
                                                "2026/12/05", "2026/12/04"};
// What one refresh yields when each day has a single item: today and the seven days before it,
// eight titles in all.
const std::vector<std::string> kRefreshAndSevenMore = {"12-13", "12-12", "12-11", "12-10",
                                                       "12-09", "12-08", "12-07", "12-06"};

TEST_F(NewsLoadingTest, TheDayFileIsNamedByTheDayAndTheMainHost) {
    struct Case {
        bool alternativeHost;
        const char* path;
    } cases[] = {{false, "/json/news/gather/2026/12/13.htm"}, {true, "/json/news/gather/2026/12/13_news.htm"}};
    // Ten items: no earlier day is asked for.
    Json items = Json::array();
    for (int n = 0; n < 10; ++n) items.push_back(newsItem(std::to_string(n)));
    for (const auto& c : cases) server.route("GET", c.path, [items](const auto&) { return Reply::json(items.dump()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The flag changes the file name from "13.htm" to "13_news.htm" while the folder stays the
        // same.
        AppConfig::sharedManager().urlIsM245 = c.alternativeHost;
        // The request log grows over both cases, so each case counts from where the one before
        // ended.
        const std::size_t before = newsRequests().size();
        root->refreshAction();
        ASSERT_TRUE(waitForQuietNews());
        const auto asked = newsRequests();
        // Exactly one new request: ten items are enough for the list not to reach back to the day
        // before.
        ASSERT_EQ(asked.size(), before + 1);
        // Today's file, without a key.
        EXPECT_EQ(asked.back().path, c.path);
        EXPECT_EQ(asked.back().params.count("key"), 0u);
        EXPECT_EQ(listedTitles().size(), 10u);
    }
    AppConfig::sharedManager().urlIsM245 = false;
}

TEST_F(NewsLoadingTest, ItemsAreListedByTheChosenLabelAndTheSportFilter) {
    // Today's file holds four items; the days before are missing, which ends the earlier loads.
    server.route("GET", "/json/news/gather/2026/12/13.htm", [](const auto&) {
        return Reply::json(Json::array({newsItem("云海", "足球,云海超级联赛", "zuqiu"), newsItem("NBA", "篮球,NBA", "nba"),
                                        newsItem("篮球", "篮球", ""), newsItem("足球", "足球", "")})
                               .dump());
    });
    // The filter is compared with an item's type or its labels: the item "篮球" has an empty type
    // and still passes filter 1, while filter 3 keeps just the item "NBA".
    struct Case {
        long long filter;
        const char* label;  // tapped in the label bar; none for a filter without labels
        std::vector<std::string> listed;
    } cases[] = {
        {0, "全部", {"云海", "NBA", "篮球", "足球"}},
        {0, "云海超级联赛", {"云海"}},
        {1, "全部", {"NBA", "篮球"}},
        {2, "全部", {"云海", "足球"}},
        {3, "全部", {"NBA"}},
        {7, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.filter) + (c.label ? c.label : ""));
        KRTOnlyCara::sharedInstance().currentLiveNavType = c.filter;
        // The labels depend on currentLiveNavType, so the filter has to be set before they are
        // asked for.
        const auto labels = root->showNewsLabelsByAll(true);
        if (c.label) {
            const auto chosen = std::find(labels.begin(), labels.end(), std::string(c.label));
            // Checked before the subtraction below, since a label that was not found would give an
            // index past the last button.
            ASSERT_NE(chosen, labels.end());
            // A tap reloads the news by itself, so this branch needs no refreshAction.
            root->selectionLabelBarDidClickedButtonAtIndex(*root->selectionLabelBar(), chosen - labels.begin());
        } else {
            // Filter 7 has no section in the news settings. There is no label to tap, so the load
            // is started by hand and the list must end empty.
            EXPECT_TRUE(labels.empty());
            root->refreshAction();
        }
        ASSERT_TRUE(waitForQuietNews());
        EXPECT_EQ(listedTitles(), c.listed);
    }
}

TEST_F(NewsLoadingTest, AShortListFetchesAtMostSevenEarlierDaysAndUpdatesTheTableOnce) {
    serveDays(kDecemberDays);
    root->refreshAction();
    // Read before the replies are waited for, so the difference counts the updates caused by their
    // arrival.
    const auto updatesBefore = root->tableUpdateCount;
    ASSERT_TRUE(waitForQuietNews());
    EXPECT_EQ(askedDays(), kRefreshAndSevenMore);
    EXPECT_EQ(listedTitles(), kRefreshAndSevenMore);
    // Eight files have arrived but the table was updated once: the chain gathers its days and
    // shows them together.
    EXPECT_EQ(root->tableUpdateCount - updatesBefore, 1);

    // A day loaded by hand after that is shown at once.
    root->loadMoreAction();
    ASSERT_TRUE(waitForQuietNews());
    EXPECT_EQ(askedDays().back(), "12-05");
    EXPECT_EQ(listedTitles().back(), "12-05");
    EXPECT_EQ(root->tableUpdateCount - updatesBefore, 2);
}

TEST_F(NewsLoadingTest, ALabelTapDuringTheAutomaticLoadsStartsOverAndOnlyItsOwnDaysAreListed) {
    // The first chain's second day is still on its way when the tap comes, and comes back before
    // the new chain's first day.
    serveDay("2026/12/13", {0, 1.5});
    serveDay("2026/12/12", {0.5});
    serveDays({kDecemberDays.begin() + 2, kDecemberDays.end()});
    root->refreshAction();
    // Two requests mean that 12-13 has been answered and 12-12 is on its way, which is the moment
    // the tap has to hit.
    ASSERT_TRUE(qvtest::runUntil([&] { return askedDays().size() == 2; }));
    root->selectionLabelBarDidClickedButtonAtIndex(*root->selectionLabelBar(), 0);
    ASSERT_TRUE(qvtest::runUntil([&] { return listedTitles().size() == kRefreshAndSevenMore.size(); }));
    ASSERT_TRUE(waitForQuietNews());
    EXPECT_EQ(listedTitles(), kRefreshAndSevenMore);
    std::vector<std::string> afterTap = askedDays();
    // Drops the first chain's two requests, 12-13 and 12-12. What is left must be a complete new
    // chain from today on.
    afterTap.erase(afterTap.begin(), afterTap.begin() + 2);
    EXPECT_EQ(afterTap, kRefreshAndSevenMore);
}

// Reuses the news fixture and takes the time zone name as its parameter.
class NewsDayStepTest : public NewsLoadingTest, public ::testing::WithParamInterface<const char*> {};

// Each earlier day is the calendar day before, also across the night the clocks move forward
// (8 March 2026 in New York: that day has 23 hours).
TEST_P(NewsDayStepTest, EarlierDaysGoBackOneCalendarDayAtATime) {
    const qvtest::ScopedTimeZone zone(GetParam());
    const auto start = fnd::parseDate("2026-03-09 00:30:00", "yyyy-MM-dd HH:mm:ss");
    ASSERT_TRUE(start);
    // Half past midnight makes the short day matter: in New York, 24 hours before 9 March 00:30 is
    // 7 March 23:30, so stepping by 86400 seconds would skip 8 March.
    fnd::manualClock()->setNow(start->secondsSince1970());
    serveDays({"2026/03/09", "2026/03/08", "2026/03/07", "2026/03/06", "2026/03/05", "2026/03/04", "2026/03/03",
               "2026/03/02"});
    root->refreshAction();
    ASSERT_TRUE(waitForQuietNews());
    EXPECT_EQ(askedDays(),
              (std::vector<std::string>{"03-09", "03-08", "03-07", "03-06", "03-05", "03-04", "03-03", "03-02"}));
}

// Shanghai does not change its clocks and gives the plain case; New York has the 23-hour day.
INSTANTIATE_TEST_SUITE_P(Zones, NewsDayStepTest, ::testing::Values("Asia/Shanghai", "America/New_York"));

}  // namespace
