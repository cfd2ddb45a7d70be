/*
 * Drives the finished-matches list of the home screen against a loopback server and checks how
 * days are merged, filtered, refreshed and extended backwards. Some tests hand days straight to
 * filterOvermatchData, others serve one JSON reply per day and let refreshAction or loadMoreAction
 * fetch it; both end up in listOver, latest day first. Delayed replies keep one request open while
 * a second action overlaps it. The last test checks the row cell instead, which needs scores
 * loaded into the shared helper beforehand. Hosts, sport filter and scores sit in shared
 * singletons, so they are set before use.
 */
#include "schedule/RootViewController.h"

#include "core/AppConfig.h"
#include "core/KRTOnlyCara.h"
#include "platform/ui/controls/Label.h"
#include "schedule/KRTScoreActivityHelper.h"
#include "schedule/QVMatchOverOppositeTableViewCell.h"
#include "tests/schedule/ScoreServer.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/net/LoopbackServer.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using qvtest::Reply;

std::shared_ptr<LiveOverObj> finishedDay(const std::string& date, const Json& matches) {
    return LiveOverObj::fromJson({{"date", date}, {"list", matches}}, 320);
}

// Keeps the day's own order, so a comparison checks sorting as well; elements that hold no match
// are passed over.
std::vector<std::string> titlesOf(const LiveOverObj& day) {
    std::vector<std::string> titles;
    for (const auto& element : day.list()) {
        if (const auto match = overMatchOfElement(element)) titles.push_back(match->title);
    }
    return titles;
}

class FinishedMatchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both hosts point at the loopback server before the controller exists, so whatever its
        // view requests while loading goes there too.
        AppConfig::sharedManager().setUrlDomain(server.origin());
        KRTScoreActivityHelper::sharedActivity().scoreHostBase = server.origin();
        root = ui::ViewController::create<RootViewController>();
        root->view();
        root->currentShow = 5;
    }
    // Lets outstanding work finish while the controller and server still exist.
    void TearDown() override { ASSERT_TRUE(scheduletest::settle(*root)); }
    // Serves the finished day `date` with one match titled `title`, answered after `delay` seconds.
    void serveDay(const std::string& date, const std::string& title, double delay) {
        const std::string body = Json{{"date", date}, {"list", Json::array({{{"title", title}}})}}.dump();
        // The handler runs after serveDay has returned, so it holds copies of the body and the
        // delay.
        server.route("GET", "/json/record/" + date + ".htm", [body, delay](const auto&) {
            Reply reply = Reply::json(body);
            reply.delaySeconds = delay;
            return reply;
        });
    }
    std::size_t askedFor(const std::string& date) const {
        std::size_t asked = 0;
        for (const auto& request : server.requests()) asked += request.path == "/json/record/" + date + ".htm";
        return asked;
    }
    // Declared before root, so it is destroyed after it: the controller does not outlive the
    // server it talks to.
    qvtest::LoopbackServer server;
    std::shared_ptr<RootViewController> root;
};

TEST_F(FinishedMatchesTest, ADayLoadedTwiceHoldsEachMatchOnceLatestFirst) {
    const Json first = Json::array({{{"title", "甲 对 乙"}, {"stime", "19:30"}, {"saishi_id", 0}},
                                    {{"title", "丙 对 丁"}, {"stime", "21:00"}, {"saishi_id", 12}}});
    root->filterOvermatchData(finishedDay("2026-12-12", first));
    root->filterOvermatchData(finishedDay("2026-12-13", Json::array({{{"title", "新"}, {"stime", "10:00"}}})));
    // The second load repeats two matches and adds one. The 21:00 match is known by its id 12 and
    // keeps its first title despite the changed one; the 19:30 match is known although its id was
    // 0 and is now absent. The 22:15 newcomer sorts to the front.
    const Json again = Json::array({{{"title", "甲 对 乙"}, {"stime", "19:30"}},
                                    {{"title", "戊 对 己"}, {"stime", "22:15"}, {"jijin_url", "/j/1"}},
                                    {{"title", "丙 对 丁 改"}, {"stime", "21:00"}, {"saishi_id", 12}}});
    root->filterOvermatchData(finishedDay("2026-12-12", again));
    ASSERT_EQ(root->listOver.size(), 2u);
    EXPECT_EQ(root->listOver[0]->date, "2026-12-13");
    EXPECT_EQ(titlesOf(*root->listOver[1]), (std::vector<std::string>{"戊 对 己", "丙 对 丁", "甲 对 乙"}));
}

