// The video tab's seven lists: refresh and load more per list, the recommended order, the thin
// rule, missing days, days already held, and answers judged by the request that asked.

#include "tests/video/VideoTabFixture.h"

#include "platform/ui/app/Device.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using fnd::Json;
using namespace videotest;

// State and helpers come from the fixture. A test that shows the tab several times has to call
// TearDown and SetUp itself between the rounds, since the framework runs them once per test.
class VideoListsTest : public VideoTabFixture {};

// The empty text is ruled out first, because the search finds no foreign character in it either
// and would let a missing key pass.
bool allDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

TEST_F(VideoListsTest, ARefreshAsksForTodaysFileOfItsListAndReplacesTheListsItFeeds) {
    // The first two numbers are the settings given to show, and type is the list they must lead
    // to. refreshTimes names the lists that get a refresh time from one answer.
    struct Case {
        int news, audio, type;
        const char* folder;
        std::size_t keyLength;
        std::vector<std::string> refreshTimes;
    };
    // One daily file feeds both the recommended and the newest list of a sport, so a refresh of
    // list 0 also stamps list 2, and 1 goes with 4. The replays have a folder of their own, stamp
    // just themselves and carry a key of 10 digits instead of 14.
    const Case cases[] = {
        {1, 0, 0, "nba", 14, {"0", "2"}},          {1, 1, 2, "nba", 14, {"0", "2"}},
        {1, 2, 5, "luxiang/nba", 10, {"5"}},       {2, 0, 1, "zuqiu", 14, {"1", "4"}},
        {2, 1, 4, "zuqiu", 14, {"1", "4"}},        {2, 2, 6, "luxiang/zuqiu", 10, {"6"}},
    };
    // Twelve rows are above the limit of ten under which a list fetches earlier days by itself, so
    // each list stays at exactly one day.
    for (const char* folder : {"nba", "zuqiu", "luxiang/nba", "luxiang/zuqiu"}) {
        serveDay(folder, dayText(0), videos(std::string(folder) + " 今日", 12));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + std::string(" type ") + std::to_string(c.type));
        VideolistViewController::resetForTesting();
        // The count taken before the screen appears is the index of the first request this case
        // makes, which keeps requests of earlier cases out of the checks.
        const auto before = requestsUnder("/json/video/" + std::string(c.folder) + "/").size();
        show(c.news, c.audio);
        ASSERT_TRUE(settle());
        EXPECT_EQ(video->type, c.type);
        const auto asked = requestsUnder("/json/video/" + std::string(c.folder) + "/");
        ASSERT_GT(asked.size(), before);
        const auto& request = asked[before];
        EXPECT_EQ(request.path, "/json/video/" + std::string(c.folder) + "/" + dayText(0) + ".htm");
        EXPECT_EQ(request.param("key").size(), c.keyLength);
        EXPECT_TRUE(allDigits(request.param("key")));
        std::vector<std::string> times;
        for (const auto& [list, time] : video->pullDateDic) times.push_back(list);
        EXPECT_EQ(times, c.refreshTimes);
        ASSERT_EQ(video->currentShowDataArr()->size(), 1u);
        EXPECT_EQ(video->currentShowDataArr()->front().date, dayText(0));

        // A second refresh replaces what the lists hold.
        VideoDay old{"2000-01-01", "", {}};
        // The old day goes to the front of all six lists. Had the refresh merged instead of
        // replaced, the size would be 2 or the first date would be 2000-01-01.
        for (auto* list : {&video->arrNewsNBA, &video->arrTuiJianNBA, &video->arrNewZuQiu, &video->arrTuiJianZuQiu,
                           &video->arrLuXiangNBA, &video->arrLuXiangZuQiu}) {
            list->insert(list->begin(), old);
        }
        video->pullRefreshEvent();
        ASSERT_TRUE(settle());
        ASSERT_EQ(video->currentShowDataArr()->size(), 1u);
        EXPECT_EQ(video->currentShowDataArr()->front().date, dayText(0));
        // Lists 0, 1, 2 and 4 share their file with a partner, so the partner has to lose the old
        // day as well, although it is not the list on screen. Lists 5 and 6 have no partner.
        if (c.type <= 4) {
            const bool basketball = c.type == 0 || c.type == 2;
            EXPECT_EQ((basketball ? video->arrNewsNBA : video->arrNewZuQiu).size(), 1u);
            EXPECT_EQ((basketball ? video->arrTuiJianNBA : video->arrTuiJianZuQiu).size(), 1u);
        }
        // Gives the next case a new screen. The days served before the loop are still needed
        // afterwards.
        TearDown();
        SetUp();
    }
}

