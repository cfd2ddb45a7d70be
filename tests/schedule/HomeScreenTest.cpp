/*
 * Runs the home screen against a local test site and checks its rows, taps, reminders, live
 * scores, empty overlays and ad rows. Some tests serve a day of matches and wait until its rows
 * are visible. Others serve an empty schedule, wait until loading is quiet, put their own lists
 * into the controller and call its table methods directly; the wait comes first because a late
 * reply could replace those lists. The table methods read the list chosen by currentShow: 1 news,
 * 2 followed, 3 important, 4 all, 5 finished. Changes to the shared app configuration are undone
 * within the test that made them.
 */
#include "tests/schedule/HomeScreenTestSupport.h"

#include "app/KRTBannerContent.h"
#include "app/KRTBannerItem.h"
#include "app/QVBannerTableViewCell.h"
#include "follow/AttentionTeamManager.h"
#include "follow/KRTGather.h"
#include "follow/LocalNotificationsManager.h"
#include "follow/TeamItem.h"
#include "match/QVDetailViewController.h"
#include "news/HotFocusElement.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/services/AudioSession.h"
#include "platform/ui/controls/Button.h"
#include "schedule/KRTMatchViewCell.h"
#include "schedule/MatchLinkInfo.h"
#include "ui/QVLabel.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using scheduletest::scheduleMatch;

// Both orientations get the same height, so the expected row heights do not depend on how the
// window is turned.
std::shared_ptr<MatchLinkInfo> homeEntry(int id, bool shown, double height = 60) {
    auto entry = BaseObject::create<MatchLinkInfo>(scheduleMatch(id, "甲级 红星-蓝河", "足球"));
    entry->infoIsShow = shown;
    entry->portraitHeight = height;
    entry->landscapeHeight = height;
    return entry;
}

// The video address decides the row height: without one the ad is 55 high, with one 160.
std::shared_ptr<KRTBannerContent> homeAd(const std::string& videoUrl = "") {
    auto ad = std::make_shared<KRTBannerContent>();
    ad->content = "云海体育用品节";
    ad->videoUrl = videoUrl;
    return ad;
}

// Only rows now on screen are returned, and cells of other kinds, such as ads, are left out.
// Counting matches this way needs a list short enough to fit the window.
std::vector<std::shared_ptr<KRTMatchViewCell>> visibleMatchRows(PullTableView& table) {
    std::vector<std::shared_ptr<KRTMatchViewCell>> rows;
    for (const auto& cell : table.visibleCells()) {
        if (auto row = std::dynamic_pointer_cast<KRTMatchViewCell>(cell)) rows.push_back(row);
    }
    return rows;
}

class HomeScreenTest : public scheduletest::HomeScreenFixture {};

