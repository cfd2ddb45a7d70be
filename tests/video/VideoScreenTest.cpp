// The video tab screen: the selectors and pages, the first appearance, swipes, the empty and
// error states, row taps, notifications, pushes and the search page; pictures of its lists.

#include "tests/video/VideoTabFixture.h"

#include "app/AppDelegate.h"
#include "app/NetworkState.h"
#include "core/Common.h"
#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "match/QVDetailViewController.h"
#include "news/NewslistViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/alert/AlertView.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/core/Window.h"
#include "web/SubWebViewController.h"
#include "app/KRTBannerItem.h"
#include "core/AppConfig.h"
#include "platform/ui/app/Device.h"
#include "platform/ui/render/Render.h"
#include "ui/SingleShowAlert.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace videotest;

// Drives the whole screen inside its navigation stack. Handlers such as page, scrollPageEventIndex
// and tapOpenFocusMenu are called directly in place of touches, and settle lets the loads they
// start finish before anything is checked.
class VideoScreenTest : public VideoTabFixture {
protected:
    // The last controller on the stack is the one on screen, so a push shows up here at once.
    std::shared_ptr<ui::ViewController> topScreen() const { return nav->viewControllers().back(); }
    // Looks through the events recorded since the last reset. A test that repeats an action has to
    // reset the record first, or an earlier event would satisfy the check.
    static bool hasEvent(const std::string& id) {
        for (const auto& event : kit::Analytics::shared().events()) {
            if (event.eventId == id) return true;
        }
        return false;
    }
};

TEST_F(VideoScreenTest, TheFollowedPageWithoutTeamsInvitesToFollowAndOpensTheChooser) {
    follow({}, 3);
    show(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->segmentedControl->selectedSegmentIndex(), 1);
    EXPECT_EQ(video->type, 3);
    EXPECT_EQ(video->scrollIndex, 3);
    // Pages lie side by side, each as wide as the phone, so page 3 starts at 3 × 375 = 1125.
    EXPECT_EQ(video->scrollView->contentOffset().x, 3 * 375.0);
    EXPECT_EQ(video->scrollView->frame().size.width, 375.0);
    // pullTableV is the table of the page on screen and has to change together with scrollIndex.
    EXPECT_EQ(video->pullTableV, video->tables[3]);
    EXPECT_TRUE(showsText("未关注球队"));
    EXPECT_TRUE(showsText("点我去关注你喜欢的球队"));
    EXPECT_TRUE(requestsUnder("/json/video/").empty()) << "no team: nothing to fetch";
    video->tapOpenFocusMenu();
    EXPECT_EQ(topScreen()->className(), "FocusViewController");
    EXPECT_TRUE(topScreen()->hidesBottomBarWhenPushed());
}

