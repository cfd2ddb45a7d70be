/*
 * Runs the schedule loads of RootViewController against a loopback server. A refresh reads
 * saishi.htm and replaces the lists; loading more reads saishi2.htm and appends its days. The
 * tests delay, hold back or spoil replies to check that each answer is handled by the request it
 * belongs to, and that failures leave the lists as they were. The flags isRefresh, isLoadMore and
 * canLoadMore tell when a load has ended and are what the tests wait on.
 */
#include "schedule/RootViewController.h"

#include "app/KRTBannerItem.h"
#include "app/QVPopBannerView.h"
#include "core/AppConfig.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/foundation/Error.h"
#include "platform/ui/alert/AlertView.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/MatchLinkInfo.h"
#include "tests/schedule/HomeScreenTestSupport.h"
#include "tests/schedule/ScheduleFixtures.h"
#include "tests/schedule/ScoreServer.h"
#include "tests/support/net/LoopbackServer.h"
#include "tests/support/net/ReplyGate.h"
#include "ui/SingleShowAlert.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using fnd::Json;
using qvtest::Reply;
using scheduletest::scheduleDay;
using scheduletest::scheduleMatch;

// Starts each test with one important match on 13 December in the first file and one on 15
// December in the second. Tests replace these routes before they start a load.
class ScheduleLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppConfig::sharedManager().setUrlDomain(server.origin());
        // The score poller has its own address setting, separate from the URL domain, so both must
        // point at the server.
        KRTScoreActivityHelper::sharedActivity().scoreHostBase = server.origin();
        // A refresh also loads the headlines; this reply has a title but no items.
        server.route("GET", "/json/hot/24hours.htm", [](const auto&) {
            return Reply::json(R"({"title":"热点","important_title":"24小时热点","news":[],"video":[]})");
        });
        serveSchedule("/json/quorvex/saishi.htm", "2026-12-13", 0);
        serveSchedule("/json/quorvex/saishi2.htm", "2026-12-15", 0);
        root = ui::ViewController::create<RootViewController>();
        root->view();
        root->switchBtn->btnSelectOrigionAtIndex(root->indexForBtnTitle("全部"));
        // 4 is the page that shows all matches, the one whose rows the tests count.
        root->currentShow = 4;
    }
    void TearDown() override {
        // Stopped before settling, so that no further polls are started while the remaining loads
        // end.
        KRTScoreActivityHelper::sharedActivity().stop();
        // Loads end before the test does, team logos of important rows included.
        ASSERT_TRUE(scheduletest::settle(*root));
    }
    // Serves one day of `matches` important matches, answered after `delay` seconds.
    void serveSchedule(const std::string& path, const std::string& day, double delay, int matches = 1) {
        // The route replaces an earlier one for the same path, which lets a test change what SetUp
        // has served. Values are captured by copy because the handler runs after this call has
        // returned.
        server.route("GET", path, [day, delay, matches](const auto&) {
            Reply reply = dayReply(day, matches);
            reply.delaySeconds = delay;
            return reply;
        });
    }
    static Reply dayReply(const std::string& day, int matches = 1) {
        Json entries = Json::array();
        // The bold title makes each match important, so it also reaches the list of important
        // matches. Ids run from 1 to `matches`.
        for (int id = 1; id <= matches; ++id) entries.push_back(scheduleMatch(id, "<b>甲</b>", "足球"));
        return Reply::json(Json::array({scheduleDay(day, entries)}).dump());
    }
    std::vector<std::string> daysOfAll() const {
        std::vector<std::string> days;
        // Reduces the list to its day objects; their dates, in order, show whether a reply
        // replaced the list or was appended.
        for (const auto& day : scheduleDaysOf(root->listALl)) days.push_back(day->liveAllDate);
        return days;
    }
    std::size_t count(const std::string& path) const {
        std::size_t n = 0;
        // Compares the whole path, so "saishi.htm" does not count requests for "saishi2.htm".
        for (const auto& request : server.requests()) n += request.path == path;
        return n;
    }

    // Declared before the server, which goes first: no request can reach a gate that has gone.
    qvtest::ReplyGate gate;
    qvtest::LoopbackServer server;
    std::shared_ptr<RootViewController> root;
};