TEST_F(HomeScreenTest, SectionsRowsHeadersAndHeightsPerPage) {
    site.setFile("/json/quorvex/saishi.htm", "[]");
    show(4);
    // The first load has to be over before the lists are replaced by hand below.
    ASSERT_TRUE(waitForQuietLists());
    auto& table = *root->pullTablev;
    auto hot = std::make_shared<HotFocusElement>();
    hot->hotIsShow = false;
    auto item = std::make_shared<HotFocusInfo>();
    item->infoTitle = "热点";
    auto headline = LiveAllObj::initContentWithDate("24小时热点", "24小时热点", {item});
    // Five entries cover the cases for heights: a low match, a match hidden by the sport filter, a
    // small ad, a video ad and a match above the minimum height.
    auto day = LiveAllObj::initContentWithDate(
        "2026-12-13", "12月13日 星期日",
        {homeEntry(1, true, 60), homeEntry(2, false, 90), homeAd(), homeAd("http://v.quorvex.test/a.mp4"),
         homeEntry(3, true, 88)});
    root->hotFocusElement = hot;
    // The three lists share the same day object, so different results per page come from the
    // page's rule and not from its data.
    root->listALl = {day};
    root->listImportance = {headline, day};
    root->listFocus = {headline, day};

    // A hidden entry still counts as a row and merely gets height 0, so row numbers keep matching
    // the positions in the day.
    struct Case {
        std::int64_t page;
        long section;
        long rows;
        double header;
        std::vector<double> heights;
    } cases[] = {
        // A hidden entry takes no room on the important and all pages; an entry lower than 70
        // gets 70; a small ad 55, a video ad 160.
        {4, 0, 5, 25, {70, 0, 55, 160, 88}},
        // The headline day vanishes while the headline block is hidden.
        {3, 0, 0, 0, {}},
        {3, 1, 5, 25, {70, 0, 55, 160, 88}},
        // The followed page shows every entry whatever its sport.
        {2, 1, 5, 25, {70, 90, 55, 160, 88}},
    };
    for (const auto& c : cases) {
        // Page and section are joined into one number for the failure message: page 3, section 1
        // reads 31.
        SCOPED_TRACE(c.page * 10 + c.section);
        root->currentShow = c.page;
        EXPECT_EQ(root->tableViewNumberOfRowsInSection(table, c.section), c.rows);
        EXPECT_EQ(root->tableViewHeightForHeaderInSection(table, c.section), c.header);
        for (std::size_t row = 0; row < c.heights.size(); ++row) {
            EXPECT_EQ(root->tableViewHeightForRowAtIndexPath(table, ui::IndexPath{c.section, static_cast<long>(row)}),
                      c.heights[row])
                << row;
        }
    }
    // With the headline block shown, the same headline day now has its one row, without any change
    // to the lists.
    hot->hotIsShow = true;
    root->currentShow = 3;
    EXPECT_EQ(root->tableViewNumberOfRowsInSection(table, 0), 1);
    EXPECT_EQ(root->tableViewHeightForRowAtIndexPath(table, ui::IndexPath{0, 0}), 55);
    // The important page counts 1 headline and 4 of the day's 5 entries, since the hidden match is
    // left out. The followed page counts all 5. Ads count on both.
    EXPECT_EQ(root->numberOfEachNewsDataWithShowType(3), 1 + 4);
    EXPECT_EQ(root->numberOfEachNewsDataWithShowType(2), 1 + 5);
    // Positions outside the lists give no element and no height.
    EXPECT_EQ(root->tableViewHeightForRowAtIndexPath(table, ui::IndexPath{7, 0}), 0);
    EXPECT_EQ(root->tableViewNumberOfRowsInSection(table, 9), 0);
    const auto header = root->tableViewViewForHeaderInSection(table, 1);
    ASSERT_TRUE(header);
    // The header's title starts with three spaces, which belong to the expected text.
    EXPECT_TRUE(scheduletest::treeShowsText(*header, "   12月13日 星期日"));
}

TEST_F(HomeScreenTest, TheAllPageListsTodaysMatchesAndTakesNewScoresWithoutATap) {
    serveDay(Json::array({scheduleMatch(3101, "<b>云海超级联赛 红星-蓝河</b>", "足球,云海超级联赛"),
                          scheduleMatch(3102, "东岭篮球 金鹰-银狐", "篮球", "basketball")}));
    show(4);
    // Waiting for visible rows, not just for the reply, makes sure the table has already shown the
    // list.
    ASSERT_TRUE(qvtest::runUntil([&] { return visibleMatchRows(*root->pullTablev).size() == 2; }));
    EXPECT_EQ(root->currentShow, 4);
    EXPECT_TRUE(showsText("云海超级联赛"));
    EXPECT_TRUE(showsText("   " + std::string("2026-12-13 星期")));

    // The score files are put in place after the list is on screen, so the score can only arrive
    // through the regular polling. The code file and the list carry the same number, 7.
    site.setFile("/json/list_code.htm", R"({"code":"7"})");
    site.setFile("/json/list.htm", R"({"code":7,"list":[{"id":"3101","home_score":"1","visit_score":"0"}]})");
    ASSERT_TRUE(qvtest::runUntil([&] {
        // Each try moves the time on by two seconds, so that the score timer gets its turn.
        // Without it the test would wait for a poll that is never due.
        qvtest::advance(2);
        return showsText(" 1 - 0 ");
    }));
    EXPECT_EQ(svc::AudioSession::sharedInstance().category(), svc::AudioSession::Category::Playback)
        << "the delayed set-up asks for playback";
}

