/*
 * Drives the shared score poller against a loopback server whose files each test sets and changes.
 * A test starts the poller or calls one of its requests, moves the test clock to bring on the next
 * tick, and runs the main loop until the effect shows. The poller first reads a small code file
 * and loads the larger list only when that code has moved. Since the poller is one object shared
 * by the tests, the fixture points it at its own server and stops it afterwards. A check that
 * something did not happen comes after settle().
 */
#include "schedule/KRTScoreActivityHelper.h"

#include "app/KRTBannerContent.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "schedule/KRTScoreActivityDump.h"
#include "schedule/KRTScoreBinReceiver.h"
#include "schedule/MatchLinkInfo.h"
#include "tests/schedule/ScoreServer.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using scheduletest::ScoreServer;

// The code inside the list is fixed at 1. It is not the one poller().code() reports in these
// tests: that follows list_code.htm, for example 5 and then 6.
std::string liveList(const Json& entries) { return Json{{"code", 1}, {"list", entries}}.dump(); }

// The day and time decide whether the gap check sees the match as begun, and the id names the file
// it would be fetched from.
std::shared_ptr<MatchLinkInfo> scheduleEntry(const std::string& id, const std::string& day, const std::string& time) {
    return BaseObject::create<MatchLinkInfo>({{"id", id}, {"sdate", day}, {"time", time}});
}

class ScoreActivityHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The origin has to be set before a test starts the poller, or its requests would not
        // reach this test's server.
        poller().scoreHostBase = server.origin();
        observer = fnd::NotificationCenter::defaultCenter().addObserver(
            this, KRTScoreActivityHelper::kScoreActivityOfMatchFromArrayNotification,
            [this](const fnd::Notification&) { ++notifications; });
    }
    void TearDown() override {
        // Stopping comes first so that no new tick adds loads while settle() waits for the running
        // ones. The server is destroyed after this, when the fixture goes.
        poller().stop();
        ASSERT_TRUE(scheduletest::settle());
    }
    static KRTScoreActivityHelper& poller() { return KRTScoreActivityHelper::sharedActivity(); }
    bool waitFor(const std::string& path, std::size_t n) {
        // Counts requests that have arrived at the server, which says nothing about whether the
        // reply has been handled. Tests that go on to check the poller's state therefore settle or
        // wait for that state as well.
        return qvtest::runUntil([&] { return server.count(path) >= n; });
    }

    ScoreServer server;
    int notifications = 0;
    fnd::ObserverId observer = 0;
};

TEST_F(ScoreActivityHelperTest, ChangeCodeThenLiveListMergedById) {
    server.setFile("/json/list_code.htm", R"({"code":"5"})");
    // Ids and scores come both as numbers and as texts, as does the code ("5" here, 6 later), and
    // the poller has to treat them alike.
    server.setFile("/json/list.htm",
                   liveList(Json::array({{{"id", 7}, {"home_score", 1}}, {{"id", "8"}, {"home_score", "0"}}})));
    poller().start();
    ASSERT_TRUE(qvtest::runUntil([] { return poller().bundler().size() == 2; }));
    EXPECT_EQ(poller().code(), 5);
    ASSERT_TRUE(qvtest::runUntil([&] { return notifications == 1; }));

    // The same code asks for nothing more; a moved code brings a list that replaces by id and
    // keeps entries the new list lacks.
    qvtest::advance(2);
    ASSERT_TRUE(waitFor("/json/list_code.htm", 2));
    ASSERT_TRUE(scheduletest::settle());
    // The second code request has been answered with 5 again, and settle() gave a wrong list
    // request time to arrive, so a count of 1 means none was sent.
    EXPECT_EQ(server.count("/json/list.htm"), 1u);
    server.setFile("/json/list_code.htm", R"({"code":6})");
    server.setFile("/json/list.htm", liveList(Json::array({{{"id", 7}, {"home_score", 2}}})));
    qvtest::advance(2);
    ASSERT_TRUE(qvtest::runUntil([] { return poller().code() == 6; }));
    ASSERT_EQ(poller().bundler().size(), 2u);
    // The new list holds only match 7. Its score moves from 1 to 2, while match 8 stays from the
    // first list with its "0".
    EXPECT_EQ(poller().checkoutMatchFromId(7)->home_score(), "2");
    EXPECT_EQ(poller().checkoutMatchFromId(8)->home_score(), "0");
    EXPECT_EQ(poller().checkoutMatchFromId(9), nullptr);
    // Keys are whole seconds written in full.
    EXPECT_EQ(server.server.lastRequest("/json/list.htm")->param("key"),
              std::to_string(static_cast<long long>(fnd::Date::now().secondsSince1970())));
}