TEST_F(VideoScreenTest, TheSelectorsChooseThePageListAndEvent) {
    // Segment is the upper selector: 0 basketball, 1 followed, 2 football. Button is the kind
    // within a sport, counted from 1. Page is the position in the scroll view, and type is the
    // number of the list shown there.
    struct Case {
        long segment, button, page;
        int type;
        const char* event;
    };
    // Pages follow the order on screen: basketball takes button - 1, the followed page is 3, and
    // football takes button + 3, so segment 2 with button 1 gives page 4. List numbers run
    // differently: page 2 shows list 5 and page 4 shows list 1.
    const Case cases[] = {
        {0, 1, 0, 0, "video_nba_tuijian"},   {0, 2, 1, 2, "video_nba_zuixin"},   {0, 3, 2, 5, "video_nba_luxiang"},
        {1, 2, 3, 3, "video_focus"},         {2, 1, 4, 1, "video_zuqiu_tuijian"}, {2, 2, 5, 4, "video_zuqiu_zuixin"},
        {2, 3, 6, 6, "video_zuqiu_luxiang"},
    };
    // Checks the bare mapping first, without a screen; the second loop then runs the same table
    // through the selectors.
    for (const auto& c : cases) {
        EXPECT_EQ(VideolistViewController::pageOfSelection(c.segment, c.button), c.page);
        EXPECT_EQ(VideolistViewController::listOfPage(c.page), c.type);
    }
    EXPECT_EQ(VideolistViewController::pageOfSelection(0, 0), 2) << "another button counts as the third";
    EXPECT_EQ(VideolistViewController::pageOfSelection(2, 9), 6);
    EXPECT_EQ(VideolistViewController::pageOfSelection(7, 1), 0) << "another segment gives the first page";
    follow({team("东城雷鸣")}, 0);
    show(2, 2);  // the last page, so that every case moves
    ASSERT_TRUE(settle());
    for (const auto& c : cases) {
        // Clears the record so that the event found below belongs to this switch and not to an
        // earlier one.
        kit::Analytics::shared().resetForTesting();
        video->segmentedControl->setSelectedSegmentIndex(c.segment);
        // The followed page has no kinds, so the button keeps what the case before chose.
        if (c.segment != 1) video->_switchBtn->btnSelectOrigionAtIndex(c.button);
        // Carries the state of the two selectors over to the page, the list and the event; the
        // test calls it itself after setting them.
        video->page();
        ASSERT_TRUE(settle());
        EXPECT_EQ(video->scrollIndex, c.page);
        EXPECT_EQ(video->type, c.type);
        EXPECT_EQ(video->pullTableV, video->tables[static_cast<std::size_t>(c.page)]);
        EXPECT_TRUE(hasEvent(c.event)) << c.event;
        EXPECT_EQ(video->_switchBtn->frame().origin.y < 0, c.segment == 1) << "the kind bar hides on the followed page";
    }
    // The last case left football and the third button selected, and the name is put together from
    // these two.
    EXPECT_EQ(video->statisticsName(), "视频列表-足球视频-录像回放");
    // No page change follows, so the name must come from the selector as it stands now. On the
    // followed page the kind is left out of it.
    video->segmentedControl->setSelectedSegmentIndex(1);
    EXPECT_EQ(video->statisticsName(), "视频列表-关注视频");
}

TEST_F(VideoScreenTest, TheFirstAppearanceFollowsTheSettings) {
    // The second setting counts from 0 and the button from 1, so 2 selects button 3, which is page
    // 2 and list 5.
    show(1, 2);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->scrollIndex, 2);
    EXPECT_EQ(video->type, 5);
    EXPECT_EQ(video->_switchBtn->selectIndex, 3);
    // The flag marks a start on the followed page; the screen opened on basketball, so it stays
    // down.
    EXPECT_FALSE(VideolistViewController::fromFollowedFlag());
    EXPECT_TRUE(hasEvent("bar_video"));
    EXPECT_EQ(video->statisName(), "视频列表-NBA视频-录像回放");
}

TEST_F(VideoScreenTest, ASwipeFromTheFollowedPageLandsOnTheRecommendedBasketballList) {
    follow({team("东城雷鸣")}, 0);
    show(0);
    ASSERT_TRUE(settle());
    // Opening on the followed page raises the flag that the swipe below depends on.
    EXPECT_TRUE(VideolistViewController::fromFollowedFlag());
    EXPECT_LT(video->_switchBtn->frame().origin.y, 0);
    // The swipe crosses to page 2 on its way towards basketball.
    video->scrollPageEventIndex(2);
    ASSERT_TRUE(settle());
    // Page 2 would mean button 3 and list 5. While the flag is up, arriving there from the
    // followed page is turned into button 1, page 0 and list 0.
    EXPECT_EQ(video->_switchBtn->selectIndex, 1);
    EXPECT_EQ(video->segmentedControl->selectedSegmentIndex(), 0);
    EXPECT_EQ(video->scrollIndex, 0);
    EXPECT_EQ(video->type, 0);
    // The flag serves one swipe. If it stayed up, a later swipe to the replays would be sent to
    // the recommended list as well.
    EXPECT_FALSE(VideolistViewController::fromFollowedFlag());
    // Without the flag the same page is the replays.
    video->scrollPageEventIndex(2);
    EXPECT_EQ(video->_switchBtn->selectIndex, 3);
}