TEST_F(HomeScreenTest, ARefreshEndingUnderAnotherScreenLeavesTheLiveScoresStopped) {
    // The first load has one match and the later refresh has twelve, so the number of entries
    // tells which reply is in place.
    serveDay(Json::array({scheduleMatch(3104, "甲级 红星-蓝河", "足球")}));
    show(4);
    ASSERT_TRUE(waitForQuietLists());
    auto& poller = KRTScoreActivityHelper::sharedActivity();
    ASSERT_TRUE(poller.isRunning());

    // The schedule of a pull to refresh is still on its way when a match page is opened.
    site.server.route("GET", "/json/quorvex/saishi.htm", [](const auto&) {
        Json matches = Json::array();
        for (int id = 1; id <= 12; ++id) matches.push_back(scheduleMatch(id, "甲级 红星-蓝河", "足球"));
        qvtest::Reply reply = qvtest::Reply::json(Json::array({scheduletest::scheduleDay("2026-12-13", matches)}).dump());
        // The delay keeps the reply on its way long enough for another page to be opened in
        // between.
        reply.delaySeconds = 0.5;
        return reply;
    });
    // The first load has already asked for this file, so the test waits for one request more than
    // before.
    const std::size_t asked = site.count("/json/quorvex/saishi.htm");
    root->pullTableViewDidTriggerRefresh(*root->pullTablev);
    // The request must have reached the site before the push, or the refresh would not be under
    // way when the screen is left.
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count("/json/quorvex/saishi.htm") == asked + 1; }));
    nav->pushViewController(ui::ViewController::create<ui::ViewController>(), false);
    EXPECT_FALSE(poller.isRunning());
    // Both conditions are needed: the flag says the refresh has ended, and the twelve entries say
    // that its reply was really taken in.
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->isRefresh && scheduleDaysOf(root->listALl).front()->liveALlList.size() == 12; }));
    // Anything the end of the refresh set going gets time to run, so a poller started late would
    // still be caught by the next check.
    ASSERT_TRUE(scheduletest::settle(*root));
    EXPECT_FALSE(poller.isRunning());

    // Back on the screen the scores move again.
    nav->popViewControllerAnimated(false);
    fnd::RunLoop::main().runUntilIdle();
    // Coming back is what starts the poller again, not the reply that arrived in the meantime.
    EXPECT_TRUE(poller.isRunning());
}

TEST_F(HomeScreenTest, AlarmButtonAddsThenRemovesTheReminder) {
    auto match = scheduleMatch(3103, "云海甲级联赛 北城-南港", "足球");
    match["time"] = "19:35";
    serveDay(Json::array({match}));
    show(4);
    ASSERT_TRUE(qvtest::runUntil([&] { return visibleMatchRows(*root->pullTablev).size() == 1; }));
    const auto row = visibleMatchRows(*root->pullTablev).front();
    // The same date and time as in the served match, because the reminder's id is worked out from
    // the start time.
    const auto start = LocalNotificationsManager::matchStartDate("2026-12-13", "19:35");
    ASSERT_TRUE(start);
    const auto activityId = LocalNotificationsManager::matchIdentityTime(*start);
    auto& reminders = LocalNotificationsManager::sharedManager();

    // The button works as a switch: the first press adds the reminder and the second one removes
    // it. State 1 on the match means a reminder is set, and 0 that there is none.
    row->actionLivePressed();
    fnd::RunLoop::main().runUntilIdle();
    // A reminder is looked up by id and title together, since the id comes from the start time and
    // two matches can start at once.
    EXPECT_TRUE(reminders.isExitLocalNotificationWithActivityId(activityId, "云海甲级联赛 北城-南港"));
    EXPECT_EQ(row->match()->infoMatchState, 1);
    // The id is kept on the match as well as in the reminder store.
    EXPECT_EQ(row->match()->infoActivityId, activityId);
    EXPECT_TRUE(showsText("已加入提醒"));

    row->actionLivePressed();
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(reminders.isExitLocalNotificationWithActivityId(activityId, "云海甲级联赛 北城-南港"));
    EXPECT_EQ(row->match()->infoMatchState, 0);
    EXPECT_TRUE(showsText("已取消闹铃"));
}