TEST_F(VideoListsTest, TheRecommendedDayTakesTheRecommendedByPorderThenTheWithdrawn) {
    // The last number is the porder. The recommended come first with 2 before 5, then the
    // withdrawn with 0 before 1, even though both of those numbers are lower; the plain clip is
    // left out.
    const Json day = {clip("下架", "篮球", "推荐暂时下架", 1), clip("推荐五", "篮球", "首页推荐", 5),
                      clip("推荐二", "篮球", "首页推荐", 2),   clip("普通", "篮球", "", 0),
                      clip("下架零", "篮球", "推荐暂时下架", 0)};
    // Eight more rows without a recommendation make 13 in the file. The newest list keeps them,
    // while the recommended day holds four rows and is thin, so earlier days may follow it; that
    // is why the checks look at the first day and not at the number of days.
    Json full = day;
    for (const auto& more : videos("更多", 8, "其他")) full.push_back(more);
    serveDay("nba", dayText(0), full);
    show(1, 0);
    ASSERT_TRUE(settle());
    ASSERT_FALSE(video->arrTuiJianNBA.empty());
    EXPECT_EQ(titlesOf(video->arrTuiJianNBA).front(),
              (std::vector<std::string>{"推荐二", "推荐五", "下架零", "下架"}));
    EXPECT_EQ(titlesOf(video->arrNewsNBA).front().size(), 13u) << "the newest list keeps every item";
    // A day without recommended items is still a day of the recommended list.
    video->getRecommendShowDateFiteFormDic(VideoDay{"2001-02-03", "", {}}, true);
    // Keeping the empty day lets the next load more continue from its date.
    EXPECT_EQ(video->arrTuiJianNBA.back().date, "2001-02-03");
    EXPECT_TRUE(video->arrTuiJianNBA.back().rows.empty());
}

TEST_F(VideoListsTest, AListIsThinWithFewerThanSevenDaysAndFewerThanTenRowsOrTwentyOnAPad) {
    struct Case {
        int days, rowsPerDay;
        bool pad, thin;
    };
    // A list is thin when both counts are low. Seven days without a row are enough, and so are two
    // days of five, which make exactly ten rows; the same ten are thin on a pad, where four days
    // of five reach the twenty. One day of nine rows is just below the limit.
    const Case cases[] = {{3, 2, false, true},  {7, 0, false, false}, {6, 1, false, true}, {2, 5, false, false},
                          {2, 5, true, true},   {4, 5, true, false},  {0, 0, false, true}, {1, 9, false, true}};
    for (const auto& c : cases) {
        VideoList list;
        for (int day = 0; day < c.days; ++day) {
            VideoDay entry{dayText(day), "", {}};
            for (int row = 0; row < c.rowsPerDay; ++row) entry.rows.emplace_back(clip("v"));
            list.push_back(entry);
        }
        EXPECT_EQ(VideolistViewController::isThin(list, c.pad), c.thin)
            << c.days << " days of " << c.rowsPerDay << (c.pad ? " on a pad" : "");
    }
    // Days of two recommended rows: the list asks for earlier days by itself while thin.
    for (int day = 0; day < 7; ++day) serveDay("nba", dayText(day), videos("推荐", 2));
    show(1, 0);
    ASSERT_TRUE(settle());
    const auto asked = daysAsked("nba");
    // At two rows a day the tenth row arrives with the fifth day, so days 0 to 4 have to be asked
    // for.
    for (int day = 0; day <= 4; ++day) {
        EXPECT_NE(std::find(asked.begin(), asked.end(), dayText(day)), asked.end()) << day;
    }
    EXPECT_FALSE(VideolistViewController::isThin(video->arrTuiJianNBA, false));
    // Several checks of one answer ask for the same earlier day: it is fetched once.
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());
}