TEST_F(ScoreActivityHelperTest, FailedLiveListIsAskedAgainOnTheNextTick) {
    server.setFile("/json/list_code.htm", R"({"code":3})");
    server.setFile("/json/list.htm", "busy", 500);
    poller().start();
    ASSERT_TRUE(waitFor("/json/list.htm", 1));
    ASSERT_TRUE(scheduletest::settle());
    // The code is kept only once its list has loaded. Were 3 stored despite the 500 reply, the
    // next tick would find no change and the list would not be asked for again.
    EXPECT_EQ(poller().code(), 0);
    server.setFile("/json/list.htm", liveList(Json::array({{{"id", 1}}})));
    qvtest::advance(2);
    ASSERT_TRUE(qvtest::runUntil([] { return poller().code() == 3; }));
    EXPECT_EQ(server.count("/json/list.htm"), 2u);
}

TEST_F(ScoreActivityHelperTest, BackgroundParksTheTimerAndReturnResetsTheCode) {
    server.setFile("/json/list_code.htm", R"({"code":4})");
    // An empty list is still a good reply, so code 4 is accepted.
    server.setFile("/json/list.htm", liveList(Json::array()));
    poller().start();
    ASSERT_TRUE(qvtest::runUntil([] { return poller().code() == 4; }));
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_EQ(poller().code(), 0);
    // Sixty seconds would be enough for many two-second ticks, so a code count still at 1 shows
    // the timer is parked.
    qvtest::advance(60);
    ASSERT_TRUE(scheduletest::settle());
    EXPECT_EQ(server.count("/json/list_code.htm"), 1u);
    fnd::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    // A tiny step is enough: after the return the poller asks at once instead of waiting out a
    // full interval. The server still says 4, but the code was reset to 0, so this counts as a
    // change and the list loads a second time.
    qvtest::advance(0.001);
    ASSERT_TRUE(waitFor("/json/list.htm", 2));
    ASSERT_TRUE(qvtest::runUntil([] { return poller().code() == 4; }));
}

TEST_F(ScoreActivityHelperTest, GapCheckFetchesBegunMatchesMissingFromTheList) {
    auto today = LiveAllObj::initContentWithDate("2026-12-13", "今天", {});
    // With the clock at 10:00, matches 101, 102 and 104 have begun and 103 has not. The live list
    // below brings 101, which leaves 102 and 104 to be fetched one by one. The banner in between
    // is no match and must be passed over.
    today->liveALlList = {scheduleEntry("101", "2026-12-13", "09:00"), scheduleEntry("102", "2026-12-13", "09:30"),
                          scheduleEntry("103", "2026-12-13", "11:00"), std::make_shared<KRTBannerContent>(),
                          scheduleEntry("104", "2026-12-13", "08:00")};
    auto tomorrow = LiveAllObj::initContentWithDate("2026-12-14", "明天", {});
    // Its own date lies in the past, so a kick-off still to come cannot be what holds this match
    // back; it sits in the second day's list.
    tomorrow->liveALlList = {scheduleEntry("201", "2026-12-12", "08:00")};
    // Handed over before start(), so that the very first live list can be compared with the
    // schedule.
    poller().copyMatchListFromArray({today, tomorrow});

    server.setFile("/json/list_code.htm", R"({"code":1})");
    server.setFile("/json/list.htm", liveList(Json::array({{{"id", 101}}})));
    server.setFile("/json/2026-12-13/102.htm", R"({"id":"102","home_score":"3","visit_score":"1"})");
    server.setFile("/json/2026-12-13/104.htm", "gone", 404);
    poller().start();
    ASSERT_TRUE(qvtest::runUntil([] { return poller().checkoutMatchFromId(102) != nullptr; }));
    EXPECT_EQ(poller().checkoutMatchFromId(102)->home_score(), "3");
    // Two ids are settled here: 102, which was fetched, and 104, which a single 404 is enough to
    // give up.
    ASSERT_TRUE(qvtest::runUntil([] { return poller().scoreActivityDump().count() == 2; }));
    EXPECT_EQ(server.count("/json/2026-12-13/103.htm"), 0u);
    EXPECT_EQ(server.count("/json/2026-12-14/201.htm"), 0u);

    // The fetched match and the 404 one are not asked for again.
    server.setFile("/json/list_code.htm", R"({"code":2})");
    // The moved code brings the list again, still without 102 and 104, so the gap check has the
    // same reason to fetch them as before.
    qvtest::advance(2);
    ASSERT_TRUE(waitFor("/json/list.htm", 2));
    ASSERT_TRUE(scheduletest::settle());
    EXPECT_EQ(server.count("/json/2026-12-13/102.htm"), 1u);
    EXPECT_EQ(server.count("/json/2026-12-13/104.htm"), 1u);
}