TEST_F(HomeScreenTest, TapsOpenTheMatchPageOrTellThatThereIsNoSignal) {
    auto noSignal = scheduleMatch(5, "无信号 甲-乙", "足球");
    // An empty link is what makes this a match without a signal; its row is listed like the
    // others.
    noSignal["url"] = "";
    auto important = scheduleMatch(4, "<b>有信号 甲-乙</b>", "足球,云海甲级联赛");
    important["pinglun"] = "/pinglun/quorvex/4";
    serveDay(Json::array({important, noSignal}));
    show(4);
    ASSERT_TRUE(qvtest::runUntil([&] { return visibleMatchRows(*root->pullTablev).size() == 2; }));
    auto& table = *root->pullTablev;
    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
    fnd::RunLoop::main().runUntilIdle();
    // The tap leaves the home screen alone on the stack and answers with a message instead.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(showsText("本场比赛暂无信号"));

    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 0});
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(nav->viewControllers().back());
    ASSERT_TRUE(detail);
    // The page receives what it needs from the row's match: the link, the id as text, the labels,
    // the important mark, the comment path from "pinglun" and the start time.
    EXPECT_EQ(detail->filename, "/quorvex/4.htm");
    EXPECT_EQ(detail->viewCtrlType, QVDetailViewController::kLive);
    EXPECT_EQ(detail->matchID, "4");
    EXPECT_EQ(detail->neiyeLabels, "足球,云海甲级联赛");
    EXPECT_TRUE(detail->isImortantChannel);
    EXPECT_EQ(detail->normalFilename, "/pinglun/quorvex/4");
    // The match sets no time of its own here, so 19:30 comes from the scheduleMatch helper.
    EXPECT_EQ(detail->neiyeLivingBeginTime, fnd::parseDate("2026-12-13 19:30:00", "yyyy-MM-dd HH:mm:ss"));
    // Two missing dates would also compare equal, so the check above means something only if a
    // date is really there.
    EXPECT_TRUE(detail->neiyeLivingBeginTime.has_value());
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    // Rows outside the list open nothing.
    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{3, 0});
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(HomeScreenTest, HeadlineNewsAndFinishedTapsPassTheirRowToTheInsidePage) {
    site.setFile("/json/quorvex/saishi.htm", "[]");
    show(4);
    ASSERT_TRUE(waitForQuietLists());
    auto& table = *root->pullTablev;
    // Coming back to the screen re-selects the page of its current tab: each tap names its page.
    const auto openedPage = [&]() -> std::shared_ptr<QVDetailViewController> {
        // Exactly two controllers mean that the tap pushed one page. Anything else gives null,
        // which fails the caller's ASSERT_TRUE.
        if (nav->viewControllers().size() != 2) return nullptr;
        auto page = std::dynamic_pointer_cast<QVDetailViewController>(nav->viewControllers().back());
        // Going back to the root lets the next tap start from a stack of one. The page itself
        // stays readable through the returned pointer.
        nav->popToRootViewControllerAnimated(false);
        fnd::RunLoop::main().runUntilIdle();
        return page;
    };

    auto item = std::make_shared<HotFocusInfo>();
    item->infoURL = "/zuqiu/2026/12-13/0001.htm";
    item->infoLabel = "足球,北城";
    item->infoHotType = "video";
    // A headline item may stand in a day of the all list, where it opens by its own link and
    // labels.
    root->listALl = {LiveAllObj::initContentWithDate("2026-12-13", "12月13日", {item})};
    root->currentShow = 4;
    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 0});
    auto page = openedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->neiyeLabels, "足球,北城");
    EXPECT_EQ(page->filename, "/zuqiu/2026/12-13/0001.htm");

    auto gather = std::make_shared<KRTGather>();
    gather->title = "南港主帅赛后发布会";
    gather->url = "/news/2026/12-13-0002.htm";
    gather->label = "足球,南港";
    // The news list has no days, so the row number is the position in the list.
    root->listNews = {gather};
    root->currentShow = 1;
    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 0});
    page = openedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->neiyeLabels, "足球,南港");
    EXPECT_EQ(page->filename, "/news/2026/12-13-0002.htm");

    // A finished match opens from its own row: its kind from `model`, its link from `url`.
    root->listOver = {LiveOverObj::fromJson(
        {{"date", "2026-12-12"},
         {"list", Json::array({{{"saishi_id", 31}, {"title", "北城-南港"}, {"model", "video"},
                                {"url", "/zuqiu/2026/12-12/0031.htm"}, {"jijin_url", "/jijin/31.htm"}},
                               {{"saishi_id", 0}, {"title", "东岭-西岸"}, {"model", "news"},
                                {"url", "/news/2026/12-12-0032.htm"}}})}},
        320)};
    // Set again before each tap, because openedPage has just returned to the screen and that
    // selects the tab's own page.
    root->currentShow = 5;
    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 0});
    page = openedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->viewCtrlType, QVDetailViewController::kVideo);
    // The row also has a highlights link in `jijin_url`, but the page opens the one in `url`.
    EXPECT_EQ(page->filename, "/zuqiu/2026/12-12/0031.htm");
    root->currentShow = 5;
    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
    page = openedPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->viewCtrlType, QVDetailViewController::kNews);
    EXPECT_EQ(page->filename, "/news/2026/12-12-0032.htm");
    // Without a match id on the alternative main host there is nothing to open.
    AppConfig::sharedManager().urlIsM245 = true;
    root->currentShow = 5;
    // The same row opened a page a moment ago. Its id is 0, and with the flag set that is enough
    // to show the message instead.
    root->tableViewDidSelectRowAtIndexPath(table, ui::IndexPath{0, 1});
    // Put back before the checks, so a failing one cannot leave the flag set for other tests.
    AppConfig::sharedManager().urlIsM245 = false;
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(showsText("暂无赛事集锦"));
}