TEST_F(VideoListsTest, AMissingOrUnreadableDayIsAnEmptyDayAndLoadMoreGoesPastIt) {
    // With twelve rows the newest list is not thin, so the days below are fetched by load more
    // alone, one per call.
    serveDay("nba", dayText(0), videos("今日", 12));
    // Day 1 has no file (404); day 2 is not JSON; day 3 is an array.
    serve("/json/video/nba/" + dayText(2) + ".htm", "<html>正在更新</html>");
    serve("/json/video/nba/" + dayText(3) + ".htm", "[]");
    show(1, 1);
    ASSERT_TRUE(settle());
    ASSERT_EQ(video->arrNewsNBA.size(), 1u);
    // The next day to ask for is the one before the last day held. A bad day is therefore stored
    // without rows; if it were dropped, every load more would ask for day 1 again.
    for (int step = 1; step <= 3; ++step) {
        video->pullLoadMoreEvent();
        ASSERT_TRUE(settle());
        ASSERT_EQ(video->arrNewsNBA.size(), static_cast<std::size_t>(step + 1));
        EXPECT_EQ(video->arrNewsNBA.back().date, dayText(step));
        EXPECT_TRUE(video->arrNewsNBA.back().rows.empty());
    }
    video->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    // Three days without rows are held by now, and the fourth call still moves on to day 4.
    EXPECT_EQ(daysAsked("nba").back(), dayText(4));
    // Load more on an empty list asks for nothing.
    const auto before = requestsUnder("/json/video/").size();
    // Load more counts back from the last day held, and an empty list has none. The type is set
    // directly, so that no page change starts a refresh that would add requests.
    video->arrLuXiangNBA.clear();
    video->type = 5;
    video->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    EXPECT_EQ(requestsUnder("/json/video/").size(), before);
}

TEST_F(VideoListsTest, AnAnswerForADayAlreadyHeldAddsNothing) {
    serveDay("nba", dayText(0), videos("今日", 12));
    show(1, 1);
    ASSERT_TRUE(settle());
    // Asks once more for the day that the first refresh brought. The answer is matched by its
    // date, so both lists fed by the file stay at one day, and the day keeps 12 rows instead of
    // growing to 24.
    video->requestNewestOrTuijianDailyDataWithURL(dayText(0), true, {2, false});
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->arrNewsNBA.size(), 1u);
    EXPECT_EQ(video->arrTuiJianNBA.size(), 1u);
    EXPECT_EQ(titlesOf(video->arrNewsNBA).front().size(), 12u);
}

TEST_F(VideoListsTest, AFailedRefreshOfOneListLeavesTheNextAnswerOfAnotherListExtendingIt) {
    serveDay("nba", dayText(0), videos("今日", 12));
    serveDay("nba", dayText(1), videos("昨日", 12));
    // The connection ends after 10 of 4000 bytes, so the request itself fails. This differs from a
    // file that arrives but cannot be read, which is stored as an empty day.
    qvtest::Reply broken = qvtest::Reply::json(std::string(4000, ' '));
    broken.truncateAfter = 10;
    server.route("GET", "/json/video/luxiang/nba/" + dayText(0) + ".htm",
                 [broken](const qvtest::ReceivedRequest&) { return broken; });
    show(1, 1);
    ASSERT_TRUE(settle());
    ASSERT_EQ(video->arrNewsNBA.size(), 1u);
    video->type = 5;
    video->pullRefreshEvent();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(video->arrLuXiangNBA.empty()) << "the failed refresh merged nothing";
    // The failed refresh must leave nothing behind that tells the next answer to replace its list.
    // If it did, yesterday would push out today; two days with today in front show that the list
    // was extended.
    video->type = 2;
    video->pullLoadMoreEvent();
    ASSERT_TRUE(settle());
    EXPECT_EQ(titlesOf(video->arrNewsNBA).size(), 2u) << "the load more extended the newest list";
    EXPECT_EQ(video->arrNewsNBA.front().date, dayText(0));
}

// Going back a fixed 24 hours is not enough: from midnight of 9 March in New York it reaches 23:00
// on the 7th and skips the short 8th. From 23:30 on 1 November it reaches 00:30 of the same day,
// because that day has 25 hours.
TEST(VideoDays, TheDayBeforeIsOneCalendarDayAcrossBothDaylightSavingChanges) {
    const struct {
        const char* zone;
        const char* day;
        const char* before;
    } cases[] = {
        {"America/New_York", "2026-03-09", "2026-03-08"},  // the 8th has 23 hours
        {"America/New_York", "2026-03-08", "2026-03-07"},
        {"America/New_York", "2026-11-02", "2026-11-01"},  // the 1st has 25 hours
        {"America/New_York", "2026-11-01", "2026-10-31"},
        {"Europe/London", "2026-03-30", "2026-03-29"},
        {"Europe/London", "2026-10-26", "2026-10-25"},
        {"Asia/Shanghai", "2026-01-01", "2025-12-31"},
    };
    for (const auto& c : cases) {
        // It needs a name to live until the end of the loop body; an unnamed object would be gone
        // before dayBefore runs.
        const qvtest::ScopedTimeZone zone(c.zone);
        EXPECT_EQ(VideolistViewController::dayBefore(c.day), c.before) << c.zone << " " << c.day;
    }
    // Text that is no date gives no value, so a caller has to check before asking for a day.
    EXPECT_EQ(VideolistViewController::dayBefore("not a day"), std::nullopt);
}

}  // namespace
