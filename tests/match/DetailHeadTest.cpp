/*
 * Checks how a match page turns its item into page fields, tabs and a head, and what the head sets
 * off: a history record, the channel list, the switch to the guess tab before a match and the poll
 * of a news page. Tests usually set the page's fields first, because building the tabs with
 * createSignalScrollVWithDic reads them, and then build the head where they need it. The time
 * checks compare the start of the match with the server's clock, or with the device's when that
 * service fails. Poll tests wait until all loads have ended, since building the head asks for the
 * poll again.
 */
#include "comments/CommentTool.h"
#include "core/Common.h"
#include "match/NewsBodyHTML.h"
#include "match/QVHeadNBALiveView.h"
#include "news/KRTNewsVoteView.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "tests/match/DetailPageFixture.h"
#include "tests/support/net/LoadHelpers.h"

#include <atomic>
#include <cmath>

namespace {

using detailtest::DetailPageTest;

TEST_F(DetailPageTest, TheItemFillsThePageFields) {
    // An empty optional means that the page field must stay unset. A match id outweighs the
    // statistics HTML, so the first case expects the word for the native tab instead of the
    // markup.
    struct Case {
        const char* name;
        std::int32_t kind;
        fnd::Json item;
        std::optional<std::string> tongji, shoufa, guess, news;
    } cases[] = {
        {"match id: native statistics", 1, {{"match_id", 12}, {"tongji", "<p>表</p>"}}, "数据", {}, {}, {}},
        {"statistics HTML", 1, {{"tongji", "<p>表</p>"}}, "<p>表</p>", {}, {}, {}},
        {"statistics of a live page", 0, {{"tongji", "<p>表</p>"}}, "数据", {}, {}, {}},
        {"line-up styled", 2, {{"shoufa", "<p>阵</p>"}}, {}, "<style>*{background:#f9f9f9}</style><p>阵</p>", {}, {}},
        {"guess and news body", 2, {{"guess", "http://guess.qv.quorvex.test/g"}, {"content", "<p>正文</p>"}}, {}, {},
         "http://guess.qv.quorvex.test/g", "<p>正文</p>"},
        {"empty texts keep nothing", 2, {{"tongji", ""}, {"shoufa", ""}, {"guess", ""}, {"content", ""}}, {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        auto page = loadedPage(c.kind, "/nba/abc/v.htm");
        page->createSignalScrollVWithDic(c.item);
        EXPECT_EQ(page->HTMLTongJi, c.tongji) << c.name;
        EXPECT_EQ(page->HTMLShouFa, c.shoufa) << c.name;
        EXPECT_EQ(page->urlGuess, c.guess) << c.name;
        // A news body is kept as the news web view loads it.
        const auto rewritten = c.news ? std::optional<std::string>(news_body_html::rewritten(
                                            *c.news, AppConfig::sharedManager().havePicture, false, false, false))
                                      : std::nullopt;
        EXPECT_EQ(page->HTMLContentNews, rewritten) << c.name;
        EXPECT_TRUE(page->scrollView) << c.name;
        const gfx::Size size = page->view()->bounds().size;
        // A new inside page hides its tab bar; a match's page puts it under the 60-point head.
        const double top = page->isNewInsidePages() ? 0 : (c.item.contains("match_id") ? 60 + 36 : 36);
        // The tab bar takes 36 points. With a match id the content starts at 60 + 36 = 96, without
        // one at 36, and on a new inside page at 0; its height is whatever remains of the view.
        EXPECT_EQ(page->scrollView->frame(), (gfx::Rect{0, top, size.width, size.height - top})) << c.name;
    }
}

TEST_F(DetailPageTest, TheImportantFootballLivePageUsesTheNativeLineUp) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/zuqiu/qv-1.htm");
    // Labels, title and the importance mark are set before the tabs are built, since that is when
    // the choice of line-up is made.
    page->neiyeLabels = "足球,青山联";
    page->neiyeHeadTitle = "青山联 vs 白河队";
    page->setIsImortantChannel(true);
    page->createSignalScrollVWithDic({{"shoufa", "<p>阵</p>"}, {"labels", "足球,青山联"}, {"title", "青山联 vs 白河队"}});
    // The field holds a plain word here and not the item's markup, which is how the native line-up
    // is told from a web one.
    EXPECT_EQ(page->HTMLShouFa, "首发");
    EXPECT_EQ(page->urlCaipiao, AppConfig::sharedManager().caipaioZuqiu());
}

// One file name goes to one of two fields, depending on whether it contains "-luxiang". The other
// field has to stay empty, so comments are not fetched under both names.
TEST_F(DetailPageTest, TheCommentFileNameFollowsTheReplayMark) {
    struct Case {
        const char* file;
        std::string jijin, luxiang;
    } cases[] = {{"/nba/c/v-1.htm", "/nba/c/v-1.htm", ""}, {"/nba/c/v-1-luxiang.htm", "", "/nba/c/v-1-luxiang.htm"}};
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kVideo, "/nba/c/v.htm");
        page->createSignalScrollVWithDic({{"filename", c.file}});
        EXPECT_EQ(page->commentTool->commentFilenameJijin, c.jijin);
        EXPECT_EQ(page->commentTool->commentFilenameLuxiang, c.luxiang);
    }
}