TEST(HomeReadMarks, MarksUseTheirOwnKeysAndOldMarksStillCount) {
    auto& defaults = fnd::UserDefaults::standard();
    // A news title can be the same as the name of a setting. The setting holds 120, and marking
    // the title as read must not overwrite it.
    defaults.setObject(120, "GetWebFontSizeConstants");
    RootViewController::markNewsItemRead("GetWebFontSizeConstants");
    EXPECT_EQ(defaults.integerForKey("GetWebFontSizeConstants"), 120);
    EXPECT_TRUE(RootViewController::newsItemIsRead("GetWebFontSizeConstants"));
    // An older mark is a plain true stored under the title itself, and it still counts as read.
    defaults.setBool(true, "旧的标题");
    EXPECT_TRUE(RootViewController::newsItemIsRead("旧的标题"));
    EXPECT_FALSE(RootViewController::newsItemIsRead("未读的标题"));
}

TEST_F(HomeScreenTest, OlderAlarmActionIgnoresRowsThatAreNoLongerInTheList) {
    serveDay(Json::array({scheduleMatch(6, "甲级 红星-蓝河", "足球")}));
    show(4);
    ASSERT_TRUE(qvtest::runUntil([&] { return visibleMatchRows(*root->pullTablev).size() == 1; }));
    const auto row = visibleMatchRows(*root->pullTablev).front();
    auto button = ui::Button::create();
    // The button sits in a row that is still on screen, so the action has a row to start from.
    row->contentView()->addSubview(button);
    // The list is emptied without reloading the table. The row therefore still exists while its
    // position no longer leads to a match, and the action must stop there.
    root->listALl.clear();
    root->btnClicked(button);
    fnd::RunLoop::main().runUntilIdle();
    EXPECT_FALSE(button->isSelected());
    EXPECT_FALSE(showsText("已加入提醒"));
}