TEST_F(ScheduleLoadingTest, RefreshThenLoadMoreAppends) {
    // The refreshed day is short, so the page asks for the next one by itself once it shows it.
    // That answer waits until the refreshed state has been looked at: on a slow machine it could
    // otherwise be merged before the first look.
    server.route("GET", "/json/quorvex/saishi2.htm", [this](const auto&) { return gate.pass(dayReply("2026-12-15")); });
    root->refreshAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->isRefresh && root->canLoadMore && !root->listALl.empty(); }));
    EXPECT_EQ(daysOfAll(), (std::vector<std::string>{"2026-12-13"}));
    // The important list starts with the headline block, ahead of the first day.
    EXPECT_TRUE(dayOfListElement(root->listImportance.front())->isHeadlineDay());
    EXPECT_EQ(root->pullDateDic.count("重要"), 1u);
    // The schedule request carries a key of 14 characters.
    EXPECT_TRUE(server.lastRequest("/json/quorvex/saishi.htm")->param("key").size() == 14);

    // The page may have asked for the next day by itself already; either way the answer is held by
    // the gate until the next line.
    root->loadMoreAction();
    gate.open();
    ASSERT_TRUE(qvtest::runUntil([&] { return daysOfAll().size() == 2 && !root->isLoadMore; }));
    EXPECT_EQ(daysOfAll(), (std::vector<std::string>{"2026-12-13", "2026-12-15"}));
    // The second file is the last one, so nothing more can be loaded after it.
    EXPECT_FALSE(root->canLoadMore);
    // The matches of both days are handed to the score poller. They share the id 1 and still count
    // as two.
    EXPECT_EQ(KRTScoreActivityHelper::sharedActivity().copyMatchList()->size(), 2u);
}

TEST_F(ScheduleLoadingTest, LoadMoreIsIgnoredWhileARefreshRuns) {
    // A day long enough that the table asks for no more by itself.
    server.route("GET", "/json/quorvex/saishi.htm", [](const auto&) {
        Json matches = Json::array();
        for (int id = 1; id <= 12; ++id) matches.push_back(scheduleMatch(id, "<b>甲</b>", "足球"));
        return Reply::json(Json::array({scheduleDay("2026-12-13", matches)}).dump());
    });
    root->refreshAction();
    // Called while the refresh is surely still running, since no reply has been handled between
    // the two calls.
    root->loadMoreAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->isRefresh && !root->listALl.empty(); }));
    ASSERT_TRUE(scheduletest::settle(*root));
    // Checked after settling, so a request sent late would be seen too.
    EXPECT_EQ(count("/json/quorvex/saishi2.htm"), 0u);
    EXPECT_EQ(daysOfAll(), (std::vector<std::string>{"2026-12-13"}));
}

TEST_F(ScheduleLoadingTest, EachReplyIsMergedAsTheKindOfRequestThatAskedForIt) {
    // The load-more reply arrives while a later refresh is under way; it must not be taken for
    // the refresh, and the refresh reply must not be appended. The refreshed day is long enough
    // that the table asks for no more by itself afterwards.
    serveSchedule("/json/quorvex/saishi2.htm", "2026-12-15", 0.5);
    serveSchedule("/json/quorvex/saishi.htm", "2026-12-13", 1.5, 12);
    root->loadMoreAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return count("/json/quorvex/saishi2.htm") == 1; }));
    // Makes sure that the load-more request alone is under way before the refresh is started.
    ASSERT_FALSE(root->isRefresh);
    root->isLoadMore = false;  // a refresh started from elsewhere
    root->refreshAction();
    const std::vector<std::string> refreshed{"2026-12-13"};
    // Waits for the list to be exactly the refreshed day. An appended refresh reply would leave
    // two days, 12-15 and 12-13, and the wait would fail.
    ASSERT_TRUE(qvtest::runUntil([&] { return count("/json/quorvex/saishi.htm") == 1 && daysOfAll() == refreshed; }));
    ASSERT_TRUE(scheduletest::settle(*root));
    EXPECT_EQ(daysOfAll(), refreshed);
    // The late load-more reply must not mark the list as finished, as it does when it is merged in
    // its own turn.
    EXPECT_TRUE(root->canLoadMore);
}

TEST_F(ScheduleLoadingTest, TheAnswerOfASupersededRefreshChangesNothing) {
    // The first refresh's schedule comes back last, with an older day.
    auto asked = std::make_shared<std::atomic<int>>(0);
    server.route("GET", "/json/quorvex/saishi.htm", [asked](const auto&) {
        // Counts requests across calls: the first gets the day 12-12 after one second, later ones
        // get 12-13 at once.
        const bool first = (*asked)++ == 0;
        Json matches = Json::array();
        for (int id = 1; id <= 12; ++id) matches.push_back(scheduleMatch(id, "<b>甲</b>", "足球"));
        Reply reply = Reply::json(Json::array({scheduleDay(first ? "2026-12-12" : "2026-12-13", matches)}).dump());
        reply.delaySeconds = first ? 1.0 : 0;
        return reply;
    });
    root->refreshAction();
    // The second refresh starts only when the first request has reached the server; otherwise the
    // delayed answer might go to the wrong one.
    ASSERT_TRUE(qvtest::runUntil([&] { return count("/json/quorvex/saishi.htm") == 1; }));
    root->refreshAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return count("/json/quorvex/saishi.htm") == 2 && !root->isRefresh; }));
    // Gives the delayed first answer time to arrive, so that the checks below run after it.
    ASSERT_TRUE(scheduletest::settle(*root));
    EXPECT_EQ(daysOfAll(), (std::vector<std::string>{"2026-12-13"}));
    EXPECT_TRUE(root->canLoadMore);
}