TEST_F(DetailPageTest, EveryHeadBuildRecordsTheItemInTheHistory) {
    auto page = loadedPage(QVDetailViewController::kVideo, "/nba/c/v.htm");
    page->matchID = "9";
    page->neiyeLabels = "篮球";
    // A separate view is used as the head, so that the subviews counted below are only those added
    // by this call.
    const auto head = ui::View::create({0, 0, 320, 100});
    page->creatSingleInView(head, {{"title", "第一节集锦"}, {"createtime", "2026-12-13 09:00:00"}}, false);
    // A page that is not live shows title and time.
    EXPECT_EQ(head->subviews().size(), 2u);
    // A minute later the same item is built again. The history has to hold one record after that,
    // so a repeated build replaces the entry and does not add another.
    qvtest::advance(60);
    page->creatSingleInView(head, {{"title", "第一节集锦"}, {"createtime", "2026-12-13 09:00:00"}}, false);
    const auto history = Common::plistReadArrFormFile("history_info.plist");
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 1u);
    const auto& record = (*history)[0];
    EXPECT_EQ(record.value("history_filename", ""), "/nba/c/v.htm");
    EXPECT_EQ(record.value("history_stitle", ""), "第一节集锦");
    EXPECT_EQ(record.value("history_match_id", ""), "9");
    EXPECT_EQ(record.value("history_labels", ""), "篮球");
    // Compared with the clock as it stands now, a minute after the first build.
    EXPECT_EQ(record.value("history_data", ""), Common::getDateStringFromDate(fnd::Date::now()));
    // Only the day is kept from the creation time: "2026-12-13 09:00:00" becomes "2026-12-13".
    EXPECT_EQ(page->matchFormatDate, "2026-12-13");
}

TEST_F(DetailPageTest, ALiveHeadHasNoLinesAndSendsItsChannelsToTheSheet) {
    auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
    page->headNBALiveView = detailtest::builtHead();
    page->isTextLive = true;
    page->createSignalScrollVWithDic(detailtest::liveItem());
    page->creatSingleInView(page->scrollSignalV, detailtest::liveItem(), false);
    // The channels of a live page are offered in a sheet, so its head takes no height and gets no
    // subviews.
    EXPECT_EQ(page->scrollSignalV->frame().size.height, 0);
    EXPECT_TRUE(page->scrollSignalV->subviews().empty());
    EXPECT_TRUE(page->LiveListLinkArr.empty());  // "文字直播" and "比分直播" are left out
    // Both channels of the item were filtered out, so the button has to say that there is no
    // signal.
    EXPECT_EQ(page->headNBALiveView->midChannelBtn->currentTitle(), "暂无信号");

    auto other = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-2.htm");
    other->headNBALiveView = detailtest::builtHead();
    other->isTextLive = true;
    auto item = detailtest::liveItem();
    // Adds one channel that is not filtered out. It has to be the only entry in the list, and the
    // button's title changes with it.
    item["channel"].push_back({{"name", "高清直播"}, {"url", "http://tv.quorvex.test/1"}});
    other->createSignalScrollVWithDic(item);
    ASSERT_EQ(other->LiveListLinkArr.size(), 1u);
    EXPECT_EQ(other->LiveListLinkArr[0].value("name", ""), "高清直播");
    EXPECT_EQ(other->headNBALiveView->midChannelBtn->currentTitle(), "视频直播");
}