TEST_F(VideoScreenTest, FailuresShowTheAlertOnTimeOutsAndAnOverlayOnlyOnAnEmptyList) {
    show(1, 1);
    ASSERT_TRUE(settle());
    // Empty tells whether the list has no rows, lost whether the network is reported as gone, and
    // alert whether the pop-up is expected. A null overlay means that no message may cover the
    // list.
    struct Case {
        long code;
        const char* description;
        bool empty, lost, alert;
        const char* overlay;
    };
    // A time-out is recognised by its code or, under another code, by its Chinese or English
    // description. It raises the alert even over a filled list, whereas a missing connection or
    // host gives no alert, just an overlay when there is nothing else to see.
    const Case cases[] = {
        {fnd::kUrlErrorTimedOut, "timeout", true, false, true, "请求超时"},
        {-1, "请求超时。", true, false, true, "请求超时"},
        {-1, "The request timed out.", false, false, true, nullptr},
        {fnd::kUrlErrorNotConnectedToInternet, "offline", true, true, false, "当前无网络连接"},
        {fnd::kUrlErrorCannotFindHost, "host", true, false, false, "暂无数据"},
        {fnd::kUrlErrorCannotFindHost, "host", false, false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // The alert is shared by the whole program, so one left from the case before would count
        // as this case's.
        SingleShowAlert::resetForTesting();
        setNetworkLost(c.lost);
        video->arrNewsNBA.clear();
        if (!c.empty) video->arrNewsNBA.push_back({dayText(0), "", {clip("已有")}});
        // Brings the table in line with the changed list before the failure arrives, since the
        // overlay depends on what the list holds.
        video->reloadTableVData();
        video->requestFailWithError(fnd::Error{fnd::kUrlErrorDomain, c.code, c.description, nullptr});
        // Asks for the shared alert without meaning to show one. If the failure has already raised
        // it, the title given here does not replace the one on screen, which is what the title
        // check relies on.
        const auto alert = SingleShowAlert::sharedWithTitle("?", "", {}, std::nullopt, std::nullopt);
        EXPECT_EQ(alert->isVisible(), c.alert);
        if (c.alert) EXPECT_EQ(alert->title(), "您的网络不给力");
        for (const char* text : {"请求超时", "当前无网络连接", "暂无数据"}) {
            // Each of the three messages is checked, so a wrong overlay fails as well as a missing
            // one. The null test comes first because a std::string must not be built from a null
            // pointer.
            EXPECT_EQ(showsText(text), c.overlay && std::string(c.overlay) == text) << text;
        }
        // Closes the alert without animation, so that it is gone before the next case begins.
        if (alert->isVisible()) alert->dismissWithClickedButtonIndex(0, false);
    }
    // The network state is shared too, so it is put back for the tests that follow.
    setNetworkLost(false);
}

TEST_F(VideoScreenTest, ARowTapMarksItsTitleReadAndOpensTheInsidePageOfTheVideo) {
    Json replays = videos("录像", 12);
    replays[1]["url"] = "/nba/20261214/502.htm";
    // The labels normally arrive under "lable". This row carries them under "label" instead, and
    // the inside page must receive them all the same.
    replays[1].erase("lable");
    replays[1]["label"] = "篮球,东城雷鸣";
    serveDay("luxiang/nba", dayText(0), replays);
    show(1, 2);
    ASSERT_TRUE(settle());
    ASSERT_EQ(video->type, 5);
    // Rows count from 0, so row 1 is the second replay, "录像 2", the one changed above.
    video->tableViewDidSelectRowAtIndexPath(*video->pullTableV, ui::IndexPath::forRow(1, 0));
    const auto detail = std::dynamic_pointer_cast<QVDetailViewController>(topScreen());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->filename, "/nba/20261214/502.htm");
    EXPECT_EQ(detail->viewCtrlType, QVDetailViewController::kVideo);
    EXPECT_EQ(detail->neiyeLabels, "篮球,东城雷鸣");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    EXPECT_TRUE(fnd::UserDefaults::standard().boolForKey("短录像 2")) << "the replay's short title is the mark";
    // The full title must stay unmarked; a list that looked up the read mark by it would not find
    // this one.
    EXPECT_FALSE(fnd::UserDefaults::standard().boolForKey("录像 2"));
    // Leaves just the root on the stack, so that a wrong push by the next tap would show in the
    // count.
    nav->popToRootViewControllerAnimated(false);
    // The list has 12 rows, so row 99 does not exist; such a tap is ignored and opens nothing.
    video->tableViewDidSelectRowAtIndexPath(*video->pullTableV, ui::IndexPath::forRow(99, 0));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(VideoScreenTest, TheReplayListWithoutVideosOffersToLoadMore) {
    // Seven days end the automatic loading even without a single row. Day 7, the first with
    // videos, is therefore left for the tap on the message.
    for (int day = 0; day < 7; ++day) serveDay("luxiang/zuqiu", dayText(day), Json::array());
    serveDay("luxiang/zuqiu", dayText(7), videos("录像", 3));
    show(2, 2);
    ASSERT_TRUE(settle());
    // Days 0 to 6 are held as empty days, so load more continues with day 7 and does not start
    // over.
    EXPECT_EQ(video->arrLuXiangZuQiu.size(), 7u);
    EXPECT_TRUE(showsText("无录像视频"));
    EXPECT_TRUE(showsText("点我加载更多试试"));
    video->loadMoreLuxiangClick();
    ASSERT_TRUE(settle());
    EXPECT_EQ(daysAsked("luxiang/zuqiu").back(), dayText(7));
    EXPECT_FALSE(showsText("无录像视频"));
}

TEST_F(VideoScreenTest, ALongAbsenceReloadsTheListShownFromMemory) {
    serveDay("nba", dayText(0), videos("今日", 12));
    show(1, 1);
    ASSERT_TRUE(settle());
    // Counted after the first load, so the two steps below are measured against it: the first must
    // add nothing and the second exactly one request.
    const auto asked = daysAsked("nba").size();
    video->setShowDataDefault();
    ASSERT_TRUE(settle());
    EXPECT_EQ(daysAsked("nba").size(), asked) << "a list with rows and a refresh time shows from memory";
    // This notification makes the kept rows count as out of date. Today's twelve rows fill the
    // list again, so a single request is enough.
    fnd::NotificationCenter::defaultCenter().post(AppDelegate::kEnterBackGroundLongTime);
    ASSERT_TRUE(settle());
    EXPECT_EQ(daysAsked("nba").size(), asked + 1);
}

TEST_F(VideoScreenTest, PushNumbersSelectTheirPageAndReloadItsList) {
    serveDay("zuqiu", dayText(0), videos("足球", 12));
    show(1, 0);
    ASSERT_TRUE(settle());
    // Gives list 4 a refresh time and, on the next line, a row. As the test above shows, such a
    // list appears from memory, so a higher count can come only from the push forcing a reload.
    video->pullDateDic["4"] = fnd::Date::now();
    video->arrNewZuQiu.push_back({dayText(0), "", {clip("旧")}});
    const auto asked = daysAsked("zuqiu").size();
    // Number 6 leads to page 5, which is football with the second button and list 4.
    video->openAppointViewAtIndex(6);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->scrollIndex, 5);
    EXPECT_EQ(video->type, 4);
    EXPECT_EQ(video->segmentedControl->selectedSegmentIndex(), 2);
    EXPECT_EQ(video->_switchBtn->selectIndex, 2);
    EXPECT_GT(daysAsked("zuqiu").size(), asked) << "the pushed list was reloaded";
    // No page belongs to 9, so the number is ignored and the earlier selection stands.
    video->openAppointViewAtIndex(9);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->type, 4) << "another number keeps the selection";
    // A push before the view exists waits for the first appearance.
    auto fresh = ui::ViewController::create<VideolistViewController>();
    fresh->openAppointViewAtIndex(4);
    // The number is stored as it came and not yet turned into a page, since there are no selectors
    // to set before the view is built.
    EXPECT_EQ(fresh->_pageViewNo, 4);
}