TEST_F(FinishedMatchesTest, SportFilterHidesRowsWithoutItsWord) {
    KRTOnlyCara::sharedInstance().currentLiveNavType = 1;
    root->filterOvermatchData(finishedDay(
        "2026-12-12", Json::array({{{"title", "a"}, {"label", "篮球,NBA"}}, {{"title", "b"}, {"label", "足球"}}})));
    EXPECT_EQ(root->numberOfEachNewsDataWithShowType(5), 1);
    // Filtering hides rows without dropping them: going back to 0 and marking again, with no
    // reload, raises the count from 1 to 2. It also resets the shared filter for later tests.
    KRTOnlyCara::sharedInstance().currentLiveNavType = 0;
    root->filterNavcTypeInOvermatchData();
    EXPECT_EQ(root->numberOfEachNewsDataWithShowType(5), 2);
}

TEST_F(FinishedMatchesTest, RefreshLoadsTodayAndADayWithoutDateTakesItFromItsAddress) {
    // The reply has neither date nor matches, yet the day must still be listed, dated from the
    // requested path.
    server.route("GET", "/json/record/2026-12-13.htm", [](const auto&) { return Reply::json(R"({"list":[]})"); });
    root->refreshAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->listOver.empty(); }));
    EXPECT_EQ(root->listOver[0]->date, "2026-12-13");
    EXPECT_FALSE(root->isRefresh);
}

class FinishedLoadMoreTest : public FinishedMatchesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FinishedLoadMoreTest, LoadMoreGoesBackOneCalendarDayAndOnlyOnceAtATime) {
    const qvtest::ScopedTimeZone zone(GetParam());
    // In New York clocks go forward on the 8th, which lasts 23 hours: 24 hours before midnight on
    // the 9th is 23:00 on the 7th, so subtracting seconds would skip a day. Shanghai is the zone
    // without such a change.
    root->filterOvermatchData(finishedDay("2026-03-09", Json::array({{{"title", "a"}}})));
    // The delay keeps the first request open during the second loadMoreAction, which must then
    // send none.
    serveDay("2026-03-08", "b", 0.3);
    root->loadMoreAction();
    root->loadMoreAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return root->listOver.size() == 2 && !root->isLoadingMoreOver; }));
    EXPECT_EQ(root->listOver[1]->date, "2026-03-08");
    EXPECT_EQ(askedFor("2026-03-08"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Zones, FinishedLoadMoreTest, ::testing::Values("Asia/Shanghai", "America/New_York"));

TEST_F(FinishedMatchesTest, APullToRefreshWaitsForTheLoadMoreUnderWay) {
    root->filterOvermatchData(finishedDay("2026-12-13", Json::array({{{"title", "a"}}})));
    serveDay("2026-12-12", "b", 0.3);
    root->loadMoreAction();
    root->pullTableViewDidTriggerRefresh(*root->pullTablev);
    ASSERT_TRUE(qvtest::runUntil([&] { return root->listOver.size() == 2 && !root->isLoadingMoreOver; }));
    // Settling first gives a postponed refresh time to show up; the pull is dropped, so the count
    // for the newer day stays 0.
    ASSERT_TRUE(scheduletest::settle(*root));
    EXPECT_EQ(askedFor("2026-12-13"), 0u);
    EXPECT_EQ(root->listOver[0]->date, "2026-12-13");
    EXPECT_EQ(root->listOver[1]->date, "2026-12-12");
}

TEST_F(FinishedMatchesTest, ARefreshDuringALoadMoreListsTodayAlone) {
    // The retry on the empty overlay refreshes while the older day is on its way; that day comes
    // back first and must not be taken for the refresh, nor be added to it.
    root->filterOvermatchData(finishedDay("2026-12-13", Json::array({{{"title", "a"}}})));
    // The older day answers at 0.3 seconds, the refresh at 1.0, which fixes the order of arrival.
    serveDay("2026-12-12", "b", 0.3);
    serveDay("2026-12-13", "c", 1.0);
    root->loadMoreAction();
    root->refreshAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->isRefresh && !root->isLoadingMoreOver; }));
    ASSERT_TRUE(scheduletest::settle(*root));
    ASSERT_EQ(root->listOver.size(), 1u);
    EXPECT_EQ(root->listOver[0]->date, "2026-12-13");
    // Only "c" remains: the refresh replaced the list, whereas a merge into the same day would
    // have kept "a" too.
    EXPECT_EQ(titlesOf(*root->listOver[0]), (std::vector<std::string>{"c"}));
}