TEST_F(DetailPageTest, ThePreMatchSwitchGoesToTheGuessTabOnce) {
    // The limit is 15 minutes and is exclusive: 16 switches, while 15 and 14 do not. The last case
    // is far enough from the start but is held back because the page was opened for a comment.
    struct Case {
        double minutesToStart;
        bool forComment;
        bool switches;
    } cases[] = {{16, false, true}, {15, false, false}, {14, false, false}, {30, true, false}};
    for (const auto& c : cases) {
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
        if (c.forComment) page->setFloor(1, 1);
        // Without a guess address there would be no guess tab to find, so it is set before the
        // tabs are built.
        page->urlGuess = "http://guess.qv.quorvex.test/g";
        page->createSignalScrollVWithDic({{"title", "甲 vs 乙"}});
        const long guess = page->switchBtn->titleIndexInBtnV("竞猜");
        ASSERT_GE(guess, 0);
        // The method takes seconds, so 16 minutes are passed as 960.
        page->switchToGuessBeforeMatch(c.minutesToStart * 60);
        EXPECT_EQ(page->switchBtn->currentTitle() == "竞猜", c.switches) << c.minutesToStart;
        EXPECT_EQ(page->KChannelNBAMatchAutoScrollToGuessKey, c.switches);
        if (!c.switches) continue;
        // Goes back to the first tab as a user would. The second call meets the mark left by the
        // first and must not pull the user away again.
        page->switchBtn->btnSelectOrigionAtIndex(1);
        page->switchToGuessBeforeMatch(c.minutesToStart * 60);  // once per page
        EXPECT_EQ(page->switchBtn->currentTitle(), "直播");
    }
}

TEST_F(DetailPageTest, TheServerClockDecidesThePreMatchSwitch) {
    // What counts is the start minus the server's time. In the first case the match began 4
    // minutes ago by the device, but the server is 20 minutes behind it, which leaves 16. In the
    // second, 20 minutes less the server's lead of 10 leaves 10, too few to switch.
    struct Case {
        const char* name;
        bool serverAnswers;
        double serverAhead;  // seconds the server is ahead of the device
        double deviceMinutesToStart;
        bool switches;
    } cases[] = {
        {"device 20 minutes fast: the server says 16 to go", true, -20 * 60, -4, true},
        {"the device says 20 to go, the server 10", true, 10 * 60, 20, false},
        {"no clock service: the device decides", false, 0, 20, true},
    };
    for (const auto& c : cases) {
        const double now = fnd::Date::now().secondsSince1970();
        const double begin = now + c.deviceMinutesToStart * 60;
        // The status 500 makes the page fall back on the device's own clock, by which 20 minutes
        // remain in the last case.
        server.route("GET", "/clock/", [&](const auto&) {
            if (!c.serverAnswers) return qvtest::Reply::text("down", 500);
            return qvtest::Reply::json(fnd::Json{{"timestamp", now + c.serverAhead}}.dump());
        });
        auto page = loadedPage(QVDetailViewController::kLive, "/quorvex/2026/qv-1.htm");
        page->urlGuess = "http://guess.qv.quorvex.test/g";
        page->createSignalScrollVWithDic({{"title", "甲 vs 乙"}});
        // The format drops the seconds, so the start can move up to a minute earlier. The 16
        // minutes of the first case leave room for that and still come out above 15.
        page->neiyeContentAddResult = {{"match_time", fnd::formatDate(fnd::Date(begin), "yyyy-MM-dd HH:mm")}};
        page->matchFormatDate = "2026-12-13";  // with no match time in the item the match file's is used
        // Counted before the head is built, so the wait below ends only on a request that came
        // afterwards.
        const std::size_t before = server.requestCount();
        page->creatSingleInView(page->scrollSignalV, {{"match_id", "1"}, {"title", "甲 vs 乙"}}, false);
        ASSERT_TRUE(qvtest::runUntil([&] { return server.requestCount() > before; })) << c.name;
        // The clock's answer decides: wait for the switch, or for the answer to have been handled.
        ASSERT_TRUE(c.switches ? qvtest::runUntil([&] { return page->KChannelNBAMatchAutoScrollToGuessKey; })
                               : qvtest::waitForLoadsToEnd())
            << c.name;
        // For the cases that must not switch, this is read after the answer has been handled; read
        // earlier, it would hold for any answer.
        EXPECT_EQ(page->KChannelNBAMatchAutoScrollToGuessKey, c.switches) << c.name;
    }
}