TEST_F(VideoScreenTest, TheSearchButtonOpensTheSiteSearchPage) {
    show(1, 0);
    ASSERT_TRUE(settle());
    video->searchEvent();
    const auto web = std::dynamic_pointer_cast<SubWebViewController>(topScreen());
    ASSERT_TRUE(web);
    EXPECT_TRUE(web->hidesBottomBarWhenPushed());
    EXPECT_TRUE(hasEvent("video_search"));
    EXPECT_EQ(NewslistViewController::siteSearchAddress(),
              "http://search.qv.quorvex.test/cse/search?entry=1&s=4521907736158207412&nsid=");
    ASSERT_TRUE(settle());
    // The page is loaded from the test server once the screen has settled, so the request proves
    // that the address was really opened.
    EXPECT_FALSE(requestsUnder("/cse/search").empty());
}

TEST_F(VideoScreenTest, PicturesOfTheRecommendedListAndTheFollowedPageOnAPhoneAndAPad) {
    // The banner setting has to be there before the list is shown. It points to a list on the test
    // server whose one entry, for position 1, must appear among the videos.
    AppConfig::sharedManager().bannerVideoNBARecommend =
        std::make_shared<KRTBannerItem>(KRTBannerItem{true, {}, "slot", "http://ad.qv.quorvex.test/list/video-0.htm"});
    serve("/list/video-0.htm", Json::array({{{"type", "banner_img"}, {"position", "1"}, {"content", "观赛套票"},
                                             {"url", "http://web.qv.quorvex.test/a.htm"}, {"ratio", "20:3"}}})
                                   .dump());
    // Twelve rows are enough for the phone but below the pad's twenty, so on the pad the list goes
    // on asking for earlier days, which have no file and count as empty.
    serveDay("nba", dayText(0), videos("推荐", 12));
    const auto folder = qvtest::appHome() / "pictures";
    std::filesystem::create_directories(folder);
    for (const bool pad : {false, true}) {
        // Set before the screen is made, so that the layout and the row limit are those of the
        // device in this round.
        ui::Device::currentDevice().setUserInterfaceIdiom(pad ? ui::UserInterfaceIdiom::Pad : ui::UserInterfaceIdiom::Phone);
        VideolistViewController::resetForTesting();
        show(1, 0, pad ? 768 : 375, pad ? 1024 : 667);
        ASSERT_TRUE(settle());
        EXPECT_TRUE(showsText("推荐 1"));
        EXPECT_TRUE(showsText("观赛套票"));
        // The device name in front keeps the second round from writing over the pictures of the
        // first.
        const auto list = folder / (std::string(pad ? "pad" : "phone") + "-recommended.png");
        ASSERT_TRUE(ui::renderToPNG(*window, list));
        // The size shows that a picture was written; what it looks like is not compared, and the
        // texts are checked separately above.
        EXPECT_GT(std::filesystem::file_size(list), 1000u);
        video->segmentedControl->setSelectedSegmentIndex(1);
        // No team is followed, so the second picture shows the invitation and not a list.
        video->page();
        ASSERT_TRUE(settle());
        EXPECT_TRUE(showsText("未关注球队"));
        const auto followed = folder / (std::string(pad ? "pad" : "phone") + "-followed.png");
        ASSERT_TRUE(ui::renderToPNG(*window, followed));
        EXPECT_GT(std::filesystem::file_size(followed), 1000u);
        // The next round needs a new screen of another size; the banner setting and the served
        // files carry over to it.
        TearDown();
        SetUp();
    }
    // The device kind belongs to the whole process, and later tests expect a phone.
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
}

}  // namespace