TEST_F(ScoreActivityHelperTest, SingleMatchIsGivenUpAtItsFourthFailureAndNeverAskedTwiceAtOnce) {
    server.setFile("/json/2026-12-13/55.htm", "busy", 500);
    // The poller takes the folder name from this moment in Shanghai time. In UTC it is still 16:00
    // on the 12th, which would give another folder.
    const fnd::Date midnight(1797091200);  // 2026-12-13 00:00 in Shanghai
    for (int attempt = 1; attempt <= 4; ++attempt) {
        poller().toCaulkWithMatch_id(55, midnight);
        poller().toCaulkWithMatch_id(55, midnight);  // already under way: not sent again
        // The key is looked for before at() reads it, because at() throws while the first failure
        // has not been recorded.
        ASSERT_TRUE(qvtest::runUntil([&] { return poller().requestTimes().count("55") &&
                                                  poller().requestTimes().at("55") == attempt; }));
        EXPECT_EQ(server.count("/json/2026-12-13/55.htm"), static_cast<std::size_t>(attempt));
        // Three failures with status 500 leave the match open to another try; the fourth puts it
        // in the dump. A 404, by contrast, ends it at once in the gap check test.
        EXPECT_EQ(poller().scoreActivityDump().count(), attempt == 4 ? 1u : 0u);
    }
}

TEST_F(ScoreActivityHelperTest, FinishedDayRecordIsReplacedOnlyByAGoodReply) {
    server.setFile("/json/2026-12-12/list.htm", R"({"list":[{"id":9,"home_score":"2","visit_score":"1"}]})");
    int handled = 0;
    poller().requestMatchSocreListWithDate("2026-12-12", [&](const auto& entries) { handled += int(entries.size()); });
    ASSERT_TRUE(qvtest::runUntil([&] { return handled == 1; }));
    EXPECT_EQ(poller().socreOfMatchRecordByDate("2026-12-12", 9)->home_score(), "2");
    EXPECT_EQ(poller().socreOfMatchRecordByDate("2026-12-11", 9), nullptr);

    server.setFile("/json/2026-12-12/list.htm", "down", 503);
    poller().requestMatchSocreListWithDate("2026-12-12", [&](const auto&) { ++handled; });
    ASSERT_TRUE(waitFor("/json/2026-12-12/list.htm", 2));
    ASSERT_TRUE(scheduletest::settle());
    // The handler is not called for the 503 reply: it would have raised the count to 2. The record
    // from the first reply stays readable.
    EXPECT_EQ(handled, 1);
    ASSERT_NE(poller().socreOfMatchRecordByDate("2026-12-12", 9), nullptr);

    server.setFile("/json/2026-12-12/list.htm", R"({"list":[{"id":9,"home_score":"4"}]})");
    // The handler may be null; the day's record is replaced all the same.
    poller().requestMatchSocreListWithDate("2026-12-12", nullptr);
    ASSERT_TRUE(qvtest::runUntil([] { return poller().socreOfMatchRecordByDate("2026-12-12", 9)->home_score() == "4"; }));
}

TEST_F(ScoreActivityHelperTest, SingleMatchReceiverPostsItsEntryWhenTheCodeMoves) {
    server.setFile("/json/2026-12-13/77_code.htm", R"({"code":2})");
    server.setFile("/json/2026-12-13/77.htm", R"({"id":77,"period_cn":"下半场"})");
    std::shared_ptr<MatchLinkInfo> received;
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, KRTScoreBinReceiver::kScoreActivityOfMatchNotification, [&](const fnd::Notification& notification) {
            // The cast must name exactly the posted type, a shared pointer to the entry, or
            // any_cast throws.
            received = std::any_cast<std::shared_ptr<MatchLinkInfo>>(notification.object);
        });
    poller().receiveMatchWithId(77, fnd::Date(1797091200));
    ASSERT_TRUE(qvtest::runUntil([&] { return received != nullptr; }));
    EXPECT_EQ(received->period_cn, "下半场");
    qvtest::advance(2);
    ASSERT_TRUE(waitFor("/json/2026-12-13/77_code.htm", 2));
    ASSERT_TRUE(scheduletest::settle());
    // The second code reply is 2 again, so the match file is not loaded a second time.
    EXPECT_EQ(server.count("/json/2026-12-13/77.htm"), 1u);
    poller().removeReceiveMatch();
    EXPECT_FALSE(poller().binReceiver()->isRunning());
}

}  // namespace