TEST_F(DetailPageTest, ANewsPageShowsItsPollAndSendsVotes) {
    serveJson("/vote/show", fnd::Json::parse(R"({"status":"success","info":"","data":[
        {"id":"31","title":"谁会赢？","list":[{"id":"1","title":"青山联","num":"4"},{"id":"2","title":"白河队","num":"6"}]}]})"));
    // Counted on the server's thread.
    const auto clicks = std::make_shared<std::atomic<int>>(0);
    server.route("GET", "/vote/click/31/2", [clicks](const auto&) {
        ++*clicks;
        return qvtest::Reply::json(R"({"status":"success","code":10,"info":"投票成功"})");
    });
    auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
    // The blank and the ampersand in the name have to reach the server as part of one value, which
    // the check on the "file" parameter shows.
    page->createSignalScrollVWithDic({{"title", "新闻"}, {"filename", "/zuqiu/2026-12-13/n1 a&b.htm"}});
    ASSERT_EQ(page->switchBtn->currentTitle(), "新闻");
    page->creatSingleInView(page->scrollSignalV, {{"title", "新闻"}}, false);
    // The head has been built twice (by the page and here), each time asking for the poll: both
    // answers are in before the vote, so that a late one cannot replace the voted poll view.
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    ASSERT_TRUE(page->newsVoteView);
    EXPECT_EQ(server.lastRequest("/vote/show")->param("file"), "/zuqiu/2026-12-13/n1 a&b.htm");
    const auto button = ui::Button::create();
    // The text joins the poll id and the answer id, and the two become the last parts of the path
    // /vote/click/31/2.
    page->newsVoteView->voteAction(button, "31/2");
    // The button is disabled once the vote has gone through, so this waits for the answer and not
    // just for the request.
    ASSERT_TRUE(qvtest::runUntil([&] { return !button->isEnabled(); }));
    EXPECT_EQ(clicks->load(), 1);
    // The vote is remembered on the device under "vote" followed by the poll id, here 31.
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey("vote31"));
    // The count is raised on the page itself, 6 + 1 = 7, and stays a text. The answer not chosen
    // keeps its 4.
    EXPECT_EQ(page->newsVoteView->newsVoteModels.data[0].list[1].num, "7");
    EXPECT_EQ(page->newsVoteView->newsVoteModels.data[0].list[0].num, "4");
    // Server ids are escaped part by part.
    EXPECT_EQ(QVDetailViewController::newsVoteClickURL("http://v", "3/../x", "1?a"), "http://v/vote/click/3%2F..%2Fx/1%3Fa");
}

// Covers the order in which the body's height is known before the poll exists. The poll then has
// to be placed by that height, and the table header has to grow to hold both.
TEST_F(DetailPageTest, APollAnsweredAfterTheBodyWasMeasuredLiesUnderTheBody) {
    serveJson("/vote/show", fnd::Json::parse(R"({"status":"success","info":"","data":[
        {"id":"31","title":"谁会赢？","list":[{"id":"1","title":"青山联","num":"4"},{"id":"2","title":"白河队","num":"6"}]}]})"));
    auto page = loadedPage(QVDetailViewController::kNews, "/zuqiu/2026-12-13/n1.htm");
    page->createSignalScrollVWithDic({{"title", "新闻"}, {"content", "<p>正文</p>"}, {"filename", "/zuqiu/2026-12-13/n1.htm"}});
    ASSERT_TRUE(page->webViewNews);
    const auto table = std::dynamic_pointer_cast<ui::TableView>(page->viewInScrollVIndex(0));
    ASSERT_TRUE(table);
    // The body is laid out and measured before the poll's answer is taken in.
    page->webViewNews->scrollView()->setContentSize({page->view()->bounds().size.width, 600});
    // Called by hand in place of the content-size observer, so that the body counts as measured at
    // 600 points.
    page->observeValueForKeyPath();
    ASSERT_TRUE(qvtest::waitForLoadsToEnd());
    ASSERT_TRUE(page->newsVoteView);
    // The poll starts 8 points below the bottom edge of the body; without the new height it would
    // lie over the text.
    EXPECT_EQ(page->newsVoteView->frame().origin.y, page->webViewNews->frame().maxY() + 8);
    ASSERT_TRUE(table->tableHeaderView());
    // The header ends at the poll's lower edge, rounded up to a whole point so that the last
    // fraction is not cut off.
    EXPECT_EQ(table->tableHeaderView()->frame().size.height, std::ceil(page->newsVoteView->frame().maxY()));
}

}  // namespace