TEST_F(HomeScreenTest, ShortPagesLoadMoreAndEmptyPagesShowTheirOverlay) {
    serveDay(Json::array({scheduleMatch(7, "甲级 红星-蓝河", "足球")}));
    show(4);
    // One row is a short page: the more file is asked for by itself.
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count("/json/quorvex/saishi2.htm") == 1; }));
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->isLoadMore && !root->canLoadMore; }));
    ASSERT_TRUE(scheduletest::settle(*root));
    // Checked again after everything has settled: the page is still short, yet the file was asked
    // for once and not over and over.
    EXPECT_EQ(site.count("/json/quorvex/saishi2.htm"), 1u);

    // Rows all filtered out count as empty.
    for (const auto& day : scheduleDaysOf(root->listALl)) {
        for (const auto& element : day->liveALlList) {
            if (const auto entry = matchOfElement(element)) entry->infoIsShow = false;
        }
    }
    // The flags were changed behind the screen's back, so the overlay has to be worked out again
    // by hand.
    root->showAlertTextView();
    EXPECT_TRUE(showsText("暂无数据"));
    root->listALl.clear();
    root->showAlertTextView();
    // An empty list differs from a filtered one: it offers to load again, and the table can no
    // longer be scrolled.
    EXPECT_TRUE(showsText("没有数据"));
    EXPECT_TRUE(showsText("点我重新开始加载"));
    EXPECT_FALSE(root->pullTablev->isScrollEnabled());
}

TEST_F(HomeScreenTest, EmptyFollowedPageSwitchesToImportantOncePerChangeOfTheTeams) {
    serveDay(Json::array({scheduleMatch(8, "甲级 红星-蓝河", "足球")}));
    show(2);
    // The followed page depends on the team catalogue as well as on the schedule, so both must
    // have arrived before the page is judged empty.
    ASSERT_TRUE(qvtest::runUntil([&] { return AttentionTeamManager::sharedManager().isCatalogueLoaded(); }));
    ASSERT_TRUE(qvtest::runUntil([&] { return !root->listALl.empty(); }));
    ASSERT_TRUE(waitForQuietLists());
    root->switchBtn->btnSelectOrigionAtIndex(root->indexForBtnTitle("关注"));
    // Plays the end of a swipe to the tab: the bar is moved first, then the screen takes over the
    // page the bar stands on.
    root->scrollEndUpdateTable();
    fnd::RunLoop::main().runUntilIdle();

    root->focusArr.clear();
    root->showAlertTextView();
    EXPECT_TRUE(showsText("您没有关注球队"));
    // With no team followed there is nothing to wait for, so the screen shows its hint and stays
    // on this page.
    EXPECT_EQ(root->switchBtn->currentTitle(), "关注");

    root->focusArr = {std::make_shared<TeamItem>()};
    root->listFocus = {LiveAllObj::initContentWithDate("2026-12-13", "12月13日", {})};
    // Allows one automatic switch. It happens only in this state: a team is followed, but no day
    // has an entry for it.
    root->isCanSwitchNoneFocus = true;
    root->showAlertTextView();
    EXPECT_EQ(root->switchBtn->currentTitle(), "重要");
    EXPECT_TRUE(root->pullDateDic.count("重要"));
    EXPECT_TRUE(showsText("关注的比赛无直播数据\n自动为您切换到重要直播数据"));

    // A later visit tells the same without switching.
    root->switchBtn->btnSelectOrigionAtIndex(root->indexForBtnTitle("关注"));
    root->scrollEndUpdateTable();
    root->currentShow = 2;
    root->showAlertTextView();
    // The first switch used up the permission, so the user can stay on the empty followed page
    // after returning to it by hand.
    EXPECT_EQ(root->switchBtn->currentTitle(), "关注");
}