// With no listed day to count back from, loading more falls back to today.
TEST_F(FinishedMatchesTest, LoadMoreOnAnEmptyPageRefreshesToday) {
    server.route("GET", "/json/record/2026-12-13.htm", [](const auto&) { return Reply::json(R"({"list":[]})"); });
    root->loadMoreAction();
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->listOver.empty(); }));
    EXPECT_EQ(root->listOver[0]->date, "2026-12-13");
}

TEST_F(FinishedMatchesTest, RowShowsTheFinalScoreWithTotalsOrTheTitleAndItsMarks) {
    server.route("GET", "/json/2026-12-12/list.htm", [](const auto&) {
        return Reply::json(R"({"list":[{"id":12,"home_score":"2","visit_score":"1","total_score_h":"3","total_score_v":"3"},
                                        {"id":13,"home_score":"0","visit_score":"0"}]})");
    });
    int loaded = 0;
    // The scores must have arrived before a cell is filled, since the match itself carries only
    // its id and date.
    KRTScoreActivityHelper::sharedActivity().requestMatchSocreListWithDate("2026-12-12", [&](const auto&) { ++loaded; });
    ASSERT_TRUE(qvtest::runUntil([&] { return loaded == 1; }));
    struct Case {
        long long id;
        std::string tag;
        std::string text;
        bool highlights;
        // Id 12 has totals, giving "2(3)-1(3)"; id 13 has none, giving "0-0"; id 0 has no score in
        // the reply, so the title stands in.
        bool replay;
    } cases[] = {
        {12, "集锦,录像", "2(3)-1(3)", true, true},
        {13, "集锦", "0-0", true, false},
        {0, "", "红星 对 蓝河", false, false},
    };
    for (const auto& c : cases) {
        auto match = std::make_shared<LiveOverMatchObj>();
        match->saishi_id = c.id;
        match->sdate = "2026-12-12";
        match->title = "红星 对 蓝河";
        match->tag = c.tag;
        auto cell = QVMatchOverOppositeTableViewCell::create("QVMatchOverOppositeTableViewCell");
        cell->setLiveOverMatchObj(match);
        EXPECT_EQ(cell->scoreLabel.lock()->text(), c.text);
        EXPECT_EQ(!cell->jijin.lock()->isHidden(), c.highlights);
        EXPECT_EQ(!cell->reply.lock()->isHidden(), c.replay);
        // The vertical offset depends on the replay mark alone: 0 with it, 21 without, even when
        // highlights show.
        EXPECT_EQ(cell->viewLayoutCentY, c.replay ? 0 : 21);
    }
}

}  // namespace