TEST_F(ScheduleLoadingTest, AReplyThatIsNoListKeepsTheListsAndShowsTheEmptyState) {
    root->refreshAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->isRefresh && !root->listALl.empty(); }));
    ASSERT_TRUE(scheduletest::settle(*root));
    // Copies of the lists as they stood after a good load, to compare with after the bad one.
    const auto heldAll = root->listALl;
    const auto heldImportant = root->listImportance;
    const auto heldFocus = root->listFocus;
    const auto shows = [&](const std::string& text) { return scheduletest::treeShowsText(*root->pullTablev, text); };

    // An object where the schedule should be an array: valid JSON, but not a list of days.
    server.route("GET", "/json/quorvex/saishi.htm", [](const auto&) { return Reply::json(R"({"error":1})"); });
    struct Case {
        std::int64_t page;  // the page shown when the reply comes
        bool emptyState;
    } cases[] = {{4, false}, {5, true}};  // the all page shows its rows; the finished page has none
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        root->currentShow = c.page;
        // The request is started directly, without refreshAction, so the flag is set by hand. Its
        // clearing tells that the bad reply has been handled.
        root->isRefresh = true;
        root->requestFocusHeadLinesData();
        ASSERT_TRUE(qvtest::runUntil([&] { return !root->isRefresh; }));
        ASSERT_TRUE(scheduletest::settle(*root));
        EXPECT_EQ(root->listALl, heldAll);
        EXPECT_EQ(root->listImportance, heldImportant);
        EXPECT_EQ(root->listFocus, heldFocus);
        // The empty text depends on the rows of the page being shown, not on the failed reply
        // alone.
        EXPECT_EQ(shows("暂无数据"), c.emptyState);
    }
}

// Either sign is enough: the time-out code with any text, or the English time-out text under
// another code.
TEST_F(ScheduleLoadingTest, ATimeOutIsToldByItsCodeOrByItsText) {
    struct Case {
        const char* name;
        long code;
        const char* text;
        bool timeOut;
    } cases[] = {
        {"the time-out code", fnd::kUrlErrorTimedOut, "出错了", true},
        {"the time-out text", fnd::kUrlErrorCannotConnectToHost, "The request timed out.", true},
        {"another failure", fnd::kUrlErrorCannotConnectToHost, "出错了", false},
    };
    const auto shows = [&](const std::string& text) { return scheduletest::treeShowsText(*root->pullTablev, text); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Alerts are shared between cases; one left open by the case before would make the last
        // case see an alert.
        ui::AlertView::cancelAllForTesting();
        // Set so that the check below shows the failure ending the refresh.
        root->isRefresh = true;
        root->requestFailWithError(fnd::Error{fnd::kUrlErrorDomain, c.code, c.text, nullptr});
        EXPECT_FALSE(root->isRefresh);
        const auto alert = ui::AlertView::topAlert();
        ASSERT_EQ(alert != nullptr, c.timeOut);
        if (alert) {
            EXPECT_EQ(alert->title(), "您的网络不给力");
            EXPECT_EQ(alert->message(), "");
            EXPECT_EQ(alert->numberOfButtons(), 1);
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
        }
        // The page has no rows: it tells why.
        EXPECT_EQ(shows("请求超时"), c.timeOut);
        // A failure that is no time-out falls back to the general empty text and raises no alert.
        EXPECT_EQ(shows("暂无数据"), !c.timeOut);
    }
}

TEST_F(ScheduleLoadingTest, PopUpBannerShowsAtMostItsShowTimesPerBannerId) {
    auto slot = std::make_shared<KRTBannerItem>();
    KRTBannerContent banner;
    banner.bid = "77";
    // The limit arrives as text, so it has to be read as a number before it is compared.
    banner.showTimes = "2";
    banner.url = "http://ad.quorvex.test/77";
    slot->content = {banner};
    AppConfig::sharedManager().bannerPopHomePage = slot;
    int shown = 0;
    // One try more than the limit of 2, so that the third must show nothing.
    for (int i = 0; i < 3; ++i) {
        // Forgets the banner shown last; without this the third round would still find the one
        // from the second.
        QVPopBannerView::resetForTesting();
        root->showPopBanner();
        shown += QVPopBannerView::lastShownBanner() != nullptr;
    }
    EXPECT_EQ(shown, 2);
    // The count is stored under "popBannerShowTime" plus the banner id, here 77, so another id has
    // a count of its own. The refused third try does not raise it.
    EXPECT_EQ(fnd::UserDefaults::standard().integerForKey("popBannerShowTime77"), 2);
}

}  // namespace