TEST_F(HomeScreenTest, AdRowsReportImpressionsOnlyWhileAllowed) {
    site.setFile("/json/quorvex/saishi.htm", "[]");
    show(4);
    ASSERT_TRUE(waitForQuietLists());
    auto ad = homeAd();
    // The ad reports to the local site, where the requests can be counted.
    ad->show_ping_urls = {site.origin() + "/ping/show"};
    root->listALl = {LiveAllObj::initContentWithDate("2026-12-13", "12月13日", {ad})};
    root->currentShow = 4;
    auto& table = *root->pullTablev;
    const auto cell = root->tableViewCellForRowAtIndexPath(table, ui::IndexPath{0, 0});
    root->shouldShowAd = false;
    root->tableViewWillDisplayCellForRowAtIndexPath(table, *cell, ui::IndexPath{0, 0});
    // Waits for everything to settle before expecting zero, since a request sent late would
    // otherwise go unnoticed.
    ASSERT_TRUE(scheduletest::settle(*root));
    EXPECT_EQ(site.count("/ping/show"), 0u);
    root->shouldShowAd = true;
    // The same row is displayed a second time, now with ads allowed, and reports exactly one
    // impression.
    root->tableViewWillDisplayCellForRowAtIndexPath(table, *cell, ui::IndexPath{0, 0});
    ASSERT_TRUE(qvtest::runUntil([&] { return site.count("/ping/show") == 1; }));

    // Closing the row empties the slot, marks the page closed and takes the row out.
    root->deleteBannerForCurrentAtIndexPath(ui::IndexPath{0, 0});
    EXPECT_TRUE(root->dictBannerIsClosed["4"]);
    // The day stays in the list even though its last entry is gone.
    EXPECT_TRUE(dayOfListElement(root->listALl.front())->liveALlList.empty());
}

TEST_F(HomeScreenTest, FullWidthBannerRowsUseTheBannerCellAndCloseThemselves) {
    site.setFile("/json/quorvex/saishi.htm", "[]");
    show(4);
    ASSERT_TRUE(waitForQuietLists());
    auto banner = homeAd();
    banner->type = "banner_img";
    banner->ratio = "4:1";
    // The banner slot belongs to the shared configuration, so the held one is put back at the end.
    const auto heldSlot = AppConfig::sharedManager().bannerALl;
    AppConfig::sharedManager().bannerALl = std::make_shared<KRTBannerItem>();
    // The slot holds a copy of the banner while the list holds the banner itself, so closing the
    // row has two places to clear.
    AppConfig::sharedManager().bannerALl->content = {*banner};
    root->listALl = {LiveAllObj::initContentWithDate("2026-12-13", "12月13日", {homeEntry(9, true, 80), banner})};
    root->currentShow = 4;
    auto& table = *root->pullTablev;
    // The table must know both rows before one is closed, or the drop from 2 rows to 1 could not
    // be seen.
    table.reloadData();
    // The table uses the height that the banner cell works out for itself from the banner and the
    // table, not the fixed 55 of a small ad.
    EXPECT_EQ(root->tableViewHeightForRowAtIndexPath(table, ui::IndexPath{0, 1}),
              QVBannerTableViewCell::heightForBanner(*banner, table));
    const auto cell =
        std::dynamic_pointer_cast<QVBannerTableViewCell>(root->tableViewCellForRowAtIndexPath(table, ui::IndexPath{0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel->text(), "云海体育用品节");

    // Closing the row marks the page closed, empties its slot and takes the row out of the list
    // and the table.
    cell->closeTapAction();
    EXPECT_TRUE(root->dictBannerIsClosed["4"]);
    EXPECT_TRUE(AppConfig::sharedManager().bannerALl->content.empty());
    ASSERT_EQ(dayOfListElement(root->listALl.front())->liveALlList.size(), 1u);
    EXPECT_TRUE(matchOfElement(dayOfListElement(root->listALl.front())->liveALlList.front()));
    EXPECT_EQ(table.numberOfRowsInSection(0), 1);
    AppConfig::sharedManager().bannerALl = heldSlot;
}

}  // namespace

